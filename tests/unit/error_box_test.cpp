// Errors never pile up on the screen: one error box at most, a newer error
// replaces its text, it closes by itself a minute after its latest text, and
// every error is in the log.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "capture_fixture.h"
#include "kit/application.h"
#include "kit/exception.h"
#include "kit/timer.h"
#include "platform/sim/sim_platform.h"

namespace {

using capture_testing::kScrollFile;
using kit::Text;

// Counts over the whole log so far, so a caller that wants the errors of one stretch takes the
// difference of two calls.
int ErrorLines(const platform::sim::SimPlatform& sim) {
    return static_cast<int>(std::count_if(
        sim.LogLines().begin(), sim.LogLines().end(),
        [](const std::string& line) { return line.find("] error: ") != std::string::npos; }));
}

std::string Article(int n) {
    return "http://127.0.0.1:18080/news/a" + std::to_string(n) + ".shtml";
}

std::string LongPage() {
    std::string page = "<html>\r\n<head><title>T</title></head>\r\n<body bgcolor=white>\r\n<p>";
    // The header is shorter than 1500 bytes, so resizing pads it with x to exactly that length,
    // the same figure the test puts in both page_size fields.
    page.resize(1500, 'x');
    return page;
}

class FailingCaptures : public capture_testing::MainWindow {};

TEST_F(FailingCaptures, TenInARowGiveOneBoxWithTheLatestTextAndTenLogLines) {
    struct Case {
        const char* name;
        const char* blocked;  // a folder stands where the capture writes (as on a full disk)
        std::string message;
    } cases[] = {
        {"the scroll page cannot be written", kScrollFile,
         std::string("Cannot create file ") + kScrollFile + "."},
        {"the page's save cannot be written", "c:\\news.dat", "Cannot open file c:\\news.dat."},
    };
    for (const Case& c : cases) {
        // A file left at the name would make create_directories fail, so it goes first; the folder
        // then makes opening the name for writing fail.
        files().DeleteFile(c.blocked);
        std::filesystem::create_directories(files().MapPath(c.blocked));
        form1().page_size.lines = form1().page_size.previous_lines = 1500;
        // Both cases run against the same simulated platform, whose counts keep growing, so each
        // case measures from its own starting values.
        const auto shown = sim().MessageBoxes().size();
        const int opened = sim().ErrorBoxesOpened();
        const int logged = ErrorLines(sim());
        for (int i = 0; i < 10; ++i) Load(Article(i), LongPage());
        // Every error adds an entry here, even when it only replaces the text of the open box;
        // ErrorBoxesOpened grows just when a box appears.
        EXPECT_EQ(sim().MessageBoxes().size(), shown + 10) << c.name;
        EXPECT_EQ(sim().ErrorBoxesOpened(), opened + 1) << c.name;
        EXPECT_TRUE(sim().ErrorBoxOpen()) << c.name;
        EXPECT_EQ(sim().ErrorBoxText(), c.message) << c.name;
        EXPECT_EQ(ErrorLines(sim()), logged + 10) << c.name << ": every error is in the log";

        std::filesystem::remove_all(files().MapPath(c.blocked));
        // The box must be gone before the next case, or its first error would reuse it and opened
        // + 1 would not be reached. Three times the delay only bounds the wait; the exact moment
        // is checked below.
        ASSERT_TRUE(
            sim().RunUntil([&] { return !sim().ErrorBoxOpen(); }, 3 * kit::kErrorBoxCloseMs))
            << c.name;
        EXPECT_EQ(sim().NowMs(), sim().MessageBoxes().back().at_ms + kit::kErrorBoxCloseMs)
            << c.name << ": closed by itself a minute after its latest text";
    }
}

class TestForm : public kit::TForm {
  public:
    TestForm() : kit::TForm("TestForm") {
        timer = Add<kit::TTimer>("Timer1");
        timer->SetInterval(1000);
    }
    kit::TTimer* timer;
};

class ErrorBox : public ::testing::Test {
  protected:
    // CreateForm sets form_ to the new form, which the tests then use to reach the timer.
    ErrorBox() { app_.CreateForm(form_); }
    // The timer's handler fails at its next `count` ticks, then succeeds.
    void FailTicks(int count) {
        failures_ = count;
        form_->timer->OnTimer = [this](kit::TObject*) {
            if (failures_ <= 0) return;
            --failures_;
            // ticks_ counts failed ticks only and is not reset by FailTicks, so a second call goes
            // on with the next number.
            throw kit::Exception("tick " + std::to_string(++ticks_) + " failed");
        };
    }

    // Declared before app_, which is constructed with a reference to it.
    platform::sim::SimPlatform sim_;
    kit::TApplication app_{sim_};
    TestForm* form_ = nullptr;
    int failures_ = 0;
    int ticks_ = 0;
};

TEST_F(ErrorBox, ItClosesAMinuteAfterItsLatestTextAndTheNextErrorOpensANewOne) {
    FailTicks(10);
    sim_.RunFor(10000);  // ticks at 1 s .. 10 s fail
    EXPECT_EQ(sim_.ErrorBoxesOpened(), 1);
    // The box shows the exception's message with a full stop added.
    EXPECT_EQ(sim_.ErrorBoxText(), "tick 10 failed.");
    // The last failure came at 10 s, so the close is due a full kErrorBoxCloseMs after that, not
    // after the first failure at 1 s. One millisecond short, the box is still open.
    sim_.RunFor(kit::kErrorBoxCloseMs - 1);
    EXPECT_TRUE(sim_.ErrorBoxOpen()) << "a newer text gives the box its full minute again";
    sim_.RunFor(1);
    EXPECT_FALSE(sim_.ErrorBoxOpen());

    FailTicks(1);
    sim_.RunFor(1000);
    EXPECT_TRUE(sim_.ErrorBoxOpen());
    EXPECT_EQ(sim_.ErrorBoxesOpened(), 2);
    EXPECT_EQ(sim_.ErrorBoxText(), "tick 11 failed.");
    EXPECT_EQ(sim_.MessageBoxes().size(), 11u);
}

TEST_F(ErrorBox, ABoxTheUserClosedIsNotReopenedByItsOldCloseAndANewErrorOpensOne) {
    FailTicks(1);
    sim_.RunFor(1000);
    sim_.PressErrorBoxOk();
    EXPECT_FALSE(sim_.ErrorBoxOpen());
    sim_.RunFor(30000);
    FailTicks(1);
    sim_.RunFor(1000);  // a new box at 32 s
    EXPECT_EQ(sim_.ErrorBoxesOpened(), 2);
    // The first box opened at 1 s, so its close fell due at 61 s. This run ends at 90 s, past that
    // but before the second box's own close at 92 s, which the last run reaches.
    sim_.RunFor(kit::kErrorBoxCloseMs - 2000);  // past the first box's minute
    EXPECT_TRUE(sim_.ErrorBoxOpen()) << "the first box's close does not close the second";
    sim_.RunFor(2000);
    EXPECT_FALSE(sim_.ErrorBoxOpen());
}

}  // namespace
