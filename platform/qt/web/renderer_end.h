// A web view's renderer process that ended, in words for the show's log.
#pragma once

#include <QWebEnginePage>

#include <string>

namespace controls::qt {

// "crashed, exit code 11", "killed, exit code 9", ...
std::string DescribeRendererEnd(QWebEnginePage::RenderProcessTerminationStatus status,
                                int exit_code);

}  // namespace controls::qt
