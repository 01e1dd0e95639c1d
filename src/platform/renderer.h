// Brings a terminal from what it shows to the text screen's cells: only the cells that
// changed, cursor moves and colour changes only where needed, all in one string.
#pragma once

#include <string>

#include "platform/text_screen.h"

namespace kw {

struct RenderOptions {
  bool trueColour = false; // the exact VGA palette through 24-bit colour
  bool utf8 = true;        // CP437 as Unicode; otherwise ASCII stand-ins
  bool monochrome = false; // bold, underline, reverse and blink instead of colours
};

struct CursorState {
  bool visible = false;
  int row = 1; // 1-based
  int column = 1;
};

// The select-graphic-rendition sequence for a PC attribute byte.
std::string sgrForAttribute(std::uint8_t attribute, const RenderOptions& options);

class Renderer {
public:
  explicit Renderer(RenderOptions options = {}) : options_(options) {}

  // The bytes that make the terminal show `cells` and the cursor. Empty when nothing changed.
  std::string frame(const TextScreen::Page& cells, CursorState cursor);
  // The terminal's contents are unknown (new, resized, handed to a shell): the next frame
  // clears it and writes every cell.
  void invalidate() { valid_ = false; }
  const RenderOptions& options() const { return options_; }

private:
  RenderOptions options_;
  TextScreen::Page front_{};
  bool valid_ = false;
  int attribute_ = -1; // the terminal's current SGR, -1 unknown
  int row_ = -1;       // the terminal's cursor, 0-based, -1 unknown
  int column_ = -1;
  int cursorShown_ = -1; // -1 unknown, 0 hidden, 1 shown
};

} // namespace kw
