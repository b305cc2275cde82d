// Keeps the X server from blanking the screen while the show runs: the
// screen saver is suspended (MIT-SCREEN-SAVER) and DPMS, where the server
// offers it and has it on, is switched off. Release puts both back as they
// were; so does the end of the program. Each step goes to the log.
//
// The suspension belongs to this program's display connection, so the server
// ends it by itself should the program crash; DPMS is server state and stays
// off after a crash until the next run ends.
#pragma once

namespace platform::qt::desktop {

class BlankingHold {
  public:
    BlankingHold() = default;
    ~BlankingHold();
    BlankingHold(const BlankingHold&) = delete;
    BlankingHold& operator=(const BlankingHold&) = delete;

    void Hold();
    void Release();
    bool Held() const { return saver_suspended_ || dpms_switched_off_; }

  private:
    bool saver_suspended_ = false;
    bool dpms_switched_off_ = false;
};

}  // namespace platform::qt::desktop
