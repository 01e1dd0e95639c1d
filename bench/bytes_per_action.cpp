// Bytes per action: the program in a pseudo-terminal whose screen libvterm keeps, as a
// terminal would (it answers the program's questions too). For each action the bytes written
// from the key until 100 ms of silence, and the lower bound for the same change: the fewest
// bytes an xterm needs for it, worked out here from the screen before and after (cursor moves,
// the changed cells, colour changes, a repeat for a run of one character, an erase for a blank
// run to the end of a row or for the whole screen).
#include "bytes_per_action.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <vterm.h>

#include "platform/cp437.h"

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

Colour toColour(const VTermColor& c) {
  if (VTERM_COLOR_IS_DEFAULT_FG(&c) || VTERM_COLOR_IS_DEFAULT_BG(&c)) return {};
  if (VTERM_COLOR_IS_INDEXED(&c)) return {1, c.indexed.idx};
  return {2, (c.rgb.red << 16) | (c.rgb.green << 8) | c.rgb.blue};
}

std::string utf8(uint32_t ch) {
  std::string out;
  kw::appendUtf8(out, ch);
  return out;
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

// A program in a pseudo-terminal and the terminal's screen.
class Terminal {
public:
  Terminal(const std::string& program, const std::string& folder, const std::string& term)
      : vt_(vterm_new(25, 80)) {
    vterm_set_utf8(vt_, 1);
    screen_ = vterm_obtain_screen(vt_);
    vterm_screen_enable_altscreen(screen_, 1);
    callbacks_.settermprop = [](VTermProp prop, VTermValue* val, void* user) {
      if (prop == VTERM_PROP_CURSORVISIBLE)
        static_cast<Terminal*>(user)->cursorVisible_ = val->boolean;
      return 1;
    };
    vterm_screen_set_callbacks(screen_, &callbacks_, this);
    vterm_screen_reset(screen_, 1);
    vterm_output_set_callback(
        vt_,
        [](const char* s, size_t len, void* user) {
          // The terminal's answers go back to the program at once.
          [[maybe_unused]] ssize_t n = write(*static_cast<int*>(user), s, len);
        },
        &master_);
    winsize ws{};
    ws.ws_row = 25;
    ws.ws_col = 80;
    pid_ = forkpty(&master_, nullptr, nullptr, &ws);
    if (pid_ == 0) {
      if (chdir(folder.c_str()) != 0) _exit(126);
      setenv("TERM", term.c_str(), 1);
      setenv("LANG", "C.UTF-8", 1);
      unsetenv("COLORTERM");
      unsetenv("TMUX");
      execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
      _exit(127);
    }
    fcntl(master_, F_SETFL, fcntl(master_, F_GETFL) | O_NONBLOCK);
  }
  ~Terminal() {
    kill(pid_, SIGTERM);
    int status;
    waitpid(pid_, &status, 0);
    close(master_);
    vterm_free(vt_);
  }
  Terminal(const Terminal&) = delete;
  Terminal& operator=(const Terminal&) = delete;

  // Reads for up to `ms`, at most `bytesPerSecond` (0: as fast as it comes): a line of that
  // speed, counted from the first throttled read.
  void pump(int ms, int bytesPerSecond = 0) {
    const auto end = Clock::now() + std::chrono::milliseconds(ms);
    if (bytesPerSecond && !throttled_) {
      throttled_ = true;
      throttleStart_ = Clock::now();
      throttleBase_ = bytes;
    }
    for (;;) {
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now());
      if (left.count() <= 0) return;
      std::size_t room = 8192;
      if (bytesPerSecond) {
        const double allowed = secondsSince(throttleStart_) * bytesPerSecond;
        const double used = static_cast<double>(bytes - throttleBase_);
        if (allowed - used < 1) {
          usleep(2000);
          continue;
        }
        room = std::min<std::size_t>(room, static_cast<std::size_t>(allowed - used));
      }
      pollfd p{master_, POLLIN, 0};
      if (poll(&p, 1, bytesPerSecond ? 2 : static_cast<int>(left.count())) <= 0) {
        if (!bytesPerSecond) return;
        continue;
      }
      char buf[8192];
      const ssize_t n = read(master_, buf, room);
      if (n <= 0) return;
      bytes += static_cast<std::size_t>(n);
      lastData = Clock::now();
      vterm_input_write(vt_, buf, static_cast<std::size_t>(n));
    }
  }
  // Reads until 100 ms pass without output (at most `limitMs`).
  void settle(int limitMs = 3000) {
    const auto start = Clock::now();
    lastData = Clock::now();
    while (secondsSince(start) * 1000 < limitMs) {
      pump(20);
      if (secondsSince(lastData) >= 0.1) return;
    }
  }
  bool waitFor(const std::function<bool()>& done, double seconds, int bytesPerSecond = 0) {
    const auto start = Clock::now();
    while (secondsSince(start) < seconds) {
      if (done()) return true;
      pump(bytesPerSecond ? 10 : 20, bytesPerSecond);
    }
    return done();
  }
  void send(const std::string& keys) {
    [[maybe_unused]] ssize_t n = write(master_, keys.data(), keys.size());
  }
  std::string rowText(int row0) const {
    std::string s;
    for (int c = 0; c < 80; ++c) {
      VTermScreenCell cell{};
      vterm_screen_get_cell(screen_, {row0, c}, &cell);
      s += cell.chars[0] ? utf8(cell.chars[0]) : " ";
    }
    return s;
  }
  Snapshot snapshot() const {
    Snapshot s;
    for (int r = 0; r < 25; ++r)
      for (int c = 0; c < 80; ++c) {
        VTermScreenCell cell{};
        vterm_screen_get_cell(screen_, {r, c}, &cell);
        Cell out;
        out.text = cell.chars[0] ? utf8(cell.chars[0]) : " ";
        out.pen.fg = toColour(cell.fg);
        out.pen.bg = toColour(cell.bg);
        out.pen.reverse = cell.attrs.reverse;
        out.pen.underline = cell.attrs.underline;
        if (out.text != " ") { // a blank shows none of these
          out.pen.blink = cell.attrs.blink;
          out.pen.bold = cell.attrs.bold;
        } else {
          out.pen.fg = {};
        }
        s.cells.push_back(out);
      }
    VTermState* state = vterm_obtain_state(vt_);
    VTermPos pos{};
    vterm_state_get_cursorpos(state, &pos);
    s.row = pos.row;
    s.column = pos.col;
    s.cursorVisible = cursorVisible_;
    VTermValue v{};
    vterm_state_get_penattr(state, VTERM_ATTR_FOREGROUND, &v);
    s.pen.fg = toColour(v.color);
    vterm_state_get_penattr(state, VTERM_ATTR_BACKGROUND, &v);
    s.pen.bg = toColour(v.color);
    vterm_state_get_penattr(state, VTERM_ATTR_BLINK, &v);
    s.pen.blink = v.boolean;
    vterm_state_get_penattr(state, VTERM_ATTR_REVERSE, &v);
    s.pen.reverse = v.boolean;
    vterm_state_get_penattr(state, VTERM_ATTR_BOLD, &v);
    s.pen.bold = v.boolean;
    vterm_state_get_penattr(state, VTERM_ATTR_UNDERLINE, &v);
    s.pen.underline = v.number != 0;
    return s;
  }
  bool mainScreenShown() const {
    return rowText(0).find("Main Menu") != std::string::npos &&
           rowText(24).find("Press the F10") != std::string::npos &&
           rowText(24).find("Time ") != std::string::npos && rowText(23).ends_with("\u2593");
  }
  pid_t pid() const { return pid_; }

  std::size_t bytes = 0;
  Clock::time_point lastData = Clock::now();

private:
  VTerm* vt_;
  VTermScreen* screen_ = nullptr;
  VTermScreenCallbacks callbacks_{};
  int master_ = -1;
  pid_t pid_ = -1;
  bool cursorVisible_ = true;
  bool throttled_ = false;
  Clock::time_point throttleStart_;
  std::size_t throttleBase_ = 0;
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
  const std::size_t before = t.bytes;
  t.waitFor([&] { return t.bytes != before; }, 1.5); // a tick
  t.settle();
  const Snapshot a = t.snapshot();
  const std::size_t start = t.bytes;
  t.send(keys);
  t.pump(30);
  t.settle();
  return {action, t.bytes - start, lowerBound(a, t.snapshot()), target};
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
    const auto start = Clock::now();
    if (t.waitFor([&] { return t.mainScreenShown(); }, 30, 960)) {
      out.seconds = secondsSince(start);
      out.bytes = t.bytes;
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
    const std::size_t before = t.bytes;
    if (!t.waitFor([&] { return t.mainScreenShown(); }, 10)) {
      std::fprintf(stderr, "the program did not show its main screen\n");
      return 1;
    }
    t.settle();
    Snapshot empty = t.snapshot();
    for (Cell& c : empty.cells) c = {" ", {}};
    empty.pen = {};
    empty.cursorVisible = false;
    rows.push_back({"first screen", t.bytes - before, lowerBound(empty, t.snapshot()), "~700 B"});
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
    t.waitFor([&] { return t.mainScreenShown(); }, 5);
    // The screen saver: 45 clock updates without a key, then the blank with its message.
    std::size_t start = t.bytes;
    Snapshot last = t.snapshot();
    const auto saverShown = [&] { return t.rowText(5).find("burn-in") != std::string::npos; };
    t.waitFor(
        [&] {
          if (saverShown()) return true;
          if (secondsSince(t.lastData) >= 0.1) {
            last = t.snapshot();
            start = t.bytes;
          }
          return false;
        },
        70);
    t.settle();
    rows.push_back(
        {"screen saver blank", t.bytes - start, lowerBound(last, t.snapshot()), "<= 200 B"});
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
    a.waitFor([&] { return a.mainScreenShown(); }, 10);
    b.waitFor([&] { return b.mainScreenShown(); }, 10);
    const std::size_t a0 = a.bytes, b0 = b.bytes;
    const auto start = Clock::now();
    while (secondsSince(start) < idleSeconds) {
      a.pump(100);
      b.pump(100);
    }
    const double s = secondsSince(start);
    std::printf("| %-44s | %8.1f B/s | %-16s |\n", "repeats (xterm-256color)",
                static_cast<double>(a.bytes - a0) / s, "<= 40 B/s");
    std::printf("| %-44s | %8.1f B/s | %-16s |\n", "no repeats (TERM=linux)",
                static_cast<double>(b.bytes - b0) / s, "reported");
  }
  std::filesystem::remove_all(f1);
  std::filesystem::remove_all(f2);
  std::printf("\n");
  return 0;
}

} // namespace kwbench
