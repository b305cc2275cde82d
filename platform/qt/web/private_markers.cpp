/*
 * Joins a kind to a random secret drawn on the first call and kept for the run.
 */
#include "platform/qt/web/private_markers.h"

#include <QRandomGenerator>

namespace platform::qt::web {

namespace {

const QString& RunSecret() {
    static const QString secret = [] {
        QString hex;
        for (int i = 0; i < 4; ++i) {
            // Padding keeps each draw at eight digits: 0x2a becomes 0000002a, and four make 32.
            hex +=
                QString::number(QRandomGenerator::system()->generate(), 16).rightJustified(8, '0');
        }
        return hex;
    }();
    return secret;
}

}  // namespace

QString PrivateMarker(const char* kind) {
    return QStringLiteral("\x01newstv-") + QString::fromLatin1(kind) + '-' + RunSecret() +
           QChar(0x01);
}

}  // namespace platform::qt::web
