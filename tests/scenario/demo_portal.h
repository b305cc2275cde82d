// The bundled demo portal on the simulated web. tools/make_demo.py writes
// the site into a scratch folder; its pages are scripted at the addresses the
// demo servers give them, and a stand-in plays the scroll page's script in
// WebBrowser2.
#pragma once

#include "cycle_fixture.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "kit/application.h"
#include "kit/files.h"
#include "platform/sim/sim_platform.h"
#include "platform/sim/sim_web.h"

namespace demo_portal {

inline const char kScrollFile[] = "C:\\WINDOWS\\Temporary Internet Files\\content.ie5\\ttqiv.htm";

// "http://host:port" of an address.
inline std::string Origin(const std::string& address) {
    const auto slash = address.find('/', 7);
    return slash == std::string::npos ? address : address.substr(0, slash);
}

// The addresses a page's scripts open in new windows.
inline std::vector<std::string> PopupTargets(const std::string& page) {
    const std::string call = "window.open('";
    std::vector<std::string> targets;
    for (auto at = page.find(call); at != std::string::npos; at = page.find(call, at)) {
        at += call.size();
        const auto end = page.find('\'', at);
        if (end == std::string::npos) break;
        targets.push_back(page.substr(at, end - at));
    }
    return targets;
}

struct Article {
    std::string address;
    std::string bytes;
};

struct Portal {
    std::string front_page;
    std::vector<Article> articles;  // N0001 first, as the front page lists them
    std::string error;              // set when the site could not be made
};

inline std::string ReadSiteFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Writes the demo site under folder and scripts its pages: the front page at
// NewsHomeUrl, the advert at AdvertPageUrl, the articles with their frames
// and pop-ups, the channel page and the image server's pop-up pages.
inline Portal Load(platform::sim::SimWeb& web, const std::filesystem::path& folder,
                   const std::string& news_home, const std::string& advert,
                   const std::string& channel_page, const std::string& marker) {
    Portal portal;
    // Not __FILE__: a compiler cache with a base folder makes it relative,
    // and the tests run from a scratch folder.
    const std::filesystem::path root = NEWSTV_SOURCE_DIR;
    const std::string command = "python3 '" + (root / "tools" / "make_demo.py").string() +
                                "' --out '" + folder.string() + "' >/dev/null";
    if (std::system(command.c_str()) != 0) {
        portal.error = "cannot make the demo site: " + command;
        return portal;
    }
    const std::string portal_origin = Origin(news_home);
    const std::string maker_origin = Origin(advert);
    const std::string images_origin = Origin(marker);
    auto served = [&](std::string bytes) {
        for (const auto& [token, value] :
             {std::pair<std::string, std::string>{"@PORTAL@", portal_origin},
              {"@MAKER@", maker_origin},
              {"@IMAGES@", images_origin}}) {
            for (auto at = bytes.find(token); at != std::string::npos; at = bytes.find(token, at)) {
                bytes.replace(at, token.size(), value);
                at += value.size();
            }
        }
        return bytes;
    };
    auto script = [&](const std::string& address, std::string bytes, int delay_ms) {
        platform::sim::SimPage page;
        page.bytes = std::move(bytes);
        page.delay_ms = delay_ms;
        page.popups = PopupTargets(page.bytes);
        for (auto at = page.bytes.find("<iframe"); at != std::string::npos;
             at = page.bytes.find("<iframe", at + 1)) {
            ++page.frames;
        }
        web.AddPage(address, std::move(page));
    };

    portal.front_page = served(ReadSiteFile(folder / "portal" / "index.shtml"));
    script(news_home, portal.front_page, 400);
    script(advert, served(ReadSiteFile(folder / "maker" / "index.html")), 200);
    script(channel_page, served(ReadSiteFile(folder / "maker" / "indexauto.html")), 200);
    for (int n = 1;; ++n) {
        char name[32];
        std::snprintf(name, sizeof name, "N%04d.shtml", n);
        const auto file = folder / "portal" / "news" / "2026" / name;
        if (!std::filesystem::exists(file)) break;
        Article article{portal_origin + "/news/2026/" + name, served(ReadSiteFile(file))};
        script(article.address, article.bytes, 300);
        portal.articles.push_back(std::move(article));
    }
    for (const auto& entry : std::filesystem::directory_iterator(folder / "images" / "pop")) {
        script(images_origin + "/pop/" + entry.path().filename().string(),
               served(ReadSiteFile(entry.path())), 50);
    }
    if (portal.articles.empty() || portal.front_page.empty()) portal.error = "empty demo site";
    return portal;
}

// Plays the scroll page's script whenever WebBrowser2 has loaded the scroll
// file: the page's own pop-ups, then "ok..." every 5 s at 130 px/s (22 px a
// line), then "readok...end" at the bottom. A new navigation of WebBrowser2
// ends the old page's script.
inline void PlayScrollPages(platform::sim::SimPlatform& sim) {
    sim.Web().OnPageLoaded = [&sim](platform::sim::SimWebBrowser& browser,
                                    const std::string& address) {
        if (browser.Name() != "WebBrowser2" || address != kScrollFile) return;
        const std::string page = browser.Document().value_or("");
        const std::size_t generation = browser.Navigations().size();
        auto alive = [&browser, generation] { return browser.Navigations().size() == generation; };
        auto status = [&sim, &browser, alive](std::int64_t at_ms, std::string text) {
            sim.Post(at_ms, [&browser, alive, text] {
                if (alive() && browser.OnStatusTextChange) {
                    browser.OnStatusTextChange(&browser, kit::ToWide(text));
                }
            });
        };
        for (const auto& target : PopupTargets(page)) {
            sim.Post(0, [&browser, alive, target] {
                if (alive()) browser.RequestNewWindow(target);
            });
        }
        const long lines = std::count(page.begin(), page.end(), '\n');
        const long height = 22 * lines;
        const long view = 220;
        if (height <= view) return;  // nothing to scroll: the script never ends
        long bottom = view;
        std::int64_t at = 0;
        for (; bottom < height - 5; bottom += 650, at += 5000) {
            status(at, "ok..." + std::to_string(bottom) + "/" + std::to_string(height));
        }
        status(at, "readok...end");
    };
}

// The main window on the simulator with the demo portal behind its browsers
// and the scroll pages playing their script.
class DemoPortalShow : public cycle_testing::MainWindowShow {
  protected:
    void SetUp() override {
        portal_ = Load(web(), scratch_.Path() / "site", context_.NewsHomeUrl,
                       context_.AdvertPageUrl, context_.ChannelPageUrl, context_.PopupTitleMarker);
        ASSERT_EQ(portal_.error, "");
        PlayScrollPages(sim());
    }
    Portal portal_;
};

}  // namespace demo_portal
