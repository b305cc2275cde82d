// The X server calls of the screen saver and the display's power management
// (DPMS) that the show makes, behind an interface: the program talks to its
// X server through XlibPowerCalls, tests to a stand-in that records what it
// was asked. No Qt, no Xlib here.
#pragma once

namespace platform::qt::desktop {

enum class PowerLevel { On, Standby, Suspend, Off };

class XPowerCalls {
  public:
    virtual ~XPowerCalls() = default;
    // An X server to talk to at all.
    virtual bool Connected() const = 0;
    // MIT-SCREEN-SAVER.
    virtual bool HasScreenSaver() = 0;
    virtual void SuspendScreenSaver(bool suspend) = 0;
    // DPMS: the extension, on a server capable of it.
    virtual bool HasDpms() = 0;
    virtual bool DpmsEnabled() = 0;
    virtual PowerLevel Level() = 0;
    virtual void EnableDpms(bool enable) = 0;
    virtual void ForceLevel(PowerLevel level) = 0;
    // The requests go out now (the server may not hear from us again).
    virtual void Flush() = 0;
};

}  // namespace platform::qt::desktop
