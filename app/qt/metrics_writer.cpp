#include "app/qt/metrics_writer.h"

#include <QCoreApplication>
#include <QSaveFile>

#include "app/metrics.h"
#include "kit/application.h"
#include "kit/show_log.h"

namespace app::qt {

MetricsWriter::MetricsWriter(kit::Platform& platform, QString path,
                             std::function<app::RenderHealth()> health)
    : platform_(platform), path_(std::move(path)), health_(std::move(health)) {
    timer_.setInterval(kIntervalMs);
    QObject::connect(&timer_, &QTimer::timeout, this, &MetricsWriter::WriteNow);
    QObject::connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, this,
                     &MetricsWriter::WriteNow);
    timer_.start();
    WriteNow();
}

void MetricsWriter::WriteNow() {
    const std::string text =
        FormatMetrics(kit::CurrentShowStats(), platform_.NowMs(), ResidentMemoryBytes(),
                      health_ ? health_() : app::RenderHealth{});
    QSaveFile file(path_);
    const bool written = file.open(QIODevice::WriteOnly) &&
                         file.write(text.data(), static_cast<qint64>(text.size())) ==
                             static_cast<qint64>(text.size()) &&
                         file.commit();
    if (!written && !failing_) {
        kit::Log("metrics: cannot write " + path_.toStdString() + ": " +
                 file.errorString().toStdString());
    } else if (written && failing_) {
        kit::Log("metrics: writing " + path_.toStdString() + " again");
    }
    failing_ = !written;
}

}  // namespace app::qt
