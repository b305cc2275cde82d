// Tells the log which renderer process draws a page: the footprint tool
// (bench/footprint.sh) names each process of the program after its view.
#pragma once

#include <string>

class QWebEnginePage;

namespace controls::qt {

// From now on, whenever a load of page ends in another renderer process than
// the one logged last: "web view NAME: renderer pid N".
void LogRendererPidOf(QWebEnginePage* page, const std::string& name);

}  // namespace controls::qt
