// Probe pages that try to steer the show: an advert whose script sets its
// status to another address every 200 ms, and an article that tries to end
// itself (its own script and a frame inside it set "readok...end", and it
// floods the console with the markers it might guess). Only a person's
// pointer points the show, and an article ends where its layer ends.
#include <QElapsedTimer>
#include <QWebEngineView>

#include <algorithm>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include <unistd.h>

#include "newsbrowser/form1.h"
#include "platform/qt/qt_messages.h"
#include "state/show_context.h"
#include "window/support/scroll_status_log.h"
#include "window/support/window_test.h"

namespace window_testing {
namespace {

// Every text the address line takes.
class AddressLineLog : public kit::ModelObserver {
  public:
    explicit AddressLineLog(TForm1& form) : form_(form), previous_(form.Edit1->Observer()) {
        form_.Edit1->SetObserver(this);
    }
    ~AddressLineLog() override { form_.Edit1->SetObserver(previous_); }
    void ModelChanged(kit::Prop prop) override {
        if (prop == kit::Prop::Text) texts.push_back(form_.Edit1->GetText());
        if (previous_) previous_->ModelChanged(prop);
    }
    std::vector<kit::Text> texts;

  private:
    TForm1& form_;
    kit::ModelObserver* previous_;
};

class HostilePagesTest : public WindowTest {};

TEST_F(HostilePagesTest, AnAdvertsStatusLeavesThePlaylistsNextArticleInPlace) {
    StartProgram();
    TForm1& form = MainWindow();
    ASSERT_TRUE(HoldShowAfterStartup());
    form.page_size.lines = form.page_size.previous_lines = 1500;
    form.WebBrowser4->Navigate(Wide(Portal().PortalUrl("/test/probe/advert-status.html")));
    ASSERT_TRUE(WaitFor([&] { return LogLinesWith("do not point the show") > 0; }, 30000));

    AddressLineLog address_line(form);
    const std::string first = Portal().PortalUrl("/news/2026/N0001.shtml");
    const std::string next = Portal().PortalUrl("/news/2026/N0002.shtml");
    form.ListBox2->Items().Clear();
    for (const std::string& address : {first, next, next}) {
        form.ListBox2->Items().Add("<li class=c><a href=" + address + " target=_blank>T</a></");
    }
    form.ListBox2->SetItemIndex(-1);
    form.Edit1->SetText("");
    form.Edit3->SetText("readok...end");
    form.Timer1->SetEnabled(true);
    // The tick after the step loads the address line's entry again and says
    // so: by then the advert has set its status a few times over.
    ASSERT_TRUE(WaitFor([&] { return form.Edit3->GetText() == Gbk("浏览开始"); }, 30000));
    form.Timer1->SetEnabled(false);
    auto& loader = QtBrowser(form.WebBrowser1);
    ASSERT_TRUE(WaitFor([&] { return loader.Document().has_value(); }, 30000));
    EXPECT_EQ(loader.View()->url().toString().toStdString(), first);
    for (const auto& text : address_line.texts) {
        EXPECT_EQ(text.find("elsewhere"), std::string::npos) << text;
    }
    EXPECT_EQ(LogLinesWith("elsewhere.example/x.shtml\" http"), 0);
    EXPECT_EQ(LogLinesWith("do not point the show"), 1);
    std::printf("[ measured ] address line texts while the advert set its status: %zu\n",
                address_line.texts.size());
}

TEST_F(HostilePagesTest, AnArticleCannotEndItselfOrWriteTheLog) {
    QElapsedTimer clock;
    clock.start();
    StartProgram();
    TForm1& form = MainWindow();
    auto& display = QtBrowser(form.WebBrowser2);
    ASSERT_TRUE(HoldShowAfterStartup());
    form.page_size.lines = form.page_size.previous_lines = 1500;
    ScrollStatusLog log(form, clock);
    const std::size_t log_lines = platform().LogLines().size();

    form.Edit1->SetText(Portal().PortalUrl("/test/probe/self-ending.html"));
    form.Button1->Click();
    ASSERT_TRUE(
        WaitFor([&] { return display.View()->url().toString().contains("ttqiv.htm"); }, 30000));
    ASSERT_TRUE(WaitFor([&] { return log.Has("readok...end"); }, 200000))
        << log.entries.size() << " status texts";

    // The first end comes right after the last progress text, at the layer's end.
    std::size_t end = 0;
    while (log.entries[end].status != "readok...end") ++end;
    ASSERT_GT(end, 0u) << "the article ended before it scrolled";
    long bottom = 0, height = 0;
    ASSERT_EQ(std::sscanf(log.entries[end - 1].status.c_str(), "ok...%ld/%ld", &bottom, &height), 2)
        << log.entries[end - 1].status;
    EXPECT_GE(bottom, height - 5);
    EXPECT_GT(height, 1000);
    std::printf("[ measured ] the article scrolled %ld of %ld pixels before its end (%zu texts)\n",
                bottom, height, end);

    // Its 40,000 guessed markers wrote nothing; its early ends are one note.
    EXPECT_EQ(LogLinesWith("a readok...end before the end of the layer was ignored"), 1);
    const std::size_t added = platform().LogLines().size() - log_lines;
    EXPECT_LT(added, 40u);
    std::printf("[ measured ] log lines while the article ran: %zu\n", added);
}

// An article that deletes the document.write guard, replaces it, or goes
// round it through the prototype, then writes late: the page stays and
// scrolls to its end.
TEST_F(HostilePagesTest, AnArticleCannotRemoveTheDocumentWriteGuard) {
    QElapsedTimer clock;
    clock.start();
    StartProgram();
    TForm1& form = MainWindow();
    auto& display = QtBrowser(form.WebBrowser2);
    ASSERT_TRUE(HoldShowAfterStartup());
    form.page_size.lines = form.page_size.previous_lines = 1500;
    ScrollStatusLog log(form, clock);
    form.Edit1->SetText(Portal().PortalUrl("/test/probe/guard-breaker.html"));
    form.Button1->Click();
    ASSERT_TRUE(
        WaitFor([&] { return display.View()->url().toString().contains("ttqiv.htm"); }, 30000));
    ASSERT_TRUE(WaitFor([&] { return LogLinesWith("a late document.write") > 0; }, 30000));
    ASSERT_TRUE(WaitFor([&] { return log.Has("readok...end"); }, 200000))
        << log.entries.size() << " status texts";
    const std::optional<QString> shown = PlainTextOf(display.View()->page(), 10000);
    ASSERT_TRUE(shown.has_value());
    EXPECT_FALSE(shown->contains("REPLACED")) << shown->left(400).toStdString();
    EXPECT_TRUE(shown->contains(QString::fromUtf8("拆掉保护的新闻")));
}

// What Qt and the engine print (a pop-up page's console.error went this way)
// reaches stderr, and so the journal, escaped like the log.
TEST_F(HostilePagesTest, EngineMessagesReachStderrEscaped) {
    platform::qt::InstallEscapingMessageHandler();
    std::FILE* capture = std::tmpfile();
    ASSERT_NE(capture, nullptr);
    std::fflush(stderr);
    const int saved = ::dup(STDERR_FILENO);
    ::dup2(::fileno(capture), STDERR_FILENO);
    qWarning("js: line one\nnewstv: forged \x1b[31mred\x1b]2;title\x07 txt.\u202eexe");
    std::fflush(stderr);
    ::dup2(saved, STDERR_FILENO);
    ::close(saved);
    std::rewind(capture);
    std::string written;
    for (int c; (c = std::fgetc(capture)) != EOF;) written += static_cast<char>(c);
    std::fclose(capture);
    EXPECT_EQ(std::count(written.begin(), written.end(), '\n'), 1) << written;
    EXPECT_EQ(written.find('\x1b'), std::string::npos) << written;
    EXPECT_EQ(written.find("\u202e"), std::string::npos) << written;
    EXPECT_NE(
        written.find("line one\\nnewstv: forged \\x1b[31mred\\x1b]2;title\\x07 txt.\\u202eexe"),
        std::string::npos)
        << written;
}

}  // namespace
}  // namespace window_testing
