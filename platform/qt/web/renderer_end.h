// A web view's renderer process that ended, in words for the show's log.
#pragma once

#include <QWebEnginePage>

#include <string>

namespace platform::qt::web {

// "crashed, exit code 11", "killed, exit code 9", ...
std::string DescribeRendererEnd(QWebEnginePage::RenderProcessTerminationStatus status,
                                int exit_code);

}  // namespace platform::qt::web
