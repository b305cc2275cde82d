// The script every page gets at document creation (main world, all frames):
// window.status assignments go to the console with a private prefix, where
// the page object picks them up, and timer delays below 15 ms become 15 ms,
// the granularity the pages this program shows were written for.
#pragma once

#include <QString>

namespace controls::qt {

// Marks a console message that carries a window.status value.
inline const QString kStatusPrefix = QStringLiteral("\x01newstv-status\x01");

QString PageShimScript();

}  // namespace controls::qt
