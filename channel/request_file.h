// The request file is written by anyone: it is read up to a bound, never
// whole whatever its size.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include "kit/files.h"
#include "kit/text.h"

namespace channel {

// Far more than an address and a name need.
inline constexpr std::size_t kMaxRequestBytes = 64 * 1024;

// The bytes of the request file at path; nullopt when it cannot be opened.
// *over is set when the file holds more than kMaxRequestBytes (the bytes are
// then the first kMaxRequestBytes).
std::optional<std::string> ReadRequestFile(const kit::Drives& files, const kit::Text& path,
                                           bool* over);

}  // namespace channel
