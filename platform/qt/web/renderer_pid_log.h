// Tells the log which renderer process draws a page: the footprint tool
// (bench/footprint.sh) names each process of the program after its view.
#pragma once

class QWebEnginePage;

namespace kit {
class TComponent;
}

namespace platform::qt::web {

// From now on, whenever a load of the control's page ends in another renderer
// process than the one logged last: "web view FORM.CONTROL: renderer pid N".
void LogRendererPidOf(QWebEnginePage* page, const kit::TComponent& control);

}  // namespace platform::qt::web
