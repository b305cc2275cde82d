// The real platform: Qt widgets for the forms, QTimer for timers, the error
// box, the X11 desktop, and the Qt browser and player controls. One thread:
// every event reaches the models through the application's dispatcher.
#pragma once

#include <QElapsedTimer>
#include <QPointer>

#include <memory>
#include <string>
#include <vector>

#include <filesystem>
#include "controls/control_factory.h"
#include "kit/component.h"
#include "kit/files.h"

#include "kit/log_file.h"
#include "kit/platform.h"

class QMessageBox;
class QTimer;
class QWidget;

namespace platform::qt {

using kit::LogFile;
using kit::Platform;
using kit::TApplication;
using kit::TComponent;
using kit::Text;
using kit::TForm;
using kit::WindowId;

namespace flash {
class FlashContext;
}
namespace web {
class WebContext;
}
namespace widgets {
class FormWindow;
}

struct RecordedErrorBox {
    Text caption;
    Text text;
};

struct QtPlatformOptions {
    // Tests: keep error boxes in a list instead of showing the box.
    bool record_error_boxes = false;
    // Also append the log to this file, rotated (empty: stderr only). The
    // program passes kit::DefaultLogFilePath().
    std::string log_file;
    // Where the browsers' document saves and downloads pass through: the
    // run's private folder (empty: the browsers make one of their own).
    std::filesystem::path private_folder;
    // The program's files: start-up hands over the show's.
    kit::Drives drives = kit::Drives::OfUser();
};

class QtPlatform : public Platform, public controls::ControlFactory {
  public:
    explicit QtPlatform(QtPlatformOptions options = {});
    ~QtPlatform() override;

    std::int64_t NowMs() override;
    void Sleep(int ms) override;
    void AttachForm(TForm& form) override;
    void DetachForm(TForm& form) override;
    void RunLoop(TApplication& app) override;
    void Quit() override;
    void ErrorBox(const Text& caption, const Text& text) override;
    void Log(const std::string& line) override;
    std::vector<WindowId> TopLevelWindows() override;
    Text WindowTitle(WindowId window, int max_bytes) override;
    void SendCloseCommand(WindowId window) override;
    bool IsOwnWindow(WindowId window) override;
    std::unique_ptr<controls::TWebBrowser> CreateWebBrowser(TForm* owner, Text name) override;
    std::unique_ptr<controls::TShockwaveFlash> CreateShockwaveFlash(TForm* owner,
                                                                    Text name) override;
    std::unique_ptr<controls::TRealAudio> CreateRealAudio(TForm* owner, Text name) override;

    // The log lines kept in memory: the latest kKeptLogLines at most.
    static constexpr std::size_t kKeptLogLines = 2000;

    // What tests look at.
    const std::vector<RecordedErrorBox>& ErrorBoxes() const { return boxes_; }
    const std::vector<std::string>& LogLines() const { return log_; }
    QWidget* WindowOf(const TForm& form) const;
    QWidget* WidgetOf(const TComponent& component) const;
    web::WebContext* Web() const { return web_.get(); }

  private:
    QWidget* OwnQtWindow(WindowId window) const;
    void ShowErrorBox(const Text& caption, const Text& text);

    QtPlatformOptions options_;
    QElapsedTimer clock_;
    std::vector<std::unique_ptr<widgets::FormWindow>> windows_;
    std::vector<RecordedErrorBox> boxes_;
    std::vector<std::string> log_;
    std::unique_ptr<LogFile> log_file_;
    // The one error box (made at the first error) and its closing time.
    std::unique_ptr<QMessageBox> error_box_;
    std::unique_ptr<QTimer> error_box_close_;
    // What the browsers share, made with the first browser.
    std::unique_ptr<web::WebContext> web_;
    // What the Flash players share, made with the first player.
    std::unique_ptr<flash::FlashContext> flash_;
};

}  // namespace platform::qt
