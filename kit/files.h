// Files as the forms name them. Windows-style paths ("c:\news.dat") map to the
// host: drive letter X becomes the folder x/ under the drive root, backslashes
// become slashes. Names relative to the current directory stay relative.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "kit/text.h"

namespace kit {

// The folder that holds the mapped drives: the one start-up hands over (the
// settings), else $XDG_DATA_HOME/newstv/drives, else ~/.local/share/newstv/drives.
std::filesystem::path DriveRoot();
void SetDriveRoot(std::filesystem::path root);

std::filesystem::path MapPath(std::string_view path);

bool FileExists(std::string_view path);       // a regular file, not a directory
bool DeleteFile(std::string_view path);        // result for the curious; forms ignore it
std::optional<std::uintmax_t> FileSize(std::string_view path);

// Whole file as bytes; nullopt when it cannot be opened.
std::optional<std::string> ReadFileBytes(std::string_view path);
// Writes the bytes exactly, creating missing parent folders. False on failure.
bool WriteFileBytes(std::string_view path, std::string_view bytes);

// The current directory as the program names it (no trailing separator).
Text GetCurrentDir();

// Names of the entries of a directory that match a pattern with '*' and '?'
// wildcards, compared without regard to ASCII case, every kind of entry, in
// the order of the classic directory index (kit/directory_order.h).
std::vector<Text> FindEntries(std::string_view directory, std::string_view pattern);

}  // namespace kit
