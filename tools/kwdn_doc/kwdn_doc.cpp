// KWDN-DOC.EXE: shows the KidsWarden user's guide in a simple pager (arrows, PgUp/PgDn,
// Space, Home/End; q or Esc leaves). Written to a pipe or file, it prints the guide.
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "guide_text.h"

namespace {

volatile sig_atomic_t gResized = 0;
void onResize(int) { gResized = 1; }

std::vector<std::string> guideLines() {
  std::vector<std::string> lines;
  std::string text = kGuideText;
  std::size_t at = 0;
  while (at <= text.size()) {
    const std::size_t end = std::min(text.find('\n', at), text.size());
    lines.push_back(text.substr(at, end - at));
    at = end + 1;
  }
  while (!lines.empty() && lines.back().empty()) lines.pop_back();
  if (!lines.empty() && lines.front().empty()) lines.erase(lines.begin());
  return lines;
}

void writeAll(const std::string& s) {
  std::size_t done = 0;
  while (done < s.size()) {
    const ssize_t n = write(STDOUT_FILENO, s.data() + done, s.size() - done);
    if (n <= 0) return;
    done += static_cast<std::size_t>(n);
  }
}

enum class Key { kNone, kUp, kDown, kPageUp, kPageDown, kHome, kEnd, kQuit };

Key readKey() {
  char buf[16];
  const ssize_t n = read(STDIN_FILENO, buf, sizeof buf);
  if (n <= 0) return Key::kQuit;
  const std::string s(buf, static_cast<std::size_t>(n));
  if (s == "q" || s == "Q" || s == "\x1b") return Key::kQuit;
  if (s == "\x1b[A" || s == "\x1bOA" || s == "k") return Key::kUp;
  if (s == "\x1b[B" || s == "\x1bOB" || s == "j" || s == "\r") return Key::kDown;
  if (s == "\x1b[5~" || s == "b") return Key::kPageUp;
  if (s == "\x1b[6~" || s == " ") return Key::kPageDown;
  if (s == "\x1b[H" || s == "\x1bOH" || s == "\x1b[1~" || s == "\x1b[7~" || s == "g") return Key::kHome;
  if (s == "\x1b[F" || s == "\x1bOF" || s == "\x1b[4~" || s == "\x1b[8~" || s == "G") return Key::kEnd;
  return Key::kNone;
}

void draw(const std::vector<std::string>& lines, int top, int rows, int columns) {
  std::string out = "\x1b[H\x1b[2J";
  const int body = rows - 1;
  for (int i = 0; i < body && top + i < static_cast<int>(lines.size()); ++i) {
    std::string line = lines[static_cast<std::size_t>(top + i)];
    if (static_cast<int>(line.size()) > columns) line.resize(static_cast<std::size_t>(columns));
    out += "\x1b[" + std::to_string(i + 1) + ";1H" + line;
  }
  const int last = std::min(top + body, static_cast<int>(lines.size()));
  char status[160];
  std::snprintf(status, sizeof status, " KidsWarden user's guide - lines %d-%d of %zu - q leaves ", top + 1, last,
                lines.size());
  out += "\x1b[" + std::to_string(rows) + ";1H\x1b[7m" + std::string(status).substr(0, static_cast<std::size_t>(columns)) +
         "\x1b[0m";
  writeAll(out);
}

} // namespace

int main() {
  const auto lines = guideLines();
  if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO)) {
    for (const auto& l : lines) std::printf("%s\n", l.c_str());
    return 0;
  }
  termios saved{};
  tcgetattr(STDIN_FILENO, &saved);
  termios raw = saved;
  raw.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);
  raw.c_cc[VMIN] = 1;
  raw.c_cc[VTIME] = 0;
  tcsetattr(STDIN_FILENO, TCSANOW, &raw);
  struct sigaction sa{};
  sa.sa_handler = onResize;
  sigaction(SIGWINCH, &sa, nullptr);
  writeAll("\x1b[?1049h\x1b[?25l");

  int top = 0;
  for (;;) {
    winsize ws{};
    ioctl(STDOUT_FILENO, TIOCGWINSZ, &ws);
    const int rows = ws.ws_row > 1 ? ws.ws_row : 25;
    const int columns = ws.ws_col > 0 ? ws.ws_col : 80;
    const int page = std::max(1, rows - 1);
    const int maxTop = std::max(0, static_cast<int>(lines.size()) - page);
    top = std::clamp(top, 0, maxTop);
    draw(lines, top, rows, columns);
    gResized = 0;
    pollfd p{STDIN_FILENO, POLLIN, 0};
    if (poll(&p, 1, -1) <= 0) continue; // a resize interrupts the wait: draw again
    const Key key = readKey();
    if (key == Key::kQuit) break;
    switch (key) {
    case Key::kUp: --top; break;
    case Key::kDown: ++top; break;
    case Key::kPageUp: top -= page; break;
    case Key::kPageDown: top += page; break;
    case Key::kHome: top = 0; break;
    case Key::kEnd: top = maxTop; break;
    default: break;
    }
  }
  writeAll("\x1b[?25h\x1b[?1049l");
  tcsetattr(STDIN_FILENO, TCSANOW, &saved);
  return 0;
}
