#include "platform/qt/qt_platform.h"

#include <QApplication>
#include <QMessageBox>
#include <QThread>
#include <QTimer>

#include <cstdio>

#include "controls/real_audio.h"
#include "controls/shockwave_flash.h"
#include "controls/web_browser.h"
#include "kit/application.h"
#include "platform/qt/desktop/x11_desktop.h"
#include "platform/qt/flash/flash_context.h"
#include "platform/qt/flash/flash_player.h"
#include "platform/qt/media/real_audio_player.h"
#include "platform/qt/web/qt_web_browser.h"
#include "platform/qt/web/web_context.h"
#include "platform/qt/widgets/form_window.h"
#include "platform/qt/widgets/look.h"

namespace platform::qt {

using kit::kErrorBoxCloseMs;
using kit::Utf8ToAnsi;
using widgets::FormWindow;
using widgets::FromQString;
using widgets::InstallFontSubstitutes;
using widgets::ToQString;

QtPlatform::QtPlatform(QtPlatformOptions options) : options_(std::move(options)) {
    clock_.start();
    if (!options_.log_file.empty()) log_file_ = std::make_unique<LogFile>(options_.log_file);
    InstallFontSubstitutes();
}

QtPlatform::~QtPlatform() = default;

std::int64_t QtPlatform::NowMs() {
    return clock_.elapsed();
}

void QtPlatform::Sleep(int ms) {
    // Blocks the one thread on purpose: nothing is handled meanwhile, and a
    // timer that came due ticks once afterwards.
    if (ms > 0) QThread::msleep(static_cast<unsigned long>(ms));
}

void QtPlatform::AttachForm(TForm& form) {
    windows_.push_back(std::make_unique<FormWindow>(form));
    if (form.Visible()) windows_.back()->show();
}

void QtPlatform::DetachForm(TForm& form) {
    for (const auto& window : windows_) {
        if (&window->Form() == &form) window->Detach();
    }
}

void QtPlatform::RunLoop(TApplication& app) {
    if (app.Terminated()) return;
    QApplication::exec();
    // The run is over: nothing it opened loads, plays or shows on (the
    // windows and their browsers, downloads with them, go with the forms).
    if (web_) web_->CloseAllPopups();
    if (error_box_) error_box_->hide();
}

void QtPlatform::Quit() {
    QCoreApplication::exit(0);
}

void QtPlatform::ErrorBox(const Text& caption, const Text& text) {
    if (options_.record_error_boxes) {
        boxes_.push_back({caption, text});
        return;
    }
    ShowErrorBox(caption, text);
}

// One box, shown without a loop of its own: a handler that fails again while
// it is open (a timer's, a capture's) replaces its text instead of stacking a
// new modal box on the unattended screen, and it goes by itself.
void QtPlatform::ShowErrorBox(const Text& caption, const Text& text) {
    if (!error_box_) {
        error_box_ = std::make_unique<QMessageBox>(QMessageBox::Critical, QString(), QString(),
                                                   QMessageBox::Ok);
        error_box_->setWindowModality(Qt::ApplicationModal);
        error_box_close_ = std::make_unique<QTimer>();
        error_box_close_->setSingleShot(true);
        QObject::connect(error_box_close_.get(), &QTimer::timeout, error_box_.get(),
                         &QMessageBox::hide);
    }
    error_box_->setWindowTitle(ToQString(caption));
    error_box_->setText(ToQString(text));
    error_box_->show();
    error_box_->raise();
    error_box_close_->start(kErrorBoxCloseMs);
}

void QtPlatform::Log(const std::string& line) {
    // Weeks of running: memory keeps only the latest lines, the file the rest.
    if (log_.size() >= kKeptLogLines) log_.erase(log_.begin(), log_.begin() + kKeptLogLines / 2);
    log_.push_back(line);
    std::fprintf(stderr, "%s\n", line.c_str());
    if (log_file_) log_file_->Append(line);
}

std::vector<WindowId> QtPlatform::TopLevelWindows() {
    std::vector<WindowId> ids;
    for (desktop::x11::XWindow window : desktop::x11::TopLevelClients()) ids.push_back(window);
    return ids;
}

QWidget* QtPlatform::OwnQtWindow(WindowId window) const {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->internalWinId() && widget->internalWinId() == window) return widget;
    }
    return nullptr;
}

Text QtPlatform::WindowTitle(WindowId window, int max_bytes) {
    Text title;
    if (QWidget* own = OwnQtWindow(window)) {
        title = FromQString(own->windowTitle());
    } else if (auto utf8 = desktop::x11::TitleUtf8(window)) {
        title = Utf8ToAnsi(*utf8);
    }
    const std::size_t limit = static_cast<std::size_t>(std::max(0, max_bytes - 1));
    if (title.size() > limit) title.resize(limit);
    return title;
}

void QtPlatform::SendCloseCommand(WindowId window) {
    // A window of this process handles the close at once, as a sent message
    // would be; a foreign one gets the request and answers on its own.
    if (QWidget* own = OwnQtWindow(window)) {
        own->close();
        return;
    }
    desktop::x11::SendDeleteWindow(window);
}

bool QtPlatform::IsOwnWindow(WindowId window) {
    for (const auto& form_window : windows_) {
        const WId own = form_window->internalWinId();
        if (!own) continue;
        if (own == window || desktop::x11::IsSelfOrAncestor(window, own)) return true;
    }
    return false;
}

QWidget* QtPlatform::WindowOf(const TForm& form) const {
    for (const auto& window : windows_) {
        if (&window->Form() == &form) return window.get();
    }
    return nullptr;
}

QWidget* QtPlatform::WidgetOf(const TComponent& component) const {
    for (const auto& window : windows_) {
        if (QWidget* widget = window->WidgetOf(component)) return widget;
    }
    return nullptr;
}

std::unique_ptr<controls::TWebBrowser> QtPlatform::CreateWebBrowser(TForm* owner, Text name) {
    if (!web_) web_ = std::make_unique<web::WebContext>(options_.drives, options_.private_folder);
    return web::MakeWebBrowser(owner, std::move(name), *web_);
}

std::unique_ptr<controls::TShockwaveFlash> QtPlatform::CreateShockwaveFlash(TForm* owner,
                                                                            Text name) {
    if (!flash_) flash_ = std::make_unique<flash::FlashContext>(options_.drives);
    return flash::MakeShockwaveFlash(owner, std::move(name), *flash_);
}

std::unique_ptr<controls::TRealAudio> QtPlatform::CreateRealAudio(TForm* owner, Text name) {
    return media::MakeRealAudio(owner, std::move(name), options_.drives);
}

}  // namespace platform::qt
