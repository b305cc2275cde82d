// Files as the forms name them. Windows-style paths ("c:\news.dat") map to the
// host: drive letter X becomes the folder x/ under the drive root, backslashes
// become slashes. Names relative to the current directory stay relative.
//
// The program's texts are GBK; the host's file names are UTF-8. Every name
// is converted where a program path becomes a host path (MapPath, and so
// every function here) and back where a host name becomes program text
// (GetCurrentDir, FindEntries), so a Chinese movie name is a Chinese name on
// disk, as other programs of the machine show it.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "kit/text.h"

namespace kit {

// GBK program text as a UTF-8 host name, and back; nullopt when the text does
// not convert without loss (bytes that are not GBK or not UTF-8, characters
// GBK lacks).
std::optional<std::string> HostName(std::string_view gbk);
std::optional<Text> ProgramName(std::string_view utf8);

// The program's files as it names them, under one drive root: drive letter
// X is the folder x/ under the root. Start-up makes the show's from its
// settings and hands it to everything that names a file; each test makes one
// in a folder of its own.
class Drives {
  public:
    explicit Drives(std::filesystem::path root) : root_(std::move(root)) {}
    // $XDG_DATA_HOME/newstv/drives, else ~/.local/share/newstv/drives.
    static Drives OfUser();
    const std::filesystem::path& Root() const { return root_; }

    // The host path of a program path; nullopt when it does not convert.
    std::optional<std::filesystem::path> HostPath(std::string_view path) const;
    // The same for callers that hand the path on as it is: a path that does
    // not convert maps to one with U+FFFD in place of what did not, naming no
    // file the program wrote.
    std::filesystem::path MapPath(std::string_view path) const;

    bool FileExists(
        std::string_view path) const;  // a regular file, not a directory (links followed)
    bool IsSymlink(
        std::string_view path) const;  // the name itself is a symbolic link, dangling or not
    bool DeleteFile(std::string_view path) const;  // result for the curious; forms ignore it
    std::optional<std::uintmax_t> FileSize(std::string_view path) const;

    // Whole file as bytes; nullopt when it cannot be opened.
    std::optional<std::string> ReadFileBytes(std::string_view path) const;
    // Writes the bytes exactly, creating missing parent folders. The bytes go
    // to a new file of their own in the same folder (created exclusively,
    // never through a link), renamed onto the name once complete: a reader
    // never sees half a file, a failed write leaves the old file as it was,
    // and a symbolic link at the name is refused, not followed. False on
    // failure, with the reason in *why when given.
    bool WriteFileBytes(std::string_view path, std::string_view bytes,
                        std::string* why = nullptr) const;

    // Names of the entries of a directory that match a pattern with '*' and
    // '?' wildcards, compared without regard to ASCII case, every kind of
    // entry, in the order of the classic directory index
    // (kit/directory_order.h). Host names that have no GBK form, or hold a
    // "\" (which the program's paths take as a separator), are left out;
    // they go to *left_out when given, as UTF-8 with other bytes written \xNN.
    std::vector<Text> FindEntries(std::string_view directory, std::string_view pattern,
                                  std::vector<std::string>* left_out = nullptr) const;

  private:
    // The host path of UTF-8 text already converted.
    std::filesystem::path MapHost(std::string host) const;

    std::filesystem::path root_;
};

// Drives::WriteFileBytes for a host path, in a folder that exists: the new
// file is made in the target's folder and renamed onto the name; a symbolic link, a device
// or anything else that is not a regular file at the name is refused, never
// written through or replaced.
bool WriteHostFile(const std::filesystem::path& host, std::string_view bytes,
                   std::string* why = nullptr);

// A folder as the program names it (no trailing separator). A folder whose
// name GBK cannot hold is named "." (logged): only the current directory
// may be such a folder.
Text ProgramFolderName(const std::filesystem::path& folder);
// The current directory so named.
Text GetCurrentDir();

}  // namespace kit
