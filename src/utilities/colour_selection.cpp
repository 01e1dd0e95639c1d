// The colour selection screen: a table of the eight colours for Text, Background, Window
// and Cursor, chosen by arrows or clicks, with a sample panel.
#include "utilities/colour_selection.h"

#include <cstdio>
#include <vector>

#include "platform/cp437.h"
#include "ui/menu_bar.h"
#include "ui/primitives.h"
#include "ui/wait_event.h"
#include "utilities/colour_file.h"

namespace kw {
namespace {

// Columns 1 to 4 of the table are Text, Background, Window and Cursor; any other number falls to
// Cursor.
int& selected(ColourScheme& s, int column) {
  switch (column) {
  case 1: return s.text;
  case 2: return s.background;
  case 3: return s.window;
  default: return s.cursor;
  }
}

// The whole table is redrawn on each pass, so the marks and the sample always follow the current
// scheme; the arrow above it lands at 15 + 10 × column, e.g. 25 for Text, over that column's
// cells.
void drawTable(Ui& ui, int column) {
  ColourScheme& s = ui.scheme;
  hideMouse(ui);
  ui.screen.setColour(7, 0);
  printAt(ui, 8, 25, std::string(40, ' '));
  printAt(ui, 8, 15 + 10 * column, "  \\/  ");
  for (int n = 0; n <= 7; ++n) {
    const int row = 9 + n;
    ui.screen.setColour(7, 0);
    printAt(ui, row, 10, "Color Num. " + std::to_string(n) + " : ");
    struct Cell {
      int screenColumn, fg, bg;
      bool marked;
    };
    // Each cell shows colour n in the role it would take: Text as n on the current background,
    // Background and Window as the current text on n, Cursor as the background colour on n; the
    // one the scheme holds is marked.
    const Cell cells[] = {{25, n, s.background, s.text == n},
                          {35, s.text, n, s.background == n},
                          {45, s.text, n, s.window == n},
                          {55, s.background, n, s.cursor == n}};
    for (const Cell& c : cells) {
      ui.screen.setColour(c.fg, c.bg);
      std::string text = c.marked ? "\x10Text\x11" : " Text ";
      printAt(ui, row, c.screenColumn, text);
    }
  }
  // The sample panel pairs the colours the way the scheme's four numbers are combined elsewhere on
  // screen.
  ui.screen.setColour(s.text, s.background);
  printAt(ui, 18, 25, " Text normal,   ");
  ui.screen.setColour(s.background, s.cursor);
  ui.screen.print(" Text Cursor    ");
  ui.screen.setColour(s.text, s.window);
  printAt(ui, 19, 25, " Window normal, ");
  ui.screen.setColour(s.window, s.cursor);
  ui.screen.print(" Window Cursor  ");
  ui.screen.setColour(s.text + kBright, s.window);
  printAt(ui, 20, 25, " Highlight,     ");
  ui.screen.setColour(s.background + kBright, s.text);
  ui.screen.print(" Menu Shortcut  ");
  showMouse(ui);
}

} // namespace

void selectColours(Ui& ui) {
  const ColourScheme remembered = ui.scheme;
  std::vector<CellWord> saved;
  saveRect(ui, 7, 5, 64, 17, saved);
  drawBox(ui, 7, 5, 62, 15, 7, " ");
  selectNormalColours(ui);
  printAt(ui, 7, 25, " Text  Background   Window    Cursor");
  printAt(ui, 18, 10, std::string("   \x1B  \x1A   "));
  printAt(ui, 20, 10, "Enter=Save");
  int column = 1;
  bool keep = false;
  for (;;) {
    drawTable(ui, column);
    waitEvent(ui, kWaitOnly);
    const MouseState& m = ui.input.mouse;
    const int scanCode = ui.input.scan;
    // Only the left button alone counts; row 9 to 16 gives colour 0 to 7, and each column's
    // 6-character cell span picks the role.
    if (m.buttons == 1 && m.row >= 9 && m.row <= 16) {
      const int n = m.row - 9;
      if (m.column >= 25 && m.column <= 30) ui.scheme.text = n;
      else if (m.column >= 35 && m.column <= 40) ui.scheme.background = n;
      else if (m.column >= 45 && m.column <= 50) ui.scheme.window = n;
      else if (m.column >= 55 && m.column <= 60) ui.scheme.cursor = n;
      // The button is waited out so that one press sets the colour only once.
      waitMouseRelease(ui);
    }
    // Up and Down step the current column's colour with a wrap: (value + 7) % 8 is one less,
    // (value + 9) % 8 one more; Left turns column 1 into 4 and 2 into 1.
    int& value = selected(ui.scheme, column);
    if (scanCode == scan::kRight) column = column % 4 + 1;
    else if (scanCode == scan::kLeft) column = (column + 2) % 4 + 1;
    else if (scanCode == scan::kUp) value = (value + 7) % 8;
    else if (scanCode == scan::kDown) value = (value + 9) % 8;
    if (ui.input.key == "\r") {
      keep = true;
      break;
    }
    // Esc, the right button alone or F10 leave without keeping the choice.
    if (ui.input.key == "\x1b" || m.buttons == 2 || scanCode == scan::kF10) break;
  }
  // Text that would vanish on its background or window is moved on to the next colour.
  ColourScheme& s = ui.scheme;
  // At most two colours are taken, so text moves on by two steps at most; this runs before a
  // cancel puts the old scheme back, which then discards it.
  for (int guard = 0; guard < 8 && (s.background == s.text || s.window == s.text); ++guard)
    s.text = (s.text + 1) % 8;
  hideMouse(ui);
  restoreRect(ui, 7, 5, 64, 17, saved);
  if (!keep) ui.scheme = remembered;
  // The file is written in both cases, and reading it back also passes the scheme through the
  // load's own range check.
  saveColourScheme(ui);
  loadColourScheme(ui);
  // The key that ended the screen is not left in the input.
  ui.input.key.clear();
  waitMouseRelease(ui);
}

} // namespace kw
