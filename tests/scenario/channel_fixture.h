// A whole show with helpers for the channel window: movie files in the
// scratch current directory, request files, and what the players were given.
#pragma once

#include <string>
#include <vector>

#include "support/sim_show.h"

namespace channel_testing {

using platform::sim::SimMovie;
using testing_support::Gbk;

class ChannelShow : public testing_support::SimShow {
  protected:
    // A movie file the fake Flash player plays as described.
    void AddMovie(const std::string& name, SimMovie movie = {}) {
        ASSERT_TRUE(files().WriteFileBytes(name, movie.Bytes()));
    }
    // A request file written by the other party.
    void DropRequest(const std::string& bytes) {
        ASSERT_TRUE(files().WriteFileBytes("down.ini", bytes));
    }
    static std::string Dir() { return kit::GetCurrentDir(); }
    static std::string PathOf(const std::string& name) { return Dir() + "\\" + name; }

    platform::sim::SimShockwaveFlash& flash() {
        return *sim().Flash("qivdownserver", "ShockwaveFlash1");
    }
    platform::sim::SimRealAudio& real() { return *sim().RealAudio("qivdownserver", "RealAudio1"); }
    platform::sim::SimWebBrowser& loader() { return channel_browser("WebBrowser1"); }
    const std::vector<kit::Text>& Playlist() { return channel().ComboBox3->Items().Lines(); }
    const std::vector<kit::Text>& QueueLines() { return channel().ListBox1->Items().Lines(); }

    // The movie names handed to the Flash player from index `from` on, with the
    // directory taken off ("" for the bare directory path).
    std::vector<std::string> FlashNames(std::size_t from = 0) {
        std::vector<std::string> names;
        const auto& loaded = flash().Loaded();
        const std::string prefix = Dir() + "\\";
        for (std::size_t i = from; i < loaded.size(); ++i) {
            EXPECT_EQ(loaded[i].rfind(prefix, 0), 0u) << loaded[i];
            names.push_back(loaded[i].substr(prefix.size()));
        }
        return names;
    }

    // Trace lines of the channel's controls that start with one of the prefixes.
    std::vector<std::string> Calls(std::initializer_list<std::string> prefixes) {
        std::vector<std::string> lines;
        for (const auto& line : sim().Trace()) {
            for (const auto& prefix : prefixes) {
                if (line.rfind(prefix, 0) == 0) {
                    lines.push_back(line);
                    break;
                }
            }
        }
        return lines;
    }

    std::vector<std::string> ErrorTexts() {
        std::vector<std::string> texts;
        for (const auto& box : sim().MessageBoxes()) texts.push_back(box.text);
        return texts;
    }
};

}  // namespace channel_testing
