// The newstv program: Qt application, the real platform, start-up.
#include <QApplication>

#include "app/startup.h"
#include "controls/qt/web_setup.h"
#include "kit/log_file.h"
#include "kit/qt/qt_platform.h"

int main(int argc, char* argv[]) {
    controls::qt::PrepareWebEngine();
    QApplication application(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);  // closing the main form ends the show
    kit::qt::QtPlatform platform(
        {.record_error_boxes = false, .log_file = kit::DefaultLogFilePath().string()});
    return app::RunProgram(platform);
}
