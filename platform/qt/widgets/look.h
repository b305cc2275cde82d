// How the models' colours and fonts look on screen: the classic system
// colours and the font faces the forms name, mapped to what this host has.
#pragma once

#include <QColor>
#include <QFont>
#include <QString>

#include "kit/component.h"

namespace platform::qt::widgets {

using kit::TColor;
using kit::Text;
using kit::TFont;

QColor ToQColor(TColor color);
// The form's font as a QFont: pixel height, bold, the face or its stand-in.
QFont ToQFont(const TFont& font);
// GBK model text for display.
QString ToQString(const Text& text);
Text FromQString(const QString& text);

// Registers stand-ins for the faces the forms name ("宋体" and friends).
// Call once after the application object exists.
void InstallFontSubstitutes();

}  // namespace platform::qt::widgets
