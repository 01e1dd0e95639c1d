// The message box and the press-any-key boxes.
#include "ui/dialogs.h"

#include <cctype>
#include <cmath>
#include <vector>

#include "platform/cp437.h"
#include "ui/menu_bar.h"
#include "ui/primitives.h"
#include "ui/wait_event.h"

namespace kw {
namespace {

// The integer nearest to x, a half going to the even neighbour.
int nearest(double x) { return static_cast<int>(std::nearbyint(x)); }

struct Button {
  std::string text; // as written, with its "&"
  char shortcut = 0;
  // The '&' marks the shortcut and is not shown, so one column less: " &Yes " is 6 characters, 5
  // shown.
  int shownLength() const {
    return static_cast<int>(text.size()) - (text.find('&') != std::string::npos ? 1 : 0);
  }
};

// Splits on '|'; an empty text gives one empty part, and "a||b" gives an empty middle one.
std::vector<std::string> split(std::string_view text) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  for (;;) {
    const std::size_t bar = text.find('|', start);
    parts.emplace_back(
        text.substr(start, bar == std::string_view::npos ? std::string_view::npos : bar - start));
    if (bar == std::string_view::npos) return parts;
    start = bar + 1;
  }
}

class MessageBox {
public:
  MessageBox(Ui& ui, std::vector<std::string> lines, std::vector<Button> buttons, int current)
      : ui_(ui), lines_(std::move(lines)), buttons_(std::move(buttons)), current_(current) {
    // w0_ is the widest line and bw_ the buttons' shown lengths plus 5 each; with " &Yes " and "
    // &No ", bw_ is 10 + 9 = 19, so lines of 19 or fewer and a line of 20 both give w_ = 20.
    for (const auto& l : lines_) w0_ = std::max(w0_, static_cast<int>(l.size()));
    for (const auto& b : buttons_) bw_ += b.shownLength() + 5;
    w_ = w0_ > bw_ ? w0_ : bw_ + 1;
    n_ = static_cast<int>(lines_.size());
    left_ = nearest(37 - w_ / 2.0);
    // On 25 rows with one line, 12.5 - 2 - 1 = 9.5 rounds to the even 10.
    top_ = nearest(ui.screenRows / 2.0 - 2 - n_);
    // A current outside the buttons falls back to the first.
    if (current_ < 1 || current_ > static_cast<int>(buttons_.size())) current_ = 1;
  }

  int run() {
    hideMouse(ui_);
    std::vector<CellWord> saved;
    // The saved area is two columns and two rows larger than the drawn box, and the same area is
    // restored on the way out.
    saveRect(ui_, left_ - 1, top_ - 1, w_ + 4, n_ + 6, saved);
    selectFormColours(ui_);
    drawBox(ui_, left_ - 1, top_ - 1, w_ + 2, n_ + 4,
            makeAttribute(ui_.scheme.background, ui_.scheme.text), " ");
    for (int i = 1; i <= n_; ++i) {
      const auto& line = lines_[static_cast<std::size_t>(i - 1)];
      printAt(ui_, top_ + 1 + i, nearest(39 - static_cast<double>(line.size()) / 2), line);
    }
    printAt(ui_, top_ + n_ + 3, left_,
            std::string(1, '\xB1') + std::string(static_cast<std::size_t>(w_ + 2), '\xC4') +
                '\xB1');
    drawButtons();
    int chosen = -1;
    while (chosen < 0) {
      showMouse(ui_);
      waitEvent(ui_, kWaitOnly);
      std::string key = ui_.input.key;
      // With Alt held the key becomes the letter of the scan code, so Alt plus a shortcut letter
      // picks its button like the letter alone.
      if (shiftState(ui_, kShiftAlt) != 0) key.assign(1, altKeyChar(ui_.input.scan));
      const MouseState m = ui_.input.mouse;
      const char upper =
          key.size() == 1 ? static_cast<char>(std::toupper(static_cast<unsigned char>(key[0]))) : 0;
      const int byLetter = buttonWithShortcut(upper);
      if (byLetter != 0) {
        chosen = byLetter;
      } else if (key == "\t") {
        // Tab cycles: with three buttons, 3 % 3 + 1 wraps back to 1.
        current_ = current_ % static_cast<int>(buttons_.size()) + 1;
        drawButtons();
      } else if (key == "\r") {
        chosen = current_;
      } else if (key == "\x1b") {
        // Escape answers 0 and leaves without waiting for a mouse release.
        chosen = 0;
        break;
      } else if ((m.buttons & 1) && m.row == buttonRow()) {
        const int at = buttonAt(m.column);
        if (at > 0) chosen = at;
        else if (at < 0) ui_.platform.bell(); // outside the first and last button
      } else {
        ui_.platform.bell();
      }
      // Waiting for the mouse button to be let go keeps one click from being handled again on the
      // next pass.
      waitMouseRelease(ui_);
    }
    // The key that closed the box is cleared so the caller does not act on it too.
    ui_.input.key.clear();
    hideMouse(ui_);
    restoreRect(ui_, left_ - 1, top_ - 1, w_ + 4, n_ + 6, saved);
    showMouse(ui_);
    selectFormColours(ui_);
    return chosen;
  }

private:
  int buttonRow() const { return top_ + n_ + 4; }
  int firstButtonX() const {
    return nearest(left_ + (w_ - bw_ - static_cast<int>(buttons_.size())) / 2.0 + 1);
  }

  void drawButtons() {
    int x = firstButtonX();
    for (std::size_t k = 0; k < buttons_.size(); ++k) {
      const std::string& t = buttons_[k].text;
      const std::string shown =
          static_cast<int>(k) + 1 == current_ ? "&[" + t + "&]" : "[" + t + "]";
      printMarked(ui_, x + 2, buttonRow(), ui_.scheme.background, ui_.scheme.text, shown);
      // Each step is the label's characters plus brackets and gap; buttonAt steps the same way, so
      // clicks line up with the drawn labels.
      x += static_cast<int>(t.size()) + 6;
    }
  }

  int buttonWithShortcut(char upper) const {
    // Zero stands for a key of more than one character; buttons without a shortcut never match.
    if (upper == 0) return 0;
    for (std::size_t k = 0; k < buttons_.size(); ++k) {
      const char s =
          static_cast<char>(std::toupper(static_cast<unsigned char>(buttons_[k].shortcut)));
      if (s != 0 && s == upper) return static_cast<int>(k) + 1;
    }
    return 0;
  }

  // The button whose label (brackets included) is at this column; 0 between two buttons,
  // -1 outside the first and the last.
  int buttonAt(int column) const {
    int x = firstButtonX();
    const int first = x + 2;
    int last = first;
    for (std::size_t k = 0; k < buttons_.size(); ++k) {
      // from and to are the two bracket columns: " &Yes " shows 5 characters, so its label spans
      // from to from + 6.
      const int from = x + 2, to = from + buttons_[k].shownLength() + 1;
      if (column >= from && column <= to) return static_cast<int>(k) + 1;
      last = to;
      x += static_cast<int>(buttons_[k].text.size()) + 6;
    }
    return column < first || column > last ? -1 : 0;
  }

  Ui& ui_;
  std::vector<std::string> lines_;
  std::vector<Button> buttons_;
  int current_;
  int w0_ = 0, bw_ = 0, w_ = 0, n_ = 0, left_ = 0, top_ = 0;
};

} // namespace

int messageBox(Ui& ui, std::string_view description, int current) {
  // The description is "[lines][buttons]", each list split on '|'; the first "][" divides the two.
  const auto opening = description.find("][");
  if (description.size() < 2 || description.front() != '[' || description.back() != ']' ||
      opening == std::string_view::npos) {
    // A malformed description rings and answers 0, as Escape does.
    ui.platform.bell();
    return 0;
  }
  auto lines = split(description.substr(1, opening - 1));
  std::vector<Button> buttons;
  for (auto& text : split(description.substr(opening + 2, description.size() - opening - 3))) {
    Button b;
    // An '&' as the last character gives no shortcut.
    if (const auto amp = text.find('&'); amp != std::string::npos && amp + 1 < text.size())
      b.shortcut = text[amp + 1];
    b.text = text;
    buttons.push_back(b);
  }
  // At most five lines and three buttons are shown; extras are dropped.
  if (lines.size() > 5) lines.resize(5);
  if (buttons.size() > 3) buttons.resize(3);
  return MessageBox(ui, std::move(lines), std::move(buttons), current).run();
}

int askYesNo(Ui& ui, std::string_view prompt, int current) {
  // Answers 1 for Yes, 2 for No and 0 for Escape; Y and N pick directly.
  return messageBox(ui, "[" + std::string(prompt) + "][ &Yes | &No ]", current);
}

void drawPressKeyBox(Ui& ui, PressKeyBox placement) {
  struct Layout {
    int top, left;
    std::vector<std::string_view> lines;
    int shadowRow, shadowFrom, shadowTo; // the row under the box
    int shadowColumn;                    // and the column right of it, rows top + 1 .. bottom
  };
  static const std::vector<std::string_view> kWide = {
      "╔═══════════════════════╗", "║ Press <Any Key>       ║", "║           to continue ║",
      "╚═══════════════════════╝"};
  static const std::vector<std::string_view> kNarrow = {"╔═════════════╗", "║    Press    ║",
                                                        "║  <Any Key>  ║", "║ to continue ║",
                                                        "╚═════════════╝"};
  // The wide box fills rows 19 to 22 at columns 28 to 52; its shadow is row 23 from column 30 to
  // 53 and column 53 on rows 20 to 22.
  Layout l = {19, 28, kWide, 23, 30, 53, 53}; // bottom
  switch (placement) {
  case PressKeyBox::kBottom: break;
  case PressKeyBox::kRight: l = {13, 64, kNarrow, 18, 66, 79, 79}; break;
  case PressKeyBox::kLeft: l = {12, 2, kNarrow, 17, 4, 17, 17}; break;
  case PressKeyBox::kLowerLeft: l = {15, 6, kNarrow, 20, 8, 21, 21}; break;
  }
  for (std::size_t i = 0; i < l.lines.size(); ++i)
    printAt(ui, l.top + static_cast<int>(i), l.left, cp437(l.lines[i]));
  // The shadow is drawn on background 0, then the background is set back to the scheme's text
  // value.
  ui.screen.setBackground(0);
  printAt(ui, l.shadowRow, l.shadowFrom,
          std::string(static_cast<std::size_t>(l.shadowTo - l.shadowFrom + 1), ' '));
  const int bottom = l.top + static_cast<int>(l.lines.size()) - 1;
  for (int r = l.top + 1; r <= bottom; ++r) printAt(ui, r, l.shadowColumn, " ");
  ui.screen.setBackground(ui.scheme.text);
}

} // namespace kw
