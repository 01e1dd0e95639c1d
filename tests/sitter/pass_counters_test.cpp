// The key loop's pass counters: n passes at once are n single passes, the steps come where
// the loop's rules put them, and the loop sleeps no further than the next step.
#include "sitter/pass_counters.h"

#include <random>

#include <gtest/gtest.h>

namespace kw {
namespace {

// One pass by the rules, written out as the loop runs them, step by step.
PassCounters::Steps referencePass(PassCounters& c) {
  PassCounters::Steps steps;
  if (++c.periodic >= 2000) {
    c.periodic = 0;
    steps.periodic = true;
    return steps;
  }
  if (++c.messageRow >= 22) c.messageRow = 1;
  if (++c.saver >= 130000) {
    c.saver = 0;
    steps.saver = true;
  }
  ++c.reminder;
  if (c.reminderOff) c.reminder = 0;
  if (c.reminder >= 20000) {
    c.reminder = 0;
    steps.reminder = true;
  }
  return steps;
}

PassCounters randomState(std::mt19937_64& random) {
  PassCounters c;
  c.periodic = static_cast<std::int64_t>(random() % 2000);
  c.messageRow = static_cast<int>(random() % 22); // 0 before the first plain pass
  c.saver = static_cast<std::int64_t>(random() % 130000);
  c.reminderOff = random() % 3 == 0;
  c.reminder = c.reminderOff ? 0 : static_cast<std::int64_t>(random() % 20000);
  return c;
}

TEST(PassCounters, NPassesAtOnceAreNSinglePasses) {
  std::mt19937_64 random(20261213);
  for (int trial = 0; trial < 300; ++trial) {
    const PassCounters start = randomState(random);
    const std::int64_t n = trial < 100 ? static_cast<std::int64_t>(random() % 50)
                                       : static_cast<std::int64_t>(random() % 300000);
    PassCounters single = start;
    for (std::int64_t i = 0; i < n; ++i) referencePass(single);
    EXPECT_EQ(start.advanced(n), single)
        << "trial " << trial << ": n " << n << " from periodic " << start.periodic << " row "
        << start.messageRow << " saver " << start.saver << " reminder " << start.reminder;
  }
}

TEST(PassCounters, TheStepsOfAPassAndTheNextStepAreWhereTheRulesPutThem) {
  std::mt19937_64 random(1213);
  for (int trial = 0; trial < 200; ++trial) {
    PassCounters c = randomState(random);
    // untilStep: the passes before it have no step, and it has one.
    const std::int64_t until = c.untilStep();
    PassCounters walk = c;
    for (std::int64_t i = 1; i < until; ++i) ASSERT_FALSE(referencePass(walk).any()) << trial;
    EXPECT_TRUE(referencePass(walk).any()) << trial;
    // nextSteps: what the next single pass does.
    for (int i = 0; i < 50; ++i) {
      const PassCounters::Steps predicted = c.nextSteps();
      EXPECT_EQ(predicted, referencePass(c)) << trial;
    }
  }
}

TEST(PassCounters, StepsComeAtTheirCounts) {
  PassCounters c;
  c.periodic = 1998;
  EXPECT_FALSE(c.nextSteps().periodic);
  c.periodic = 1999; // the 2000th pass
  EXPECT_TRUE(c.nextSteps().periodic);
  c = {};
  c.saver = 129999; // the 130000th plain pass
  EXPECT_TRUE(c.nextSteps().saver);
  c.reminder = 19999; // and the 20000th
  EXPECT_TRUE(c.nextSteps().reminder);
  c.reminderOff = true;
  EXPECT_FALSE(c.nextSteps().reminder);
  // The burn-in message's row: 1 to 21, then 1 again.
  c = {};
  EXPECT_EQ(c.advanced(1).messageRow, 1);
  EXPECT_EQ(c.advanced(21).messageRow, 21);
  EXPECT_EQ(c.advanced(22).messageRow, 1);
}

TEST(PassCounters, TheLoopSleepsToTheMinuteOnlyWhenTheClockHasNothingToShow) {
  PassCounters c;
  c.reminderOff = true;
  c.periodic = 1500; // 500 passes to the clock step
  EXPECT_EQ(c.sleepPasses(30000, true), 500);
  // Nothing due: the first clock step after the minute, 30000 passes away.
  EXPECT_EQ(c.sleepPasses(30000, false), 500 + 30000);
  EXPECT_EQ(c.sleepPasses(400, false), 500); // the minute comes before the clock step
  c.saver = 130000 - 700;                    // but never past the burn-in pause
  EXPECT_EQ(c.sleepPasses(30000, false), 700);
  c.reminderOff = false;
  c.reminder = 20000 - 3; // nor past the reminder
  EXPECT_EQ(c.sleepPasses(30000, false), 3);
}

} // namespace
} // namespace kw
