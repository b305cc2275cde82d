/*
 * Builds what a window test runs in and takes it down again: a scratch folder for files, a Qt
 * platform, an application made on first use and local portal servers. Nothing here calls exec(),
 * so Qt events are handled only while a test waits, and WaitFor and Pump are the two loops that do
 * this. The browser questions hand the page a callback and stay in WaitFor until it has run.
 * Teardown runs against the order of building, because the application refers to the platform.
 */
#include "window/support/window_test.h"

#include <QApplication>
#include <QCursor>
#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QScreen>
#include <QThread>
#include <QWebEnginePage>
#include <QWidget>

#include <algorithm>
#include <memory>

#include "channel/qivdownserver.h"
#include "newsbrowser/form1.h"
#include "platform/qt/web/popup_window.h"
#include "state/show_context.h"

namespace window_testing {

WindowTest::WindowTest() {
    // Each test starts with the pointer where a fresh X server puts it, in
    // the middle of the screen, whatever the last test of this server did
    // with it (the test command's X servers do not reset between tests).
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        QCursor::setPos(screen->geometry().center());
    }
    // scratch_ is the first member, so the scratch folder is already the current directory when
    // this is read. The context and the platform below both take scratch_.Files(), so a drive path
    // means the same file to both.
    context_.movie_folder = std::filesystem::current_path();
    context_.drives = scratch_.Files();
    platform_ = std::make_unique<platform::qt::QtPlatform>(
        platform::qt::QtPlatformOptions{.record_error_boxes = true,
                                        .log_file = {},
                                        .private_folder = {},
                                        .drives = scratch_.Files()});
}

WindowTest::~WindowTest() {
    // The forms go first (their browsers with them), then pop-ups and windows.
    application_.reset();
    // These pointers led to forms that went with the application, so they are cleared before any
    // events run.
    windows_ = {};
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (dynamic_cast<platform::qt::web::PopupWindow*>(widget))
            widget->close();  // deletes itself
    }
    // Lets the events that closing queued be handled while the platform still exists.
    Pump(100);
    platform_.reset();
}

kit::TApplication& WindowTest::application() {
    if (!application_) {
        application_ = std::make_unique<kit::TApplication>(*platform_);
        application_->Initialize();
    }
    return *application_;
}

void WindowTest::StartPortal() {
    portal_.emplace(PortalServer::OnFreePorts());
}

// The order matters: the free ports are known only once the servers run, the addresses are built
// from them, and the forms are created with a context that already holds those addresses.
void WindowTest::StartProgram(const std::string& front_page_path) {
    portal_.emplace(PortalServer::OnFreePorts());
    app::UseAddresses(context_, portal_->PortalUrl(front_page_path),
                      portal_->Maker() + "/index.html", portal_->Maker() + "/indexauto.html",
                      portal_->Images() + "/");
    application().CreateForm(windows_.main, context_);
    application().CreateForm(windows_.channel, context_);
    windows_.main->UseChannelWindow(*windows_.channel);
}

// Both timers go off before the wait, because WaitFor handles events and a tick could otherwise
// run in the middle of it.
bool WindowTest::HoldShowAfterStartup() {
    TForm1& form = MainWindow();
    form.Timer1->SetEnabled(false);
    form.Timer2->SetEnabled(false);
    const bool loaded = WaitFor(
        [&] {
            return QtBrowser(form.WebBrowser1).Document().has_value() &&
                   QtBrowser(form.WebBrowser4).Document().has_value();
        },
        30000);
    if (loaded) Pump(5000);
    return loaded;
}

// The template can stay in this file because its two uses, for QVariant and QString, are just
// below.
template <class Answer, class Ask>
std::optional<Answer> WindowTest::WaitForAnswer(const Ask& ask, int timeout_ms) {
    // The answer lands in storage of its own: it may come after this returns.
    auto answer = std::make_shared<std::optional<Answer>>();
    // The callback copies the shared pointer, so the storage lives as long as either side needs
    // it.
    ask([answer](const Answer& value) { *answer = value; });
    WaitFor([&] { return answer->has_value(); }, timeout_ms);
    return *answer;
}

std::optional<QVariant> WindowTest::RunScript(QWebEnginePage* page, const QString& script,
                                              int timeout_ms) {
    return WaitForAnswer<QVariant>([&](auto done) { page->runJavaScript(script, done); },
                                   timeout_ms);
}

std::optional<QString> WindowTest::PlainTextOf(QWebEnginePage* page, int timeout_ms) {
    return WaitForAnswer<QString>([&](auto done) { page->toPlainText(done); }, timeout_ms);
}

// Tests the condition before handling any events, and once more when the time is up. The clock is
// read only between those tests, so a condition that itself waits can overrun timeout_ms.
bool WindowTest::WaitFor(const std::function<bool()>& condition, int timeout_ms) {
    QElapsedTimer clock;
    clock.start();
    while (!condition()) {
        if (clock.elapsed() > timeout_ms) return condition();
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        // Yields the processor between rounds instead of spinning.
        QThread::msleep(2);
    }
    return true;
}

void WindowTest::Pump(int ms) {
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < ms) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(2);
    }
}

std::string WindowTest::Screenshot(QWidget* window, const std::string& name, bool raise_first) {
    const QString folder = QString(NEWSTV_SOURCE_DIR) + "/artifacts";
    QDir().mkpath(folder);
    const QString path = folder + "/" + QString::fromStdString(name) + ".png";
    QPixmap pixels;
    QScreen* screen = QGuiApplication::primaryScreen();
    if (QGuiApplication::platformName() == "xcb" && screen) {
        if (raise_first) {
            window->raise();
            Pump(300);
        }
        // Frame coordinates are screen coordinates, and window 0 is the whole screen, so the
        // picture includes the frame and whatever lies over the window.
        const QRect frame = window->frameGeometry();
        pixels = screen->grabWindow(0, frame.x(), frame.y(), frame.width(), frame.height());
    } else {
        pixels = window->grab();
    }
    pixels.save(path);
    return path.toStdString();
}

int WindowTest::OpenPopups() {
    int count = 0;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (dynamic_cast<platform::qt::web::PopupWindow*>(widget) && widget->isVisible()) ++count;
    }
    return count;
}

kit::Text Gbk(std::string_view utf8) {
    return kit::Utf8ToAnsi(utf8);
}
kit::WideText Wide(std::string_view utf8) {
    return kit::ToWide(kit::Utf8ToAnsi(utf8));
}
std::string Utf8(const kit::WideText& wide) {
    return kit::AnsiToUtf8(kit::FromWide(wide));
}

// Counts lines, not occurrences: a line holding the part twice adds one, and an empty part matches
// each line.
int WindowTest::LogLinesWith(const std::string& part) {
    const auto& lines = platform().LogLines();
    return static_cast<int>(std::count_if(lines.begin(), lines.end(), [&](const auto& line) {
        return line.find(part) != std::string::npos;
    }));
}

}  // namespace window_testing
