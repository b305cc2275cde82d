#include "app/qt/screenshots.h"

#include <QDateTime>
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QSaveFile>
#include <QWidget>

#include <vector>

#include "app/blank_picture.h"
#include "channel/qivdownserver.h"
#include "kit/application.h"
#include "newsbrowser/form1.h"
#include "platform/qt/qt_platform.h"
#include "state/shared_state.h"

namespace app::qt {

namespace {

const QString kPrefix = "newstv-";
constexpr int kGap = 8;
constexpr int kSamplesAcross = 48;  // a grid of samples is enough to judge blankness

bool Blank(const QPixmap& shot) {
    const QImage image = shot.toImage().convertToFormat(QImage::Format_RGB32);
    if (image.isNull()) return false;
    std::vector<std::uint32_t> samples;
    for (int row = 0; row < kSamplesAcross; ++row) {
        for (int column = 0; column < kSamplesAcross; ++column) {
            samples.push_back(image.pixel(column * image.width() / kSamplesAcross,
                                          row * image.height() / kSamplesAcross));
        }
    }
    return app::NearlyOneColour(samples);
}

}  // namespace

Screenshots::Screenshots(platform::qt::QtPlatform& platform, QString folder, int every_seconds,
                         std::function<void(const std::string&)> on_blank)
    : platform_(platform), folder_(std::move(folder)), on_blank_(std::move(on_blank)) {
    timer_.setInterval(every_seconds * 1000);
    QObject::connect(&timer_, &QTimer::timeout, this, &Screenshots::TakeNow);
    timer_.start();
}

void Screenshots::TakeNow() {
    std::vector<QPixmap> shots;
    auto take = [&](const kit::TForm* form, const std::string& name) {
        QWidget* window = form ? platform_.WindowOf(*form) : nullptr;
        if (!window) return;
        shots.push_back(window->grab());
        if (window->isVisible() && Blank(shots.back()) && on_blank_) on_blank_(name);
    };
    take(Form1, "main");
    take(qivdownserver, "channel");
    if (shots.empty()) return;
    int width = 0;
    int height = 0;
    for (const QPixmap& shot : shots) {
        width += shot.width() + (width ? kGap : 0);
        height = std::max(height, shot.height());
    }
    QImage picture(width, height, QImage::Format_RGB32);
    picture.fill(Qt::darkGray);
    QPainter painter(&picture);
    int x = 0;
    for (const QPixmap& shot : shots) {
        painter.drawPixmap(x, 0, shot);
        x += shot.width() + kGap;
    }
    painter.end();

    // Names sort in the order they were taken.
    const QString name = kPrefix + QDateTime::currentDateTime().toString("yyyyMMdd-HHmmss") +
                         QString("-%1.png").arg(++taken_ % 100000, 5, 10, QChar('0'));
    QSaveFile file(QDir(folder_).filePath(name));
    if (!file.open(QIODevice::WriteOnly) || !picture.save(&file, "PNG") || !file.commit()) {
        kit::Log("screenshots: cannot write " + file.fileName().toStdString() + ": " +
                 file.errorString().toStdString());
        return;
    }
    Prune();
}

void Screenshots::Prune() {
    QDir folder(folder_);
    const QStringList names =
        folder.entryList({kPrefix + "*.png"}, QDir::Files, QDir::Name | QDir::Reversed);
    for (int i = kKept; i < names.size(); ++i) folder.remove(names[i]);
}

}  // namespace app::qt
