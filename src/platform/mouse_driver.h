// The mouse driver (interrupt 33h) as the program sees it: a hide counter, the pointer's
// cell, the buttons and the left-button press count, fed by the terminal's mouse reports.
#pragma once

namespace kw {

class MouseDriver {
public:
  // Function 0: reset. The pointer is hidden afterwards; answers whether a mouse is there
  // (a terminal that may report one always counts as having one).
  bool reset();
  // Function 1: show (the hide counter counts up to 0, where the pointer is visible).
  void show();
  // Function 2: hide.
  void hide();
  bool visible() const { return hideCount_ >= 0; }
  // Whether the terminal has reported the pointer yet: until then its cell is unknown.
  bool located() const { return located_; }

  // Function 3: the pointer's cell (1-based) and the buttons (bit 0 left, 1 right, 2 middle).
  int column() const { return column_; }
  int row() const { return row_; }
  int buttons() const { return buttons_; }
  // Function 5 for the left button: presses since the previous call.
  int takeLeftPresses();
  // Function 8: keeps the pointer within these rows.
  void setRowRange(int first, int last);

  // A report from the terminal: the pointer's cell and the buttons now down.
  void report(int column, int row, int buttons);

private:
  bool located_ = false;
  int hideCount_ = -1;
  int column_ = 1;
  int row_ = 1;
  int buttons_ = 0;
  int leftPresses_ = 0;
  int firstRow_ = 1;
  int lastRow_ = 25;
};

} // namespace kw
