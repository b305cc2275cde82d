// The main window on the simulator with its start-up loads settled, and the
// texts the show's tests speak in.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "support/sim_show.h"

namespace cycle_testing {

using testing_support::Gbk;

inline const kit::Text kReadEnd = "readok...end";

// A playlist entry as the extraction cuts it from the front page.
inline kit::Text HeadlineItem(const std::string& address, const std::string& utf8_title) {
    return "<li class=x><a href=" + address + " target=_blank>" + Gbk(utf8_title) + "</a></";
}

inline std::string ArticleAddress(int n) {
    return "http://127.0.0.1:18080/news/" + std::to_string(n) + ".shtml";
}

// Writes each new text of a control into the simulator's trace as
// "<tag> <text>", so that a test reads the show's steps in one order.
class TraceTexts : public kit::ModelObserver {
  public:
    TraceTexts(platform::sim::SimPlatform& sim, kit::TComponent& control, kit::Prop prop,
               std::function<kit::Text()> read, std::string tag)
        : sim_(sim),
          control_(control),
          prop_(prop),
          read_(std::move(read)),
          tag_(std::move(tag)),
          previous_(control.Observer()) {
        control_.SetObserver(this);
    }
    ~TraceTexts() override { control_.SetObserver(previous_); }
    void ModelChanged(kit::Prop prop) override {
        if (prop == prop_) sim_.Trace().push_back(tag_ + " " + read_());
        if (previous_) previous_->ModelChanged(prop);
    }

  private:
    platform::sim::SimPlatform& sim_;
    kit::TComponent& control_;
    kit::Prop prop_;
    std::function<kit::Text()> read_;
    std::string tag_;
    kit::ModelObserver* previous_;
};

class MainWindowShow : public testing_support::SimShow {
  protected:
    // Start-up sends the loader and the advert strip off; both loads and
    // their status texts are over after 100 ms, before the first tick.
    // The front page never arrives (so ListBox1 stays as a test fills it)
    // unless the test scripted it.
    void StartQuiet() {
        ScriptStartPages();
        StartMainWindowOnly();
        sim().RunFor(100);
    }
    void StartBothQuiet() {
        ScriptStartPages();
        Start();
        sim().RunFor(100);
    }
    void ScriptStartPages() {
        if (!web().Find(context_.NewsHomeUrl)) {
            platform::sim::SimPage front;
            front.never_finishes = true;
            web().AddPage(context_.NewsHomeUrl, front);
        }
        if (!web().Find(context_.AdvertPageUrl)) {
            platform::sim::SimPage advert;
            advert.bytes = "<html><body>advert</body></html>";
            advert.delay_ms = 30;
            web().AddPage(context_.AdvertPageUrl, advert);
        }
    }
    // A playlist of n entries that give no address.
    void FillPlaylistWithoutAddresses(int n) {
        form1().ListBox2->Items().Clear();
        for (int i = 0; i < n; ++i) {
            form1().ListBox2->Items().Add("<li class=x>" + std::to_string(i) + "</");
        }
    }
    void FillLines(int n) {
        std::vector<kit::Text> lines(static_cast<std::size_t>(n), "<p>line</p>");
        form1().ListBox1->Items().Assign(std::move(lines));
    }
    std::vector<std::string> LogWith(const std::string& part) {
        std::vector<std::string> lines;
        for (const auto& line : sim().LogLines()) {
            if (line.find(part) != std::string::npos) lines.push_back(line);
        }
        return lines;
    }
    std::size_t LoaderVisits(const std::string& address) {
        std::size_t visits = 0;
        for (const auto& nav : browser("WebBrowser1").Navigations()) {
            if (nav.address == address) ++visits;
        }
        return visits;
    }
};

}  // namespace cycle_testing
