// The changed-cells renderer and the PC colour to terminal colour mapping.
//
// Every frame is the cheapest string the renderer finds for the change: the cells that differ
// from what the terminal shows, reached by the shortest of the VT100 cursor moves (absolute,
// relative, CR, LF, BS) or by writing over unchanged cells where that is shorter, a colour
// sequence only where the colour changes and then only the part that changed, a run of one
// character sent once with a repeat count where the terminal repeats, and runs of blanks
// erased where an erase leaves exactly those cells. A whole screen of mostly one blank colour
// (the first frame, the screen saver) starts from one erase of the screen.
#include "platform/renderer.h"

#include <algorithm>
#include <vector>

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

// The cursor column just past the right edge, after the last column was written.
constexpr int kPastEdge = kScreenColumns;

std::string rgb(int base, int colour) {
  const Rgb& c = kVgaPalette[colour];
  return std::to_string(base) + ";2;" + std::to_string(c.r) + ';' + std::to_string(c.g) + ';' +
         std::to_string(c.b);
}

std::string foregroundCode(int attribute, const RenderOptions& options) {
  const int fg = attribute & 15;
  if (options.trueColour) return rgb(38, fg);
  return std::to_string(fg < 8 ? 30 + kDosToAnsi[fg] : 90 + kDosToAnsi[fg - 8]);
}

std::string backgroundCode(int attribute, const RenderOptions& options) {
  const int bg = (attribute >> 4) & 7;
  if (options.trueColour) return rgb(48, bg);
  return std::to_string(40 + kDosToAnsi[bg]);
}

// As a monochrome adapter shows attributes: blink, reverse video (any background), underline
// (blue), intensity, and nothing at all for black on black.
std::vector<int> monochromeCodes(int attribute) {
  const int fg = attribute & 15;
  const int bg = (attribute >> 4) & 7;
  std::vector<int> codes;
  if (attribute & 0x80) codes.push_back(5);
  if (bg != 0) codes.push_back(7);
  else if ((fg & 7) == 1) codes.push_back(4);
  if (fg & 8) codes.push_back(1);
  if (fg == 0 && bg == 0) codes.push_back(8);
  return codes;
}

std::string csi(int n, char final) { // n == 1 is the default and goes unwritten
  return "\x1b[" + (n == 1 ? std::string() : std::to_string(n)) + final;
}

std::string cursorPosition(int row, int column) {
  if (row == 0 && column == 0) return "\x1b[H";
  if (column == 0) return "\x1b[" + std::to_string(row + 1) + 'H';
  return "\x1b[" + std::to_string(row + 1) + ';' + std::to_string(column + 1) + 'H';
}

} // namespace

std::string sgrForAttribute(std::uint8_t attribute, const RenderOptions& options) {
  std::string out = "\x1b[0";
  if (options.monochrome) {
    for (int code : monochromeCodes(attribute)) out += ';' + std::to_string(code);
  } else {
    if (attribute & 0x80) out += ";5";
    out += ';' + foregroundCode(attribute, options);
    out += ';' + backgroundCode(attribute, options);
  }
  out += 'm';
  return out;
}

std::string sgrChange(int from, std::uint8_t to, const RenderOptions& options) {
  const std::string full = sgrForAttribute(to, options);
  if (from < 0) return full;
  std::vector<std::string> parts;
  if (options.monochrome) {
    const std::vector<int> was = monochromeCodes(from), now = monochromeCodes(to);
    if (was == now) return {};
    // Codes that switch one attribute off are not VT100: anything taken away resets all.
    for (int code : was)
      if (std::find(now.begin(), now.end(), code) == now.end()) return full;
    for (int code : now)
      if (std::find(was.begin(), was.end(), code) == was.end())
        parts.push_back(std::to_string(code));
  } else {
    if ((from ^ to) & 0x80) parts.emplace_back(to & 0x80 ? "5" : "25");
    if (const std::string fg = foregroundCode(to, options); fg != foregroundCode(from, options))
      parts.push_back(fg);
    if (const std::string bg = backgroundCode(to, options); bg != backgroundCode(from, options))
      parts.push_back(bg);
    if (parts.empty()) return {};
  }
  std::string delta = "\x1b[";
  for (std::size_t i = 0; i < parts.size(); ++i) delta += (i ? ";" : "") + parts[i];
  delta += 'm';
  return delta.size() <= full.size() ? delta : full;
}

Renderer::Renderer(RenderOptions options) : options_(options) {
  for (int ch = 0; ch < 256; ++ch) {
    const auto byte = static_cast<std::uint8_t>(ch);
    if (options_.utf8) appendUtf8(glyphs_[byte], cp437ToUnicode(byte));
    else glyphs_[byte] = std::string(1, asciiStandIn(byte));
  }
  terminal_.cells.fill(-1);
}

bool Renderer::erasable(int attribute, Erase kind) const {
  if (options_.monochrome) {
    // An erase leaves cells without attributes: exactly a plain blank, on any terminal and
    // at any width (what lies beyond the 80 x 25 is plain too). Erasing characters is not VT100.
    return kind != Erase::kCharacters &&
           monochromeCodes(static_cast<std::uint8_t>(attribute)).empty();
  }
  // An erase in colour takes the background alone: a blinking blank stays written (some
  // terminals show blink as a bright background).
  if (!options_.eraseWithColour || (attribute & 0x80)) return false;
  switch (kind) {
  case Erase::kCharacters: return true;
  case Erase::kLine: return columns_ == kScreenColumns;
  case Erase::kScreen: return columns_ == kScreenColumns && rows_ == kScreenRows;
  }
  return false;
}

std::string Renderer::moveTo(const Pen& pen, int row, int column) const {
  if (pen.row == row && pen.column == column) return {};
  std::string best = cursorPosition(row, column);
  if (pen.row < 0 || pen.column < 0) return best;
  // Vertical steps, each with the column the cursor is in after it.
  struct Step {
    std::string bytes;
    int column;
  };
  std::vector<Step> steps;
  const bool pastEdge = pen.column == kPastEdge;
  if (row == pen.row) {
    if (!pastEdge) steps.push_back({"", pen.column});
    steps.push_back({"\r", 0});
  } else if (row > pen.row) {
    if (!pastEdge) steps.push_back({csi(row - pen.row, 'B'), pen.column});
    // Line feeds go down without scrolling: the screen's rows are the terminal's top ones.
    steps.push_back({"\r" + std::string(static_cast<std::size_t>(row - pen.row), '\n'), 0});
    steps.push_back({"\r" + csi(row - pen.row, 'B'), 0});
  } else {
    if (!pastEdge) steps.push_back({csi(pen.row - row, 'A'), pen.column});
    steps.push_back({"\r" + csi(pen.row - row, 'A'), 0});
  }
  for (const Step& s : steps) {
    std::string m = s.bytes;
    if (column > s.column) {
      m += csi(column - s.column, 'C');
    } else if (column < s.column) {
      const std::string back = csi(s.column - column, 'D');
      const auto n = static_cast<std::size_t>(s.column - column);
      m += n <= back.size() ? std::string(n, '\b') : back;
    }
    if (m.size() < best.size()) best = m;
  }
  return best;
}

std::string Renderer::spanBytes(Pen pen, const TextScreen::Page& cells, int row, int from,
                                int to) const {
  std::string out;
  writeSpan(pen, out, cells, row, from, to);
  return out;
}

void Renderer::writeSpan(Pen& pen, std::string& out, const TextScreen::Page& cells, int row,
                         int from, int to) const {
  const int base = row * kScreenColumns;
  for (int c = from; c <= to;) {
    const CellWord w = cells[base + c];
    int e = c;
    while (e < to && cells[base + e + 1] == w) ++e;
    const int length = e - c + 1;
    const std::uint8_t attribute = cellAttribute(w);
    out += sgrChange(pen.attribute, attribute, options_);
    pen.attribute = attribute;
    const std::string& glyph = glyphs_[cellChar(w)];
    std::string run;
    for (int i = 0; i < length; ++i) run += glyph;
    if (length >= 2 && (glyph.size() == 1 ? options_.repeat : options_.repeatUnicode)) {
      std::string repeated = glyph + csi(length - 1, 'b');
      if (repeated.size() < run.size()) run = std::move(repeated);
    }
    int cursorAfter = e + 1;
    if (e == to && blank(w) && erasable(attribute, Erase::kCharacters)) {
      // Erasing characters leaves the cursor where it is (so only the span's last run may):
      // worth it only with the move past them.
      const std::string erase = csi(length, 'X');
      if (erase.size() + csi(length, 'C').size() < run.size()) {
        run = erase;
        cursorAfter = c;
      }
    }
    out += run;
    pen.row = row;
    pen.column = cursorAfter;
    c = e + 1;
  }
}

void Renderer::writeRow(Terminal& t, std::string& out, const TextScreen::Page& cells,
                        int row) const {
  const int base = row * kScreenColumns;
  const auto changed = [&](int c) { return t.cells[base + c] != cells[base + c]; };
  int last = kScreenColumns - 1;
  while (last >= 0 && !changed(last)) --last;
  if (last < 0) return;
  // The row's tail of one blank colour, which an erase to the end of the line can draw.
  const CellWord tail = cells[base + kScreenColumns - 1];
  int tailStart = kScreenColumns;
  if (blank(tail) && erasable(cellAttribute(tail), Erase::kLine))
    while (tailStart > 0 && cells[base + tailStart - 1] == tail) --tailStart;
  const auto nextChanged = [&](int c) {
    while (c <= last && !changed(c)) ++c;
    return c;
  };
  const auto mark = [&](int from, int to) {
    for (int c = from; c <= to; ++c) t.cells[base + c] = cells[base + c];
  };

  Pen& pen = t.pen;
  for (int c = nextChanged(0); c <= last;) {
    out += moveTo(pen, row, c);
    pen.row = row;
    pen.column = c;
    if (c >= tailStart) {
      const std::string erase = sgrChange(pen.attribute, cellAttribute(tail), options_) + "\x1b[K";
      if (erase.size() <= spanBytes(pen, cells, row, c, last).size()) {
        out += erase;
        pen.attribute = cellAttribute(tail);
        mark(c, kScreenColumns - 1);
        return;
      }
      if (!changed(c)) { // here only for the erase: the cells are right already
        c = nextChanged(c);
        continue;
      }
    }
    // The changed cells from here, and the unchanged cells up to the next change wherever
    // writing them costs less than moving over them.
    int e = c;
    while (e < last && changed(e + 1)) ++e;
    while (e < last && e + 1 < tailStart) {
      const int n = nextChanged(e + 1);
      Pen after = pen;
      std::string stopHere;
      writeSpan(after, stopHere, cells, row, c, e);
      if (spanBytes(pen, cells, row, c, n - 1).size() >
          stopHere.size() + moveTo(after, row, n).size())
        break;
      e = n;
      while (e < last && changed(e + 1)) ++e;
    }
    writeSpan(pen, out, cells, row, c, e);
    mark(c, e);
    // Where the blank tail begins right after, an erase from here needs no move.
    c = e + 1 >= tailStart && e + 1 < kScreenColumns ? e + 1 : nextChanged(e + 1);
  }
}

std::string Renderer::body(Terminal& t, const TextScreen::Page& cells) const {
  std::string out;
  for (int row = 0; row < kScreenRows; ++row) writeRow(t, out, cells, row);
  return out;
}

std::string Renderer::frame(const TextScreen::Page& cells, CursorState cursor) {
  Terminal t = terminal_;
  std::string out;
  if (!valid_) {
    // Whatever the terminal showed goes: a scroll region a program before left set (line
    // feeds and relative moves stop at its margins), the pen, the cells. The cursor is
    // anywhere, shown or not.
    out = "\x1b[0m\x1b[2J";
    cursorShown_ = -1;
    t.cells.fill(options_.monochrome ? makeCell(' ', 0x07) : -1);
    t.pen = {options_.monochrome ? 0x07 : -1, -1, -1};
  }
  int changedCells = 0;
  int changedRow = -2; // the one row with changes, -1 when there are several
  for (int i = 0; i < kScreenCells; ++i) {
    if (t.cells[i] == cells[i]) continue;
    ++changedCells;
    const int row = i / kScreenColumns;
    changedRow = changedRow == -2 || changedRow == row ? row : -1;
  }
  out += body(t, cells);

  if (changedCells >= kScreenColumns) {
    // The alternative: the whole screen erased in its commonest blank colour, then the rest.
    std::array<int, 256> blanks{};
    for (CellWord w : cells)
      if (cellChar(w) == ' ') ++blanks[cellAttribute(w)];
    const auto common =
        static_cast<std::uint8_t>(std::max_element(blanks.begin(), blanks.end()) - blanks.begin());
    if (blanks[common] >= kScreenColumns && erasable(common, Erase::kScreen)) {
      Terminal u = terminal_;
      if (!valid_) u.pen = {};
      std::string alternative = sgrChange(u.pen.attribute, common, options_) + "\x1b[2J";
      u.pen.attribute = common;
      u.cells.fill(makeCell(' ', common));
      alternative += body(u, cells);
      if (alternative.size() < out.size()) {
        out = std::move(alternative);
        t = u;
        changedRow = -1;
      }
    }
  }

  std::string result = valid_ ? "" : "\x1b[r"; // the scroll region reset, whichever way won
  if (!out.empty() && cursorShown_ != 0) {
    // Keeping the cursor on while cells are written is worth it only where it moves no
    // further than along its own row.
    const bool alongItsRow =
        valid_ && cursor.visible && cursorShown_ == 1 && changedRow == cursor.row - 1;
    if (!alongItsRow) {
      result += "\x1b[?25l";
      cursorShown_ = 0;
    }
  }
  result += out;
  if (cursor.visible) {
    result += moveTo(t.pen, cursor.row - 1, cursor.column - 1);
    t.pen.row = cursor.row - 1;
    t.pen.column = cursor.column - 1;
    if (cursorShown_ != 1) {
      result += "\x1b[?25h";
      cursorShown_ = 1;
    }
  } else if (cursorShown_ != 0) {
    result += "\x1b[?25l";
    cursorShown_ = 0;
  }
  terminal_ = t;
  valid_ = true;
  return result;
}

} // namespace kw
