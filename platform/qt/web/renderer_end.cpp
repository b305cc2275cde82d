/*
 * Turns the status and exit code of an ended renderer process into one short phrase for the log,
 * keeping no state between calls.
 */
#include "platform/qt/web/renderer_end.h"

namespace platform::qt::web {

std::string DescribeRendererEnd(QWebEnginePage::RenderProcessTerminationStatus status,
                                int exit_code) {
    // Stays in place for a status that matches no case below, so the text still reads "ended, exit
    // code N".
    const char* how = "ended";
    switch (status) {
        case QWebEnginePage::NormalTerminationStatus:
            how = "ended normally";
            break;
        case QWebEnginePage::AbnormalTerminationStatus:
            how = "ended abnormally";
            break;
        case QWebEnginePage::CrashedTerminationStatus:
            how = "crashed";
            break;
        case QWebEnginePage::KilledTerminationStatus:
            how = "killed";
            break;
    }
    return std::string(how) + ", exit code " + std::to_string(exit_code);
}

}  // namespace platform::qt::web
