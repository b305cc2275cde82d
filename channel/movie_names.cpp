#include "channel/movie_names.h"

#include "kit/files.h"

namespace channel {

bool IsFlashName(const kit::Text& name) {
    return kit::FindPos(name, ".swf") > 0;
}

kit::Text StoredName(const kit::Text& movie_name) {
    if (kit::FindPos(movie_name, ".") > 0) return movie_name + "swf";
    return movie_name;
}

bool EndsItsLastLine(const kit::Text& text) {
    const kit::Text lines = text.substr(0, text.find('\0'));
    return !lines.empty() && (lines.back() == '\r' || lines.back() == '\n');
}

bool IsPlainFileName(const kit::Text& name) {
    if (name.empty()) return false;
    if (name.find_first_of("/\\:") != kit::Text::npos) return false;
    if (name.find("..") != kit::Text::npos) return false;
    return kit::HostName(name).has_value();
}

bool HoldsControlCharacter(const kit::Text& name) {
    for (const char c : name) {
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) return true;
    }
    return false;
}

kit::Text MoviePath(const kit::Text& name) {
    return kit::GetCurrentDir() + "\\" + name;
}

}  // namespace channel
