#include "platform/qt/web/user_input_clock.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QObject>

namespace platform::qt::web {

namespace {

// A click reaches the page, and the page asks for its window, well within this.
constexpr qint64 kUserActionMs = 2000;

class InputWatch : public QObject {
  public:
    InputWatch() { QCoreApplication::instance()->installEventFilter(this); }

    bool Recent() const { return last_.isValid() && last_.elapsed() < kUserActionMs; }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        switch (event->type()) {
            case QEvent::MouseButtonPress:
            case QEvent::MouseButtonRelease:
            case QEvent::KeyPress:
            case QEvent::TouchBegin:
                last_.start();
                break;
            default:
                break;
        }
        return QObject::eventFilter(watched, event);
    }

  private:
    QElapsedTimer last_;
};

}  // namespace

namespace {

InputWatch& Watch() {
    static InputWatch* watch = new InputWatch();  // lives as long as the application
    return *watch;
}

}  // namespace

void WatchUserInput() {
    Watch();
}

bool UserActedJustNow() {
    return Watch().Recent();
}

}  // namespace platform::qt::web
