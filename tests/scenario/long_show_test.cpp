// A whole day of the unattended show over the demo portal, in virtual time:
// the articles come in the playlist's order all day, and nothing the program
// keeps grows once the playlist is made.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdio>

#include "cycle_fixture.h"
#include "demo_portal.h"
#include "platform/sim/sim_web.h"

#if defined(__SANITIZE_ADDRESS__)
#define NEWSTV_HEAP_FROM_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define NEWSTV_HEAP_FROM_ASAN 1
#endif
#endif

#ifdef NEWSTV_HEAP_FROM_ASAN
// The sanitizer's allocator statistics (its public interface).
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#else
#include <malloc.h>
#endif

namespace {

// Bytes the process has allocated and not yet freed.
std::size_t HeapInUse() {
#ifdef NEWSTV_HEAP_FROM_ASAN
    return __sanitizer_get_current_allocated_bytes();
#else
    return mallinfo2().uordblks;
#endif
}

constexpr std::int64_t kHour = 3600 * 1000;

// What the program keeps that could grow over a run.
struct Footprint {
    int playlist;
    int headline_page;
    int page_lines;
    std::size_t page_texts;  // the capture's texts and read buffer
};

class LongShow : public demo_portal::DemoPortalShow {
  protected:
    Footprint Now() {
        return {form1().ListBox2->Items().Count(), form1().ListBox4->Items().Count(),
                form1().ListBox1->Items().Count(), CaptureCapacity()};
    }
    std::size_t CaptureCapacity() {
        const auto& capture = form1().capture;
        // The page, head and body are views into the read buffer.
        return capture.scroll_page.capacity() + capture.read.capacity();
    }
    // The articles the loader went to, a reload of the same address right
    // after (the cycle's second tick) counted once.
    std::vector<std::string> Visits(std::size_t from) {
        std::vector<std::string> visits;
        const auto& navigations = browser("WebBrowser1").Navigations();
        for (std::size_t i = from; i < navigations.size(); ++i) {
            const auto& address = navigations[i].address;
            if (address == context_.NewsHomeUrl) continue;
            if (!visits.empty() && visits.back() == address) continue;
            visits.push_back(address);
        }
        return visits;
    }
    // Pop-up windows the browsers opened since the trace was last cleared
    // (requests a handler cancelled open none).
    std::size_t PopupsOpened() {
        const std::string cancelled = " cancelled";
        std::size_t opened = 0;
        for (const auto& line : sim().Trace()) {
            if (line.find(".NewWindow2 ") == std::string::npos) continue;
            const bool was_cancelled =
                line.size() >= cancelled.size() &&
                line.compare(line.size() - cancelled.size(), cancelled.size(), cancelled) == 0;
            if (!was_cancelled) ++opened;
        }
        return opened;
    }
};

TEST_F(LongShow, ADayOfArticlesInPlaylistOrderWithNothingGrowing) {
    Start();
    sim().RunFor(kHour);
    const Footprint first_hour = Now();
    const std::size_t heap_first_hour = HeapInUse();
    std::size_t largest_page_texts = first_hour.page_texts;
    // By now the monitor has stopped Timer4: from here on the closer runs only
    // on clicks and when the channel window takes the focus.
    ASSERT_FALSE(form1().Timer4->Enabled());
    const std::size_t windows_first_hour = sim().TopLevelWindows().size();
    const std::size_t closed_first_hour = sim().ClosedWindows().size();
    std::size_t popups_opened = 0;
    for (int hour = 2; hour <= 24; ++hour) {
        sim().Trace().clear();  // the simulator's own record, not the program's
        sim().RunFor(kHour);
        popups_opened += PopupsOpened();
        const Footprint now = Now();
        EXPECT_EQ(now.playlist, first_hour.playlist) << "hour " << hour;
        EXPECT_EQ(now.headline_page, first_hour.headline_page) << "hour " << hour;
        largest_page_texts = std::max(largest_page_texts, now.page_texts);
    }
    const std::size_t heap_last_hour = HeapInUse();
    std::printf("[ measured ] heap in use after hour 1: %zu bytes, after hour 24: %zu bytes\n",
                heap_first_hour, heap_last_hour);
    // Once the monitor has stopped Timer4 and nobody clicks, the closer runs
    // no more; the pages' pop-ups still do not pile up: at most four of the
    // program's own pop-up windows stay open, each newer one closing the
    // oldest. Every pop-up is accounted for, open or closed.
    std::printf(
        "[ measured ] top-level windows open after 24 hours: %zu (%zu pop-ups since hour 1)\n",
        sim().TopLevelWindows().size(), popups_opened);
    EXPECT_GT(popups_opened, controls::PopupWindows::kMaxOpen);
    EXPECT_EQ(sim().TopLevelWindows().size(), 2 + controls::PopupWindows::kMaxOpen);
    EXPECT_EQ(sim().ClosedWindows().size() - closed_first_hour,
              windows_first_hour + popups_opened - sim().TopLevelWindows().size());

    // The articles, all day, in the playlist's order: first the last headline
    // (its address is what the extraction left in the address line), then
    // entry 0, then entries 1 to N-2 over and over.
    const auto visits = Visits(0);
    const auto& articles = portal_.articles;
    const std::size_t n = articles.size();
    ASSERT_EQ(first_hour.playlist, static_cast<int>(n));
    ASSERT_GT(visits.size(), 300u);  // about three minutes an article
    EXPECT_EQ(visits[0], articles[n - 1].address);
    EXPECT_EQ(visits[1], articles[0].address);
    for (std::size_t k = 2; k < visits.size(); ++k) {
        ASSERT_EQ(visits[k], articles[1 + (k - 2) % (n - 2)].address) << "visit " << k;
    }
    // Every one was shown scrolling; the day ran without an error.
    EXPECT_GE(browser("WebBrowser2").Navigations().size(), visits.size());
    EXPECT_TRUE(sim().MessageBoxes().empty());
    EXPECT_TRUE(form1().Visible());
    EXPECT_FALSE(application_->Terminated());

    // Memory: the lists stayed as the extraction made them, the page texts
    // hold one page at a time, and the heap did not grow with the articles
    // (a captured page kept per article would add 50 KB each).
    EXPECT_LT(largest_page_texts, 4u * 1024 * 1024);
    const auto growth =
        static_cast<long long>(heap_last_hour) - static_cast<long long>(heap_first_hour);
    EXPECT_LT(growth, 2LL * 1024 * 1024) << visits.size() << " articles";
}

}  // namespace
