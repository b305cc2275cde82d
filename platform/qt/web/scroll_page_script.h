// What the scroll display does for the article pages it shows (top-level
// pages of the local scheme that hold the scroll script and its layer):
// - the layer gets the box and the pixel lengths the script was written for,
//   whatever the page's mode or its own style sheets say;
// - the scroll starts even when the article replaced the load handler, or
//   its load event does not come within a few seconds of the parse;
// - a document.write or document.open that would replace the page (from a
//   timer, an event, or after the parse) is ignored.
// Each of these is reported as a note, once per page and kind.
#pragma once

#include <QString>

namespace platform::qt::web {

// Marks a console message that carries a note for the show log.
const QString& NoteMarker();

// How long after the parse the scroll may wait for the page's load event.
inline constexpr int kScrollStartWaitMs = 3000;

// Script text for document creation (main world); it stands aside in every
// page that is not such an article.
QString ScrollPageScript();

}  // namespace platform::qt::web
