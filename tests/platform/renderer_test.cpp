// The frame writer: what the user sees after its bytes are the cells asked for, whatever it
// saves; colours in DOS order; the fewest bytes where a change is small.
#include "platform/renderer.h"

#include <gtest/gtest.h>
#include <vterm.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "platform/cp437.h"

namespace kw {
namespace {

// A terminal emulator the bytes are fed through.
class Emulator {
public:
  Emulator(int rows, int columns) : rows_(rows), columns_(columns) {
    vt_ = vterm_new(rows, columns);
    vterm_set_utf8(vt_, 1);
    screen_ = vterm_obtain_screen(vt_);
    callbacks_.settermprop = [](VTermProp prop, VTermValue* val, void* user) {
      if (prop == VTERM_PROP_CURSORVISIBLE)
        static_cast<Emulator*>(user)->cursorVisible = val->boolean;
      return 1;
    };
    vterm_screen_set_callbacks(screen_, &callbacks_, this);
    vterm_screen_reset(screen_, 1);
    // As the terminal session leaves it: no wrap at the right edge, the cursor hidden.
    feed("\x1b[?7l\x1b[?25l");
  }
  ~Emulator() { vterm_free(vt_); }
  Emulator(const Emulator&) = delete;
  Emulator& operator=(const Emulator&) = delete;

  void feed(const std::string& bytes) { vterm_input_write(vt_, bytes.data(), bytes.size()); }

  // One cell as the user sees it: its text and every attribute that shows.
  std::string cell(int row0, int column0) const {
    VTermScreenCell c{};
    vterm_screen_get_cell(screen_, {row0, column0}, &c);
    std::string out = c.chars[0] ? "" : " ";
    for (int i = 0; i < VTERM_MAX_CHARS_PER_CELL && c.chars[i]; ++i) appendUtf8(out, c.chars[i]);
    const auto colour = [](const VTermColor& k) {
      if (VTERM_COLOR_IS_DEFAULT_FG(&k) || VTERM_COLOR_IS_DEFAULT_BG(&k)) return std::string("d");
      if (VTERM_COLOR_IS_INDEXED(&k)) return std::to_string(k.indexed.idx);
      return std::to_string(k.rgb.red) + ',' + std::to_string(k.rgb.green) + ',' +
             std::to_string(k.rgb.blue);
    };
    const bool blank = out == " ";
    // A blank shows its background only, unless underlined or reversed.
    if (!blank || c.attrs.underline || c.attrs.reverse) out += " fg" + colour(c.fg);
    out += " bg" + colour(c.bg);
    if (c.attrs.reverse) out += " rev";
    if (c.attrs.underline) out += " ul";
    if (!blank && c.attrs.bold) out += " bold";
    if (c.attrs.blink) out += " blink"; // a terminal may show it as a bright background
    return out;
  }
  // Every cell and the cursor, with the first difference from `other` named.
  std::string differenceFrom(const Emulator& other) const {
    for (int r = 0; r < rows_; ++r)
      for (int c = 0; c < columns_; ++c)
        if (cell(r, c) != other.cell(r, c))
          return "row " + std::to_string(r + 1) + " column " + std::to_string(c + 1) + ": '" +
                 cell(r, c) + "' instead of '" + other.cell(r, c) + "'";
    if (cursorVisible != other.cursorVisible) return "cursor visibility";
    if (cursorVisible && cursor() != other.cursor()) return "cursor position";
    return {};
  }
  std::pair<int, int> cursor() const {
    VTermPos p{};
    vterm_state_get_cursorpos(vterm_obtain_state(vt_), &p);
    return {p.row, p.col};
  }
  bool cursorVisible = true;

private:
  int rows_, columns_;
  VTerm* vt_;
  VTermScreen* screen_;
  VTermScreenCallbacks callbacks_{};
};

// The plain way to show a page: every cell at an absolute position with its whole colour.
std::string everyCell(const TextScreen::Page& page, CursorState cursor, const RenderOptions& o) {
  std::string out = "\x1b[0m\x1b[2J";
  for (int i = 0; i < kScreenCells; ++i) {
    out += "\x1b[" + std::to_string(i / kScreenColumns + 1) + ';' +
           std::to_string(i % kScreenColumns + 1) + 'H' +
           sgrForAttribute(cellAttribute(page[i]), o);
    if (o.utf8) appendUtf8(out, cp437ToUnicode(cellChar(page[i])));
    else out += asciiStandIn(cellChar(page[i]));
  }
  if (cursor.visible)
    out +=
        "\x1b[" + std::to_string(cursor.row) + ';' + std::to_string(cursor.column) + "H\x1b[?25h";
  else out += "\x1b[?25l";
  return out;
}

// Pages drawn the way the program draws its screens.
struct Page {
  TextScreen::Page cells{};
  CursorState cursor{};
  Page& fill(std::uint8_t attribute, std::uint8_t ch = ' ') {
    cells.fill(makeCell(ch, attribute));
    return *this;
  }
  Page& text(int row, int column, std::uint8_t attribute, std::string_view s) { // 1-based
    for (std::size_t i = 0; i < s.size() && column - 1 + static_cast<int>(i) < kScreenColumns; ++i)
      cells[(row - 1) * kScreenColumns + column - 1 + static_cast<int>(i)] =
          makeCell(static_cast<std::uint8_t>(s[i]), attribute);
    return *this;
  }
  Page& box(int top, int left, int bottom, int right, std::uint8_t attribute) {
    for (int r = top; r <= bottom; ++r) {
      std::string line(static_cast<std::size_t>(right - left + 1), ' ');
      if (r == top || r == bottom) std::fill(line.begin() + 1, line.end() - 1, '\xCD');
      line.front() = r == top ? '\xC9' : r == bottom ? '\xC8' : '\xBA';
      line.back() = r == top ? '\xBB' : r == bottom ? '\xBC' : '\xBA';
      text(r, left, attribute, line);
    }
    for (int r = top + 1; r <= bottom + 1; ++r) // the shadow
      for (int c = (r == bottom + 1 ? left + 2 : right + 1); c <= right + 2; ++c)
        cells[(r - 1) * kScreenColumns + c - 1] =
            makeCell(cellChar(cells[(r - 1) * kScreenColumns + c - 1]), 0x08);
    return *this;
  }
  Page& at(int row, int column) {
    cursor = {true, row, column};
    return *this;
  }
};

constexpr std::uint8_t kWall = 0x17, kBar = 0x70, kField = 0x1E, kHighlight = 0x0F, kMenu = 0x30;

Page mainScreen() {
  Page p;
  p.fill(kWall, '\xB2');
  p.text(1, 1, kBar, std::string(80, ' '));
  p.text(1, 1, kBar, "Main Menu   Help-Utilities   Quit");
  p.text(1, 45, kBar, "KidsWarden  -  the baby-sitter's guide");
  p.text(25, 1, kBar, std::string(80, ' '));
  p.text(25, 1, kBar, "Press the F10 key for the Main Menu.");
  p.text(25, 68, kBar, "Time 13:30:00");
  return p;
}

Page menuOpen(int highlighted) {
  Page p = mainScreen();
  p.box(2, 3, 12, 40, kMenu);
  const char* entries[] = {"Whereabouts tonight", "Work and school", "Secondary numbers to call",
                           "Emergency numbers",   "Alarms",          "Sitters"};
  for (int i = 0; i < 6; ++i)
    p.text(3 + i, 5, i == highlighted ? kHighlight : kMenu,
           std::string(" ") + entries[i] + std::string(34 - std::strlen(entries[i]), ' '));
  p.text(25, 1, kBar, std::string(80, ' '));
  p.text(25, 1, kBar,
         highlighted == 0 ? "Where the parents are tonight" : "Work and school numbers");
  return p;
}

Page field(const std::string& typed) {
  Page p;
  p.fill(0x1F);
  p.text(5, 3, 0x1F, "Name:");
  p.text(5, 10, kField, std::string(30, ' '));
  p.text(5, 10, kField, typed);
  p.at(5, 10 + static_cast<int>(typed.size()));
  return p;
}

Page saverBlank() {
  Page p;
  p.fill(0x07);
  p.text(12, 7, 0x07, "Clearing the screen to help prevent screen burn in. Please Wait ....");
  p.text(14, 30, 0x07, "Press ANY key to return");
  return p;
}

Page clockTick() {
  Page p = mainScreen();
  p.text(25, 68, kBar, "Time 13:30:01");
  return p;
}

struct Terminal {
  const char* name;
  RenderOptions options;
  int rows = kScreenRows, columns = kScreenColumns;
};

// xterm and tmux repeat and erase in colour; the Linux console erases in colour but does
// not repeat; an unknown terminal gets neither; a window larger than the screen gets no
// erase of lines or the screen.
// tmux repeats only ASCII characters.
const Terminal kTerminals[] = {
    {"xterm", {false, true, false, true, true, true}},
    {"linux console", {false, true, false, false, false, true}},
    {"unknown", {false, true, false, false, false, false}},
    {"monochrome", {false, true, true, false, false, false}},
    {"ascii", {false, false, false, true, false, true}},
    {"truecolour", {true, true, false, true, true, true}},
    {"larger window", {false, true, false, true, true, true}, 30, 100},
    {"tmux", {false, true, false, true, false, true}},
};

struct Change {
  const char* name;
  Page before, after;
};

std::vector<Change> changes() {
  return {
      {"typed character", field("abc"), field("abcd")}, {"Backspace", field("abcd"), field("abc")},
      {"highlight down", menuOpen(0), menuOpen(1)},     {"menu open", mainScreen(), menuOpen(0)},
      {"menu close", menuOpen(0), mainScreen()},        {"saver blank", mainScreen(), saverBlank()},
      {"saver return", saverBlank(), mainScreen()},     {"clock tick", mainScreen(), clockTick()},
      {"a field appears", mainScreen(), field("")},
  };
}

// Shows `before`, then `after`; the emulator must show `after` exactly as the plain way does.
std::string afterChange(const Terminal& term, const Page& before, const Page& after,
                        std::string* bytes = nullptr) {
  Renderer r(term.options);
  r.setTerminalSize(term.rows, term.columns);
  Emulator mine(term.rows, term.columns), plain(term.rows, term.columns);
  mine.feed(r.frame(before.cells, before.cursor));
  const std::string frame = r.frame(after.cells, after.cursor);
  if (bytes) *bytes = frame;
  mine.feed(frame);
  plain.feed(everyCell(after.cells, after.cursor, term.options));
  return mine.differenceFrom(plain);
}

TEST(Renderer, EveryChangeShowsTheSameScreenAsWritingEveryCell) {
  for (const Terminal& term : kTerminals)
    for (const Change& change : changes()) {
      SCOPED_TRACE(std::string(term.name) + ", " + change.name);
      EXPECT_EQ(afterChange(term, change.before, change.after), "");
      // And from nothing: the first frame.
      Renderer r(term.options);
      r.setTerminalSize(term.rows, term.columns);
      Emulator mine(term.rows, term.columns), plain(term.rows, term.columns);
      // A shell's leftovers: text, a colour, a scroll region (an interrupted progress bar).
      mine.feed("\x1b[1;1H\x1b[45mleft over from a shell\x1b[3;10r\x1b[2;5H\x1b[0m");
      mine.feed(r.frame(change.after.cells, change.after.cursor));
      plain.feed(everyCell(change.after.cells, change.after.cursor, term.options));
      EXPECT_EQ(mine.differenceFrom(plain), "");
    }
}

class RandomChanges : public ::testing::TestWithParam<Terminal> {};

TEST_P(RandomChanges, ShowTheSameScreenAsWritingEveryCell) {
  // Rectangles of a few colours and characters, blanks most of all, over and over: every
  // move, repeat and erase the writer picks is checked against the plain way.
  std::mt19937 random(19);
  const std::uint8_t attributes[] = {0x07, 0x17, 0x70, 0x1E, 0x8F, 0x00, 0x01, 0x4F};
  const std::uint8_t characters[] = {' ', ' ', ' ', 0xB2, 'x', 0xCD, 0xFF, 0};
  {
    const Terminal& term = GetParam();
    Renderer r(term.options);
    r.setTerminalSize(term.rows, term.columns);
    Emulator mine(term.rows, term.columns);
    Page page;
    page.fill(0x17);
    for (int step = 0; step < 120; ++step) {
      const int rectangles = 1 + static_cast<int>(random() % 4);
      for (int i = 0; i < rectangles; ++i) {
        const int top = static_cast<int>(random() % 25), left = static_cast<int>(random() % 80);
        const int bottom = std::min(24, top + static_cast<int>(random() % 6));
        const int right = std::min(79, left + static_cast<int>(random() % 81));
        const std::uint8_t a = attributes[random() % 8];
        for (int row = top; row <= bottom; ++row)
          for (int c = left; c <= right; ++c)
            page.cells[row * 80 + c] = makeCell(
                random() % 5 ? characters[(row + c / 7) % 8] : characters[random() % 8], a);
      }
      page.cursor = {random() % 3 == 0, 1 + static_cast<int>(random() % 25),
                     1 + static_cast<int>(random() % 80)};
      mine.feed(r.frame(page.cells, page.cursor));
      if (step % 40 == 39) r.invalidate();
      Emulator plain(term.rows, term.columns);
      plain.feed(everyCell(page.cells, page.cursor, term.options));
      const std::string difference = mine.differenceFrom(plain);
      ASSERT_EQ(difference, "") << "step " << step;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(KnownTerminals, RandomChanges, ::testing::ValuesIn(kTerminals),
                         [](const auto& info) {
                           std::string name = info.param.name;
                           std::replace(name.begin(), name.end(), ' ', '_');
                           return name;
                         });

// Shows each page in turn; the bytes of the last frame, the screen checked after it.
std::string lastFrame(const Terminal& term, const std::vector<Page>& pages) {
  Renderer r(term.options);
  r.setTerminalSize(term.rows, term.columns);
  Emulator mine(term.rows, term.columns), plain(term.rows, term.columns);
  std::string frame;
  for (const Page& p : pages) {
    frame = r.frame(p.cells, p.cursor);
    mine.feed(frame);
  }
  plain.feed(everyCell(pages.back().cells, pages.back().cursor, term.options));
  EXPECT_EQ(mine.differenceFrom(plain), "");
  return frame;
}

TEST(Renderer, SmallChangesCostFewBytes) {
  // Typing goes on where the last key left the cursor and the colour.
  const std::vector<Page> typed = {field("ab"), field("abc"), field("abcd")};
  const std::vector<Page> erased = {field("abcde"), field("abcd"), field("abc")};
  const Terminal& xterm = kTerminals[0];
  EXPECT_EQ(lastFrame(xterm, typed), "d"); // the cursor was there and goes on with it
  EXPECT_EQ(lastFrame(xterm, erased), "\b \b");
  EXPECT_EQ(lastFrame(xterm, {mainScreen(), clockTick()}), "\r\x1b[79C1");
  for (const Terminal& term : kTerminals) {
    SCOPED_TRACE(term.name);
    EXPECT_LE(lastFrame(term, typed).size(), 2u);
    EXPECT_LE(lastFrame(term, erased).size(), 5u);
  }
}

TEST(Renderer, WholeScreensCostLittleWhereTheTerminalRepeatsAndErases) {
  const Terminal& xterm = kTerminals[0];
  EXPECT_LE(lastFrame(xterm, {mainScreen(), saverBlank()}).size(), 200u);
  std::string first;
  Renderer r(xterm.options);
  first = r.frame(mainScreen().cells, {});
  // The wallpaper is one character repeated per row.
  EXPECT_LE(first.size(), 700u);
  EXPECT_NE(first.find("\u2593\x1b[79b"), std::string::npos);
  // Without repeats each cell is written, but never more than before (three bytes a cell
  // of the wallpaper, a move per row and a colour per change).
  Renderer plain(kTerminals[2].options);
  EXPECT_LE(plain.frame(mainScreen().cells, {}).size(), 5983u);
}

// The control sequences in a frame, each as its parameters and final character; a repeat
// ("b") is marked "u" when the character before it is not ASCII.
std::vector<std::string> sequences(const std::string& frame) {
  std::vector<std::string> out;
  for (std::size_t i = frame.find("\x1b["); i != std::string::npos;
       i = frame.find("\x1b[", i + 1)) {
    std::size_t end = i + 2;
    while (end < frame.size() && (std::isdigit(static_cast<unsigned char>(frame[end])) ||
                                  frame[end] == ';' || frame[end] == '?'))
      ++end;
    std::string s = frame.substr(i + 2, end - i - 1);
    if (s.back() == 'b' && i > 0 && static_cast<unsigned char>(frame[i - 1]) >= 0x80) s += 'u';
    out.push_back(s);
  }
  return out;
}

// Whether a frame erases anything: a line, characters or the screen.
bool erases(const std::string& frame) {
  for (const std::string& s : sequences(frame))
    if (s.back() == 'K' || s.back() == 'X' || s.back() == 'J') return true;
  return false;
}

TEST(Renderer, RepeatsAndColourErasesOnlyWhereTheTerminalDoesThem) {
  const Page screens[] = {mainScreen(), saverBlank(), menuOpen(1), field("abc")};
  for (const Terminal& term : kTerminals) {
    SCOPED_TRACE(term.name);
    for (const Page& p : screens) {
      Renderer r(term.options);
      r.setTerminalSize(term.rows, term.columns);
      std::vector<std::string> seen = sequences(r.frame(p.cells, {}));
      const std::vector<std::string> after = sequences(r.frame(mainScreen().cells, {}));
      seen.insert(seen.end(), after.begin(), after.end());
      bool first = true; // the first frame's "0m" and "2J" reset whatever the terminal showed
      for (const std::string& s : seen) {
        const char final = s.back() == 'u' ? 'b' : s.back();
        const bool plainPen = term.options.monochrome;
        const bool exact = term.rows == kScreenRows && term.columns == kScreenColumns;
        if (final == 'b') {
          EXPECT_TRUE(s.back() == 'u' ? term.options.repeatUnicode : term.options.repeat) << s;
        } else if (final == 'X') {
          EXPECT_TRUE(term.options.eraseWithColour) << s;
        } else if (final == 'K' || (final == 'J' && !(first && s == "2J"))) {
          EXPECT_TRUE(plainPen || (term.options.eraseWithColour && exact)) << s;
        }
        if (final == 'J') first = false;
      }
    }
  }
}

TEST(Renderer, BlinkingBlanksAreWrittenNotErased) {
  // An erase in colour takes the background alone; a terminal that shows blink as a bright
  // background would lose it.
  Renderer r(kTerminals[0].options);
  Page p;
  p.fill(0x17);
  r.frame(p.cells, {});
  p.text(5, 1, 0x9E, std::string(80, ' '));
  EXPECT_FALSE(erases(r.frame(p.cells, {})));
  p.fill(0x9E);
  EXPECT_FALSE(erases(r.frame(p.cells, {})));
}

TEST(Renderer, MonochromeErasesOnlyPlainBlanks) {
  // Reverse-video blanks are written: an erase would leave them plain.
  RenderOptions o;
  o.monochrome = true;
  Renderer r(o);
  Page p;
  p.fill(0x07);
  r.frame(p.cells, {});
  p.text(3, 1, 0x70, std::string(80, ' '));
  EXPECT_FALSE(erases(r.frame(p.cells, {})));
  p.text(3, 1, 0x07, std::string(80, ' '));
  EXPECT_EQ(r.frame(p.cells, {}), "\r\x1b[0m\x1b[K");
}

TEST(Renderer, CursorShownWhereTheScreenHasIt) {
  Renderer r;
  Page p;
  p.fill(0x07);
  r.frame(p.cells, {});
  EXPECT_EQ(r.frame(p.cells, {true, 3, 7}), "\x1b[3;7H\x1b[?25h");
  EXPECT_EQ(r.frame(p.cells, {true, 3, 9}), "\x1b[2C");
  EXPECT_EQ(r.frame(p.cells, {true, 3, 8}), "\b");
  EXPECT_EQ(r.frame(p.cells, {false, 3, 8}), "\x1b[?25l");
  EXPECT_TRUE(r.frame(p.cells, {false, 3, 8}).empty()); // nothing changed since
}

TEST(Renderer, AfterTheTerminalWasElsewhereTheCursorIsSetAgain) {
  // A shell may have left the cursor either way: both states are written again.
  Renderer r;
  Page p = field("ab");
  r.frame(p.cells, {});
  r.invalidate();
  EXPECT_EQ(r.frame(p.cells, {}).rfind("\x1b[r\x1b[?25l", 0), 0u);
  r.invalidate();
  EXPECT_TRUE(r.frame(p.cells, p.cursor).ends_with("\x1b[?25h"));
}

TEST(Renderer, CursorHiddenWhileCellsAreWrittenAwayFromItsRow) {
  Renderer r;
  Page p = field("ab");
  r.frame(p.cells, p.cursor);
  p.text(25, 70, 0x70, "13:30");
  const std::string f = r.frame(p.cells, p.cursor);
  EXPECT_EQ(f.rfind("\x1b[?25l", 0), 0u) << f;
  EXPECT_TRUE(f.ends_with("\x1b[?25h")) << f;
}

struct MoveCase {
  const char* name;
  int fromRow, fromColumn, toRow, toColumn; // 1-based
  const char* expected;
};

TEST(Renderer, ShortestCursorMoves) {
  const MoveCase cases[] = {
      {"none", 5, 10, 5, 10, ""},
      {"one right", 5, 10, 5, 11, "\x1b[C"},
      {"three left", 5, 10, 5, 7, "\b\b\b"},
      {"four left", 5, 10, 5, 6, "\b\b\b\b"},
      {"five left", 5, 10, 5, 5, "\x1b[5D"},
      {"start of the row", 5, 40, 5, 1, "\r"},
      {"next row start", 5, 40, 6, 1, "\r\n"},
      {"two rows down, same column", 5, 40, 7, 40, "\x1b[2B"},
      {"one row up", 5, 40, 4, 40, "\x1b[A"},
      {"far", 20, 70, 2, 3, "\x1b[2;3H"},
      {"home", 20, 70, 1, 1, "\x1b[H"},
  };
  for (const MoveCase& c : cases) {
    SCOPED_TRACE(c.name);
    Renderer r;
    Page p;
    p.fill(0x07);
    r.frame(p.cells, {true, c.fromRow, c.fromColumn});
    EXPECT_EQ(r.frame(p.cells, {true, c.toRow, c.toColumn}), c.expected);
  }
}

TEST(Renderer, AfterTheLastColumnOnlyCarriageReturnOrAnAbsoluteMove) {
  // Where the cursor is after the right edge differs between terminals.
  Renderer r;
  Page p;
  p.fill(0x07);
  r.frame(p.cells, {});
  p.text(3, 80, 0x07, "x");
  EXPECT_EQ(r.frame(p.cells, {true, 3, 79}), "\x1b[3;80Hx\r\x1b[78C\x1b[?25h");
}

struct SgrCase {
  std::uint8_t attribute;
  RenderOptions options;
  const char* expected;
};

TEST(Sgr, MapsPcAttribute) {
  const SgrCase cases[] = {
      {0x17, {}, "\x1b[0;37;44m"},                                       // blue is ANSI 4
      {0x71, {}, "\x1b[0;34;47m"},                                       // blue on light grey
      {0x04, {}, "\x1b[0;31;40m"},                                       // red is ANSI 1
      {0x0E, {}, "\x1b[0;93;40m"},                                       // yellow: bright brown
      {0x8F, {}, "\x1b[0;5;97;40m"},                                     // blinking white
      {0x16, {true, true, false}, "\x1b[0;38;2;170;85;0;48;2;0;0;170m"}, // VGA brown
      {0x70, {false, true, true}, "\x1b[0;7m"},                          // monochrome reverse
      {0x0F, {false, true, true}, "\x1b[0;1m"},                          // monochrome bright
      {0x01, {false, true, true}, "\x1b[0;4m"},                          // monochrome underline
      {0x7F, {false, true, true}, "\x1b[0;7;1m"}, // a bright letter on a reverse bar
  };
  for (const SgrCase& c : cases) EXPECT_EQ(sgrForAttribute(c.attribute, c.options), c.expected);
}

struct SgrChangeCase {
  int from;
  std::uint8_t to;
  bool monochrome;
  const char* expected;
};

TEST(Sgr, ChangesOnlyWhatChanged) {
  const SgrChangeCase cases[] = {
      {-1, 0x17, false, "\x1b[0;37;44m"}, // unknown: everything
      {0x17, 0x17, false, ""},
      {0x17, 0x1E, false, "\x1b[93m"},    // the foreground alone
      {0x17, 0x47, false, "\x1b[41m"},    // the background alone
      {0x17, 0x97, false, "\x1b[5m"},     // blink on
      {0x97, 0x17, false, "\x1b[25m"},    // blink off
      {0x17, 0x70, false, "\x1b[30;47m"}, // both
      {0x07, 0x70, true, "\x1b[7m"},      // monochrome: an attribute added
      {0x70, 0x07, true, "\x1b[0m"},      // taken away: a reset (no VT100 code undoes one)
      {0x07, 0x02, true, ""},             // two attributes a monochrome screen shows alike
  };
  for (const SgrChangeCase& c : cases) {
    RenderOptions o;
    o.monochrome = c.monochrome;
    EXPECT_EQ(sgrChange(c.from, c.to, o), c.expected) << c.from << " to " << int(c.to);
  }
}

TEST(Renderer, AsciiStandInsWithoutUtf8) {
  RenderOptions o;
  o.utf8 = false;
  Renderer r(o);
  Page p;
  p.fill(0x07);
  r.frame(p.cells, {});
  p.text(1, 1, 0x07, "\xB1");
  EXPECT_EQ(r.frame(p.cells, {}), "\x1b[H#");
}

} // namespace
} // namespace kw
