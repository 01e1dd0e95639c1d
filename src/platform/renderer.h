// Brings a terminal from what it shows to the text screen's cells in as few bytes as it can:
// only the cells that changed, the shortest cursor moves, colour changes only where the colour
// changes, runs of one character repeated and blank runs erased where the terminal does that
// exactly, all in one string.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "platform/text_screen.h"

namespace kw {

struct RenderOptions {
  bool trueColour = false; // the exact VGA palette through 24-bit colour
  bool utf8 = true;        // CP437 as Unicode; otherwise ASCII stand-ins
  bool monochrome = false; // bold, underline, reverse and blink instead of colours
  // The terminal repeats the character before it (CSI n b), as it has shown at start-up: an
  // ASCII character, and one of the other characters (tmux repeats only ASCII).
  bool repeat = false;
  bool repeatUnicode = false;
  // The terminal erases (a line, the screen, characters) in the current background colour.
  bool eraseWithColour = false;
};

struct CursorState {
  bool visible = false;
  int row = 1; // 1-based
  int column = 1;
};

// The select-graphic-rendition sequence for a PC attribute byte, every attribute set.
std::string sgrForAttribute(std::uint8_t attribute, const RenderOptions& options);
// The shortest sequence that takes the terminal from attribute `from` (-1: unknown) to `to`;
// empty when both look the same.
std::string sgrChange(int from, std::uint8_t to, const RenderOptions& options);

class Renderer {
public:
  explicit Renderer(RenderOptions options = {});

  // The bytes that make the terminal show `cells` and the cursor. Empty when nothing changed.
  std::string frame(const TextScreen::Page& cells, CursorState cursor);
  // The terminal's contents are unknown (new, resized, handed to a shell): the next frame
  // clears it and writes every cell.
  void invalidate() { valid_ = false; }
  const RenderOptions& options() const { return options_; }
  void setRepeat(bool ascii, bool unicode) {
    options_.repeat = ascii;
    options_.repeatUnicode = unicode;
  }
  // An erase in colour reaches the terminal's right edge (a line) or its whole area (the
  // screen): it is used only where that area is the program's 80 x 25.
  void setTerminalSize(int rows, int columns) {
    rows_ = rows;
    columns_ = columns;
  }

private:
  // The terminal's pen and cursor as the renderer knows them.
  struct Pen {
    int attribute = -1; // -1 unknown
    int row = -1;       // 0-based, -1 unknown
    int column = -1;    // kScreenColumns: just past the right edge, where only CR or an
                        // absolute move is sure to land where meant
  };
  // What the renderer believes the terminal shows.
  struct Terminal {
    std::array<std::int32_t, kScreenCells> cells{}; // a cell word, or -1 unknown
    Pen pen;
  };

  enum class Erase { kLine, kScreen, kCharacters };
  bool erasable(int attribute, Erase kind) const;
  bool blank(CellWord w) const { return glyphs_[cellChar(w)] == " "; }
  std::string moveTo(const Pen& pen, int row, int column) const;
  // Writes the target cells [from, to] of `row` with the cursor already at `from`.
  void writeSpan(Pen& pen, std::string& out, const TextScreen::Page& cells, int row, int from,
                 int to) const;
  std::string spanBytes(Pen pen, const TextScreen::Page& cells, int row, int from, int to) const;
  void writeRow(Terminal& t, std::string& out, const TextScreen::Page& cells, int row) const;
  std::string body(Terminal& t, const TextScreen::Page& cells) const;

  RenderOptions options_;
  std::array<std::string, 256> glyphs_;
  Terminal terminal_{};
  bool valid_ = false;
  int cursorShown_ = -1; // -1 unknown, 0 hidden, 1 shown
  int rows_ = kScreenRows;
  int columns_ = kScreenColumns;
};

} // namespace kw
