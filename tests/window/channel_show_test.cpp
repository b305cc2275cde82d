// The channel window in the running program: Ruffle plays the movies of the
// current directory and the cycle follows them, a RealMedia clip plays in
// mpv, a request file fetches a movie from the local portal server, and the
// window hides on a press on its backdrop and on the main window's bars.
#include <QApplication>
#include <QCursor>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QProcess>
#include <QTest>
#include <QToolTip>

#include <algorithm>
#include <cstdio>
#include <filesystem>

#include "channel/qivdownserver.h"
#include "kit/refused_files.h"
#include "newsbrowser/form1.h"
#include "platform/qt/flash/flash_player.h"
#include "platform/qt/media/real_audio_player.h"
#include "state/show_context.h"
#include "window/channel_swf_bomb.h"
#include "window/support/foreign_window.h"
#include "window/support/window_test.h"

namespace window_testing {
namespace {

const QString kSource = QStringLiteral(NEWSTV_SOURCE_DIR);

void Make(const QString& program, const QStringList& args) {
    QProcess process;
    process.start(program, args);
    ASSERT_TRUE(process.waitForFinished(60000)) << program.toStdString();
    ASSERT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
}

// A movie made by tools/mkswf.py in the current directory (or at path).
void Movie(const QString& path, const QStringList& args) {
    Make("python3", QStringList{kSource + "/tools/mkswf.py", path} + args);
}

class ChannelShow : public WindowTest {
  protected:
    Tqivdownserver& channel() { return ChannelWindow(); }
    QWidget* window() { return WindowOf(channel()); }
    kit::Text Dir() { return kit::GetCurrentDir(); }

    // The program started and the first movie handed to Ruffle, whose engine
    // comes in with it (slowly on a busy machine: the waits after this one
    // are for the movie, not for the engine).
    void StartChannel() {
        StartProgram();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window()));
        auto* flash = dynamic_cast<platform::qt::flash::FlashPlayer*>(channel().ShockwaveFlash1);
        ASSERT_NE(flash, nullptr);
        ASSERT_TRUE(WaitFor([flash] { return flash->Ready(); }, 120000)) << "Ruffle's engine";
    }
    bool Frames(int at_least, int ms) {
        return WaitFor([&] { return channel().ShockwaveFlash1->FrameNum() >= at_least; }, ms);
    }
};

TEST_F(ChannelShow, CycleMovesOnWhenAMovieStopsItself) {
    // Movies of one second that stop themselves, listed as the classic
    // directory index orders them (A, b, C, whatever the host's order): the
    // cycle plays A, b, A, b, and never C, the last item.
    Movie("b.swf", {"24", "--stop", "--fps", "24", "--bg", "208030"});
    Movie("C.swf", {"24", "--stop", "--fps", "24", "--bg", "302080"});
    Movie("A.swf", {"24", "--stop", "--fps", "24", "--bg", "803020"});
    StartChannel();
    auto& flash = *channel().ShockwaveFlash1;
    const auto& items = channel().ComboBox3->Items();
    ASSERT_EQ(items.Lines(), (std::vector<kit::Text>{"A.swf", "b.swf", "C.swf"}));
    EXPECT_EQ(flash.Movie(), Dir() + "\\A.swf");

    for (int step = 1; step <= 3; ++step) {
        SCOPED_TRACE(step);
        const kit::Text playing = flash.Movie();
        ASSERT_TRUE(Frames(2, 90000)) << "the movie plays";
        ASSERT_TRUE(WaitFor([&] { return flash.FrameNum() == 24; }, 10000));
        QElapsedTimer since_end;
        since_end.start();
        // The stop is seen and a tick of the 1000 ms cycle moves on.
        ASSERT_TRUE(WaitFor([&] { return flash.Movie() != playing; }, 90000));
        std::printf("[ channel ] step %d: next movie %lld ms after the last frame came in\n", step,
                    static_cast<long long>(since_end.elapsed()));
        EXPECT_EQ(flash.Movie(), Dir() + (step % 2 ? "\\b.swf" : "\\A.swf"));
        if (step == 1) Screenshot(window(), "channel_playing_movie");
    }
    EXPECT_EQ(channel().Label1->Caption().rfind("24.....", 0), 0u);
}

TEST_F(ChannelShow, LoopingMovieHoldsTheCycle) {
    Movie("loop.swf", {"12", "--fps", "24"});
    StartChannel();
    auto& flash = *channel().ShockwaveFlash1;
    ASSERT_TRUE(Frames(2, 20000));
    Pump(5000);
    EXPECT_EQ(flash.Movie(), Dir() + "\\loop.swf");
    EXPECT_EQ(channel().ComboBox3->GetText(), "loop.swf");
    EXPECT_TRUE(flash.IsPlaying());
}

TEST_F(ChannelShow, RealMediaClipPlaysInTheChannel) {
    Make(kSource + "/tools/mkclip.sh", {"clip.rm", "6"});
    Movie("a.swf", {"48", "--fps", "24"});
    StartChannel();
    channel().ComboBox3->SetText("clip.rm");
    channel().Button2->Click();
    auto* real = dynamic_cast<platform::qt::media::RealAudioPlayer*>(channel().RealAudio1);
    ASSERT_NE(real, nullptr);
    EXPECT_TRUE(WidgetOf(*channel().RealAudio1)->isVisible());
    EXPECT_FALSE(WidgetOf(*channel().ShockwaveFlash1)->isVisible());
    ASSERT_TRUE(WaitFor([&] { return real->Playing(); }, 90000));
    Screenshot(window(), "channel_playing_clip");

    // The cycle goes on in the hidden Flash player: after the empty-path tick
    // (one movie) it starts a.swf again, which plays unseen.
    auto& flash = *channel().ShockwaveFlash1;
    EXPECT_TRUE(WaitFor(
        [&] { return flash.Movie() == Dir() + "\\a.swf" && flash.FrameNum() >= 10; }, 90000));
    EXPECT_FALSE(WidgetOf(flash)->isVisible());
    EXPECT_TRUE(WidgetOf(*channel().RealAudio1)->isVisible());

    channel().Button3->Click();
    EXPECT_FALSE(real->Playing());
}

TEST_F(ChannelShow, RequestFileFetchesAMovieFromThePortalServer) {
    Movie("a.swf", {"24", "--fps", "24"});
    StartChannel();
    // A portal server of this test's own, with the movie among the maker's files.
    PortalServer server = PortalServer::OnFreePorts();
    const QString folder = QString(NEWSTV_BINARY_DIR) + "/demo-site/maker/channel-test";
    QDir().mkpath(folder);
    const QString name = QString("fetched-%1").arg(QCoreApplication::applicationPid());
    Movie(folder + "/" + name + ".swf", {"36", "--stop", "--fps", "24", "--compress"});
    const std::string url = server.Maker() + "/channel-test/" + name.toStdString() + ".swf";
    const auto served = HttpGet(url);
    ASSERT_TRUE(served && served->status == 200);

    ASSERT_TRUE(files().WriteFileBytes("down.ini", url + "\r\n" + name.toStdString() + ".\r\n"));
    const kit::Text stored = name.toStdString() + ".swf";
    ASSERT_TRUE(WaitFor([&] { return !files().FileExists("down.ini"); }, 20000));
    QFile::remove(folder + "/" + name + ".swf");

    EXPECT_EQ(files().ReadFileBytes(stored), served->body) << "byte for byte";
    const auto& lines = channel().ListBox1->Items().Lines();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[2], "process ok");
    EXPECT_EQ(channel().ComboBox3->Items().Lines().back(), stored);
    EXPECT_EQ(channel().ComboBox3->GetText(), stored);
    EXPECT_EQ(channel().ShockwaveFlash1->Movie(), Dir() + "\\" + stored);
    ASSERT_TRUE(WaitFor([&] { return channel().ShockwaveFlash1->TotalFrames() == 36; }, 90000));
    EXPECT_TRUE(Frames(2, 10000)) << "the fetched movie plays";
}

// Names on disk are UTF-8, as Linux tools show them; the playlist holds
// them in GBK. A movie copied in by hand under a Chinese name plays, one
// requested under a Chinese name is stored under UTF-8 bytes and plays, and
// the scan orders them by their characters.
TEST_F(ChannelShow, ChineseMovieNamesAreUtf8OnDiskAndPlay) {
    Movie("b.swf", {"24", "--fps", "24"});
    Movie("hand.swf", {"30", "--fps", "24", "--bg", "208030"});
    ASSERT_TRUE(QFile::rename("hand.swf", QString::fromUtf8("中文.swf")));
    StartChannel();
    auto& flash = *channel().ShockwaveFlash1;
    EXPECT_EQ(channel().ComboBox3->Items().Lines(),
              (std::vector<kit::Text>{"b.swf", Gbk("中文.swf")}));

    channel().ComboBox3->SetText(Gbk("中文.swf"));
    channel().Button2->Click();
    EXPECT_EQ(flash.Movie(), Dir() + "\\" + Gbk("中文.swf"));
    ASSERT_TRUE(WaitFor([&] { return flash.TotalFrames() == 30; }, 20000)) << "the file was read";
    EXPECT_TRUE(Frames(2, 20000)) << "the hand-copied movie plays";

    PortalServer server = PortalServer::OnFreePorts();
    const QString folder = QString(NEWSTV_BINARY_DIR) + "/demo-site/maker/channel-test";
    QDir().mkpath(folder);
    const QString served_name = QString("afu-%1.swf").arg(QCoreApplication::applicationPid());
    Movie(folder + "/" + served_name, {"36", "--fps", "24", "--compress"});
    const std::string url = server.Maker() + "/channel-test/" + served_name.toStdString();
    ASSERT_TRUE(files().WriteFileBytes("down.ini", url + "\r\n" + Gbk("阿福.") + "\r\n"));
    ASSERT_TRUE(WaitFor([&] { return !files().FileExists("down.ini"); }, 20000));
    QFile::remove(folder + "/" + served_name);

    EXPECT_TRUE(std::filesystem::is_regular_file("阿福.swf")) << "UTF-8 bytes on disk";
    EXPECT_FALSE(std::filesystem::exists(Gbk("阿福.swf"))) << "no GBK bytes on disk";
    const kit::Text stored = Gbk("阿福.swf");
    EXPECT_EQ(channel().ComboBox3->Items().Lines().back(), stored);
    EXPECT_EQ(flash.Movie(), Dir() + "\\" + stored);
    ASSERT_TRUE(WaitFor([&] { return flash.TotalFrames() == 36; }, 20000)) << "the file was read";
    EXPECT_TRUE(Frames(2, 20000)) << "the fetched movie plays";
    Screenshot(window(), "channel_chinese_name");

    // The scan at the next start: by code point 中 (4E2D) comes before 阿
    // (963F), where their GBK bytes (D6D0, B0A2) would put 阿 first.
    EXPECT_EQ(files().FindEntries(Dir(), "*.swf"),
              (std::vector<kit::Text>{"b.swf", Gbk("中文.swf"), stored}));
}

// Today's programs write the request file in UTF-8, here with a byte-order
// mark: the movie is stored under its name and plays; the same name written
// in GBK names the same movie (kept as it is, listed once).
TEST_F(ChannelShow, ARequestInUtf8StoresAndPlaysTheSameMovieAsItsGbkTwin) {
    Movie("b.swf", {"24", "--fps", "24"});
    StartChannel();
    auto& flash = *channel().ShockwaveFlash1;
    PortalServer server = PortalServer::OnFreePorts();
    const QString folder = QString(NEWSTV_BINARY_DIR) + "/demo-site/maker/channel-test";
    QDir().mkpath(folder);
    const QString served_name = QString("fuwa-%1.swf").arg(QCoreApplication::applicationPid());
    Movie(folder + "/" + served_name, {"42", "--fps", "24"});
    const std::string url = server.Maker() + "/channel-test/" + served_name.toStdString();
    const kit::Text stored = Gbk("福娃.swf");

    ASSERT_TRUE(files().WriteFileBytes("down.ini", "\xEF\xBB\xBF" + url + "\r\n福娃.\r\n"));
    ASSERT_TRUE(WaitFor([&] { return !files().FileExists("down.ini"); }, 20000));
    EXPECT_TRUE(std::filesystem::is_regular_file("福娃.swf")) << "stored under its UTF-8 name";
    EXPECT_EQ(channel().ComboBox3->Items().Lines().back(), stored);
    EXPECT_EQ(flash.Movie(), Dir() + "\\" + stored);
    ASSERT_TRUE(WaitFor([&] { return flash.TotalFrames() == 42; }, 20000)) << "the file was read";
    EXPECT_TRUE(Frames(2, 20000)) << "the fetched movie plays";

    ASSERT_TRUE(files().WriteFileBytes("down.ini", url + "\r\n" + Gbk("福娃.") + "\r\n"));
    ASSERT_TRUE(WaitFor([&] { return !files().FileExists("down.ini"); }, 20000));
    QFile::remove(folder + "/" + served_name);
    const auto& names = channel().ComboBox3->Items().Lines();
    EXPECT_EQ(std::count(names.begin(), names.end(), stored), 1);
    const auto& log = platform().LogLines();
    EXPECT_EQ(std::count_if(log.begin(), log.end(),
                            [](const std::string& line) {
                                return line.find("福娃.swf exists already; kept as it is") !=
                                       std::string::npos;
                            }),
              1);
    EXPECT_EQ(files().FindEntries(Dir(), "*.swf"), (std::vector<kit::Text>{"b.swf", stored}));
}

// A movie that would inflate to gigabytes is refused once, and the cycle
// passes it afterwards without reading it again.
TEST_F(ChannelShow, AnInflationBombIsRefusedOnceAndPassedAfterwards) {
    Movie("a.swf", {"12", "--stop", "--fps", "24"});
    {
        QFile bomb("bomb.swf");
        ASSERT_TRUE(bomb.open(QIODevice::WriteOnly));
        bomb.write(SwfBomb(qint64(256) << 20));
    }
    Movie("c.swf", {"12", "--stop", "--fps", "24"});
    StartChannel();
    ASSERT_EQ(channel().ComboBox3->Items().Lines(),
              (std::vector<kit::Text>{"a.swf", "bomb.swf", "c.swf"}));
    auto count = [this](const std::string& part) {
        const auto& lines = platform().LogLines();
        return std::count_if(lines.begin(), lines.end(), [&](const std::string& line) {
            return line.find(part) != std::string::npos;
        });
    };
    // The cycle comes to the bomb again and again: it is refused once, passed
    // over and never counted as played, and the show goes on.
    ASSERT_TRUE(WaitFor([&] { return count("movie played: a.swf") >= 3; }, 90000));
    EXPECT_EQ(count("Flash player: refused " + Dir() + "\\bomb.swf: larger than 64 MB"), 1)
        << "logged once";
    EXPECT_EQ(count("movie played: bomb.swf"), 0) << "a movie refused is not played";
    // The refusal outlives the run: the next start passes it unread.
    const kit::RefusedFiles next_start(kit::RefusedMoviesStore());
    const QFileInfo info("bomb.swf");
    EXPECT_TRUE(next_start.Contains({info.absoluteFilePath().toStdString(), info.size(),
                                     info.lastModified().toMSecsSinceEpoch()}));
}

TEST_F(ChannelShow, PressOnTheBackdropHidesAndTheMainWindowsBarsToggle) {
    Movie("a.swf", {"24", "--fps", "24"});
    StartChannel();
    QWidget* backdrop = WidgetOf(*channel().Panel2);
    // Where no other control covers the backdrop: below the players, left of
    // the playlist box (Panel2 begins 25 px left of the window).
    const QPoint free_spot(25 + 100, 515);
    for (Qt::MouseButton button : {Qt::LeftButton, Qt::RightButton}) {
        channel().Show();
        ASSERT_TRUE(WaitFor([&] { return window()->isVisible(); }, 2000));
        QTest::mouseClick(backdrop, button, {}, free_spot);
        EXPECT_TRUE(WaitFor([&] { return !window()->isVisible(); }, 2000)) << button;
        EXPECT_FALSE(channel().Visible());
    }
    EXPECT_TRUE(WindowOf(MainWindow())->isVisible()) << "the program goes on";

    // A press inside the Flash player belongs to the movie.
    channel().Show();
    ASSERT_TRUE(WaitFor([&] { return window()->isVisible(); }, 2000));
    // (The engine's own widget inside the view takes the press, as on screen.)
    QWidget* flash = WidgetOf(*channel().ShockwaveFlash1);
    QWidget* inside = flash->focusProxy() ? flash->focusProxy() : flash;
    QTest::mouseClick(inside, Qt::LeftButton, {}, QPoint(300, 200));
    Pump(300);
    EXPECT_TRUE(window()->isVisible());

    // The main window's side bars: the first press hides, the next shows.
    QWidget* bar = WidgetOf(*MainWindow().Panel2);
    QTest::mouseClick(bar, Qt::LeftButton, {}, QPoint(5, 100));
    EXPECT_TRUE(WaitFor([&] { return !window()->isVisible(); }, 2000));
    QTest::mouseClick(WidgetOf(*MainWindow().Panel3), Qt::LeftButton, {}, QPoint(5, 100));
    EXPECT_TRUE(WaitFor([&] { return window()->isVisible(); }, 2000));
}

TEST_F(ChannelShow, TheBackdropsHintAppearsNearThePointerAfterAShortRest) {
    if (QGuiApplication::platformName() != "xcb") GTEST_SKIP() << "needs an X11 display";
    Movie("a.swf", {"24", "--fps", "24"});
    StartChannel();
    const QString hint = QString::fromUtf8("鼠标右键点击最小化，左键点击退出");
    QWidget* backdrop = WidgetOf(*channel().Panel2);
    EXPECT_EQ(backdrop->toolTip(), hint);
    // Hints show in the active window, as the user's click on it makes it.
    ActivateThroughX11(window());
    ASSERT_TRUE(WaitFor([&] { return window()->isActiveWindow(); }, 5000));

    // The pointer comes to rest on the backdrop below the players.
    const QPoint rest = backdrop->mapToGlobal(QPoint(25 + 100, 515));
    QCursor::setPos(rest - QPoint(30, 30));
    Pump(200);
    QCursor::setPos(rest);
    ASSERT_TRUE(WaitFor([&] { return QToolTip::isVisible(); }, 5000));
    EXPECT_EQ(QToolTip::text(), hint);
    QWidget* tip = nullptr;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->inherits("QTipLabel") && widget->isVisible()) tip = widget;
    }
    ASSERT_NE(tip, nullptr);
    // Next to the pointer: it begins within a few lines of it.
    const QRect near(rest - QPoint(40, 40), QSize(80, 80));
    EXPECT_TRUE(near.contains(tip->geometry().topLeft()))
        << tip->geometry().x() << "," << tip->geometry().y();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(tip));
    Pump(200);                                                    // painted
    Screenshot(window(), "channel_hint", /*raise_first=*/false);  // the hint lies above

    // Classic hints go after a rest of a few seconds.
    EXPECT_TRUE(WaitFor([&] { return !QToolTip::isVisible(); }, 8000));
    // The main window does not show hints, though its controls carry them.
    EXPECT_TRUE(WidgetOf(*MainWindow().Panel2)->toolTip().isEmpty());
    EXPECT_TRUE(WidgetOf(*MainWindow().Button1)->toolTip().isEmpty());
}

}  // namespace
}  // namespace window_testing
