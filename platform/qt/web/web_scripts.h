// The script every page gets at document creation (main world, all frames):
// window.status assignments go to the console with a private prefix, where
// the page object picks them up, and timer delays below 15 ms become 15 ms,
// the granularity the pages this program shows were written for. The main
// frame also says when its document has been parsed.
#pragma once

#include <QString>
#include <QWebEngineScript>

namespace platform::qt::web {

// Marks a console message that carries a window.status value.
inline const QString kStatusPrefix = QStringLiteral("\x01newstv-status\x01");
// The console message of a main frame whose document has been parsed.
inline const QString kParsedMessage = QStringLiteral("\x01newstv-parsed\x01");

// The shim as a script of one page: it reaches the renderer that replaces a
// crashed one too (a profile's scripts do not, Qt 6.4).
QWebEngineScript PageShim();

}  // namespace platform::qt::web
