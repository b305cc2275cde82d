/*
 * Walks one folder and gives the .swf files whose names are not UTF-8 a UTF-8 name in the same
 * folder. Each entry passes the two name tests first, then the file type test, then the
 * conversion, and only then is the disk changed. Errors come back as codes, so one failed rename
 * is logged and the walk goes on.
 */
#include "channel/gbk_names.h"

#include <filesystem>
#include <string>
#include <system_error>

#include "kit/application.h"
#include "kit/files.h"

namespace channel {

namespace {

namespace fs = std::filesystem;

bool IsUtf8(const std::string& text) {
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        // The lead byte gives the sequence length; 0 marks a byte that cannot start one. The GBK
        // bytes B2 A5 fail at once, since B2 is below C2.
        std::size_t length = lead < 0x80                    ? 1
                             : lead >= 0xC2 && lead <= 0xDF ? 2
                             : lead >= 0xE0 && lead <= 0xEF ? 3
                             : lead >= 0xF0 && lead <= 0xF4 ? 4
                                                            : 0;
        // Checked before the continuation bytes are read, so a sequence cut off by the end of the
        // name is never read past.
        if (length == 0 || i + length > text.size()) return false;
        for (std::size_t k = 1; k < length; ++k) {
            if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) return false;
        }
        i += length;
    }
    return true;
}

bool IsSwfName(const std::string& name) {
    if (name.size() < 4) return false;
    std::string tail = name.substr(name.size() - 4);
    // Only A to Z are folded, so ".SWF" matches whatever the locale.
    for (char& c : tail) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
    return tail == ".swf";
}

}  // namespace

void RenameGbkNamedMovies(const fs::path& folder) {
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string old_name = it->path().filename().string();
        if (IsUtf8(old_name) || !IsSwfName(old_name)) continue;
        std::error_code kind;
        // is_regular_file follows links, so a link to a movie needs the second test to be passed
        // over.
        if (!it->is_regular_file(kind) || it->is_symlink(kind)) continue;
        const auto new_name = kit::HostName(old_name);  // the GBK name in UTF-8
        if (!new_name) continue;                        // left out, as before
        const std::string what = "channel: movie " + old_name + " (a GBK name of an earlier build)";
        std::error_code taken;
        // A rename can silently replace an existing file, so a taken name is skipped;
        // symlink_status makes even a dangling link count as taken.
        if (fs::exists(fs::symlink_status(folder / *new_name, taken))) {
            kit::Log(what + " not renamed: " + *new_name + " exists");
            continue;
        }
        std::error_code failed;
        fs::rename(it->path(), folder / *new_name, failed);
        kit::Log(what + (failed ? " cannot be renamed to " + *new_name + ": " + failed.message()
                                : " renamed to " + *new_name));
    }
}

}  // namespace channel
