/*
 * Grabs the main and channel windows on each timer tick, judges each visible one for blankness,
 * and joins the shots side by side into one picture. The picture is encoded in memory and written
 * as a whole, and after a successful write Prune removes the oldest files. The windows are looked
 * up anew for each shot, so a run that has ended simply yields none.
 */
#include "app/qt/screenshots.h"

#include <QBuffer>
#include <QByteArray>
#include <QDateTime>
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QWidget>

#include <vector>

#include "app/blank_picture.h"
#include "channel/qivdownserver.h"
#include "kit/application.h"
#include "kit/files.h"
#include "newsbrowser/form1.h"
#include "platform/qt/qt_platform.h"

namespace app::qt {

namespace {

const QString kPrefix = "newstv-";
constexpr int kGap = 8;
constexpr int kSamplesAcross = 48;  // a grid of samples is enough to judge blankness

// A picture that cannot be converted counts as not blank, so a failed grab raises no alarm.
bool Blank(const QPixmap& shot) {
    const QImage image = shot.toImage().convertToFormat(QImage::Format_RGB32);
    if (image.isNull()) return false;
    std::vector<std::uint32_t> samples;
    for (int row = 0; row < kSamplesAcross; ++row) {
        for (int column = 0; column < kSamplesAcross; ++column) {
            // Multiplying before dividing spreads the samples over the full width and keeps them
            // inside it: at 1920 pixels, column 47 reads x = 47 * 1920 / 48 = 1880.
            samples.push_back(image.pixel(column * image.width() / kSamplesAcross,
                                          row * image.height() / kSamplesAcross));
        }
    }
    return app::NearlyOneColour(samples);
}

}  // namespace

Screenshots::Screenshots(platform::qt::QtPlatform& platform, const ShowWindows& windows,
                         QString folder, int every_seconds,
                         std::function<void(const std::string&)> on_blank)
    : platform_(platform),
      windows_(windows),
      folder_(std::move(folder)),
      on_blank_(std::move(on_blank)) {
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
        // A hidden window is still put in the picture, but its blankness is not reported.
        if (window->isVisible() && Blank(shots.back()) && on_blank_) on_blank_(name);
    };
    take(windows_.main, "main");
    take(windows_.channel, "channel");
    if (shots.empty()) return;
    int width = 0;
    int height = 0;
    for (const QPixmap& shot : shots) {
        // The gap is added before each shot but the first: widths of 800 and 600 give 800 + 8 +
        // 600 = 1408.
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
    // The painter must let go of the picture before it is saved.
    painter.end();

    // Names sort in the order they were taken.
    const QString name = kPrefix + QDateTime::currentDateTime().toString("yyyyMMdd-HHmmss") +
                         QString("-%1.png").arg(++taken_ % 100000, 5, 10, QChar('0'));
    // The names can be guessed: a new file renamed onto the name, never
    // written through a link planted there.
    const std::string path = QDir(folder_).filePath(name).toStdString();
    QByteArray png;
    QBuffer buffer(&png);
    // This text stands when the encoding fails; a failed write can put its own reason in its
    // place.
    std::string why = "cannot encode the picture";
    if (!buffer.open(QIODevice::WriteOnly) || !picture.save(&buffer, "PNG") ||
        !kit::WriteHostFile(path, std::string_view(png.constData(), png.size()), &why)) {
        kit::Log("screenshots: cannot write " + path + ": " + why);
        return;
    }
    Prune();
}

void Screenshots::Prune() {
    QDir folder(folder_);
    // Our own pictures only: links planted under names to come are no
    // pictures, and must not push the real ones out.
    const QStringList names = folder.entryList({kPrefix + "*.png"}, QDir::Files | QDir::NoSymLinks,
                                               QDir::Name | QDir::Reversed);
    // The names come newest first, so those from index 10 on are the oldest.
    for (int i = kKept; i < names.size(); ++i) folder.remove(names[i]);
}

}  // namespace app::qt
