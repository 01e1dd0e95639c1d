// The status line and its clock.
#include "ui/status_line.h"

#include <cstdio>

#include "ui/primitives.h"
#include "ui/ui.h"

namespace kw {

// Writes the status row kRow: prompts, help cut or padded to kHelpWidth, status text, and a clock
// at kClockColumn. clockShown_ keeps the last clock text written. showInFormColours, showStatus
// and blankFrom clear it, since their output can cover the clock.
std::string clockText(const DateTime& t) {
  char buf[32];
  // Each field is taken modulo 100, so it prints as two digits; for example, hour 7 gives "07".
  std::snprintf(buf, sizeof buf, "Time %02d:%02d:%02d", t.hour % 100, t.minute % 100,
                t.second % 100);
  return buf;
}

void StatusLine::showPrompt(Ui& ui, std::string_view text, bool clearFirst) {
  selectNormalColours(ui);
  if (clearFirst) blankFrom(ui, 1);
  printAt(ui, kRow, 1, std::string(text));
}

void StatusLine::showInFormColours(Ui& ui, std::string_view text) {
  selectFormColours(ui);
  printAt(ui, kRow, 1, std::string(text));
  clockShown_.clear();
}

void StatusLine::showHelp(Ui& ui, std::string_view help) {
  selectNormalColours(ui);
  std::string text(help.substr(0, kHelpWidth));
  text.resize(kHelpWidth, ' ');
  printAt(ui, kRow, 1, text);
}

void StatusLine::showStatus(Ui& ui, std::string_view text) {
  selectNormalColours(ui);
  // The 40 trailing blanks cover what a longer earlier text left on the row.
  printAt(ui, kRow, 1, std::string(text) + std::string(40, ' '));
  clockShown_.clear();
}

void StatusLine::blankFrom(Ui& ui, int column) {
  printAt(ui, kRow, column,
          std::string(static_cast<std::size_t>(kScreenColumns - column + 1), ' '));
  clockShown_.clear();
}

void StatusLine::showClock(Ui& ui, const DateTime& now) {
  const std::string text = clockText(now);
  ui.screen.locate(kRow, kClockColumn);
  ui.screen.setCursorVisible(false);
  selectNormalColours(ui);
  ui.screen.print(text);
  clockShown_ = text;
}

} // namespace kw
