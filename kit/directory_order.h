// The order in which the classic file system's directory search returns the
// entries of a folder: the order of its directory index, which compares names
// as UTF-16, code unit by code unit, after folding each unit to upper case
// ("A.swf", "b.swf", "C.swf"). The host's own order (hash or creation order)
// means nothing to the forms, so searches return this one.
#pragma once

#include <string_view>
#include <vector>

#include "kit/text.h"

namespace kit {

// One UTF-16 code unit as the directory index folds it: its simple upper-case
// mapping (Latin, Greek, Cyrillic, full-width letters); surrogates and units
// without one stay as they are.
char16_t UpcaseUnit(char16_t unit);

// The index's key of a GBK name: its UTF-16 units, each folded.
WideText DirectoryIndexKey(std::string_view gbk_name);

// True when name a comes before name b in the directory index. Names that
// fold to the same key (the host may hold both "a.swf" and "A.swf") keep a
// fixed order among themselves: by their unfolded units, then their bytes.
bool DirectoryIndexLess(std::string_view a, std::string_view b);

// Puts GBK names in the index's order (each name converted once).
void SortInDirectoryIndexOrder(std::vector<Text>& names);

}  // namespace kit
