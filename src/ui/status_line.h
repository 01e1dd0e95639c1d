// Row 25, the status line: the status, help and prompt texts at the left and the main
// screen's clock at the right. Nothing else writes this row.
#pragma once

#include <string>
#include <string_view>

#include "platform/platform.h"

namespace kw {

struct Ui;

// "Time HH:MM:SS" as the clock shows it.
std::string clockText(const DateTime& t);

class StatusLine {
public:
  static constexpr int kRow = 25;
  static constexpr int kClockColumn = 68;
  static constexpr int kHelpWidth = 67; // help texts stop here: the clock follows

  // A text from column 1 in the normal colours; with `clearFirst` the whole row is blanked
  // before (a form's prompt).
  void showPrompt(Ui& ui, std::string_view text, bool clearFirst = true);
  // A whole-row text from column 1 in the form colours (the sitter's screen's help line).
  void showInFormColours(Ui& ui, std::string_view text);
  // A menu help text from column 1, blank-padded up to the clock.
  void showHelp(Ui& ui, std::string_view help);
  // The main screen's status text and the 40 blanks after it; the clock is written again
  // at its next turn (the blanks cover part of it).
  void showStatus(Ui& ui, std::string_view text);
  // Blanks the row from `column` to its end; the clock is written again at its next turn.
  void blankFrom(Ui& ui, int column);

  // Whether the clock would show something new for `now`.
  bool clockChanged(const DateTime& now) const { return clockText(now) != clockShown_; }
  // Writes the clock in the normal colours, the cursor hidden.
  void showClock(Ui& ui, const DateTime& now);

private:
  std::string clockShown_;
};

} // namespace kw
