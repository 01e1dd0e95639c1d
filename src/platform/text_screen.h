// The 80 x 25 PC text screen: cells of {CP437 byte, attribute}, display page 1, the
// current colour and the cursor, with BASIC-style positioned output.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace kw {

constexpr int kScreenColumns = 80;
constexpr int kScreenRows = 25;
constexpr int kScreenCells = kScreenColumns * kScreenRows;

// A text-buffer word: character in the low byte, attribute in the high byte.
using CellWord = std::uint16_t;

constexpr CellWord makeCell(std::uint8_t ch, std::uint8_t attribute) {
  return static_cast<CellWord>(ch | (attribute << 8));
}
constexpr std::uint8_t cellChar(CellWord w) { return static_cast<std::uint8_t>(w & 0xFF); }
constexpr std::uint8_t cellAttribute(CellWord w) { return static_cast<std::uint8_t>(w >> 8); }

// Attribute byte for a foreground 0..31 (16..31: blinking colour - 16) on a background.
std::uint8_t makeAttribute(int foreground, int background);

class TextScreen {
public:
  using Page = std::array<CellWord, kScreenCells>;

  TextScreen();

  // Direct text-buffer access, 0-based (video memory at B800:0000 / B000:0000).
  CellWord word(int row0, int column0) const { return page0_[row0 * kScreenColumns + column0]; }
  void setWord(int row0, int column0, CellWord w);
  // Byte-wise access to the text buffer from offset 0, as a memory image is copied into it.
  void setByte(int offset, std::uint8_t value);
  const Page& cells() const { return page0_; }

  // Display page 1, the one save slot.
  void copyToPage1() { page1_ = page0_; }
  void copyFromPage1();

  // BIOS/BASIC output: current colour, cursor, text written at the cursor.
  void setColour(int foreground, int background);
  void setForeground(int foreground) { setColour(foreground, background_); }
  void setBackground(int background) { setColour(foreground_, background); }
  int foreground() const { return foreground_; }
  int background() const { return background_; }
  std::uint8_t attribute() const { return makeAttribute(foreground_, background_); }

  void locate(int row, int column); // 1-based; clamped to the screen
  int cursorRow() const { return row_; }
  int cursorColumn() const { return column_; }
  void setCursorVisible(bool visible);
  bool cursorVisible() const { return cursorVisible_; }

  // Writes CP437 bytes at the cursor in the current colour; a full row continues on the
  // next one. The screen never scrolls: output past the last cell is dropped.
  void print(std::string_view cp437Bytes);
  // The line break after a PRINT: column 1 of the next row (row 25 stays row 25).
  void newLine();
  // Blanks every cell in the current colour and puts the cursor at row 1, column 1.
  void clear();

  // Increases whenever a cell or the cursor changes, so the renderer knows to look.
  std::uint64_t generation() const { return generation_; }

private:
  Page page0_{};
  Page page1_{};
  int foreground_ = 7;
  int background_ = 0;
  int row_ = 1;
  int column_ = 1;
  bool cursorVisible_ = true;
  bool pastEnd_ = false;
  std::uint64_t generation_ = 0;
};

} // namespace kw
