#include "platform/qt/flash/flash_player.h"

#include <algorithm>
#include <filesystem>
#include <optional>
#include <utility>
#include <vector>

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QWebEnginePage>
#include <QWebEngineSettings>
#include <QWebEngineView>

#include "kit/application.h"
#include "kit/files.h"
#include "kit/show_log.h"
#include "platform/qt/flash/flash_host_page.h"
#include "platform/qt/flash/flash_swf_frames.h"
#include "platform/qt/web/renderer_end.h"
#include "platform/qt/web/renderer_pid_log.h"

namespace platform::qt::flash {

using web::DescribeRendererEnd;
using web::LogRendererPidOf;

namespace {

class FlashPage : public QWebEnginePage {
  public:
    FlashPage(QWebEngineProfile* profile, QObject* parent, std::function<void(QString)> report)
        : QWebEnginePage(profile, parent), report_(std::move(report)) {}

  protected:
    void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel, const QString& message, int,
                                  const QString&) override {
        static const QString prefix = QString::fromLatin1(kFlashReportPrefix);
        if (message.startsWith(prefix)) report_(message.mid(prefix.size()));
    }
    bool acceptNavigationRequest(const QUrl& url, NavigationType, bool is_main_frame) override {
        // The movie may ask for other pages (getURL): the player stays put.
        return !is_main_frame || url.scheme() == "file" || url.scheme() == "data";
    }

  private:
    std::function<void(QString)> report_;
};

// Ruffle's files: set by NEWSTV_RUFFLE_DIR, next to the program (ruffle/), where
// an installed program has them (../share/newstv/ruffle), in node_modules of a
// folder above the program, or in the source tree this file was built from
// (where the set-up installs the npm packages).
QString RuffleDir() {
    const QString from_env = qEnvironmentVariable("NEWSTV_RUFFLE_DIR");
    if (!from_env.isEmpty()) return from_env;
    const QString in_modules = "node_modules/@ruffle-rs/ruffle";
    QDir dir(QCoreApplication::applicationDirPath());
    if (QFileInfo::exists(dir.filePath("ruffle/ruffle.js"))) return dir.filePath("ruffle");
    const QString installed = dir.filePath("../share/newstv/ruffle");
    if (QFileInfo::exists(installed + "/ruffle.js")) return QDir::cleanPath(installed);
    do {
        if (QFileInfo::exists(dir.filePath(in_modules + "/ruffle.js"))) {
            return dir.filePath(in_modules);
        }
    } while (dir.cdUp());
    QDir source = QFileInfo(QString::fromUtf8(__FILE__)).dir();  // <root>/platform/qt/flash
    if (source.cd("../../..") && QFileInfo::exists(source.filePath(in_modules + "/ruffle.js"))) {
        return source.filePath(in_modules);
    }
    return {};
}

// Ruffle's engine is in within one or two seconds, in well under a minute on
// a machine under heavy load; a host page that has not said so by then is
// loaded again.
constexpr int kEngineStartMs = 120000;
// A frame report said to be older than this is taken as just shown.
constexpr qint64 kLatestReportMs = 10000;

// The movie's bytes as the open file holds them, in pieces: a file over the
// limit (also one that grows while it is read) is not read past it.
std::optional<QByteArray> ReadMovie(QFile& file) {
    constexpr qint64 kPiece = 1 << 20;
    if (file.size() > kMaxMovieBytes) return std::nullopt;
    QByteArray bytes;
    while (true) {
        const QByteArray piece = file.read(kPiece);
        if (piece.isEmpty()) return bytes;
        if (bytes.size() + piece.size() > kMaxMovieBytes) return std::nullopt;
        bytes.append(piece);
    }
}

}  // namespace

FlashPlayer::FlashPlayer(kit::TForm* owner, kit::Text name, FlashContext& context)
    : TShockwaveFlash(owner, std::move(name)), context_(&context), files_(context.Files()) {
    clock_.start();
    view_ = new QWebEngineView();
    view_->setContextMenuPolicy(Qt::NoContextMenu);  // Ruffle draws its own menu
    view_->setAttribute(Qt::WA_OpaquePaintEvent);    // the movie fills the view
    page_ = new FlashPage(context.Profile(), view_, [this](const QString& line) { Report(line); });
    auto* settings = page_->settings();
    settings->setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, true);
    settings->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, false);
    settings->setAttribute(QWebEngineSettings::PlaybackRequiresUserGesture, false);
    settings->setAttribute(QWebEngineSettings::WebGLEnabled, false);
    page_->setBackgroundColor(Qt::black);
    view_->setPage(page_);
    LogRendererPidOf(page_, *this);

    // The page may read Ruffle's files and the movies prepared for it.
    std::vector<std::filesystem::path> readable;
    const QString ruffle = RuffleDir();
    if (ruffle.isEmpty()) {
        kit::Log("Flash player: Ruffle not found (run npm ci, or set NEWSTV_RUFFLE_DIR)");
    } else {
        readable.push_back(QFile::encodeName(ruffle).toStdString());
        kit::Log("Flash player: Ruffle from " + ruffle.toStdString());
    }
    readable.push_back(QFile::encodeName(movies_.path()).toStdString());
    context.Adopt(page_, std::move(readable));
    QObject::connect(page_, &QWebEnginePage::renderProcessTerminated, view_,
                     [this](QWebEnginePage::RenderProcessTerminationStatus status, int code) {
                         RendererEnded(status, code);
                     });
    engine_deadline_.setSingleShot(true);
    QObject::connect(&engine_deadline_, &QTimer::timeout, [this] {
        kit::Log("Flash player: the player's engine did not start; loading it again");
        LoadHost();
    });

    pulse_.setInterval(100);
    QObject::connect(&pulse_, &QTimer::timeout, [this] {
        if (!ready_) watch_.Waiting(Now());
        watch_.Pulse(Now());
    });
    pulse_.start();
}

FlashPlayer::~FlashPlayer() {
    pulse_.stop();
    if (context_) context_->Release(page_);
    delete view_.data();  // the page goes with it, before the shared profile
}

QWidget* FlashPlayer::Widget() {
    return view_.data();
}

void FlashPlayer::StartEngine() {
    if (!engine_started_) LoadHost();
}

// The host page with Ruffle; scripts wait until it reports ready.
void FlashPlayer::LoadHost() {
    engine_started_ = true;
    ready_ = false;
    watch_.Waiting(Now());
    page_->setHtml(FlashHostPage(), QUrl::fromLocalFile(RuffleDir() + "/host.html"));
    engine_deadline_.start(kEngineStartMs);
}

// The renderer of the player's view died: the engine comes back with the
// movie it held, playing or held as it was.
void FlashPlayer::RendererEnded(int status, int exit_code) {
    const auto how = static_cast<QWebEnginePage::RenderProcessTerminationStatus>(status);
    if (how == QWebEnginePage::NormalTerminationStatus || !engine_started_) return;
    kit::NoteShow(kit::ShowEvent::RendererRestarted,
                  Name() + " " +
                      (movie_.empty() ? std::string("(no movie)") : kit::AnsiToUtf8(movie_)) +
                      " (" + DescribeRendererEnd(how, exit_code) + ")");
    QTimer::singleShot(0, view_, [this] {
        pending_.clear();
        LoadHost();
        if (!movie_.empty()) LoadMovie();
        Run(playing_ ? "newstv.play()" : "newstv.pause()");
    });
}

void FlashPlayer::Report(const QString& line) {
    const QStringList parts = line.split(':');
    const QString kind = parts.value(0);
    if (kind == "ready") {
        ready_ = true;
        engine_deadline_.stop();
        watch_.Waiting(Now());
        const QStringList scripts = std::exchange(pending_, {});
        for (const QString& script : scripts) Run(script);
    } else if (kind == "frame" && parts.value(1).toInt() == generation_) {
        // Reports wait in the queue while the event loop is busy: the frame
        // was shown when the page says.
        qint64 age = QDateTime::currentMSecsSinceEpoch() - parts.value(3).toLongLong();
        if (parts.size() < 4 || age < 0 || age > kLatestReportMs) age = 0;
        watch_.Frame(Now() - age, parts.value(2).toInt());
    } else if (kind == "error" && parts.value(1).toInt() == generation_ && generation_ != 0) {
        kit::Log("Flash player: cannot play " + kit::AnsiToUtf8(movie_) + ": " +
                 line.section(':', 2).toStdString());
        watch_.Failed();
    }
}

void FlashPlayer::Run(const QString& script) {
    if (!engine_started_) {
        // Without a movie there is nothing to clear, play or hold: the
        // engine stays out until the first one, which takes playing_ along.
        if (!script.startsWith("newstv.load")) return;
        StartEngine();
        pending_ = {script, playing_ ? "newstv.play()" : "newstv.pause()"};
        return;
    }
    if (!ready_) {
        // Only the latest movie matters while the engine is still loading.
        if (script.startsWith("newstv.load") || script.startsWith("newstv.clear")) {
            pending_.erase(std::remove_if(pending_.begin(), pending_.end(),
                                          [](const QString& s) {
                                              return s.startsWith("newstv.load") ||
                                                     s.startsWith("newstv.clear");
                                          }),
                           pending_.end());
        }
        pending_.push_back(script);
        return;
    }
    page_->runJavaScript(script);
}

void FlashPlayer::SetMovie(const kit::Text& path) {
    movie_ = path;
    LoadMovie();
}

void FlashPlayer::LoadMovie() {
    const int generation = ++generation_;
    movie_failed_ = true;  // until the movie is on its way to the engine
    // The previous movie's file is no longer needed.
    QFile::remove(movies_.filePath(QString("movie-%1.swf").arg(generation - 2)));

    const auto host = files_.HostPath(movie_);
    QFile file(host ? QFile::decodeName(host->c_str()) : QString());
    const QFileInfo info(file);
    const kit::RefusedFiles::Entry identity{info.absoluteFilePath().toStdString(), info.size(),
                                            info.lastModified().toMSecsSinceEpoch()};
    SwfFrames swf;
    if (info.isFile() && refused_.Contains(identity)) {
        // Refused before and unchanged since: not read again.
        watch_.Failed();
        Run(QString("newstv.clear(%1)").arg(generation));
        return;
    }
    const std::optional<QByteArray> bytes =
        info.isFile() && file.open(QIODevice::ReadOnly) ? ReadMovie(file) : std::nullopt;
    if (info.isFile() && file.isOpen() && !bytes) {
        swf.refused = "a file of over " + std::to_string(kMaxMovieBytes / (1024 * 1024)) + " MB";
    }
    if (!bytes || !PrepareSwf(*bytes, swf)) {
        if (!swf.refused.empty()) {
            // Logged once: the cycle comes back to it every round.
            refused_.Add(identity);
            kit::Log("Flash player: refused " + kit::AnsiToUtf8(movie_) + ": " + swf.refused +
                     "; not read again while the file stays as it is");
        }
        // No movie to show (no file, a folder, not a .swf): the stage is
        // emptied and the player reports that it does not play.
        watch_.Failed();
        Run(QString("newstv.clear(%1)").arg(generation));
        return;
    }
    const QString served = movies_.filePath(QString("movie-%1.swf").arg(generation));
    QFile out(served);
    if (!out.open(QIODevice::WriteOnly) || out.write(swf.movie) != swf.movie.size()) {
        kit::Log("Flash player: cannot prepare " + kit::AnsiToUtf8(movie_));
        watch_.Failed();
        return;
    }
    out.close();
    movie_failed_ = false;
    watch_.Loaded(Now(), swf.frame_rate, swf.total_frames, swf.reports_frames);
    watch_.SetPaused(Now(), !playing_);
    Run(QString("newstv.load(%1, \"%2\")")
            .arg(generation)
            .arg(QString::fromLatin1(QUrl::fromLocalFile(served).toEncoded())));
}

void FlashPlayer::SetPlaying(bool playing) {
    playing_ = playing;
    watch_.SetPaused(Now(), !playing);
    Run(playing ? "newstv.play()" : "newstv.pause()");
}

bool FlashPlayer::IsPlaying() {
    return watch_.IsPlaying();
}

void FlashPlayer::SetFrameNum(int frame) {
    // Ruffle cannot seek from outside: the first frame means loading the
    // movie again, unless it is still on its way in.
    if (frame != 1 || movie_.empty()) return;
    if (watch_.FrameNum() <= 1) return;
    LoadMovie();
}

std::unique_ptr<TShockwaveFlash> MakeShockwaveFlash(kit::TForm* owner, kit::Text name,
                                                    FlashContext& context) {
    return std::make_unique<FlashPlayer>(owner, std::move(name), context);
}

}  // namespace platform::qt::flash
