// The six-month calendar.
#pragma once

#include <cstdint>

#include "ui/ui.h"

namespace kw {

// The day number of the first of a month: mod 7 gives its weekday from Monday = 0, and the
// difference to the next month's its number of days.
std::int32_t dayNumber(int month, int year);
// Shows the month before, this month (today blinking) and the four after; any key or
// button brings the screen back.
void showCalendar(Ui& ui);

} // namespace kw
