// The channel's two players for real: Ruffle in its web view and libmpv in its
// widget, under an X server (Xvfb in CI), and the frame reports put into the
// movies. Movies and clips are made by the tools in tools/; screenshots go to
// artifacts/.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QScreen>
#include <QTcpServer>
#include <QThread>
#include <QTimer>
#include <QWidget>
#include <QtEndian>
#include <cstdio>
#include <fstream>
#include <functional>
#include <string>

#include "platform/qt/flash/flash_player.h"
#include "platform/qt/flash/flash_swf_frames.h"
#include "platform/qt/media/real_audio_player.h"
#include "window/channel_swf_bomb.h"

namespace {

const QString kSource = QStringLiteral(NEWSTV_SOURCE_DIR);

// Runs the event loop until pred holds or ms pass.
bool WaitFor(const std::function<bool()>& pred, int ms) {
    QElapsedTimer clock;
    clock.start();
    while (!pred()) {
        if (clock.elapsed() > ms) return false;
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}

void Pump(int ms) {
    WaitFor([] { return false; }, ms);
}

// A scratch folder with test media in it.
class Media {
  public:
    Media() { QDir().mkpath(dir_.path()); }
    QString Swf(const QString& name, const QStringList& args) {
        const QString path = dir_.filePath(name);
        Run("python3", QStringList{kSource + "/tools/mkswf.py", path} + args);
        return path;
    }
    QString Clip(const QString& name, int seconds) {
        const QString path = dir_.filePath(name);
        Run(kSource + "/tools/mkclip.sh", {path, QString::number(seconds)});
        return path;
    }
    QString Path(const QString& name) const { return dir_.filePath(name); }

  private:
    static void Run(const QString& program, const QStringList& args) {
        QProcess process;
        process.start(program, args);
        ASSERT_TRUE(process.waitForFinished(60000)) << program.toStdString();
        ASSERT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
    }
    QTemporaryDir dir_;
};

void SaveShot(QWidget* widget, const QString& name) {
    QDir().mkpath(kSource + "/artifacts");
    // From the X server: mpv draws into the widget's window behind Qt's back.
    const QPoint at = widget->mapToGlobal(QPoint(0, 0));
    const QPixmap shot = QGuiApplication::primaryScreen()->grabWindow(
        0, at.x(), at.y(), widget->width(), widget->height());
    ASSERT_TRUE(shot.save(kSource + "/artifacts/" + name)) << name.toStdString();
}

class ChannelPlayers : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        // The players' shared profile, as the platform would make it (the
        // movies are named by absolute paths, which no drive root changes).
        flash_context_ = new platform::qt::flash::FlashContext(kit::Drives::OfUser());
        flash_ =
            platform::qt::flash::MakeShockwaveFlash(nullptr, "ShockwaveFlash1", *flash_context_)
                .release();
        auto* provider = dynamic_cast<platform::qt::flash::FlashPlayer*>(flash_);
        window_ = new QWidget();
        window_->setGeometry(40, 40, 679, 491);
        provider->Widget()->setParent(window_);
        provider->Widget()->setGeometry(0, 0, 679, 491);
        window_->show();
        // Ruffle's engine comes in once, at the start.
        provider->StartEngine();
        ASSERT_TRUE(WaitFor([provider] { return provider->Ready(); }, 120000));
    }
    static void TearDownTestSuite() {
        delete flash_;
        delete flash_context_;
        delete window_;
    }
    // What the channel's "播" does with a movie.
    static void PlayMovie(const QString& path) {
        flash_->StopPlay();
        flash_->SetPlaying(false);
        flash_->SetMovie(path.toStdString());
        flash_->Play();
        flash_->SetPlaying(true);
    }
    static platform::qt::flash::FlashContext* flash_context_;
    static controls::TShockwaveFlash* flash_;
    static QWidget* window_;
    Media media_;
};

platform::qt::flash::FlashContext* ChannelPlayers::flash_context_ = nullptr;
controls::TShockwaveFlash* ChannelPlayers::flash_ = nullptr;
QWidget* ChannelPlayers::window_ = nullptr;

TEST_F(ChannelPlayers, MovieThatStopsItselfEndsPlaying) {
    struct Case {
        const char* name;
        QStringList args;
    };
    const Case cases[] = {
        {"plain.swf", {"24", "--stop", "--fps", "24"}},
        {"packed.swf", {"24", "--stop", "--fps", "24", "--compress", "--bg", "804020"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PlayMovie(media_.Swf(c.name, c.args));
        EXPECT_EQ(flash_->TotalFrames(), 24);
        ASSERT_TRUE(WaitFor([] { return flash_->FrameNum() >= 2; }, 10000)) << "frames come";
        EXPECT_TRUE(flash_->IsPlaying());
        ASSERT_TRUE(WaitFor([] { return flash_->FrameNum() == 24; }, 10000));
        QElapsedTimer since_last;
        since_last.start();
        ASSERT_TRUE(WaitFor([] { return !flash_->IsPlaying(); }, 90000));
        std::printf("[ flash ] %s: stop seen %lld ms after its last frame came in\n", c.name,
                    static_cast<long long>(since_last.elapsed()));
        EXPECT_EQ(flash_->FrameNum(), 24);
    }
}

// Blocks the event loop for a second at a time, from inside the loop, with a
// tenth of a second between, as a busy machine with several web views does.
class LoopBlocker {
  public:
    LoopBlocker() {
        timer_.setInterval(1100);
        QObject::connect(&timer_, &QTimer::timeout, [] { QThread::msleep(1000); });
        timer_.start();
    }

  private:
    QTimer timer_;
};

TEST_F(ChannelPlayers, AStopIsSeenAndALoopIsNotMistakenForOneWhileTheLoopIsBlocked) {
    // A movie of two seconds that stops itself, then one that loops.
    PlayMovie(media_.Swf("stops.swf", {"48", "--stop", "--fps", "24", "--bg", "802040"}));
    ASSERT_TRUE(WaitFor([] { return flash_->FrameNum() >= 2; }, 10000));
    {
        LoopBlocker blocker;
        int last_seen_playing = 0;
        ASSERT_TRUE(WaitFor(
            [&] {
                if (flash_->IsPlaying()) last_seen_playing = flash_->FrameNum();
                return !flash_->IsPlaying();
            },
            90000));
        EXPECT_EQ(flash_->FrameNum(), 48) << "it ended at its last frame, not on the way";
        std::printf("[ flash ] blocked loop: last frame seen while playing %d\n",
                    last_seen_playing);
    }

    PlayMovie(media_.Swf("loops.swf", {"12", "--fps", "24", "--bg", "204080"}));
    ASSERT_TRUE(WaitFor([] { return flash_->FrameNum() >= 2; }, 10000));
    LoopBlocker blocker;
    for (int turn = 0; turn < 6; ++turn) {
        Pump(200);  // one blocked second and a little more
        ASSERT_TRUE(flash_->IsPlaying()) << "turn " << turn;
    }
    flash_->StopPlay();
}

TEST_F(ChannelPlayers, LoopingMovieKeepsPlayingAndTheFirstFrameRestartsIt) {
    PlayMovie(media_.Swf("loop.swf", {"12", "--fps", "24", "--bg", "208040"}));
    ASSERT_TRUE(WaitFor([] { return flash_->FrameNum() >= 6; }, 10000));
    // Watched until it has gone round three times, playing at every look.
    int rounds = 0;
    int last = flash_->FrameNum();
    int looks_stopped = 0;
    QElapsedTimer clock;
    clock.start();
    const bool went_round = WaitFor(
        [&] {
            looks_stopped += !flash_->IsPlaying();
            rounds += flash_->FrameNum() < last;
            last = flash_->FrameNum();
            return rounds >= 3;
        },
        90000);
    std::printf("[ flash ] looping movie: %d rounds in %lld ms\n", rounds,
                static_cast<long long>(clock.elapsed()));
    EXPECT_TRUE(went_round) << "the movie went round " << rounds << " times";
    EXPECT_EQ(looks_stopped, 0) << "taken as stopped while it looped";
    SaveShot(window_, "channel_flash_movie.png");

    ASSERT_TRUE(WaitFor([] { return flash_->FrameNum() >= 6; }, 30000));
    flash_->SetPlaying(false);
    flash_->SetFrameNum(1);
    ASSERT_TRUE(WaitFor([] { return flash_->FrameNum() <= 1; }, 30000));
    EXPECT_FALSE(flash_->IsPlaying());
    flash_->SetPlaying(true);
    ASSERT_TRUE(WaitFor([] { return flash_->FrameNum() >= 3; }, 30000));
    EXPECT_TRUE(flash_->IsPlaying());

    flash_->StopPlay();
    EXPECT_FALSE(flash_->IsPlaying());
    // The pause reaches the player's page asynchronously; frame reports
    // already on their way may still arrive just after it.
    Pump(200);
    const int held = flash_->FrameNum();
    Pump(500);
    EXPECT_LE(std::abs(flash_->FrameNum() - held), 1) << "a held movie does not move on";
}

TEST_F(ChannelPlayers, PathsWithoutAMovieDoNotPlay) {
    const QString not_swf = media_.Path("notes.swf");
    QFile file(not_swf);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("<html>not a movie</html>");
    file.close();
    for (const QString& path : {media_.Path("missing.swf"), media_.Path(""), not_swf}) {
        PlayMovie(path);
        Pump(300);
        EXPECT_FALSE(flash_->IsPlaying()) << path.toStdString();
        EXPECT_EQ(flash_->TotalFrames(), 0) << path.toStdString();
    }
}

TEST_F(ChannelPlayers, MovieThatReachesOutToTheNetworkIsRefused) {
    QTcpServer server;
    ASSERT_TRUE(server.listen(QHostAddress::LocalHost));
    const QString url = QString("http://127.0.0.1:%1/other.swf").arg(server.serverPort());
    PlayMovie(media_.Swf("caller.swf", {"24", "--fps", "24", "--load", url}));
    ASSERT_TRUE(WaitFor([] { return flash_->FrameNum() >= 3; }, 10000));
    Pump(1500);
    EXPECT_FALSE(server.hasPendingConnections()) << "the player made a network request";
    EXPECT_TRUE(flash_->IsPlaying());
}

TEST(ChannelRealMedia, RealMediaClipPlaysInItsWidget) {
    Media media;
    const QString clip = media.Clip("clip.rm", 3);
    auto player = platform::qt::media::MakeRealAudio(nullptr, "RealAudio1", kit::Drives::OfUser());
    auto* real = dynamic_cast<platform::qt::media::RealAudioPlayer*>(player.get());
    // The window goes before the player (mpv must let go of the widget's X
    // window in time, or Xlib ends the program).
    QWidget window;
    window.setGeometry(60, 60, 758, 489);
    real->Widget()->setParent(&window);
    real->Widget()->setGeometry(0, 0, 758, 489);
    window.show();
    ASSERT_TRUE(WaitFor([&] { return window.isVisible(); }, 2000));

    player->DoStop();
    player->SetSource(clip.toStdU16String());
    player->DoPlay();
    player->SetControls(u"ImageWindow");
    Pump(1500);
    EXPECT_TRUE(real->Playing());
    SaveShot(&window, "channel_realmedia_clip.png");
    // The clip ends by itself.
    EXPECT_TRUE(WaitFor([&] { return !real->Playing(); }, 8000));

    // A stop ends the clip at once; a source that does not exist fails quietly.
    player->DoPlay();
    Pump(500);
    player->DoStop();
    EXPECT_FALSE(real->Playing());
    player->SetSource(u"no-such-clip.rm");
    player->DoPlay();
    EXPECT_TRUE(WaitFor([&] { return !real->Playing(); }, 5000));
}

// The frame reports: the tags of a prepared movie, frame by frame.
struct PreparedFrame {
    QList<int> tags;
    QByteArray report;  // the fscommand argument in front of the frame
};

QList<PreparedFrame> FramesOf(const QByteArray& movie) {
    QList<PreparedFrame> frames(1);
    const int rect = (5 + 4 * (static_cast<unsigned char>(movie[8]) >> 3) + 7) / 8;
    qsizetype pos = 8 + rect + 4;
    while (pos + 2 <= movie.size()) {
        const int word = static_cast<unsigned char>(movie[pos]) |
                         static_cast<unsigned char>(movie[pos + 1]) << 8;
        const int code = word >> 6;
        qsizetype length = word & 0x3F, header = 2;
        if (length == 0x3F) {
            length = qFromLittleEndian<quint32>(movie.constData() + pos + 2);
            header = 6;
        }
        const QByteArray body = movie.mid(pos + header, length);
        if (code == 12 && body.contains("FSCommand:frame")) {
            // GetURL: code, 2-byte length, then the command and its argument.
            frames.last().report = body.mid(3).split('\0').value(1);
        } else {
            frames.last().tags.append(code);
        }
        pos += header + length;
        if (code == 1) frames.append(PreparedFrame{});
        if (code == 0) break;
    }
    return frames;
}

QByteArray MovieBytes(Media& media, const QString& name, const QStringList& args) {
    QFile file(media.Swf(name, args));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    return file.readAll();
}

TEST(ChannelSwfFrames, EveryFrameReportsItsNumberFirst) {
    Media media;
    struct Case {
        const char* name;
        QStringList args;
    };
    const Case cases[] = {
        {"plain.swf", {"5"}},
        {"stops.swf", {"5", "--stop"}},
        {"packed.swf", {"5", "--compress"}},
        {"lzma.swf", {"5", "--lzma"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        platform::qt::flash::SwfFrames swf;
        ASSERT_TRUE(platform::qt::flash::PrepareSwf(MovieBytes(media, c.name, c.args), swf));
        EXPECT_TRUE(swf.reports_frames);
        EXPECT_EQ(swf.total_frames, 5);
        EXPECT_EQ(swf.frame_rate, 12.0);
        EXPECT_TRUE(swf.movie.startsWith("FWS"));
        EXPECT_EQ(qFromLittleEndian<quint32>(swf.movie.constData() + 4), swf.movie.size());
        const auto frames = FramesOf(swf.movie);
        ASSERT_EQ(frames.size(), 6);  // five frames and the end tag
        for (int i = 0; i < 5; ++i) {
            EXPECT_EQ(frames[i].report, QByteArray::number(i + 1)) << i;
            EXPECT_EQ(frames[i].tags.last(), 1) << "each frame still ends with ShowFrame";
        }
        EXPECT_EQ(frames[5].tags, QList<int>{0});
    }
}

TEST(ChannelSwfFrames, MoviesWithoutFrameActionsOrUnreadableArePlayedAsTheyAre) {
    Media media;
    const QByteArray plain = MovieBytes(media, "plain.swf", {"3"});
    // ActionScript 3: FileAttributes with the AS3 flag right after the header.
    const int rect = (5 + 4 * (static_cast<unsigned char>(plain[8]) >> 3) + 7) / 8;
    QByteArray as3 = plain.left(8 + rect + 4);
    as3.append(char(0x44)).append(char(0x11)).append(char(0x08)).append(3, '\0');
    as3.append(plain.mid(8 + rect + 4));
    qToLittleEndian<quint32>(as3.size(), as3.data() + 4);
    QByteArray lzma = plain;
    lzma[0] = 'Z';
    const QByteArray truncated = plain.left(plain.size() - 10);

    struct Case {
        const char* what;
        QByteArray bytes;
        bool is_swf;
    };
    const Case cases[] = {
        {"ActionScript 3", as3, true},  {"LZMA", lzma, true},
        {"truncated", truncated, true}, {"a web page", "<html><body>404</body></html>", false},
        {"empty", "", false},
    };
    for (const auto& c : cases) {
        platform::qt::flash::SwfFrames swf;
        EXPECT_EQ(platform::qt::flash::PrepareSwf(c.bytes, swf), c.is_swf) << c.what;
        EXPECT_FALSE(swf.reports_frames) << c.what;
        EXPECT_EQ(swf.movie, c.bytes) << c.what;
    }
}

// A line of /proc/self/status in kB ("VmRSS", "VmHWM").
long StatusKb(const std::string& key) {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind(key + ":", 0) == 0) return std::stol(line.substr(key.size() + 1));
    }
    return -1;
}

// A movie that inflates past the cap is refused while it inflates: the
// memory it takes is a buffer, not what its header or its stream claims.
TEST(ChannelSwfFrames, MoviesThatWouldInflatePastTheCapAreRefusedInBoundedMemory) {
    Media media;
    QByteArray lzma_giant = MovieBytes(media, "plain.swf", {"3"});
    lzma_giant[0] = 'Z';
    qToLittleEndian<quint32>(0xFFFFFFFFu, lzma_giant.data() + 4);
    struct Case {
        const char* what;
        QByteArray bytes;
    };
    const Case cases[] = {
        {"a zlib stream of 256 MB", window_testing::SwfBomb(qint64(256) << 20)},
        {"a zlib stream just past the cap",
         window_testing::SwfBomb(platform::qt::flash::kMaxMovieBytes)},
        {"LZMA declaring 4 GiB", lzma_giant},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_LT(c.bytes.size(), 2 * 1024 * 1024) << "a small file";
        // The peak resident size counts from here (writing 5 resets it).
        std::ofstream("/proc/self/clear_refs") << "5";
        const long before_kb = StatusKb("VmRSS");
        ASSERT_GT(before_kb, 0);
        platform::qt::flash::SwfFrames swf;
        EXPECT_FALSE(platform::qt::flash::PrepareSwf(c.bytes, swf));
        EXPECT_EQ(swf.refused, "larger than 64 MB uncompressed");
        EXPECT_TRUE(swf.movie.isEmpty());
        const long peak_kb = StatusKb("VmHWM");
        std::printf("[ swf bomb ] %s: peak %ld kB over %ld kB before\n", c.what,
                    peak_kb - before_kb, before_kb);
        EXPECT_LT(peak_kb - before_kb, 100 * 1024) << "under 100 MB";
    }
    // Just under the cap is a movie (a damaged one: zeros are no tags).
    platform::qt::flash::SwfFrames swf;
    EXPECT_TRUE(platform::qt::flash::PrepareSwf(
        window_testing::SwfBomb(platform::qt::flash::kMaxMovieBytes - 8), swf));
    EXPECT_TRUE(swf.refused.empty());
}

}  // namespace
