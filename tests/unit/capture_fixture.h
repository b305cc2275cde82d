// The main window on the simulator with its timers held, so that a test sees
// the capture and the extraction alone, plus a record of what a control showed.
#pragma once

#include <string>
#include <vector>

#include "kit/files.h"
#include "support/sim_show.h"

namespace capture_testing {

inline const char kScrollFile[] = "C:\\WINDOWS\\Temporary Internet Files\\content.ie5\\ttqiv.htm";

// Every text a component showed, in order (a form's caption, an edit's text).
// It passes each change on to the observer that was there before.
template <class Control>
class TextHistory : public kit::ModelObserver {
  public:
    TextHistory(Control& control, kit::Prop prop)
        : control_(control), prop_(prop), previous_(control.Observer()) {
        control_.SetObserver(this);
    }
    ~TextHistory() override { control_.SetObserver(previous_); }
    void ModelChanged(kit::Prop prop) override {
        if (prop == prop_) texts.push_back(Read());
        if (previous_) previous_->ModelChanged(prop);
    }
    std::vector<kit::Text> texts;

  private:
    kit::Text Read() const {
        if constexpr (requires { control_.Caption(); }) {
            return control_.Caption();
        } else {
            return control_.GetText();
        }
    }
    Control& control_;
    kit::Prop prop_;
    kit::ModelObserver* previous_;
};

class MainWindow : public testing_support::SimShow {
  protected:
    MainWindow() {
        StartMainWindowOnly();
        for (kit::TTimer* timer :
             {form1().Timer1, form1().Timer2, form1().Timer3, form1().Timer4}) {
            timer->SetEnabled(false);
        }
        sim().RunFor(200);  // the start-up loads settle
    }

    // The loader opens a scripted page at address; its capture runs.
    void Load(const kit::Text& address, const std::string& bytes) {
        Script(address, bytes);
        form1().Edit1->SetText(address);
        form1().Button1->Click();
        sim().RunFor(20);
    }

    void Script(const kit::Text& address, const std::string& bytes) {
        platform::sim::SimPage page;
        page.bytes = bytes;
        page.delay_ms = 10;
        web().AddPage(address, page);
    }

    std::string ScrollFileBytes() { return files().ReadFileBytes(kScrollFile).value_or("<none>"); }
    std::string Template() { return form1().ListBox3->Items().GetText(); }
    std::size_t ScrollNavigations() { return browser("WebBrowser2").Navigations().size(); }
};

}  // namespace capture_testing
