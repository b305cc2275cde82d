/*
 * Keeps the screen lit during the show, can force it dark and wake it, and puts the user's
 * settings back afterwards. Hold pairs with Release and Sleep with Wake; flags note what each pair
 * changed, so that only this is undone. Write mirrors the DPMS flags in a small record file before
 * DPMS goes off or the display goes dark, and removes it once they are all clear. After a crash,
 * RecoverLeftState restores from that file at the next start; it has to run before Hold or Sleep,
 * whose own record it would otherwise undo.
 */
#include "platform/qt/desktop/display_power.h"

#include <fstream>
#include <system_error>

namespace platform::qt::desktop {

namespace {

namespace fs = std::filesystem;

// "dpms-enabled=1\nforced-off=0\n": DPMS as the user had it, and whether the
// display was left forced off.
struct Record {
    bool dpms_enabled = true;
    bool forced_off = false;
};
constexpr std::size_t kMaxRecordBytes = 256;

// Returns whether the file could be opened; well_formed tells whether it holds one of the four
// texts Write can produce, so that a foreign file is told from an absent one.
bool ReadRecord(const fs::path& path, Record& record, bool& well_formed) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::string text(kMaxRecordBytes + 1, '\0');
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    text.resize(static_cast<std::size_t>(in.gcount()));
    well_formed = false;
    if (text == "dpms-enabled=1\nforced-off=0\n" || text == "dpms-enabled=0\nforced-off=0\n" ||
        text == "dpms-enabled=1\nforced-off=1\n" || text == "dpms-enabled=0\nforced-off=1\n") {
        // Each digit has a fixed place: "dpms-enabled=" fills offsets 0 to 12 and "forced-off=" 15
        // to 25.
        record.dpms_enabled = text[13] == '1';
        record.forced_off = text[26] == '1';
        well_formed = true;
    }
    return true;
}

}  // namespace

DisplayPower::DisplayPower(XPowerCalls& x, std::filesystem::path record, Note note)
    : x_(x), record_(std::move(record)), note_(std::move(note)) {}

// Wake has to go first: after Hold and Sleep with the user's DPMS on, Wake switches it off and
// Release on again; the other way round it would end up off.
DisplayPower::~DisplayPower() {
    Wake();
    Release();
}

// Works from the flags, so callers set them first. Sleep during Hold can set both DPMS flags and
// records 1; Sleep alone with DPMS off records 0.
void DisplayPower::Write() {
    if (record_.empty()) return;
    std::error_code ignored;
    if (!dpms_off_for_show_ && !forced_off_ && !dpms_on_for_sleep_) {
        fs::remove(record_, ignored);
        return;
    }
    // The user had DPMS on unless the sleep had to switch it on.
    const bool user_enabled = dpms_off_for_show_ || !dpms_on_for_sleep_;
    const fs::path temporary = record_.string() + ".new";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out << "dpms-enabled=" << (user_enabled ? 1 : 0) << "\nforced-off=" << (forced_off_ ? 1 : 0)
            << "\n";
        if (!out) {
            note_("display power: cannot write " + record_.string() +
                  "; a crash now would leave the display as it is");
            return;
        }
    }
    fs::rename(temporary, record_, ignored);
}

void DisplayPower::RecoverLeftState(bool wake_sleeping) {
    Record record;
    bool well_formed = false;
    const bool recorded = !record_.empty() && ReadRecord(record_, record, well_formed);
    // Without a display the record stays, so that a later run can still restore from it.
    if (!x_.Connected()) {
        if (recorded) note_("display power: no X display to put back what an earlier run left");
        return;
    }
    const bool dpms = x_.HasDpms();
    if (recorded && !well_formed) {
        note_("display power: " + record_.string() + " is not a record of ours; removed");
    } else if (recorded && !dpms) {
        note_("display power: an earlier run left a record, but the X server offers no DPMS "
              "now; nothing to put back");
    } else if (recorded) {
        // Waking comes before EnableDpms, which may switch off the DPMS that forcing a level
        // needs.
        if (record.forced_off) x_.ForceLevel(PowerLevel::On);
        x_.EnableDpms(record.dpms_enabled);
        x_.Flush();
        note_(std::string("display power: an earlier run ended without putting back ") +
              (record.forced_off ? "the sleeping display: woken, and " : "") + "power management " +
              (record.dpms_enabled ? "switched on" : "switched off") + " again as it was");
    }
    if (recorded) {
        std::error_code ignored;
        fs::remove(record_, ignored);
    }
    if (wake_sleeping && dpms && x_.Level() != PowerLevel::On) {
        x_.ForceLevel(PowerLevel::On);
        x_.Flush();
        note_("display power: the display was asleep at start-up: woken");
    }
}

void DisplayPower::Hold() {
    if (Held()) return;
    if (!x_.Connected()) {
        note_("screen saver: not on X11; blanking is left to the desktop");
        return;
    }
    if (x_.HasScreenSaver()) {
        x_.SuspendScreenSaver(true);
        saver_suspended_ = true;
        note_("screen saver: held off for the show (MIT-SCREEN-SAVER suspend)");
    } else {
        note_("screen saver: the X server has no MIT-SCREEN-SAVER extension; not held off");
    }
    // If the user had DPMS off already, the flag stays false and Release does not switch it on.
    if (x_.HasDpms() && x_.DpmsEnabled()) {
        dpms_off_for_show_ = true;
        Write();  // before the server is changed
        x_.EnableDpms(false);
        note_("screen saver: display power management switched off for the show");
    }
    x_.Flush();
}

void DisplayPower::Release() {
    if (!Held()) return;
    if (x_.Connected()) {
        if (saver_suspended_) x_.SuspendScreenSaver(false);
        if (dpms_off_for_show_) x_.EnableDpms(true);
        x_.Flush();
        note_(std::string("screen saver: settings restored") +
              (dpms_off_for_show_ ? " (screen saver and display power management)" : ""));
    }
    saver_suspended_ = false;
    dpms_off_for_show_ = false;
    // Removes the record, or rewrites it when a sleep is still in force.
    Write();
}

bool DisplayPower::Sleep() {
    // Ends an earlier sleep, so that DpmsEnabled below reports the state from before it.
    Wake();
    if (!x_.Connected() || !x_.HasDpms()) return false;
    // Forcing a level needs DPMS on; it is switched back as it was at Wake.
    if (!x_.DpmsEnabled()) {
        x_.EnableDpms(true);
        dpms_on_for_sleep_ = true;
    }
    forced_off_ = true;
    Write();  // before the display goes dark
    x_.ForceLevel(PowerLevel::Off);
    x_.Flush();
    return true;
}

void DisplayPower::Wake() {
    // A display that went dark without Sleep is left alone.
    if (!forced_off_ && !dpms_on_for_sleep_) return;
    if (x_.Connected()) {
        if (forced_off_) x_.ForceLevel(PowerLevel::On);
        if (dpms_on_for_sleep_) x_.EnableDpms(false);
        x_.Flush();
        note_(std::string("display power: the display woken") +
              (dpms_on_for_sleep_ ? ", power management switched off again as it was" : ""));
    }
    forced_off_ = false;
    dpms_on_for_sleep_ = false;
    Write();
}

}  // namespace platform::qt::desktop
