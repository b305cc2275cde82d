// A flooding source gets its lines up to the budget, one line saying the rest
// are dropped, then nothing until its window has passed.
#include <gtest/gtest.h>

#include <vector>

#include "kit/line_budget.h"

namespace {

using Verdict = kit::LineBudget::Verdict;

std::vector<Verdict> TakeMany(kit::LineBudget& budget, int count, std::int64_t at_ms) {
    std::vector<Verdict> verdicts;
    for (int i = 0; i < count; ++i) verdicts.push_back(budget.Take(at_ms));
    return verdicts;
}

TEST(LineBudget, AFloodGetsItsBudgetThenOneLineSayingSoThenNothing) {
    kit::LineBudget budget(3, 60000);
    const std::vector<Verdict> expected = {Verdict::Write,      Verdict::Write, Verdict::Write,
                                           Verdict::DropAndSay, Verdict::Drop,  Verdict::Drop};
    EXPECT_EQ(TakeMany(budget, 6, 1000), expected);
    // 40,000 lines in the same second add nothing more.
    for (int i = 0; i < 40000; ++i) ASSERT_EQ(budget.Take(1500), Verdict::Drop);
}

TEST(LineBudget, ANewWindowGivesTheFullBudgetAgain) {
    kit::LineBudget budget(2, 60000);
    TakeMany(budget, 5, 0);
    EXPECT_EQ(budget.Take(59999), Verdict::Drop);  // still the first window
    const std::vector<Verdict> expected = {Verdict::Write, Verdict::Write, Verdict::DropAndSay};
    EXPECT_EQ(TakeMany(budget, 3, 60000), expected);
}

TEST(LineBudget, AQuietSourceIsNeverCut) {
    kit::LineBudget budget(2, 1000);
    for (std::int64_t t = 0; t < 100000; t += 600) ASSERT_EQ(budget.Take(t), Verdict::Write);
}

}  // namespace
