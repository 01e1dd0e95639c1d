// Bytes per action: the program in a pseudo-terminal whose screen libvterm keeps, as a
// terminal would (it answers the program's questions too). For each action the bytes written
// from the key until 100 ms of silence, and the lower bound for the same change: the fewest
// bytes an xterm needs for it, worked out here from the screen before and after (cursor moves,
// the changed cells, colour changes, a repeat for a run of one character, an erase for a blank
// run to the end of a row or for the whole screen).
#include "bytes_per_action.h"

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/monotonic_clock.h"
#include "pty_terminal.h"

namespace kwbench {
namespace {

using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point t) {
  return std::chrono::duration<double>(Clock::now() - t).count();
}

struct Colour {
  int kind = 0; // 0 default, 1 indexed, 2 rgb
  int value = 0;
  bool operator==(const Colour&) const = default;
  // The length of its SGR parameter: "34", "94", "38;2;r;g;b", "39".
  int codeLength(bool background) const {
    if (kind == 2) return 9 + 3; // roughly "38;2;170;0;0"
    if (kind == 1 && value >= 8 && background) return 3;
    return 2;
  }
};

struct Pen {
  Colour fg, bg;
  bool blink = false, reverse = false, bold = false, underline = false;
  bool operator==(const Pen&) const = default;
};

struct Cell {
  std::string text;
  Pen pen;
  bool operator==(const Cell&) const = default;
  bool blank() const { return text == " "; }
};

struct Snapshot {
  int rows = 25, columns = 80;
  std::vector<Cell> cells;
  int row = 0, column = 0;
  bool cursorVisible = false;
  Pen pen;
  const Cell& at(int r, int c) const { return cells[static_cast<std::size_t>(r * columns + c)]; }
};

Colour toColour(const kw::test::CellColour& c) {
  if (c.isDefault) return {};
  if (c.indexed) return {1, c.index};
  return {2, (c.r << 16) | (c.g << 8) | c.b};
}

Pen toPen(const kw::test::ScreenCell& c) {
  return {toColour(c.fg), toColour(c.bg), c.blink, c.reverse, c.bold, c.underline};
}

int digits(int n) { return static_cast<int>(std::to_string(n).size()); }
int csiLength(int n) { return 3 + (n == 1 ? 0 : digits(n)); } // ESC [ n X

// The fewest bytes of a cursor move on an xterm. Column `columns` is just past the right edge.
int moveCost(int fromRow, int fromColumn, int toRow, int toColumn, int columns) {
  if (fromRow == toRow && fromColumn == toColumn) return 0;
  int best = toRow == 0 && toColumn == 0
                 ? 3
                 : 3 + digits(toRow + 1) + (toColumn > 0 ? 1 + digits(toColumn + 1) : 0);
  const auto horizontal = [&](int from) {
    if (toColumn == from) return 0;
    if (toColumn > from) return csiLength(toColumn - from);
    return std::min(from - toColumn, csiLength(from - toColumn));
  };
  const int down = toRow - fromRow;
  if (fromColumn < columns) // up or down in the same column, then along the row
    best = std::min(best, (down == 0 ? 0 : csiLength(std::abs(down))) + horizontal(fromColumn));
  // CR first, then line feeds or a move up, then along the row.
  const int vertical = down > 0 ? std::min(down, csiLength(down)) : down < 0 ? csiLength(-down) : 0;
  return std::min(best, 1 + vertical + horizontal(0));
}

int sgrCost(const Pen& from, const Pen& to) {
  int parts = 0, length = 0;
  const auto flag = [&](bool a, bool b) {
    if (a == b) return;
    ++parts;
    length += b ? 1 : 2;
  };
  if (!(from.fg == to.fg)) {
    ++parts;
    length += to.fg.codeLength(false);
  }
  if (!(from.bg == to.bg)) {
    ++parts;
    length += to.bg.codeLength(true);
  }
  flag(from.blink, to.blink);
  flag(from.reverse, to.reverse);
  flag(from.bold, to.bold);
  flag(from.underline, to.underline);
  return parts == 0 ? 0 : 3 + length + parts - 1;
}

// The cells of `to` that differ from `from`, written in order from the cursor and pen of
// `from`; then the cursor.
int lowerBoundFrom(const Snapshot& from, const Snapshot& to) {
  int total = 0;
  int row = from.row, column = from.column;
  Pen pen = from.pen;
  for (int r = 0; r < to.rows; ++r) {
    for (int c = 0; c < to.columns;) {
      if (from.at(r, c) == to.at(r, c)) {
        ++c;
        continue;
      }
      int end = c;
      while (end + 1 < to.columns && !(from.at(r, end + 1) == to.at(r, end + 1))) ++end;
      total += moveCost(row, column, r, c, to.columns);
      for (int i = c; i <= end;) {
        int j = i;
        while (j + 1 <= end && to.at(r, j + 1) == to.at(r, i)) ++j;
        const Cell& cell = to.at(r, i);
        Pen wanted = cell.pen;
        if (cell.blank()) { // a blank shows only its background: the rest of the pen may stay
          wanted.fg = pen.fg;
          wanted.blink = pen.blink;
          wanted.bold = pen.bold;
        }
        total += sgrCost(pen, wanted);
        pen = wanted;
        const int length = j - i + 1;
        const int glyph = static_cast<int>(cell.text.size());
        int cost = std::min(length * glyph, glyph + csiLength(length - 1 == 0 ? 1 : length - 1));
        if (length == 1) cost = glyph;
        if (cell.blank() && j == to.columns - 1) cost = std::min(cost, 3); // ESC [ K
        total += cost;
        i = j + 1;
      }
      row = r;
      column = end + 1;
      c = end + 1;
    }
  }
  if (to.cursorVisible) {
    if (!from.cursorVisible) total += 6;
    total += moveCost(row, column, to.row, to.column, to.columns);
  } else if (from.cursorVisible) {
    total += 6;
  }
  return total;
}

int lowerBound(const Snapshot& from, const Snapshot& to) {
  int best = lowerBoundFrom(from, to);
  // Or the whole screen erased in the commonest blank pen first.
  std::vector<std::pair<int, Pen>> counts;
  for (const Cell& c : to.cells) {
    if (!c.blank()) continue;
    auto it =
        std::find_if(counts.begin(), counts.end(), [&](auto& p) { return p.second == c.pen; });
    if (it == counts.end()) counts.push_back({1, c.pen});
    else ++it->first;
  }
  if (!counts.empty()) {
    const auto common = *std::max_element(counts.begin(), counts.end(),
                                          [](auto& a, auto& b) { return a.first < b.first; });
    Snapshot erased = from;
    for (Cell& c : erased.cells) c = {" ", common.second};
    erased.pen = common.second;
    best = std::min(best, sgrCost(from.pen, common.second) + 4 + lowerBoundFrom(erased, to));
  }
  return best;
}

// The program in a pseudo-terminal whose screen libvterm keeps; libvterm answers the
// program's questions as a terminal does.
class Terminal : public kw::test::PtyTerminal {
public:
  Terminal(const std::string& program, const std::string& folder, const std::string& term)
      : PtyTerminal(program, folder, {{"TERM", term}, {"LANG", "C.UTF-8"}, {"TMUX", ""}}) {}

  std::size_t bytes() const { return output.size(); }
  double secondsQuiet() const {
    return static_cast<double>(kw::monotonicNow() - lastOutputMs) / 1000;
  }
  // Reads until 100 ms pass without output (at most `limitMs`).
  void quiet(int limitMs = 3000) {
    lastOutputMs = kw::monotonicNow();
    waitFor([&] { return secondsQuiet() >= 0.1; }, limitMs);
  }
  Snapshot snapshot() const {
    Snapshot s;
    for (int r = 1; r <= 25; ++r)
      for (int c = 1; c <= 80; ++c) {
        const kw::test::ScreenCell cell = this->cell(r, c);
        Cell out{cell.text, toPen(cell)};
        if (out.blank()) { // a blank shows none of these
          out.pen.fg = {};
          out.pen.blink = out.pen.bold = false;
        }
        s.cells.push_back(out);
      }
    const auto [row, column] = cursorPosition();
    s.row = row - 1;
    s.column = column - 1;
    s.cursorVisible = cursorVisible;
    s.pen = toPen(pen());
    return s;
  }
  bool mainScreenShown() const {
    return rowText(1).find("Main Menu") != std::string::npos &&
           rowText(25).find("Press the F10") != std::string::npos &&
           rowText(25).find("Time ") != std::string::npos && rowText(24).ends_with("\u2593");
  }
};

struct Measured {
  std::string action;
  std::size_t bytes = 0;
  int bound = 0;
  std::string target;
};

// Sends `keys` just after a clock tick (so no tick falls into the frame) and measures.
Measured act(Terminal& t, const std::string& action, const std::string& keys,
             const std::string& target) {
  const std::size_t before = t.bytes();
  t.waitFor([&] { return t.bytes() != before; }, 1500); // a tick
  t.quiet();
  const Snapshot a = t.snapshot();
  const std::size_t start = t.bytes();
  t.send(keys);
  t.settle(30);
  t.quiet();
  return {action, t.bytes() - start, lowerBound(a, t.snapshot()), target};
}

std::string tempFolder() {
  std::string tmpl = (std::filesystem::temp_directory_path() / "kwbytes-XXXXXX").string();
  if (!mkdtemp(tmpl.data())) return {};
  return tmpl;
}

struct FirstScreen {
  double seconds = -1;
  std::size_t bytes = 0;
};

FirstScreen firstScreen(const std::string& program, const std::string& term) {
  const std::string folder = tempFolder();
  FirstScreen out;
  {
    Terminal t(program, folder, term);
    t.lineSpeed = 960;
    const auto start = Clock::now();
    if (t.waitFor([&] { return t.mainScreenShown(); }, 30000)) {
      out.seconds = secondsSince(start);
      out.bytes = t.bytes();
    }
  }
  std::filesystem::remove_all(folder);
  return out;
}

} // namespace

int bytesPerAction(const std::string& program, int idleSeconds) {
  std::printf("Bytes per action (a terminal that repeats and erases in colour: libvterm as "
              "xterm-256color)\n\n");
  std::printf("| %-34s | %8s | %11s | %6s | %-22s |\n", "action", "bytes", "lower bound", "ratio",
              "target");
  std::printf("|%s|%s|%s|%s|%s|\n", std::string(36, '-').c_str(), std::string(10, '-').c_str(),
              std::string(13, '-').c_str(), std::string(8, '-').c_str(),
              std::string(24, '-').c_str());
  const std::string folder = tempFolder();
  std::vector<Measured> rows;
  {
    Terminal t(program, folder, "xterm-256color");
    const std::size_t before = t.bytes();
    if (!t.waitFor([&] { return t.mainScreenShown(); }, 10000)) {
      std::fprintf(stderr, "the program did not show its main screen\n");
      return 1;
    }
    t.quiet();
    Snapshot empty = t.snapshot();
    for (Cell& c : empty.cells) c = {" ", {}};
    empty.pen = {};
    empty.cursorVisible = false;
    rows.push_back({"first screen", t.bytes() - before, lowerBound(empty, t.snapshot()), "~700 B"});
    rows.push_back(act(t, "menu open (F10)", "\x1b[21~", "1.2 x bound"));
    rows.push_back(act(t, "highlight one entry down", "\x1b[B", "1.2 x bound"));
    rows.push_back(act(t, "menu close (Esc)", "\x1b", "1.2 x bound"));
    act(t, "", "\x1b[21~", "");
    act(t, "", "\r", ""); // the first form
    act(t, "", "a", "");  // add an entry
    act(t, "", "1", "");
    rows.push_back(act(t, "a character typed into a field", "2", "<= 2 B"));
    rows.push_back(act(t, "Backspace", "\x7f", "<= 5 B"));
    act(t, "", "\x1b", ""); // leave the form
    t.waitFor([&] { return t.mainScreenShown(); }, 5000);
    // The screen saver: 45 clock updates without a key, then the blank with its message.
    std::size_t start = t.bytes();
    Snapshot last = t.snapshot();
    const auto saverShown = [&] { return t.rowText(6).find("burn-in") != std::string::npos; };
    t.waitFor(
        [&] {
          if (saverShown()) return true;
          if (t.secondsQuiet() >= 0.1) {
            last = t.snapshot();
            start = t.bytes();
          }
          return false;
        },
        70000);
    t.quiet();
    rows.push_back(
        {"screen saver blank", t.bytes() - start, lowerBound(last, t.snapshot()), "<= 200 B"});
    rows.push_back(act(t, "screen saver return (a key)", "x", "1.2 x bound"));
  }
  std::filesystem::remove_all(folder);
  for (const Measured& m : rows)
    std::printf("| %-34s | %6zu B | %9d B | %6.2f | %-22s |\n", m.action.c_str(), m.bytes, m.bound,
                m.bound ? static_cast<double>(m.bytes) / m.bound : 0.0, m.target.c_str());

  std::printf("\nThe first full screen read at 960 bytes a second (9600 baud)\n\n");
  std::printf("| %-44s | %9s | %8s | %-16s |\n", "terminal", "time", "bytes", "target");
  std::printf("|%s|%s|%s|%s|\n", std::string(46, '-').c_str(), std::string(11, '-').c_str(),
              std::string(10, '-').c_str(), std::string(18, '-').c_str());
  const FirstScreen repeating = firstScreen(program, "xterm-256color");
  const FirstScreen console = firstScreen(program, "linux");
  std::printf("| %-44s | %7.2f s | %6zu B | %-16s |\n", "repeats (xterm-256color)",
              repeating.seconds, repeating.bytes, "<= 1.0 s");
  std::printf("| %-44s | %7.2f s | %6zu B | %-16s |\n",
              "no repeats (TERM=linux: the Linux console)", console.seconds, console.bytes,
              "<= 6.23 s");

  // Idle on the main screen, the saver's cycles included, with and without repeats side by side.
  std::printf("\nIdle on the main screen for %d s (the clock each second, the screen saver "
              "after 45 s without a key)\n\n",
              idleSeconds);
  std::printf("| %-44s | %12s | %-16s |\n", "terminal", "bytes/s", "target");
  std::printf("|%s|%s|%s|\n", std::string(46, '-').c_str(), std::string(14, '-').c_str(),
              std::string(18, '-').c_str());
  const std::string f1 = tempFolder(), f2 = tempFolder();
  {
    Terminal a(program, f1, "xterm-256color"), b(program, f2, "linux");
    a.waitFor([&] { return a.mainScreenShown(); }, 10000);
    b.waitFor([&] { return b.mainScreenShown(); }, 10000);
    const std::size_t a0 = a.bytes(), b0 = b.bytes();
    const auto start = Clock::now();
    while (secondsSince(start) < idleSeconds) {
      a.settle(100);
      b.settle(100);
    }
    const double s = secondsSince(start);
    std::printf("| %-44s | %8.1f B/s | %-16s |\n", "repeats (xterm-256color)",
                static_cast<double>(a.bytes() - a0) / s, "<= 40 B/s");
    std::printf("| %-44s | %8.1f B/s | %-16s |\n", "no repeats (TERM=linux)",
                static_cast<double>(b.bytes() - b0) / s, "reported");
  }
  std::filesystem::remove_all(f1);
  std::filesystem::remove_all(f2);
  std::printf("\n");
  return 0;
}

} // namespace kwbench
