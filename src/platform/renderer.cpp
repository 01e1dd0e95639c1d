// The changed-cells renderer and the PC colour to terminal colour mapping.
#include "platform/renderer.h"

#include "platform/cp437.h"

namespace kw {
namespace {

// DOS colour order is blue, green, cyan, red...; ANSI is red, green, yellow, blue...
constexpr int kDosToAnsi[8] = {0, 4, 2, 6, 1, 5, 3, 7};

struct Rgb {
  int r, g, b;
};
constexpr Rgb kVgaPalette[16] = {
    {0x00, 0x00, 0x00}, {0x00, 0x00, 0xAA}, {0x00, 0xAA, 0x00}, {0x00, 0xAA, 0xAA},
    {0xAA, 0x00, 0x00}, {0xAA, 0x00, 0xAA}, {0xAA, 0x55, 0x00}, {0xAA, 0xAA, 0xAA},
    {0x55, 0x55, 0x55}, {0x55, 0x55, 0xFF}, {0x55, 0xFF, 0x55}, {0x55, 0xFF, 0xFF},
    {0xFF, 0x55, 0x55}, {0xFF, 0x55, 0xFF}, {0xFF, 0xFF, 0x55}, {0xFF, 0xFF, 0xFF},
};

void appendRgb(std::string& out, int base, int colour) {
  const Rgb& c = kVgaPalette[colour];
  out += ';' + std::to_string(base) + ";2;" + std::to_string(c.r) + ';' + std::to_string(c.g) +
         ';' + std::to_string(c.b);
}

void appendCursorMove(std::string& out, int row0, int column0) {
  out += "\x1b[" + std::to_string(row0 + 1) + ';' + std::to_string(column0 + 1) + 'H';
}

} // namespace

std::string sgrForAttribute(std::uint8_t attribute, const RenderOptions& options) {
  const int fg = attribute & 15;
  const int bg = (attribute >> 4) & 7;
  const bool blink = attribute & 0x80;
  std::string out = "\x1b[0";
  if (blink) out += ";5";
  if (options.monochrome) {
    // As a monochrome adapter shows attributes: reverse video, intensity, underline.
    if (bg != 0) out += ";7"; // any background is shown in reverse video
    else if ((fg & 7) == 1) out += ";4";
    if (fg & 8) out += ";1";
    if (fg == 0 && bg == 0) out += ";8";
  } else if (options.trueColour) {
    appendRgb(out, 38, fg);
    appendRgb(out, 48, bg);
  } else {
    out += ';' + std::to_string(fg < 8 ? 30 + kDosToAnsi[fg] : 90 + kDosToAnsi[fg - 8]);
    out += ';' + std::to_string(40 + kDosToAnsi[bg]);
  }
  out += 'm';
  return out;
}

std::string Renderer::frame(const TextScreen::Page& cells, CursorState cursor) {
  std::string out;
  if (!valid_) {
    out += "\x1b[0m\x1b[H\x1b[2J";
    attribute_ = -1;
    row_ = column_ = -1;
    cursorShown_ = -1;
  }
  for (int row = 0; row < kScreenRows; ++row) {
    for (int column = 0; column < kScreenColumns; ++column) {
      const int i = row * kScreenColumns + column;
      const CellWord w = cells[i];
      if (valid_ && front_[i] == w) continue;
      if (cursorShown_ != 0) {
        out += "\x1b[?25l"; // no flicker of the cursor while cells are written
        cursorShown_ = 0;
      }
      if (row != row_ || column != column_) appendCursorMove(out, row, column);
      const int attr = cellAttribute(w);
      if (attr != attribute_) {
        out += sgrForAttribute(static_cast<std::uint8_t>(attr), options_);
        attribute_ = attr;
      }
      const std::uint8_t ch = cellChar(w);
      if (options_.utf8) appendUtf8(out, cp437ToUnicode(ch));
      else out += asciiStandIn(ch);
      front_[i] = w;
      row_ = row;
      column_ = column + 1;
      if (column_ >= kScreenColumns) row_ = column_ = -1; // at the right edge: position unknown
    }
  }
  valid_ = true;
  if (cursor.visible) {
    const int r = cursor.row - 1, c = cursor.column - 1;
    if (r != row_ || c != column_) {
      appendCursorMove(out, r, c);
      row_ = r;
      column_ = c;
    }
    if (cursorShown_ != 1) {
      out += "\x1b[?25h";
      cursorShown_ = 1;
    }
  } else if (cursorShown_ != 0) {
    out += "\x1b[?25l";
    cursorShown_ = 0;
  }
  return out;
}

} // namespace kw
