// The calendar: six month boxes over the current screen.
#include "utilities/calendar.h"

#include <cstdio>
#include <string>

#include "ui/menu_bar.h"
#include "ui/primitives.h"
#include "ui/wait_event.h"

namespace kw {
namespace {

constexpr const char* kMonthNames = "January  February March    April    May      June     "
                                    "July     August   SeptemberOctober  November December ";

} // namespace

std::int32_t dayNumber(int month, int year) {
  int m, y;
  // The year is counted from March so that a leap day falls at its end: January and February
  // become months 13 and 14 of the year before, and the 30.6-day step then puts each first of the
  // month in its place.
  if (month > 2) {
    m = month + 1;
    y = year - 1900;
  } else {
    m = month + 13;
    y = year - 1901;
  }
  // Each product in single precision, as the constants are, then cut to an integer.
  const float days = static_cast<float>(y) * 365.25f;
  const float monthDays = static_cast<float>(m) * 30.6f;
  // The quarter days give a leap year every fourth year; the Gregorian calendar skips it in
  // the century years not divisible by 400 (2100, 2200, 2300, ...; 1900 is the base).
  const int marchYear = month > 2 ? year : year - 1;
  const int skipped = (marchYear / 100 - marchYear / 400) - (1900 / 100 - 1900 / 400);
  // March 2024: m = 4, y = 124; 124 × 365.25 = 45291, 4 × 30.6 = 122.4 cut to 122, skipped = 15 −
  // 15 = 0, so 45413; 45413 mod 7 = 4, a Friday.
  return static_cast<std::int32_t>(days) + static_cast<std::int32_t>(monthDays) - skipped;
}

void showCalendar(Ui& ui) {
  hideMouse(ui);
  saveScreen(ui);
  const DateTime today = ui.platform.now();
  // The first box is last month; in January that is December of the year before.
  int month = today.month - 1;
  int year = today.year;
  if (month == 0) {
    month = 12;
    --year;
  }
  const int text = ui.scheme.text;
  for (int i = 0; i <= 5; ++i) {
    // Three boxes across, 24 columns apart, in two rows 11 rows apart: i = 4 goes to column 29,
    // row 13.
    const int c = 5 + 24 * (i % 3);
    const int r = 2 + 11 * (i / 3);
    selectNormalColours(ui);
    drawBox(ui, c - 1, r - 1, 22, 10, normalAttribute(ui), " ");
    const std::string dots = std::string(1, '\xB1') + std::string(22, '\xFA') + '\xB1';
    printAt(ui, r + 2, c, dots);
    printAt(ui, r + 4, c, dots);
    printAt(ui, r + 3, c + 2, "Mo Tu We Th Fr ");
    ui.screen.setForeground(text + kBright);
    ui.screen.print("Sa Su");
    ui.screen.setCursorVisible(false);
    // Each name takes 9 blank-padded characters of kMonthNames, so month m starts at 9 × (m − 1).
    printAt(ui, r + 1, c + 5,
            std::string(kMonthNames + 9 * (month - 1), 9) + "  " + std::to_string(year));
    const std::int32_t n = dayNumber(month, year);
    // The weekday of the 1st, Monday = 0, sets its column, three cells per day.
    std::int32_t w = n - 7 * (n / 7);
    ui.screen.locate(r + 5, c + 1 + 3 * static_cast<int>(w));
    const int thisMonth = month, thisYear = year;
    // The month moves on here, both for the next first's day number, which gives this box's
    // length, and as the next box's month.
    month = month % 12 + 1;
    if (month == 1) ++year;
    const std::int32_t days = dayNumber(month, year) - n;
    selectNormalColours(ui);
    int row = r + 5;
    for (int d = 1; d <= days; ++d) {
      const bool weekend = w % 7 == 5 || w % 7 == 6;
      int fg = weekend ? text + kBright : text;
      if (i == 1 && d == today.day && thisMonth == today.month && thisYear == today.year)
        fg = text + kBright + kBlink;
      ui.screen.setForeground(fg);
      char buf[16];
      std::snprintf(buf, sizeof buf, " %2d", d);
      ui.screen.print(buf);
      ++w;
      // After each Sunday the next day starts a new line at the box's left edge.
      if (w % 7 == 0) ui.screen.locate(++row, c + 1);
    }
  }
  waitEvent(ui, kWaitOnly);
  waitMouseRelease(ui);
  restoreScreen(ui);
}

} // namespace kw
