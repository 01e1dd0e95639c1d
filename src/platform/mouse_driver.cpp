// The mouse driver's state and functions.
#include "platform/mouse_driver.h"

#include <algorithm>

namespace kw {

bool MouseDriver::reset() {
  // Hidden (-1) again, but the pointer's cell and located_ stay as they were.
  hideCount_ = -1;
  buttons_ = 0;
  leftPresses_ = 0;
  firstRow_ = 1;
  lastRow_ = 25;
  return true;
}

void MouseDriver::show() {
  // show() stops at 0 while hide() has no floor, so two hides need two shows.
  if (hideCount_ < 0) ++hideCount_;
}

void MouseDriver::hide() { --hideCount_; }

int MouseDriver::takeLeftPresses() {
  const int n = leftPresses_;
  leftPresses_ = 0;
  return n;
}

void MouseDriver::setRowRange(int first, int last) {
  // Reversed bounds are swapped: (20, 5) gives rows 5 to 20, and the pointer is pulled inside.
  firstRow_ = std::min(first, last);
  lastRow_ = std::max(first, last);
  row_ = std::clamp(row_, firstRow_, lastRow_);
}

void MouseDriver::report(int column, int row, int buttons) {
  located_ = true;
  column_ = std::clamp(column, 1, 80);
  row_ = std::clamp(row, firstRow_, lastRow_);
  // Only an up-to-down change of the left button counts: reports 0, 1, 1, 0, 1 add 2 presses.
  if ((buttons & 1) && !(buttons_ & 1)) ++leftPresses_;
  buttons_ = buttons & 7;
}

} // namespace kw
