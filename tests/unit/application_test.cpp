/*
 * Runs the application's error handling and its timers on a simulated platform whose clock the
 * tests move by hand. Each test builds the simulator first and the application on top of it, then
 * calls RunFor to let time pass and reads back the message boxes, log lines or tick times. A
 * handler may throw or sleep in the middle of a tick, and the expected times show what that does
 * to later ticks.
 */
#include <gtest/gtest.h>

#include "kit/application.h"
#include "kit/exception.h"
#include "platform/sim/sim_platform.h"
#include "kit/timer.h"

namespace {

class TestForm : public kit::TForm {
public:
    TestForm() : kit::TForm("TestForm") {
        timer = Add<kit::TTimer>("Timer1");
        timer->SetInterval(400);
    }
    kit::TTimer* timer;
};

TEST(Dispatcher, ExceptionShowsABoxWithTheDotRuleAndTheProgramGoesOn) {
    platform::sim::SimPlatform sim;
    kit::TApplication app(sim);
    app.Title = "newstv";
    // An exception's text gets a closing dot unless it already ends in one, so an empty message
    // becomes a lone dot.
    const char* messages[] = {"Cannot open file c:\\myad.dat", "Already ends.", ""};
    const char* shown[] = {"Cannot open file c:\\myad.dat.", "Already ends.", "."};
    for (const char* message : messages) {
        app.Dispatch([&] { throw kit::Exception(message); });
    }
    ASSERT_EQ(sim.MessageBoxes().size(), 3u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(sim.MessageBoxes()[i].caption, "newstv");
        EXPECT_EQ(sim.MessageBoxes()[i].text, shown[i]);
    }
    ASSERT_EQ(sim.LogLines().size(), 3u);
    EXPECT_NE(sim.LogLines()[0].find("Cannot open file c:\\myad.dat."), std::string::npos);
}

TEST(Dispatcher, AFailingTimerFailsAgainAtItsNextTick) {
    platform::sim::SimPlatform sim;
    kit::TApplication app(sim);
    TestForm* form = nullptr;
    app.CreateForm(form);
    int ticks = 0;
    form->timer->OnTimer = [&](kit::TObject*) {
        ++ticks;
        throw kit::Exception("List index out of bounds (0)");
    };
    // 399 ms is one short of the interval set by the form, so the next single millisecond must
    // bring the first tick.
    sim.RunFor(399);
    EXPECT_TRUE(sim.MessageBoxes().empty());
    sim.RunFor(1);
    ASSERT_EQ(sim.MessageBoxes().size(), 1u);
    EXPECT_EQ(sim.MessageBoxes()[0].at_ms, 400);
    sim.RunFor(400);
    EXPECT_EQ(ticks, 2);
    ASSERT_EQ(sim.MessageBoxes().size(), 2u);
    EXPECT_EQ(sim.MessageBoxes()[1].text, "List index out of bounds (0).");
}

TEST(VirtualClock, SleepHoldsTimersAndADueTimerTicksOnceAfterwards) {
    platform::sim::SimPlatform sim;
    kit::TApplication app(sim);
    TestForm* form = nullptr;
    app.CreateForm(form);
    std::vector<std::int64_t> ticks;
    form->timer->OnTimer = [&](kit::TObject*) {
        ticks.push_back(sim.NowMs());
        // The sleep moves the clock inside the handler, so the ticks due at 800, 1200 and so on up
        // to 3200 pass meanwhile and collapse into one.
        if (ticks.size() == 1) sim.Sleep(3000);  // like the extraction's pause
    };
    sim.RunFor(4400);
    // 400 (sleeps to 3400), one late tick at 3400, then the rhythm: 3600, 4000, 4400.
    EXPECT_EQ(ticks, (std::vector<std::int64_t>{400, 3400, 3600, 4000, 4400}));
}

TEST(VirtualClock, SwitchingATimerToItsStateKeepsItsRhythm) {
    platform::sim::SimPlatform sim;
    kit::TApplication app(sim);
    TestForm* form = nullptr;
    app.CreateForm(form);
    std::vector<std::int64_t> ticks;
    form->timer->OnTimer = [&](kit::TObject*) { ticks.push_back(sim.NowMs()); };
    sim.RunFor(300);
    // A restart here, at 300, would put the first tick at 700 instead of 400.
    form->timer->SetEnabled(true);  // already on: nothing restarts
    sim.RunFor(100);
    form->timer->SetEnabled(false);
    // The timer is off from 400 to 1400, and nothing is made up for afterwards: the next tick is
    // 1400 + 400 = 1800.
    sim.RunFor(1000);
    form->timer->SetEnabled(true);  // restarts from now
    sim.RunFor(400);
    EXPECT_EQ(ticks, (std::vector<std::int64_t>{400, 1800}));
}

}  // namespace
