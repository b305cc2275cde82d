// Headline extraction: the playlist and the headline ticker page.
#pragma once

#include "kit/text.h"
#include "newsbrowser/main_core.h"

namespace newsbrowser {

// One pass over the page lines: new headlines join the playlist and the
// ticker page, which is written and shown.
void ExtractHeadlines(MainCore& core);
// The playlist's selected entry goes into the address and title lines.
void TakeSelectedEntry(MainCore& core);
// Sets the address and title lines from one playlist entry.
void FillEntryLines(MainCore& core, const kit::Text& item);

}  // namespace newsbrowser
