// Reading the config file's bytes. The name is the user's to give, and may
// name anything: a FIFO or a terminal must not hold the show before it starts,
// /dev/zero or a huge file must not fill its memory.
#pragma once

#include <cstddef>
#include <string>

namespace app {

// The largest config file read: a few lines of settings are far below it.
inline constexpr std::size_t kMaxConfigBytes = 1 << 20;

enum class ConfigRead { Read, Missing, Failed };

// Reads the whole file into text. Anything but a regular file (a folder, a
// FIFO, a device) and a file over kMaxConfigBytes fail with why saying so; the
// file is opened without blocking and looked at before a byte is read.
ConfigRead ReadConfigFile(const std::string& path, std::string& text, std::string& why);

}  // namespace app
