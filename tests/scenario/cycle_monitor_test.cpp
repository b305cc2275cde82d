// The page-size monitor (Timer2): its samples in Edit4 and its one trigger.
#include <gtest/gtest.h>

#include "cycle_fixture.h"
#include "kit/exception.h"
#include "kit/files.h"

namespace {

class Monitor : public cycle_testing::MainWindowShow {};

// StartQuiet stops 100 ms after start, so 900 ms more reach the first tick. Edit4 then holds the
// current count and the one before it, each followed by "..readok"; with no earlier sample the
// second is 0.
TEST_F(Monitor, ItsFirstTickOnAnEmptyListReadsZeroTwice) {
    StartQuiet();
    EXPECT_EQ(form1().Edit4->GetText(), "");
    sim().RunFor(900);  // to 1000 ms: the first tick
    EXPECT_EQ(form1().Edit4->GetText(), "0..readok0..readok");
    EXPECT_TRUE(form1().Timer2->Enabled());
}

struct Samples {
    std::vector<int> lines;  // ListBox1's line count at each tick
    int fires_at;            // 1-based tick, 0 for never
};

// GoogleTest finds this by the parameter's namespace and prints the row in failure messages.
void PrintTo(const Samples& s, std::ostream* os) {
    *os << ::testing::PrintToString(s.lines) << " fires at " << s.fires_at;
}

class MonitorTrigger : public cycle_testing::MainWindowShow,
                       public ::testing::WithParamInterface<Samples> {};

// Each round sets the line count, lets exactly one tick pass and compares the text with the sample
// of the round before. For 2000, 1500, 1500 the texts pair 2000 with 0, 1500 with 2000, then 1500
// with 1500, which fires at tick 3.
TEST_P(MonitorTrigger, FiresOnceOnTwoEqualSamplesAbove1000) {
    const Samples& c = GetParam();
    StartQuiet();
    int previous = 0;
    for (std::size_t tick = 1; tick <= c.lines.size(); ++tick) {
        const int lines = c.lines[tick - 1];
        FillLines(lines);
        sim().RunFor(1000);
        EXPECT_EQ(form1().Edit4->GetText(),
                  std::to_string(lines) + "..readok" + std::to_string(previous) + "..readok")
            << "tick " << tick;
        EXPECT_EQ(form1().page_size.lines, lines);
        // The tick writes its text first and then moves the new sample into previous_lines, so
        // both fields are equal here even when the text showed two different numbers.
        EXPECT_EQ(form1().page_size.previous_lines, lines);
        const bool fired = static_cast<int>(tick) == c.fires_at;
        EXPECT_EQ(form1().Timer2->Enabled(), !fired) << "tick " << tick;
        if (fired) break;
        previous = lines;
    }
    if (c.fires_at == 0) {
        EXPECT_TRUE(form1().Timer4->Enabled());
        return;
    }
    EXPECT_FALSE(form1().Timer3->Enabled());
    EXPECT_FALSE(form1().Timer4->Enabled());
    // Never again: later pages leave the samples where they were.
    const auto text = form1().Edit4->GetText();
    const int last = form1().page_size.lines;
    // 3000 lines over ten seconds would fire again if Timer2 still ran.
    FillLines(3000);
    sim().RunFor(10000);
    EXPECT_EQ(form1().Edit4->GetText(), text);
    EXPECT_EQ(form1().page_size.lines, last);
    EXPECT_EQ(form1().page_size.previous_lines, last);
}

// The limit is exclusive: 1000 repeated never fires, 1001 twice does. Only neighbouring samples
// count: in 1001, 1000, 1001, 1001 the third tick compares with 1000, so the fourth fires.
INSTANTIATE_TEST_SUITE_P(Samples, MonitorTrigger,
                         ::testing::Values(Samples{{1000, 1000, 1000, 1000}, 0},
                                           Samples{{1001, 1001}, 2}, Samples{{1001, 1002, 1002}, 3},
                                           Samples{{2000, 1500, 1500}, 3},
                                           Samples{{0, 1001, 1001}, 3},
                                           Samples{{1001, 1000, 1001, 1001}, 4},
                                           Samples{{5, 5, 5}, 0}));

// Makes the extraction's last step fail the way an unexpected error would.
struct FailingListBox : kit::ModelObserver {
    void ModelChanged(kit::Prop prop) override {
        if (prop == kit::Prop::Items) throw kit::Exception("Not enough storage");
    }
};

struct BadEnd {
    const char* what;
    bool advert_copy_exists;
    bool pass_throws;
    std::size_t message_boxes;
};

void PrintTo(const BadEnd& c, std::ostream* os) {
    *os << c.what;
}

class MonitorAfterABadPass : public cycle_testing::MainWindowShow,
                             public ::testing::WithParamInterface<BadEnd> {};

TEST_P(MonitorAfterABadPass, StillSwitchesTheTimersOff) {
    const BadEnd& c = GetParam();
    StartQuiet();
    if (!c.advert_copy_exists) files().DeleteFile("c:\\myad.dat");
    // Start-up must have left the copy in place for the throwing case, so that the exception is
    // its only fault.
    ASSERT_EQ(files().FileExists("c:\\myad.dat"), c.advert_copy_exists);
    FailingListBox failing;
    if (c.pass_throws) form1().ListBox6->SetObserver(&failing);

    FillLines(1500);
    // The first tick compares 1500 with 0, the second 1500 with 1500.
    sim().RunFor(2000);  // two samples of 1500 lines: the pass runs
    EXPECT_FALSE(form1().Timer2->Enabled());
    EXPECT_FALSE(form1().Timer3->Enabled());
    EXPECT_FALSE(form1().Timer4->Enabled());
    EXPECT_EQ(sim().MessageBoxes().size(), c.message_boxes);
    // The size check above does not end the test, so an empty list must not be indexed.
    if (c.pass_throws && !sim().MessageBoxes().empty()) {
        EXPECT_EQ(sim().MessageBoxes()[0].text, "Not enough storage.");
    }
    sim().RunFor(10000);  // and it is not started again
    EXPECT_EQ(sim().MessageBoxes().size(), c.message_boxes);
    // The window outlives this local observer, so the pointer is cleared before it dangles.
    form1().ListBox6->SetObserver(nullptr);
}

// A missing advert copy passes without a message box; the exception shows exactly one.
INSTANTIATE_TEST_SUITE_P(Ends, MonitorAfterABadPass,
                         ::testing::Values(BadEnd{"advert copy missing", false, false, 0},
                                           BadEnd{"the last step fails", true, true, 1}));

}  // namespace
