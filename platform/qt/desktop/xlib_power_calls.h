// XPowerCalls over an Xlib display connection: Qt's own in the running show
// (QtDisplay()), or one opened for the purpose when the program only puts
// back what an earlier run left behind (no Qt application then).
#pragma once

#include "platform/qt/desktop/x_power_calls.h"

struct _XDisplay;

namespace platform::qt::desktop {

class XlibPowerCalls : public XPowerCalls {
  public:
    // display: nullptr when there is no X server (calls then do nothing).
    explicit XlibPowerCalls(_XDisplay* display) : display_(display) {}
    // On the connection of the Qt application (after it is made).
    static XlibPowerCalls OfQtApplication();

    bool Connected() const override { return display_ != nullptr; }
    bool HasScreenSaver() override;
    void SuspendScreenSaver(bool suspend) override;
    bool HasDpms() override;
    bool DpmsEnabled() override;
    PowerLevel Level() override;
    void EnableDpms(bool enable) override;
    void ForceLevel(PowerLevel level) override;
    void Flush() override;

  private:
    _XDisplay* display_;
};

}  // namespace platform::qt::desktop
