#include "kit/strings.h"

#include <cstring>

#include "kit/exception.h"
#include "kit/files.h"

namespace kit {

namespace {

// The first CR or LF at or after start, or the size. Two memchr runs instead
// of find_first_of's set lookup per byte: loading a large page is mostly this.
std::size_t LineBreak(std::string_view bytes, std::size_t start) {
    const char* begin = bytes.data() + start;
    const std::size_t left = bytes.size() - start;
    const void* lf = std::memchr(begin, '\n', left);
    const std::size_t lf_at =
        lf ? static_cast<std::size_t>(static_cast<const char*>(lf) - begin) : left;
    const void* cr = std::memchr(begin, '\r', lf_at);
    return start + (cr ? static_cast<std::size_t>(static_cast<const char*>(cr) - begin) : lf_at);
}

}  // namespace

const Text& TStrings::Strings(int index) const {
    if (index < 0 || index >= Count()) {
        throw EListError("List index out of bounds (" + IntToText(index) + ")");
    }
    return lines_[static_cast<std::size_t>(index)];
}

void TStrings::Add(Text line) {
    lines_.push_back(std::move(line));
    Changed(Change::Appended);
}

void TStrings::Clear() {
    lines_.clear();
    Changed(Change::Replaced);
}

void TStrings::Assign(std::vector<Text> lines) {
    lines_ = std::move(lines);
    Changed(Change::Replaced);
}

void TStrings::SetText(std::string_view bytes) {
    if (const auto zero = bytes.find('\0'); zero != std::string_view::npos) {
        bytes = bytes.substr(0, zero);
    }
    // The new lines go into the old ones' storage where it is large enough:
    // a list reloaded with page after page then hardly allocates.
    std::size_t count = 0;
    const auto put = [this, &count](std::string_view line) {
        if (count < lines_.size()) {
            lines_[count].assign(line);
        } else {
            lines_.emplace_back(line);
        }
        ++count;
    };
    std::size_t start = 0;
    while (start < bytes.size()) {
        const std::size_t brk = LineBreak(bytes, start);
        if (brk == bytes.size()) {
            put(bytes.substr(start));
            break;
        }
        put(bytes.substr(start, brk - start));
        start = brk + 1;
        if (bytes[brk] == '\r' && start < bytes.size() && bytes[start] == '\n') ++start;
    }
    lines_.resize(count);
    Changed(Change::Replaced);
}

Text TStrings::GetText() const {
    Text text;
    std::size_t size = 0;
    for (const auto& line : lines_) size += line.size() + 2;
    text.reserve(size);
    for (const auto& line : lines_) {
        text += line;
        text += "\r\n";
    }
    return text;
}

void TStrings::LoadFromFile(const Drives& drives, std::string_view path) {
    const auto bytes = drives.ReadFileBytes(path);
    if (!bytes) throw EFOpenError("Cannot open file " + Text(path));
    SetText(*bytes);
}

void TStrings::SaveToFile(const Drives& drives, std::string_view path) const {
    if (!drives.WriteFileBytes(path, GetText()))
        throw EFOpenError("Cannot create file " + Text(path));
}

void TStrings::Changed(Change change) const {
    if (OnChange) OnChange(change);
}

}  // namespace kit
