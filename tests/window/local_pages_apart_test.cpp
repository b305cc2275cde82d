// Local pages kept apart: each opening of a local page is an origin of its
// own, served once to the load it was made for. A page cannot open another
// page's address while its grant lives (from a sandboxed frame, from a
// pop-up), share storage with another local page, or make the browser open
// another file by rewriting its own address before its renderer ends. The
// copy of a network page asks for its neighbours where its source lives,
// whatever the local folders are called.
#include <QUrl>
#include <QWebEnginePage>
#include <QWebEngineView>

#include <signal.h>

#include <algorithm>
#include <optional>
#include <string>

#include "kit/files.h"
#include "kit/show_log.h"
#include "platform/qt/web/local_pages.h"
#include "platform/qt/web/web_context.h"
#include "window/support/browser_form.h"
#include "window/support/window_test.h"

namespace window_testing {
namespace {

const char kSecret[] = "APART-SECRET-41d7";

class LocalPagesApartTest : public WindowTest {
  protected:
    platform::qt::web::LocalPages& Local() { return platform().Web()->Local(); }
    QVariant Evaluate(QWebEnginePage* page, const QString& script) {
        const auto result = RunScript(page, script, 10000);
        EXPECT_TRUE(result.has_value()) << script.toStdString();
        return result.value_or(QVariant());
    }
    std::string PlainText(QWebEnginePage* page) {
        const auto text = PlainTextOf(page, 10000);
        EXPECT_TRUE(text.has_value());
        return text.value_or(QString()).toStdString();
    }
    static std::string Encoded(const QUrl& url) {
        return QUrl::toPercentEncoding(url.toString()).toStdString();
    }
    void Load(BrowserForm& form, const std::string& address) {
        const auto before = form.completes.size();
        form.browser->Navigate(Wide(address));
        ASSERT_TRUE(WaitFor([&] { return form.completes.size() > before; }, 20000)) << address;
    }
};

// A grant lives from the program's navigation until its page is served: a
// hostile page that knows the address (the strongest case) still reaches
// nothing, whether a sandboxed frame sends the top window there or the page
// opens a pop-up on it; a replaced load leaves no grant behind.
TEST_F(LocalPagesApartTest, AGrantOpensOnlyForTheLoadItWasMadeFor) {
    StartPortal();
    ASSERT_TRUE(files().WriteFileBytes(
        "c:\\secret.htm", std::string("<html><body>").append(kSecret).append("</body></html>")));
    auto& form = CreateForm<BrowserForm>();
    form.cancel_new_windows = false;
    auto& browser = QtBrowser(form.browser);
    const std::string refused = "refused newstv-file:" + files().MapPath("c:\\secret.htm").string();

    const QUrl granted = Local().Open("c:\\secret.htm", QUrl());
    ASSERT_TRUE(Local().HasGrant(granted));
    Load(form, Portal().PortalUrl("/test/sandboxed.html?to=" + Encoded(granted)));
    ASSERT_TRUE(WaitFor([&] { return LogLinesWith(refused) >= 1; }, 15000));
    Pump(1000);
    EXPECT_EQ(PlainText(browser.View()->page()).find(kSecret), std::string::npos);
    EXPECT_EQ(browser.View()->url().scheme().toStdString(), "http");

    const int popups = OpenPopups();
    Evaluate(browser.View()->page(),
             QString("window.__stolen = window.open('%1', 'steal'); 1").arg(granted.toString()));
    ASSERT_TRUE(WaitFor([&] { return OpenPopups() > popups; }, 15000));
    Pump(1500);
    const QVariant read =
        Evaluate(browser.View()->page(),
                 "(function () { try { return window.__stolen.document.body.innerText; }"
                 " catch (e) { return 'refused: ' + e.name; } })()");
    EXPECT_EQ(read.toString().toStdString().find(kSecret), std::string::npos)
        << read.toString().toStdString();
    EXPECT_TRUE(Local().HasGrant(granted)) << "nobody took the grant";

    // The program's own load of the same file, replaced before it is
    // served, leaves no grant open; the next one opens the file.
    form.browser->Navigate(Wide("c:\\secret.htm"));
    const QUrl replaced = browser.View()->page()->requestedUrl();
    Load(form, Portal().PortalUrl("/news/2026/N0001.shtml"));
    EXPECT_FALSE(Local().HasGrant(replaced)) << replaced.toString().toStdString();
    Load(form, "c:\\secret.htm");
    EXPECT_NE(browser.Document().value_or("").find(kSecret), std::string::npos);
}

// Two local pages do not share an origin or storage, and what a page writes
// into its history is not what the browser opens when its renderer returns.
TEST_F(LocalPagesApartTest, EachLocalPageIsAnOriginOfItsOwn) {
    ASSERT_TRUE(files().WriteFileBytes(
        "c:\\secret.htm", std::string("<html><body>").append(kSecret).append("</body></html>")));
    ASSERT_TRUE(files().WriteFileBytes("c:\\page.htm", "<html><body>PAGE-TEXT</body></html>"));
    auto& first = CreateForm<BrowserForm>();
    auto& second = CreateForm<BrowserForm>();
    Load(first, "c:\\secret.htm");
    Load(second, "c:\\secret.htm");
    const qint64 renderer = QtBrowser(second.browser).View()->page()->renderProcessPid();
    Load(second, "c:\\page.htm");
    // Apart as origins, but one browser keeps one renderer for its local
    // pages: a renderer that hangs stays in sight.
    EXPECT_EQ(QtBrowser(second.browser).View()->page()->renderProcessPid(), renderer);
    QWebEnginePage* secret_page = QtBrowser(first.browser).View()->page();
    QWebEnginePage* page = QtBrowser(second.browser).View()->page();

    Evaluate(secret_page, QString("localStorage.setItem('kept', '%1'); 1").arg(kSecret));
    EXPECT_NE(Evaluate(secret_page, "location.origin").toString(),
              Evaluate(page, "location.origin").toString());
    EXPECT_EQ(Evaluate(page, "String(localStorage.getItem('kept'))").toString().toStdString(),
              "null");
    const QVariant reached =
        Evaluate(page, QString("(function () { var w = window.open('', 'x'); try {"
                               " return String(w.opener === null) + ' ' + w.location.origin; }"
                               " catch (e) { return 'refused: ' + e.name; } })()"));
    EXPECT_EQ(reached.toString().toStdString().find(kSecret), std::string::npos);

    // The page rewrites its address to the other file's path; then its
    // renderer ends.
    const QString other = QString::fromStdString(files().MapPath("c:\\secret.htm").string());
    Evaluate(page, QString("history.replaceState(null, '', '%1'); 1").arg(other));
    ASSERT_TRUE(
        WaitFor([&] { return QtBrowser(second.browser).View()->url().path() == other; }, 10000));
    const auto restarts = kit::CurrentShowStats().Count(kit::ShowEvent::RendererRestarted);
    const qint64 pid = page->renderProcessPid();
    ASSERT_GT(pid, 0);
    ASSERT_EQ(::kill(static_cast<pid_t>(pid), SIGKILL), 0);
    ASSERT_TRUE(WaitFor(
        [&] {
            return kit::CurrentShowStats().Count(kit::ShowEvent::RendererRestarted) > restarts &&
                   PlainTextOf(page, 2000).value_or(QString()).contains("PAGE-TEXT");
        },
        30000))
        << PlainText(page);
    EXPECT_EQ(PlainText(page).find(kSecret), std::string::npos);
}

// The copy of a network page asks for its pictures beside its source: a
// reference from the site's root whose first folder is named like the
// first folder of the drive root goes to the site's root all the same.
TEST_F(LocalPagesApartTest, ACopysReferencesResolveAgainstItsSource) {
    StartPortal();
    const std::string first_folder = *std::next(files().Root().begin());
    const std::string page =
        "<html><body><p>copy</p>"
        "<img src=\"/" +
        first_folder +
        "/root/record-me.gif\">"
        "<img src=\"pics/record-me.gif\">"
        "<img src=\"../record-me.gif?q=1\">"
        "<img src=\"../../../../../record-me.gif\">"
        "</body></html>";
    ASSERT_TRUE(files().WriteFileBytes("c:\\copy.htm", page));
    auto& form = CreateForm<BrowserForm>();
    const auto before = form.completes.size();
    form.browser->NavigateToCopyOf(Wide("c:\\copy.htm"),
                                   Wide(Portal().PortalUrl("/news/2026/a.html")));
    ASSERT_TRUE(WaitFor([&] { return form.completes.size() > before; }, 20000));
    const std::vector<std::string> expected = {
        "seen:/" + first_folder + "/root/record-me.gif",
        "seen:/news/2026/pics/record-me.gif",
        "seen:/news/record-me.gif?q=1",
        "seen:/record-me.gif",
    };
    std::string recorded;
    const bool all = WaitFor(
        [&] {
            const auto reply = HttpGet(Portal().PortalUrl("/test/recorded"));
            recorded = reply ? reply->body : "";
            return std::all_of(expected.begin(), expected.end(), [&](const std::string& line) {
                return recorded.find(line + "\n") != std::string::npos;
            });
        },
        20000);
    EXPECT_TRUE(all) << recorded;
}

}  // namespace
}  // namespace window_testing
