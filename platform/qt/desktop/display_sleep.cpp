/*
 * Sleep asks DisplayPower first and puts up a borderless black widget only when that returns
 * false. Wake undoes both ways without asking which one was used, and the destructor runs it too,
 * so the referenced DisplayPower must outlive this object.
 */
#include "platform/qt/desktop/display_sleep.h"

#include <QGuiApplication>
#include <QScreen>

namespace platform::qt::desktop {

DisplaySleep::~DisplaySleep() {
    Wake();
}

std::string DisplaySleep::Sleep() {
    // Ends an earlier sleep first, so that a repeated call starts from a woken display with no
    // cover left from before.
    Wake();
    if (power_.Sleep()) return "DPMS";
    // Above everything, no frame, no pointer: the screen shows black.
    cover_ = std::make_unique<QWidget>(nullptr, Qt::Window | Qt::FramelessWindowHint |
                                                    Qt::WindowStaysOnTopHint |
                                                    Qt::X11BypassWindowManagerHint);
    cover_->setWindowTitle("newstv: outside the show hours");
    QPalette palette = cover_->palette();
    palette.setColor(QPalette::Window, Qt::black);
    cover_->setPalette(palette);
    cover_->setAutoFillBackground(true);
    cover_->setCursor(Qt::BlankCursor);
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        cover_->setGeometry(screen->virtualGeometry());
    }
    cover_->show();
    cover_->raise();
    return "a black window";
}

void DisplaySleep::Wake() {
    power_.Wake();
    cover_.reset();
}

}  // namespace platform::qt::desktop
