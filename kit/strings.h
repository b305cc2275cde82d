// String lists with the classic semantics: the lines of a list box or combo
// box, loaded from and saved to files.
#pragma once

#include <functional>
#include <string_view>
#include <vector>

#include "kit/text.h"

namespace kit {

class Drives;

class TStrings {
  public:
    int Count() const { return static_cast<int>(lines_.size()); }
    // Checked read: raises "List index out of bounds (%d)".
    const Text& Strings(int index) const;
    const Text& operator[](int index) const { return Strings(index); }
    const std::vector<Text>& Lines() const { return lines_; }

    void Add(Text line);
    void Clear();
    void Assign(std::vector<Text> lines);

    // Lines from bytes: breaks at CR, LF or CR LF; the first zero byte ends the
    // text; a last line without a break counts; a break at the end adds none.
    void SetText(std::string_view bytes);
    // CR LF after every line, the last one included.
    Text GetText() const;

    // Replaces the lines. A file that cannot be opened raises
    // "Cannot open file %s" and leaves the list unchanged.
    void LoadFromFile(const Drives& drives, std::string_view path);
    // Raises "Cannot create file %s" when the file cannot be written.
    void SaveToFile(const Drives& drives, std::string_view path) const;

    enum class Change { Appended, Replaced };
    // Called after every change (list controls and widgets follow it).
    std::function<void(Change)> OnChange;

  private:
    void Changed(Change change) const;
    std::vector<Text> lines_;
};

}  // namespace kit
