/*
 * Turns the show's counts, the platform's clock, the memory in use and the rendering health into
 * text and writes it to one path. The constructor, the timer and the program's quit signal all
 * lead to the same WriteNow, which keeps in failing_ how the last write ended.
 */
#include "app/qt/metrics_writer.h"

#include <QCoreApplication>

#include "app/metrics.h"
#include "kit/application.h"
#include "kit/files.h"

namespace app::qt {

MetricsWriter::MetricsWriter(kit::Platform& platform, const kit::ShowStats& stats, QString path,
                             std::function<app::RenderHealth()> health)
    : platform_(platform), stats_(stats), path_(std::move(path)), health_(std::move(health)) {
    timer_.setInterval(kIntervalMs);
    QObject::connect(&timer_, &QTimer::timeout, this, &MetricsWriter::WriteNow);
    // The application object must exist before this is made, since its quit signal triggers the
    // last write.
    QObject::connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, this,
                     &MetricsWriter::WriteNow);
    timer_.start();
    WriteNow();
}

void MetricsWriter::WriteNow() {
    const std::string text = FormatMetrics(stats_, platform_.NowMs(), ResidentMemoryBytes(),
                                           health_ ? health_() : app::RenderHealth{});
    // A new file renamed onto the name: never written through a link planted
    // there, nor onto a device.
    std::string why;
    const bool written = kit::WriteHostFile(path_.toStdString(), text, &why);
    // Only a change is logged: writes that go well, fail, fail and go well give two lines.
    if (!written && !failing_) {
        kit::Log("metrics: cannot write " + path_.toStdString() + ": " + why);
    } else if (written && failing_) {
        kit::Log("metrics: writing " + path_.toStdString() + " again");
    }
    failing_ = !written;
}

}  // namespace app::qt
