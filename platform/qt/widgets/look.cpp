#include "platform/qt/widgets/look.h"

#include <QFontDatabase>

namespace platform::qt::widgets {

using kit::AnsiToUtf8;
using kit::clBtnFace;
using kit::clWindow;
using kit::clWindowText;
using kit::IsSystemColor;
using kit::Utf8ToAnsi;

QColor ToQColor(TColor color) {
    // The classic system colours of a default desktop scheme.
    switch (color) {
        case clWindowText:
            return QColor(0, 0, 0);
        case clBtnFace:
            return QColor(0xF0, 0xF0, 0xF0);
        case clWindow:
            return QColor(0xFF, 0xFF, 0xFF);
        default:
            break;
    }
    if (IsSystemColor(color)) return QColor(0xF0, 0xF0, 0xF0);
    return QColor((color >> 16) & 0xFF, (color >> 8) & 0xFF, color & 0xFF);
}

QFont ToQFont(const TFont& font) {
    QFont q(ToQString(font.name));
    q.setPixelSize(font.height > 0 ? font.height : 11);
    q.setBold(font.bold);
    return q;
}

QString ToQString(const Text& text) {
    return QString::fromStdString(AnsiToUtf8(text));
}

Text FromQString(const QString& text) {
    return Utf8ToAnsi(text.toStdString());
}

void InstallFontSubstitutes() {
    // The Chinese faces fall back to an installed CJK font; the Western UI face
    // to the desktop's sans serif, keeping CJK as the second choice.
    const QStringList cjk = {"WenQuanYi Zen Hei", "Noto Sans CJK SC", "Droid Sans Fallback"};
    for (const char* face : {"宋体", "华文中宋", "新宋体", "黑体", "SimSun"}) {
        QFont::insertSubstitutions(QString::fromUtf8(face), cjk);
    }
    QFont::insertSubstitutions("MS Sans Serif", QStringList{"DejaVu Sans"} + cjk);
}

}  // namespace platform::qt::widgets
