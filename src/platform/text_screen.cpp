// The text screen: the colour text buffer, display page 1 and BIOS teletype-style output.
#include "platform/text_screen.h"

namespace kw {

// Only the low three bits of the background reach the byte; e.g. foreground 20 on background 1:
// 0x80 blink | 0x10 | 4 gives 0x94.
std::uint8_t makeAttribute(int foreground, int background) {
  const int fg = foreground & 31;
  const int blink = fg >= 16 ? 0x80 : 0;
  return static_cast<std::uint8_t>(blink | ((background & 7) << 4) | (fg & 15));
}

// Both pages start as blanks in attribute 0x07, so restoring page 1 before any save gives a blank
// screen.
TextScreen::TextScreen() {
  page0_.fill(makeCell(' ', 0x07));
  page1_ = page0_;
}

void TextScreen::setWord(int row0, int column0, CellWord w) {
  if (row0 < 0 || row0 >= kScreenRows || column0 < 0 || column0 >= kScreenColumns) return;
  auto& cell = page0_[row0 * kScreenColumns + column0];
  if (cell != w) {
    cell = w;
    ++generation_;
  }
}

// An even offset replaces the character byte, an odd one the attribute; e.g. offset 161 is the
// attribute of cell 80, row 1 column 0.
void TextScreen::setByte(int offset, std::uint8_t value) {
  if (offset < 0 || offset >= kScreenCells * 2) return;
  auto& cell = page0_[offset / 2];
  const CellWord w = (offset % 2 == 0) ? static_cast<CellWord>((cell & 0xFF00) | value)
                                       : static_cast<CellWord>((cell & 0x00FF) | (value << 8));
  if (w != cell) {
    cell = w;
    ++generation_;
  }
}

void TextScreen::copyFromPage1() {
  if (page0_ != page1_) {
    page0_ = page1_;
    ++generation_;
  }
}

void TextScreen::setColour(int foreground, int background) {
  foreground_ = foreground & 31;
  background_ = background & 15;
}

// For example, locate(0, 99) puts the cursor at row 1, column 80.
void TextScreen::locate(int row, int column) {
  row = row < 1 ? 1 : (row > kScreenRows ? kScreenRows : row);
  column = column < 1 ? 1 : (column > kScreenColumns ? kScreenColumns : column);
  if (row != row_ || column != column_) ++generation_;
  row_ = row;
  column_ = column;
  pastEnd_ = false;
}

void TextScreen::setCursorVisible(bool visible) {
  if (visible != cursorVisible_) ++generation_;
  cursorVisible_ = visible;
}

void TextScreen::print(std::string_view bytes) {
  const std::uint8_t attr = attribute();
  for (char c : bytes) {
    // After the last cell (row 25, column 80) is written, later bytes are dropped until locate,
    // newLine or clear resets pastEnd_.
    if (pastEnd_) return;
    setWord(row_ - 1, column_ - 1, makeCell(static_cast<std::uint8_t>(c), attr));
    if (column_ < kScreenColumns) {
      ++column_;
    } else if (row_ < kScreenRows) {
      column_ = 1;
      ++row_;
    } else {
      pastEnd_ = true; // the last cell: no scrolling, the cursor stays where it is
    }
  }
  ++generation_;
}

void TextScreen::newLine() {
  column_ = 1;
  if (row_ < kScreenRows) ++row_;
  pastEnd_ = false;
  ++generation_;
}

void TextScreen::clear() {
  // The blanks take the current background colour, not always black.
  const CellWord blank = makeCell(' ', attribute());
  for (auto& cell : page0_) cell = blank;
  row_ = 1;
  column_ = 1;
  pastEnd_ = false;
  ++generation_;
}

} // namespace kw
