// KWDN-DOC.EXE: shows the KidsWarden user's guide in a simple pager (arrows, PgUp/PgDn,
// Space, Home/End; q, Esc or Ctrl+C leaves). It draws and reads keys through the program's
// own terminal layer, so the terminal is restored whatever ends it. Written to a pipe or a
// file, it prints the guide.
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "guide_text.h"
#include "platform/cp437.h"
#include "platform/terminal_platform.h"

namespace {

// The bottom screen row is kept for the status bar, so the guide fills all rows above it.
constexpr int kBodyRows = kw::kScreenRows - 1;
constexpr int kStatusAttribute = 0x70; // black on light grey

// The loop runs while at <= size, so text that does not end in '\n' still yields its last piece;
// std::min turns npos into size. For example, "\na\n" splits into "", "a" and "", and the trimming
// below leaves just "a".
std::vector<std::string> guideLines() {
  std::vector<std::string> lines;
  const std::string text = kGuideText;
  std::size_t at = 0;
  while (at <= text.size()) {
    const std::size_t end = std::min(text.find('\n', at), text.size());
    lines.push_back(text.substr(at, end - at));
    at = end + 1;
  }
  while (!lines.empty() && lines.back().empty()) lines.pop_back();
  // Only one leading empty line is removed: the one the raw string's opening newline produces.
  if (!lines.empty() && lines.front().empty()) lines.erase(lines.begin());
  return lines;
}

void draw(kw::TextScreen& s, const std::vector<std::string>& lines, int top) {
  s.setColour(7, 0);
  s.clear();
  s.setCursorVisible(false);
  // Stops at the last body row or at the end of the guide, whichever comes first, so the last page
  // may leave blank rows.
  for (int i = 0; i < kBodyRows && top + i < static_cast<int>(lines.size()); ++i) {
    s.locate(i + 1, 1);
    s.print(kw::cp437(lines[static_cast<std::size_t>(top + i)]).substr(0, kw::kScreenColumns));
  }
  // Gives the 1-based number of the last line shown. With top at 0 and fewer lines than kBodyRows,
  // it is the line count rather than top + kBodyRows.
  const int last = std::min(top + kBodyRows, static_cast<int>(lines.size()));
  char status[120];
  std::snprintf(status, sizeof status, " KidsWarden user's guide - lines %d-%d of %zu - q leaves",
                top + 1, last, lines.size());
  std::string bar = status;
  bar.resize(kw::kScreenColumns - 1, ' '); // the last cell stays blank: nothing scrolls
  // The low four bits of the attribute are the foreground (0) and the high four bits the
  // background (7).
  s.setColour(kStatusAttribute & 15, kStatusAttribute >> 4);
  s.locate(kw::kScreenRows, 1);
  s.print(bar);
}

enum class Move { kNone, kUp, kDown, kPageUp, kPageDown, kHome, kEnd, kQuit };

Move moveFor(kw::KeyWord k) {
  namespace scan = kw::scan;
  // A ch of 0 marks a key that only has a scan code, such as an arrow or PgUp, so the scan code
  // decides the move.
  if (k.ch == 0) {
    switch (k.scan) {
    case scan::kUp: return Move::kUp;
    case scan::kDown: return Move::kDown;
    case scan::kPageUp: return Move::kPageUp;
    case scan::kPageDown: return Move::kPageDown;
    case scan::kHome: return Move::kHome;
    case scan::kEnd: return Move::kEnd;
    default: return Move::kNone;
    }
  }
  switch (k.ch) {
  case 'q':
  case 'Q':
  case 27:
  case 3: return Move::kQuit; // q, Esc, Ctrl+C
  case 'k': return Move::kUp;
  case 'j':
  // Enter (13) moves one line down, like j.
  case 13: return Move::kDown;
  case 'b': return Move::kPageUp;
  case ' ': return Move::kPageDown;
  case 'g': return Move::kHome;
  case 'G': return Move::kEnd;
  default: return Move::kNone;
  }
}

// Blocks until a key arrives. Devices are polled before each check, and the platform waits between
// checks.
kw::KeyWord nextKey(kw::Platform& p) {
  for (;;) {
    p.pollDevices();
    if (p.keyboard().keyWaiting()) return p.keyboard().readKey();
    p.wait(60000);
  }
}

} // namespace

int main() {
  const auto lines = guideLines();
  // When either standard input or standard output is not a terminal, the guide is printed as plain
  // lines without paging.
  if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO)) {
    for (const auto& l : lines) std::printf("%s\n", l.c_str());
    return 0;
  }
  try {
    kw::TerminalPlatform platform(STDIN_FILENO, STDOUT_FILENO);
    // The largest top at which the last page is still full. A guide shorter than the body gives 0,
    // so no move can scroll it.
    const int maxTop = std::max(0, static_cast<int>(lines.size()) - kBodyRows);
    int top = 0;
    for (;;) {
      draw(platform.screen(), lines, top);
      const Move move = moveFor(nextKey(platform));
      if (move == Move::kQuit) break;
      switch (move) {
      case Move::kUp: --top; break;
      case Move::kDown: ++top; break;
      case Move::kPageUp: top -= kBodyRows; break;
      case Move::kPageDown: top += kBodyRows; break;
      case Move::kHome: top = 0; break;
      case Move::kEnd: top = maxTop; break;
      default: break;
      }
      // Keeps top between 0 and maxTop after every move. For example, PgUp at top 5 goes negative
      // and is clamped back to 0.
      top = std::clamp(top, 0, maxTop);
    }
    // Reached only when q, Esc or Ctrl+C ends the loop.
    platform.shutdown();
  } catch (const std::exception& e) {
    // A failure to set up or drive the terminal is reported on stderr, and the program exits with
    // status 1.
    std::fprintf(stderr, "KWDN-DOC.EXE: %s\n", e.what());
    return 1;
  }
  return 0;
}
