// The script every page gets at document creation (main world, all frames):
// window.status assignments of the top document go to the console with a
// private marker, where the page object picks them up (a frame's do not: an
// advert inside an article must not end it; nor does a "readok...end" while
// the scroll page's layer has not reached its end), and timer delays below 15 ms become 15 ms,
// the granularity the pages this program shows were written for. The main
// frame also says when its document has been parsed.
#pragma once

#include <QString>
#include <QWebEngineScript>

namespace platform::qt::web {

// Marks a console message that carries a window.status value of a top
// document.
const QString& StatusMarker();
// The console message of a main frame whose document has been parsed.
const QString& ParsedMarker();

// The shim as a script of one page: it reaches the renderer that replaces a
// crashed one too (a profile's scripts do not, Qt 6.4).
QWebEngineScript PageShim();

}  // namespace platform::qt::web
