// The text-buffer primitives, colour pairs, mouse operations and the keyboard poll.
#include "ui/primitives.h"

#include <algorithm>
#include <string>

namespace kw {

// Thin helpers over ui.screen and ui.platform. They set colour pairs from ui.scheme, draw boxes
// and shadows in 0-based cells, and save and restore the whole screen, through a second page on
// colour displays or a cell copy in ui.monoSlot on monochrome. They also poll the mouse and
// keyboard into ui.input. Every mouse helper returns at once when ui.mouseAbsent is set, which
// initMouse does when the driver reset fails. Waits go through platform.wait with a timeout in
// milliseconds and a wake condition.
void selectNormalColours(Ui& ui) { ui.screen.setColour(ui.scheme.text, ui.scheme.background); }
void selectFormColours(Ui& ui) { ui.screen.setColour(ui.scheme.background, ui.scheme.text); }
void selectCursorColours(Ui& ui) { ui.screen.setColour(ui.scheme.background, ui.scheme.cursor); }
std::uint8_t normalAttribute(const Ui& ui) {
  return makeAttribute(ui.scheme.text, ui.scheme.background);
}
std::uint8_t formAttribute(const Ui& ui) {
  return makeAttribute(ui.scheme.background, ui.scheme.text);
}

// saveScreen and restoreScreen pick their method from this value.
int videoSegment(const Ui& ui) { return ui.platform.monochrome() ? 0xB000 : 0xB800; }

void drawBox(Ui& ui, int column, int row, int width, int height, std::uint8_t attribute,
             std::string_view fill) {
  // Nine pattern characters, three a row: corner, edge, corner. All borders are 177.
  const std::uint8_t border = 177;
  // An empty fill gives 0, which leaves the interior cells untouched, so the box's inside stays as
  // it was.
  const std::uint8_t middle = fill.empty() ? 0 : static_cast<std::uint8_t>(fill[0]);
  // The box covers width+2 by height+2 cells. height is reduced modulo 64 and raised to at least
  // 1, so 0, 65 and any negative value all give one interior row.
  height %= 64;
  if (height < 1) height = 1;
  auto writeRow = [&](int r, std::uint8_t first, std::uint8_t mid, std::uint8_t last) {
    int c = column;
    ui.screen.setWord(r, c++, makeCell(first, attribute));
    for (int i = 0; i < width; ++i, ++c)
      if (mid != 0) ui.screen.setWord(r, c, makeCell(mid, attribute));
    ui.screen.setWord(r, c, makeCell(last, attribute));
  };
  writeRow(row, border, border, border);
  for (int i = 1; i <= height; ++i) writeRow(row + i, border, middle, border);
  writeRow(row + height + 1, border, border, border);
}

namespace {
// Keeps the character but replaces the attribute: 8 when the foreground was bright, otherwise 0,
// with the background zero in both cases. Cells off the screen are skipped.
void darken(Ui& ui, int row0, int column0) {
  if (row0 < 0 || row0 >= kScreenRows || column0 < 0 || column0 >= kScreenColumns) return;
  const CellWord w = ui.screen.word(row0, column0);
  const int fg = cellAttribute(w) & 15;
  ui.screen.setWord(row0, column0,
                    makeCell(cellChar(w), static_cast<std::uint8_t>(fg >= 8 ? 8 : 0)));
}
} // namespace

// The box position is 0-based, while the loops count 1-based and subtract 1. For a box at column 4
// with width 10, the shadow column is 0-based column 16, one right of the right border at 15. It
// runs from the box's second row to the row below its bottom border.
void drawShadow(Ui& ui, int column, int row, int width, int height) {
  // 1-based: the column right of the box from its second row to the row below it, and
  // the row below the box from its second column to its right edge.
  if (column + width + 2 < kScreenColumns) {
    const int c = column + width + 3;
    for (int r = row + 2; r <= row + height + 3; ++r) darken(ui, r - 1, c - 1);
  }
  // The right-hand column is checked against kScreenColumns, and the bottom row against
  // ui.screenRows.
  if (row + height + 3 < ui.screenRows) {
    const int r = row + height + 3;
    for (int c = column + 2; c <= column + width + 2; ++c) darken(ui, r - 1, c - 1);
  }
}

void saveRect(Ui& ui, int column, int row, int width, int height, std::vector<CellWord>& buffer) {
  // The buffer holds width*height cells row by row. A cell outside the screen is saved as a space
  // with attribute 7.
  buffer.resize(static_cast<std::size_t>(std::max(0, width * height)));
  std::size_t i = 0;
  for (int r = 0; r < height; ++r)
    for (int c = 0; c < width; ++c) {
      const int rr = row + r, cc = column + c;
      buffer[i++] = (rr >= 0 && rr < kScreenRows && cc >= 0 && cc < kScreenColumns)
                        ? ui.screen.word(rr, cc)
                        : makeCell(' ', 7);
    }
}

void restoreRect(Ui& ui, int column, int row, int width, int height,
                 const std::vector<CellWord>& buffer) {
  std::size_t i = 0;
  // Stops once the buffer runs out, so a buffer shorter than the rectangle restores only its
  // leading cells.
  for (int r = 0; r < height; ++r)
    for (int c = 0; c < width && i < buffer.size(); ++c)
      ui.screen.setWord(row + r, column + c, buffer[i++]);
}

void saveScreen(Ui& ui) {
  if (videoSegment(ui) == 0xB800) {
    ui.screen.copyToPage1();
  } else {
    saveRect(ui, 0, 0, kScreenColumns, ui.screenRows, ui.monoSlot);
  }
}

void restoreScreen(Ui& ui) {
  if (videoSegment(ui) == 0xB800) {
    ui.screen.copyFromPage1();
  } else if (!ui.monoSlot.empty()) {
    restoreRect(ui, 0, 0, kScreenColumns, ui.screenRows, ui.monoSlot);
  }
}

void printMarked(Ui& ui, int column, int row, int foreground, int background,
                 std::string_view text) {
  // The text is positioned only when column+row is not 0; otherwise it goes at the cursor.
  if (column + row != 0) ui.screen.locate(row, column);
  for (;;) {
    ui.screen.setColour(foreground, background);
    const std::size_t amp = text.find('&');
    if (amp == std::string_view::npos) {
      ui.screen.print(text);
      return;
    }
    ui.screen.print(text.substr(0, amp));
    // With foreground 0, the marked letter uses the bright background colour on the background, so
    // it still stands out.
    if (foreground != 0) ui.screen.setColour(foreground + kBright, background);
    else ui.screen.setColour(background + kBright, background);
    // A trailing "&" prints nothing, and "&&" shows a single bright "&".
    if (amp + 1 < text.size()) ui.screen.print(text.substr(amp + 1, 1));
    text = amp + 2 <= text.size() ? text.substr(amp + 2) : std::string_view{};
  }
}

void printAt(Ui& ui, int row, int column, std::string_view cp437Text) {
  ui.screen.locate(row, column);
  ui.screen.print(cp437Text);
}

void drawWallpaper(Ui& ui) {
  // Leaves the mouse hidden.
  hideMouse(ui);
  selectNormalColours(ui);
  const std::string row(kScreenColumns, static_cast<char>(178));
  for (int r = 2; r <= 24; ++r) printAt(ui, r, 1, row);
}

void initMouse(Ui& ui) {
  if (ui.mouseAbsent) return;
  if (!ui.platform.mouse().reset()) ui.mouseAbsent = true;
}

void showMouse(Ui& ui) {
  if (ui.mouseAbsent) return;
  ui.platform.mouse().show();
  ui.platform.mouse().show();
}

void hideMouse(Ui& ui) {
  if (ui.mouseAbsent) return;
  ui.platform.mouse().hide();
}

void pollMouse(Ui& ui) {
  if (ui.mouseAbsent) return;
  ui.platform.pollDevices();
  const MouseDriver& m = ui.platform.mouse();
  // The devices are refreshed before reading, so the column, row and buttons come from one poll.
  // When the mouse is absent, ui.input.mouse keeps its old value.
  ui.input.mouse = {m.column(), m.row(), m.buttons()};
}

int leftButtonPresses(Ui& ui) {
  if (ui.mouseAbsent) return 0;
  return ui.platform.mouse().takeLeftPresses();
}

void setMouseRowRange(Ui& ui, int first, int last) {
  if (ui.mouseAbsent) return;
  ui.platform.mouse().setRowRange(first, last);
}

void waitMouseRelease(Ui& ui) {
  if (ui.mouseAbsent) return;
  // Polls until no button is down; each wait lasts at most 60 s and wakes on new input.
  for (pollMouse(ui); ui.input.mouse.buttons != 0; pollMouse(ui))
    ui.platform.wait(60000, Platform::WakeOn::kNewInput);
}

void waitMouseChange(Ui& ui) {
  if (ui.mouseAbsent) return;
  pollMouse(ui);
  const MouseState first = ui.input.mouse;
  for (;;) {
    ui.platform.wait(60000, Platform::WakeOn::kNewInput);
    pollMouse(ui);
    const MouseState& m = ui.input.mouse;
    // Returns on the first change of position or buttons, with no overall time limit.
    if (m.column != first.column || m.row != first.row || m.buttons != first.buttons) return;
  }
}

int shiftState(Ui& ui, int mask) {
  // The devices are polled first so the flags are current.
  ui.platform.pollDevices();
  return ui.platform.keyboard().shiftFlags() & mask;
}

void pollInput(Ui& ui) {
  // The key, buttons and scan code are cleared first, so values from an earlier poll never
  // survive. With the mouse absent, the buttons then read 0.
  ui.input.key.clear();
  ui.input.mouse.buttons = 0;
  ui.input.scan = 0;
  pollMouse(ui);
  Keyboard& kb = ui.platform.keyboard();
  if (kb.keyWaiting()) {
    const KeyWord k = kb.readKey();
    // A zero character marks an extended key, which sets only scan. Any other key sets only key,
    // and scan stays 0. At most one key is read per call.
    if (k.ch == 0) ui.input.scan = k.scan;
    else ui.input.key.assign(1, static_cast<char>(k.ch));
  }
}

void waitWhileAltHeld(Ui& ui) {
  while (shiftState(ui, kShiftAlt) != 0) ui.platform.wait(1000, Platform::WakeOn::kNewInput);
}

void pauseSeconds(Ui& ui, double seconds) {
  Platform& p = ui.platform;
  // The deadline comes from the monotonic clock; for example, 1.5 s gives 1500 ms. Each wait
  // covers only the time still remaining.
  const std::int64_t end = p.monotonicMs() + static_cast<std::int64_t>(seconds * 1000);
  for (;;) {
    p.pollDevices();
    // The waiting key is left unread for the caller.
    if (p.keyboard().keyWaiting()) return;
    const std::int64_t now = p.monotonicMs();
    if (now >= end) return;
    p.wait(end - now);
  }
}

} // namespace kw
