#include "app/qt/screenshots.h"

#include <QDateTime>
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QSaveFile>
#include <QWidget>

#include <vector>

#include "state/shared_state.h"
#include "channel/qivdownserver.h"
#include "kit/application.h"
#include "platform/qt/qt_platform.h"
#include "newsbrowser/form1.h"

namespace app::qt {

namespace {

const QString kPrefix = "newstv-";
constexpr int kGap = 8;

}  // namespace

Screenshots::Screenshots(kit::qt::QtPlatform& platform, QString folder, int every_seconds)
    : platform_(platform), folder_(std::move(folder)) {
    timer_.setInterval(every_seconds * 1000);
    QObject::connect(&timer_, &QTimer::timeout, this, &Screenshots::TakeNow);
    timer_.start();
}

void Screenshots::TakeNow() {
    std::vector<QPixmap> shots;
    if (Form1) {
        if (QWidget* window = platform_.WindowOf(*Form1)) shots.push_back(window->grab());
    }
    if (qivdownserver) {
        if (QWidget* window = platform_.WindowOf(*qivdownserver)) shots.push_back(window->grab());
    }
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
