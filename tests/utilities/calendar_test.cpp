// The calendar: day numbers and the six boxes on fixed dates.
#include "utilities/calendar.h"

#include <gtest/gtest.h>

#include "test_support.h"
#include "ui/primitives.h"

namespace kw {
namespace {

struct DayCase {
  int month, year;
  int weekday; // Monday = 0
  int days;
};

class DayNumber : public ::testing::TestWithParam<DayCase> {};

TEST_P(DayNumber, GivesWeekdayAndLength) {
  const auto& c = GetParam();
  const std::int32_t n = dayNumber(c.month, c.year);
  EXPECT_EQ(n % 7, c.weekday) << c.month << "/" << c.year;
  const int nextMonth = c.month % 12 + 1;
  EXPECT_EQ(dayNumber(nextMonth, c.year + (nextMonth == 1)) - n, c.days)
      << c.month << "/" << c.year;
}

INSTANTIATE_TEST_SUITE_P(Months, DayNumber,
                         ::testing::Values(DayCase{1, 1991, 1, 31}, DayCase{2, 1991, 4, 28},
                                           DayCase{2, 2000, 1, 29}, DayCase{2, 2024, 3, 29},
                                           DayCase{2, 2026, 6, 28}, DayCase{11, 2026, 6, 30},
                                           DayCase{12, 2026, 1, 31}, DayCase{3, 2026, 6, 31},
                                           DayCase{9, 2099, 1, 30}, DayCase{1, 1901, 1, 31},
                                           // Century years: 2000 leaps, 2100 and 2200 do not.
                                           DayCase{2, 2100, 0, 28}, DayCase{3, 2100, 0, 31},
                                           DayCase{1, 2101, 5, 31}, DayCase{2, 2200, 5, 28},
                                           DayCase{2, 2400, 1, 29}));

class Calendar : public ::testing::Test {
protected:
  Calendar() : ui(platform) {
    platform.setIdleLimitMs(100);
    for (int r = 0; r < kScreenRows; ++r)
      for (int c = 0; c < kScreenColumns; ++c) platform.screen().setWord(r, c, makeCell('+', 0x4E));
  }
  // Shows the calendar, runs `look` while it is up, then closes it with a key.
  void show(const std::function<void()>& look) {
    platform.at(look).key("Esc");
    const auto before = platform.screen().cells();
    showCalendar(ui);
    EXPECT_EQ(platform.screen().cells(), before);
  }
  FakePlatform platform;
  Ui ui;
};

TEST_F(Calendar, JanuaryShowsDecemberOfTheYearBefore) {
  platform.setDateTime(2027, 1, 20, 10, 0, 0);
  show([&] {
    EXPECT_EQ(platform.textAt(3, 10, 15), "December   2026");
    EXPECT_EQ(platform.textAt(3, 34, 15), "January    2027");
    EXPECT_EQ(platform.textAt(3, 58, 15), "February   2027");
    EXPECT_EQ(platform.textAt(14, 10, 15), "March      2027");
    EXPECT_EQ(platform.textAt(14, 34, 15), "April      2027");
    EXPECT_EQ(platform.textAt(14, 58, 15), "May        2027");
  });
}

TEST_F(Calendar, ScreenOfTheTwelfthOfDecember2026) {
  platform.setDateTime(2026, 12, 12, 13, 30, 0);
  show([&] { EXPECT_TRUE(test::matchesFixture(platform, "calendar_2026_12_12")); });
}

TEST_F(Calendar, LeapFebruaryHas29Days) {
  platform.setDateTime(2024, 3, 5, 8, 0, 0); // February 2024 is the first box
  show([&] {
    // February 2024 starts on a Thursday; the 29th is a Thursday in the fifth week.
    EXPECT_EQ(platform.textAt(7, 6, 21), "           1  2  3  4");
    EXPECT_EQ(platform.textAt(11, 6, 6), " 26 27");
    EXPECT_EQ(platform.textAt(11, 15, 3), " 29");
    EXPECT_EQ(platform.textAt(11, 18, 3), "   ");
  });
}

TEST_F(Calendar, MonthStartingOnSundayUsesSixRows) {
  platform.setDateTime(2026, 4, 10, 8, 0, 0); // March 2026 starts on a Sunday
  show([&] {
    EXPECT_EQ(platform.textAt(7, 24, 3), "  1");             // column c + 19 = 24
    EXPECT_EQ(platform.textAt(12, 6, 6), " 30 31");          // the sixth week row, r + 10
    EXPECT_EQ(cellChar(platform.screen().word(12, 4)), 177); // the box's bottom border, row 13
  });
}

TEST_F(Calendar, OnlyTheCurrentMonthBlinksToday) {
  platform.setDateTime(2026, 12, 12, 8, 0, 0);
  show([&] {
    // The 12th of December 2026 is a Saturday: row 2 + 6, column 29 + 1 + 3 * 5.
    EXPECT_EQ(platform.textAt(8, 45, 3), " 12");
    EXPECT_EQ(platform.attributeAt(8, 46), 0xF9); // blinking bright blue on grey
    // The 12th of November is a Thursday in the third week row, drawn normally.
    EXPECT_EQ(platform.textAt(9, 15, 3), " 12");
    EXPECT_EQ(platform.attributeAt(9, 16), 0x71);
    // Saturdays and Sundays are bright everywhere.
    EXPECT_EQ(platform.attributeAt(7, 24), 0x79); // Sunday 1 November
    EXPECT_EQ(platform.attributeAt(8, 22), 0x79); // Saturday 7 November
  });
}

TEST_F(Calendar, MouseButtonClosesIt) {
  platform.mouse(5, 5, 1).mouse(5, 5, 0);
  const auto before = platform.screen().cells();
  showCalendar(ui);
  EXPECT_EQ(platform.screen().cells(), before);
}

} // namespace
} // namespace kw
