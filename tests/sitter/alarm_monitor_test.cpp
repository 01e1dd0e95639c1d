// The alarm monitor: which alarm is due, its box and tones, and its acknowledgement.
#include "sitter/alarm_monitor.h"

#include <gtest/gtest.h>

#include "form_test_support.h"

namespace kw {
namespace {

using test::readFile;

class AlarmMonitor : public test::FormTest {
protected:
  void setAlarm(int field, const char* time) {
    forms.records.alarms.setField(field, time);
    forms.records.alarms.write(1);
  }
  bool check() {
    return run([&] { checkAlarms(forms, state); });
  }
  std::string storedField(int field) { return readFile("alarms.nst").substr(5 * (field - 1), 5); }
  SitterState state;
};

TEST_F(AlarmMonitor, AllUnsetRingsNothing) {
  EXPECT_TRUE(check());
  EXPECT_TRUE(platform.tones().empty());
  EXPECT_FALSE(state.redrawRequested);
}

TEST_F(AlarmMonitor, DueFromItsMinuteShownRungAndSwitchedOffByAKey) {
  setAlarm(14, "20:30");
  platform.setDateTime(2026, 12, 12, 20, 29, 59);
  EXPECT_TRUE(check());
  EXPECT_TRUE(platform.tones().empty()); // not yet
  platform.setDateTime(2026, 12, 12, 20, 30, 0);
  platform.at([&] {
    EXPECT_EQ(platform.textAt(10, 28, 25), "╔══╡ Alarm ╞════════════╗");
    EXPECT_EQ(platform.textAt(12, 30, 9), "Bed Time!");
    EXPECT_EQ(platform.attributeAt(10, 33), 0x17 | 0x80); // "Alarm" blinks
  });
  platform.key("Enter");
  EXPECT_TRUE(check());
  ASSERT_GE(platform.tones().size(), 2u);
  EXPECT_EQ(platform.tones()[0], (RecordedTone{2500, 4}));
  EXPECT_EQ(platform.tones()[1], (RecordedTone{3745, 3}));
  EXPECT_EQ(storedField(14), "25:00");
  EXPECT_EQ(forms.records.alarms.field(14), "25:00");
  EXPECT_TRUE(state.redrawRequested);
  EXPECT_TRUE(platform.keyboard().empty()); // the key was the alarm's
}

TEST_F(AlarmMonitor, SeveralDueComeOneAStepInFieldOrder) {
  setAlarm(11, "19:00");
  setAlarm(7, "19:00");
  platform.setDateTime(2026, 12, 12, 19, 5, 0);
  platform.at([&] { EXPECT_EQ(platform.textAt(12, 30, 17), "Time to feed Baby"); }).key("x");
  EXPECT_TRUE(check());
  platform.at([&] { EXPECT_EQ(platform.textAt(12, 30, 15), "Time for a Bath"); }).key("x");
  EXPECT_TRUE(check());
  EXPECT_EQ(storedField(7), "25:00");
  EXPECT_EQ(storedField(11), "25:00");
}

struct DueCase {
  const char* field;
  bool due;
};

class DueAtNine : public AlarmMonitor, public ::testing::WithParamInterface<DueCase> {};

// The sitter's screen comes up at 21:00: a time up to 5 h 59 min before is due at once, one
// 6 h or more before waits for its minute tomorrow, later ones wait; "25:00" never rings;
// a field that is no time is compared as text (blanks at once, "9:30" sorts after "21:00").
TEST_P(DueAtNine, OnAScreenThatCameUpThen) {
  setAlarm(1, GetParam().field);
  const DateTime nine{2026, 12, 12, 21, 0, 0, 0};
  EXPECT_EQ(dueAlarm(forms.records.alarms, nine, absoluteMinute(nine)) == 1, GetParam().due)
      << GetParam().field;
}

INSTANTIATE_TEST_SUITE_P(Fields, DueAtNine,
                         ::testing::Values(DueCase{"21:00", true}, DueCase{"21:01", false},
                                           DueCase{"15:01", true}, DueCase{"15:00", false},
                                           DueCase{"14:59", false}, DueCase{"07:00", false},
                                           DueCase{"00:30", false}, DueCase{"25:00", false},
                                           DueCase{"9:30", false}, DueCase{"     ", true},
                                           DueCase{"23:59", false}));

TEST(AbsoluteMinute, CountsDaysAcrossMonthsYearsAndCenturies) {
  EXPECT_EQ(absoluteMinute({1970, 1, 1, 0, 0, 0, 0}), 0);
  EXPECT_EQ(absoluteMinute({1970, 1, 2, 0, 1, 59, 0}), 1441);
  EXPECT_EQ(
      absoluteMinute({2026, 12, 13, 0, 0, 0, 0}) - absoluteMinute({2026, 12, 12, 23, 59, 0, 0}), 1);
  EXPECT_EQ(absoluteMinute({2100, 3, 1, 0, 0, 0, 0}) - absoluteMinute({2100, 2, 28, 0, 0, 0, 0}),
            1440);
  EXPECT_EQ(absoluteMinute({2024, 3, 1, 0, 0, 0, 0}) - absoluteMinute({2024, 2, 28, 0, 0, 0, 0}),
            2 * 1440);
}

TEST_F(AlarmMonitor, AnAlarmAfterMidnightRingsAtItsMinuteNotAtTheStartOfTheEvening) {
  setAlarm(7, "00:30"); // a feed in the night
  platform.setDateTime(2026, 12, 12, 19, 0, 0);
  EXPECT_TRUE(check());
  platform.setDateTime(2026, 12, 13, 0, 29, 59);
  EXPECT_TRUE(check());
  EXPECT_TRUE(platform.tones().empty());
  platform.setDateTime(2026, 12, 13, 0, 30, 0);
  platform.at([&] { EXPECT_EQ(platform.textAt(12, 30, 17), "Time to feed Baby"); }).key("x");
  EXPECT_TRUE(check());
  EXPECT_EQ(storedField(7), "25:00");
}

TEST_F(AlarmMonitor, AnAlarmNotYetShownAtMidnightStaysDue) {
  setAlarm(14, "23:59");
  platform.setDateTime(2026, 12, 12, 23, 0, 0);
  EXPECT_TRUE(check());
  // A page was open from 23:58 to 00:02: the alarm rings when the monitor looks again.
  platform.setDateTime(2026, 12, 13, 0, 2, 0);
  platform.at([&] { EXPECT_EQ(platform.textAt(12, 30, 9), "Bed Time!"); }).key("x");
  EXPECT_TRUE(check());
  EXPECT_EQ(storedField(14), "25:00");
}

TEST_F(AlarmMonitor, UnansweredAlarmRingsAgainEverySevenSeconds) {
  setAlarm(1, "20:00");
  platform.setDateTime(2026, 12, 12, 21, 0, 0);
  platform.pause(15000).key("x");
  EXPECT_TRUE(check());
  // The first ring, the ring of the first repeat at once, then one every 7 s.
  ASSERT_EQ(platform.tones().size(), 8u);
  for (std::size_t i = 0; i < platform.tones().size(); i += 2) {
    EXPECT_EQ(platform.tones()[i].hz, 2500);
    EXPECT_EQ(platform.tones()[i + 1].hz, 3745);
  }
}

} // namespace
} // namespace kw
