// In-process harness for window tests: real Qt windows (under Xvfb, or
// offscreen), real Qt WebEngine browsers, the local portal servers.
//
// Every window test program links newstv_window_support, whose main() sets up
// WebEngine and the QApplication before the tests run. A test derives from
// WindowTest (or uses it as its fixture) and gets:
//   - a scratch folder as the current directory, holding the drive root
//     (so "c:\news.dat" lands in <scratch>/drives/c/news.dat);
//   - platform(): a QtPlatform whose error boxes are recorded, not shown
//     (platform().ErrorBoxes());
//   - application(): the TApplication of the test, made on first use;
//   - StartProgram(front_page): newstv's two windows as start-up makes them,
//     against the portal servers on free ports (Portal() is then that
//     server; the show's addresses are its addresses, the front page the
//     portal's root or the path given), so that tests of several programs
//     can run at once; or CreateForm<F>() for a small form of the test's own;
//   - StartPortal(): the portal servers on free ports, for tests that drive
//     browsers of their own (Portal().PortalUrl("/test/slow.html"));
//   - WaitFor(condition, ms): processes events until the condition holds;
//     Pump(ms) processes events for a while;
//   - Screenshot(widget, name): artifacts/<name>.png at the source root.
// Browsers of a form are QtWebBrowser (platform/qt/web/qt_web_browser.h): View(),
// Document() give the test what the models do not.
#pragma once

#include <gtest/gtest.h>

#include <QString>
#include <QVariant>

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "kit/application.h"
#include "platform/qt/qt_platform.h"
#include "platform/qt/web/qt_web_browser.h"
#include "support/sim_show.h"
#include "window/support/portal.h"

class QWebEnginePage;
class QWidget;

namespace window_testing {

class WindowTest : public ::testing::Test {
  protected:
    WindowTest();
    ~WindowTest() override;

    platform::qt::QtPlatform& platform() { return *platform_; }
    kit::TApplication& application();

    void StartProgram(const std::string& front_page_path = "");
    // Holds the started show to one article's road: no cycle steps and no
    // monitor samples. Returns once the start-up's own loads (the loader's
    // front page, the advert strip) are in and their status texts have
    // landed in the address line, so that a capture afterwards finds it
    // set; false when they never came.
    bool HoldShowAfterStartup();
    void StartPortal();
    PortalServer& Portal() { return *portal_; }

    template <class F>
    F& CreateForm() {
        F* form = nullptr;
        application().CreateForm(form);
        return *form;
    }

    bool WaitFor(const std::function<bool()>& condition, int timeout_ms);
    void Pump(int ms);
    // A script's result or the page's text, waited for up to timeout_ms;
    // nothing when the renderer did not answer in time (a late answer is
    // dropped safely, as after a renderer was killed).
    std::optional<QVariant> RunScript(QWebEnginePage* page, const QString& script, int timeout_ms);
    std::optional<QString> PlainTextOf(QWebEnginePage* page, int timeout_ms);

    QWidget* WindowOf(const kit::TForm& form) { return platform_->WindowOf(form); }
    QWidget* WidgetOf(const kit::TComponent& component) { return platform_->WidgetOf(component); }
    static platform::qt::web::QtWebBrowser& QtBrowser(controls::TWebBrowser* browser) {
        return *dynamic_cast<platform::qt::web::QtWebBrowser*>(browser);
    }

    // The window's pixels as the screen shows them (widget rendering when
    // there is no X11 screen), kept as artifacts/<name>.png. The window is
    // raised first unless something above it (a hint) is to be seen too.
    std::string Screenshot(QWidget* window, const std::string& name, bool raise_first = true);
    // Top-level windows of this process that are not forms (pop-ups).
    int OpenPopups();
    // How many lines of the show's log (as the platform kept it) hold `part`.
    int LogLinesWith(const std::string& part);

    // The show's context as start-up makes it; its movie folder is the
    // scratch current directory.
    app::ShowContext& Context() { return context_; }
    // The show's files ("c:\news.dat" is <scratch>/drives/c/news.dat).
    const kit::Drives& files() const { return context_.drives; }
    // The windows StartProgram made, as start-up makes them.
    TForm1& MainWindow() { return *windows_.main; }
    Tqivdownserver& ChannelWindow() { return *windows_.channel; }

  private:
    // Asks the engine (ask gets the callback to hand it) and waits for its
    // answer.
    template <class Answer, class Ask>
    std::optional<Answer> WaitForAnswer(const Ask& ask, int timeout_ms);

    testing_support::ScratchDir scratch_;
    app::ShowContext context_;
    app::ShowWindows windows_;
    std::unique_ptr<platform::qt::QtPlatform> platform_;
    std::unique_ptr<kit::TApplication> application_;
    std::optional<PortalServer> portal_;
};

// Text helpers for tests: GBK from UTF-8, wide from UTF-8.
kit::Text Gbk(std::string_view utf8);
kit::WideText Wide(std::string_view utf8);
std::string Utf8(const kit::WideText& wide);

}  // namespace window_testing
