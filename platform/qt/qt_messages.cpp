/*
 * Replaces Qt's message handler with one that prints to stderr and aborts after a fatal message.
 */
#include "platform/qt/qt_messages.h"

#include <QString>
#include <QtGlobal>

#include <cstdio>
#include <cstdlib>

#include "kit/log_line.h"

namespace platform::qt {

namespace {

void EscapedMessage(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    const QString line = qFormatLogMessage(type, context, message);
    // Escaping follows formatting, so text the message pattern adds is escaped too.
    std::fprintf(stderr, "%s\n", kit::EscapeControls(line.toStdString()).c_str());
    if (type == QtFatalMsg) std::abort();
}

}  // namespace

void InstallEscapingMessageHandler() {
    qInstallMessageHandler(EscapedMessage);
}

}  // namespace platform::qt
