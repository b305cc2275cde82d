// view_paths: four self-moving pages in one 1280x800 window, drawn either by
// QWebEngineView widgets ("widget") or by WebEngineView in QQuickViews held
// by window containers ("quick"), so bench/view_paths.sh can weigh the CPU
// each drawing path costs the program's main process.
//
//   view_paths widget|quick
//
// VIEW_PATHS_SHOT=FILE.png saves the X screen after VIEW_PATHS_SHOT_AFTER
// seconds (default 10); VIEW_PATHS_OVERLAY=1 lays a widget over a corner of
// the big view, to see which one the screen shows on top. Every 10 s each
// view logs the frames Qt drew for it, and each page reports through its
// title the steps its timer made.
#include <unistd.h>
#include <QApplication>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QPixmap>
#include <QQuickItem>
#include <QQuickView>
#include <QQuickWindow>
#include <QScreen>
#include <QTemporaryDir>
#include <QTimer>
#include <QUrl>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <QWidget>
#include <QtWebEngineQuick>
#include <cstdio>
#include <cstring>
#include <map>

namespace {

struct Slot {
    const char* name;
    QRect place;
    const char* page;
};

// Like the show: a big self-scrolling page, two sideways strips and the
// headlines scrolling up.
const Slot kSlots[] = {
    {"scroll", {17, 3, 860, 220}, "scroll.html"},
    {"advert", {19, 240, 734, 40}, "strip.html"},
    {"headlines", {19, 300, 734, 211}, "scroll.html"},
    {"channel", {19, 530, 734, 40}, "strip.html"},
};

// The pages publish the steps their timer made in their title every 5 s (a
// throttled page makes fewer). No animation-frame loop: it would keep
// Chromium's frame clock ticking, which the show's pages do not.
const char kCounters[] =
    "<script>var steps = 0;"
    "setInterval(function () { document.title = 'steps ' + steps; }, 5000);"
    // A click turns the page pink: shows whether mouse input reaches it.
    "document.addEventListener('click', function () { document.body.style.background = '#f0c'; });"
    "</script>";

QByteArray ScrollPage() {
    QByteArray lines;
    for (int i = 0; i < 120; ++i)
        lines += "<p>" + QByteArray::number(i) +
                 " 新闻电视 每天为您自动播放最新新闻 -- The evening news, read line by line, "
                 "moving up one pixel at a time.</p>";
    return "<!doctype html><html><head><meta charset='utf-8'><style>"
           "body{margin:0;overflow:hidden;background:#fffbe8;font:18px sans-serif}"
           "#layer{position:absolute;left:8px;right:8px;top:0}</style></head><body>"
           "<div id='layer'>" +
           lines + "</div>" + kCounters +
           "<script>var layer = document.getElementById('layer'), y = window.innerHeight;"
           "setInterval(function () { steps++; y -= 1;"
           " if (y < -layer.offsetHeight) y = window.innerHeight;"
           " layer.style.top = y + 'px'; }, 30);</script></body></html>";
}

QByteArray StripPage() {
    // A marquee's defaults: 3 px every 85 ms.
    return QByteArray(
               "<!doctype html><html><head><meta charset='utf-8'><style>"
               "body{margin:0;overflow:hidden;background:#002;color:#6f6;font:24px sans-serif}"
               "#text{position:absolute;top:5px;white-space:nowrap}</style></head><body>"
               "<div id='text'>欢迎收看新闻电视 -- 每天为您自动播放最新新闻 -- "
               "Welcome to the news, played all day</div>") +
           kCounters +
           "<script>var text = document.getElementById('text'), x = window.innerWidth;"
           "setInterval(function () { steps++; x -= 3;"
           " if (x < -text.offsetWidth) x = window.innerWidth;"
           " text.style.left = x + 'px'; }, 85);</script></body></html>";
}

const char kQml[] = R"(import QtQuick
import QtWebEngine
WebEngineView {
    required property string name
    required property url page
    anchors.fill: parent
    url: page
    onLoadingChanged: if (!loading) console.info("web view " + name + ": renderer pid " + renderProcessPid)
    onTitleChanged: console.info("web view " + name + ": " + title)
}
)";

// Counts paint events of a widget: in widget mode each Chromium frame Qt
// shows is one paint of the view's Qt Quick widget.
class PaintCounter : public QObject {
  public:
    int count = 0;
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) ++count;
        return false;
    }
};

void Log(const QString& line) {
    std::fprintf(stderr, "%s\n", qPrintable(line));
    std::fflush(stderr);
}

// CPU seconds each thread of this process has spent, by thread id, with the
// thread's name: which of Qt's and Chromium's threads do the drawing.
std::map<QString, std::pair<QString, double>> ThreadTimes() {
    static const double ticks = double(sysconf(_SC_CLK_TCK));
    std::map<QString, std::pair<QString, double>> times;
    for (const QString& tid :
         QDir("/proc/self/task").entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile file("/proc/self/task/" + tid + "/stat");
        if (!file.open(QIODevice::ReadOnly)) continue;
        const QByteArray stat = file.readAll();
        const qsizetype open = stat.indexOf('('), close = stat.lastIndexOf(')');
        if (open < 0 || close < open) continue;
        const QList<QByteArray> fields = stat.mid(close + 2).split(' ');
        if (fields.size() < 13) continue;
        times[tid] = {QString::fromUtf8(stat.mid(open + 1, close - open - 1)),
                      (fields[11].toLongLong() + fields[12].toLongLong()) / ticks};
    }
    return times;
}

}  // namespace

int main(int argc, char** argv) {
    const bool quick = argc > 1 && std::strcmp(argv[1], "quick") == 0;
    if (argc < 2 || (!quick && std::strcmp(argv[1], "widget") != 0)) {
        std::fprintf(stderr, "usage: view_paths widget|quick\n");
        return 2;
    }
    // The program's own settings (platform/qt/web/web_setup.cpp).
    QByteArray flags = qgetenv("QTWEBENGINE_CHROMIUM_FLAGS");
    flags +=
        " --disable-background-timer-throttling --disable-renderer-backgrounding "
        "--disable-backgrounding-occluded-windows";
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", flags.trimmed());
    qputenv("QT_QUICK_BACKEND", "software");
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    if (quick) QtWebEngineQuick::initialize();
    QApplication app(argc, argv);

    QTemporaryDir pages;
    const auto write = [&](const char* name, const QByteArray& text) {
        QFile file(pages.filePath(name));
        return file.open(QIODevice::WriteOnly) && file.write(text) == text.size();
    };
    if (!pages.isValid() || !write("scroll.html", ScrollPage()) ||
        !write("strip.html", StripPage()) || !write("view.qml", kQml)) {
        std::fprintf(stderr, "view_paths: cannot write the pages\n");
        return 1;
    }

    QWidget window;
    window.setWindowTitle(QStringLiteral("view_paths %1").arg(argv[1]));
    window.setStyleSheet("background:#113");
    window.resize(1280, 800);

    struct Drawn {
        const char* name;
        PaintCounter* paints = nullptr;  // widget mode: paints of the view's surface
        int frames = 0;                  // quick mode: frames swapped
        int seen = 0;
    };
    std::vector<Drawn> drawn;
    for (const Slot& slot : kSlots) {
        const QUrl url = QUrl::fromLocalFile(pages.filePath(slot.page));
        Drawn entry{slot.name};
        if (quick) {
            auto* view = new QQuickView;
            view->setResizeMode(QQuickView::SizeRootObjectToView);
            view->setInitialProperties({{"name", slot.name}, {"page", url}});
            view->setSource(QUrl::fromLocalFile(pages.filePath("view.qml")));
            if (view->status() != QQuickView::Ready) {
                std::fprintf(stderr, "view_paths: %s\n",
                             qPrintable(view->errors().value(0).toString()));
                return 1;
            }
            QWidget* container = QWidget::createWindowContainer(view, &window);
            container->setGeometry(slot.place);
            drawn.push_back(entry);
            const std::size_t at = drawn.size() - 1;
            QObject::connect(view, &QQuickWindow::frameSwapped, &window,
                             [&drawn, at] { ++drawn[at].frames; });
        } else {
            auto* view = new QWebEngineView(&window);
            view->setGeometry(slot.place);
            const char* name = slot.name;
            QObject::connect(view, &QWebEngineView::titleChanged, view,
                             [name](const QString& title) {
                                 Log(QStringLiteral("web view %1: %2").arg(name, title));
                             });
            // The widget Chromium's frames land in comes with the first page.
            auto* paints = new PaintCounter;
            paints->setParent(view);
            QObject::connect(view, &QWebEngineView::loadFinished, paints, [view, paints, name] {
                if (QWidget* target = view->focusProxy()) target->installEventFilter(paints);
                Log(QStringLiteral("web view %1: renderer pid %2")
                        .arg(name)
                        .arg(view->page()->renderProcessPid()));
            });
            view->load(url);
            entry.paints = paints;
            drawn.push_back(entry);
        }
    }

    if (qEnvironmentVariableIntValue("VIEW_PATHS_OVERLAY")) {
        auto* overlay = new QLabel("overlay", &window);
        overlay->setStyleSheet("background:#e00;color:#fff;font:bold 20px sans-serif");
        overlay->setAlignment(Qt::AlignCenter);
        overlay->setGeometry(760, 160, 240, 120);
        overlay->raise();
    }
    window.show();

    // Frames Qt drew per view and CPU seconds per thread over the last 10 s.
    QTimer stats;
    auto threads = ThreadTimes();
    QObject::connect(&stats, &QTimer::timeout, [&drawn, &threads] {
        const auto now = ThreadTimes();
        for (const auto& [tid, entry] : now) {
            const auto before = threads.find(tid);
            const double spent =
                entry.second - (before == threads.end() ? 0 : before->second.second);
            if (spent > 0)
                Log(QStringLiteral("thread %1 %2: %3 s in 10 s")
                        .arg(entry.first, tid)
                        .arg(spent, 0, 'f', 2));
        }
        threads = now;
        for (Drawn& entry : drawn) {
            if (entry.paints) entry.frames = entry.paints->count;
            Log(QStringLiteral("view %1: %2 frames drawn in 10 s")
                    .arg(entry.name)
                    .arg(entry.frames - entry.seen));
            entry.seen = entry.frames;
        }
    });
    stats.start(10000);

    const QString shot = qEnvironmentVariable("VIEW_PATHS_SHOT");
    if (!shot.isEmpty()) {
        const int after = qEnvironmentVariableIsSet("VIEW_PATHS_SHOT_AFTER")
                              ? qEnvironmentVariableIntValue("VIEW_PATHS_SHOT_AFTER")
                              : 10;
        // The X screen itself, not a widget grab: a window container's
        // contents exist only there.
        QTimer::singleShot(after * 1000, [shot] {
            const bool saved = QGuiApplication::primaryScreen()->grabWindow(0).save(shot);
            Log(QStringLiteral("view_paths: screenshot %1 %2")
                    .arg(shot, saved ? "saved" : "FAILED"));
        });
    }
    return app.exec();
}
