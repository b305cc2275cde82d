#include "kit/strings.h"

#include "kit/exception.h"
#include "kit/files.h"

namespace kit {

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
    std::vector<Text> lines;
    std::size_t start = 0;
    while (start < bytes.size()) {
        const std::size_t brk = bytes.find_first_of("\r\n", start);
        if (brk == std::string_view::npos) {
            lines.emplace_back(bytes.substr(start));
            break;
        }
        lines.emplace_back(bytes.substr(start, brk - start));
        start = brk + 1;
        if (bytes[brk] == '\r' && start < bytes.size() && bytes[start] == '\n') ++start;
    }
    Assign(std::move(lines));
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

void TStrings::LoadFromFile(std::string_view path) {
    const auto bytes = ReadFileBytes(path);
    if (!bytes) throw EFOpenError("Cannot open file " + Text(path));
    SetText(*bytes);
}

void TStrings::SaveToFile(std::string_view path) const {
    if (!WriteFileBytes(path, GetText())) throw EFOpenError("Cannot create file " + Text(path));
}

void TStrings::Changed(Change change) const {
    if (OnChange) OnChange(change);
}

}  // namespace kit
