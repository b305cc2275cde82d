#include "platform/qt/web/renderer_pid_log.h"

#include <QWebEnginePage>

#include <memory>
#include <string>

#include "kit/application.h"
#include "kit/component.h"
#include "kit/form.h"

namespace platform::qt::web {

void LogRendererPidOf(QWebEnginePage* page, const kit::TComponent& control) {
    const kit::TForm* form = control.Owner();
    const std::string name = (form ? form->Name() + "." : std::string()) + control.Name();
    // The engine tells no change of process in this Qt version; a finished
    // load is when a new one shows.
    auto logged = std::make_shared<qint64>(0);
    QObject::connect(page, &QWebEnginePage::loadFinished, page, [page, name, logged](bool) {
        const qint64 pid = page->renderProcessPid();
        if (pid <= 0 || pid == *logged) return;
        *logged = pid;
        kit::Log("web view " + name + ": renderer pid " + std::to_string(pid));
    });
}

}  // namespace platform::qt::web
