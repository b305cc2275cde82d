#include "platform/qt/web/web_setup.h"

#include <QCoreApplication>
#include <QtGlobal>

#include "platform/qt/web/local_pages.h"

namespace platform::qt::web {

void PrepareWebEngine() {
    RegisterLocalScheme();
    QByteArray flags = qgetenv("QTWEBENGINE_CHROMIUM_FLAGS");
    // Switches given in the environment already stay as they were given.
    if (!flags.contains("--disable-background-timer-throttling")) {
        // Without these a view that is covered or hidden gets one timer tick
        // a second, and the show's self-scrolling pages would crawl.
        QByteArray ours =
            "--disable-background-timer-throttling --disable-renderer-backgrounding "
            "--disable-backgrounding-occluded-windows";
        // The movie player's engine is a large WebAssembly module: compiled as
        // its functions are first called, rather than all of it before the
        // first frame, its machine code takes some 30 MB less for as long as
        // it runs.
        if (!flags.contains("--js-flags")) ours += " --js-flags=--wasm-lazy-compilation";
        flags = flags.isEmpty() ? ours : flags + ' ' + ours;
        qputenv("QTWEBENGINE_CHROMIUM_FLAGS", flags);
    }
    // Software rendering: GL under Xvfb burns a core.
    if (qEnvironmentVariableIsEmpty("QT_QUICK_BACKEND")) qputenv("QT_QUICK_BACKEND", "software");
    // Nothing draws with OpenGL then (the movie clips' player draws with X11
    // calls), yet Qt's X11 support would still load the system's OpenGL, and
    // with it a software rasteriser and its compiler: some 35 MB of the main
    // process for nothing.
    if (qEnvironmentVariableIsEmpty("QT_XCB_GL_INTEGRATION")) {
        qputenv("QT_XCB_GL_INTEGRATION", "none");
    }
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
}

}  // namespace platform::qt::web
