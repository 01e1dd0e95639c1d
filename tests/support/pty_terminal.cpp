// The pseudo-terminal harness of the end-to-end tests.
#include "pty_terminal.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <stdexcept>

#include <vterm.h>

#include "platform/cp437.h"
#include "platform/monotonic_clock.h"

namespace kw::test {
namespace {

// The modes the program sets are copied into the terminal's public fields. Returning 1 tells
// libvterm the property was handled.
int onTermProp(VTermProp prop, VTermValue* val, void* user) {
  auto* t = static_cast<PtyTerminal*>(user);
  switch (prop) {
  case VTERM_PROP_ALTSCREEN: t->altScreen = val->boolean; break;
  case VTERM_PROP_CURSORVISIBLE: t->cursorVisible = val->boolean; break;
  case VTERM_PROP_MOUSE: t->mouseMode = val->number; break;
  default: break;
  }
  return 1;
}

// user points at master_ itself, so the descriptor that forkpty stores later is the one written
// to.
void onOutput(const char* s, size_t len, void* user) {
  // The emulator's answers to the program's queries go back to the program.
  const int fd = *static_cast<int*>(user);
  [[maybe_unused]] ssize_t n = ::write(fd, s, len);
}

VTermScreenCallbacks makeCallbacks() {
  VTermScreenCallbacks cb{};
  cb.settermprop = onTermProp;
  return cb;
}
const VTermScreenCallbacks kCallbacks = makeCallbacks();

// An indexed colour keeps its palette index and an RGB one its components. isDefault is set when
// libvterm marks the colour as the default foreground or background.
CellColour toColour(const VTermColor& c) {
  CellColour out;
  if (VTERM_COLOR_IS_INDEXED(&c)) {
    out.indexed = true;
    out.index = c.indexed.idx;
  } else if (VTERM_COLOR_IS_RGB(&c)) {
    out.r = c.rgb.red;
    out.g = c.rgb.green;
    out.b = c.rgb.blue;
  }
  out.isDefault = VTERM_COLOR_IS_DEFAULT_FG(&c) || VTERM_COLOR_IS_DEFAULT_BG(&c);
  return out;
}

} // namespace

// The emulator is built before the fork, with the same rows and columns as the window size given
// to forkpty. This way the program's first output already has a screen of the right size.
PtyTerminal::PtyTerminal(const std::string& program, const std::string& workDir,
                         const std::map<std::string, std::string>& env, int rows, int columns,
                         const std::vector<std::string>& args)
    : rows_(rows), columns_(columns) {
  vt_ = vterm_new(rows, columns);
  vterm_set_utf8(vt_, 1);
  screen_ = vterm_obtain_screen(vt_);
  vterm_screen_enable_altscreen(screen_, 1);
  vterm_screen_set_callbacks(screen_, &kCallbacks, this);
  vterm_screen_reset(screen_, 1);
  // The address of master_ is passed, not its value, because forkpty fills master_ in only below.
  vterm_output_set_callback(vt_, onOutput, &master_);

  winsize ws{};
  ws.ws_row = static_cast<unsigned short>(rows);
  ws.ws_col = static_cast<unsigned short>(columns);
  pid_ = forkpty(&master_, nullptr, nullptr, &ws);
  if (pid_ < 0) throw std::runtime_error("forkpty failed");
  // The child moves to workDir and drops COLORTERM and NO_COLOR so the inherited environment
  // cannot steer colours. It then applies env and execs the program. Exit 126 means chdir failed;
  // 127 means execv failed.
  if (pid_ == 0) {
    if (chdir(workDir.c_str()) != 0) _exit(126);
    unsetenv("COLORTERM");
    unsetenv("NO_COLOR");
    for (const auto& [k, v] : env) {
      if (v.empty()) unsetenv(k.c_str()); // an empty value: not set at all
      else setenv(k.c_str(), v.c_str(), 1);
    }
    std::vector<char*> argv{const_cast<char*>(program.c_str())};
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execv(program.c_str(), argv.data());
    _exit(127);
  }
  // With a non-blocking master, pump reads until the pseudo-terminal is empty instead of blocking
  // on the last read.
  fcntl(master_, F_SETFL, fcntl(master_, F_GETFL) | O_NONBLOCK);
}

// A program still running is killed and reaped, so no zombie is left, before the master and the
// emulator go.
PtyTerminal::~PtyTerminal() {
  if (running()) {
    kill(pid_, SIGKILL);
    waitpid(pid_, &status_, 0);
  }
  if (master_ >= 0) close(master_);
  vterm_free(vt_);
}

// Waits up to timeoutMs for output, then reads everything available into output and the emulator.
// It returns at once if nothing arrives in time.
void PtyTerminal::pump(int timeoutMs) {
  pollfd p{master_, POLLIN, 0};
  if (poll(&p, 1, timeoutMs) <= 0) return;
  char buf[8192];
  for (;;) {
    std::size_t room = sizeof buf;
    if (lineSpeed > 0) {
      // What has been read may not run ahead of a line of that speed.
      if (lineStartMs_ < 0) {
        lineStartMs_ = monotonicNow();
        lineStartBytes_ = output.size();
      }
      // Bytes allowed is elapsed ms × lineSpeed / 1000 minus the bytes already read since the line
      // started. For example, lineSpeed 2400 after 500 ms with 1000 bytes read gives 1200 − 1000 =
      // 200 more.
      const double allowed = static_cast<double>(monotonicNow() - lineStartMs_) * lineSpeed / 1000 -
                             static_cast<double>(output.size() - lineStartBytes_);
      // Under one byte, it sleeps one byte's time (about 416 µs at 2400) and returns, and the
      // caller pumps again.
      if (allowed < 1) {
        usleep(static_cast<useconds_t>(1000000 / lineSpeed)); // the time of one byte
        return;
      }
      room = std::min(room, static_cast<std::size_t>(allowed));
    }
    const ssize_t n = read(master_, buf, room);
    // An empty line (EAGAIN) and a program that closed its side both end this pump.
    if (n <= 0) break;
    output.append(buf, static_cast<std::size_t>(n));
    lastOutputMs = monotonicNow();
    vterm_input_write(vt_, buf, static_cast<std::size_t>(n));
  }
}

void PtyTerminal::send(const std::string& bytes) {
  [[maybe_unused]] ssize_t n = ::write(master_, bytes.data(), bytes.size());
}

// done is checked before the deadline on every round. Output is read in slices of at most 50 ms,
// so done is rechecked at least that often.
bool PtyTerminal::waitFor(const std::function<bool()>& done, int timeoutMs) {
  const auto end = monotonicNow() + timeoutMs;
  for (;;) {
    if (done()) return true;
    const auto left = end - monotonicNow();
    if (left <= 0) return false;
    pump(static_cast<int>(std::min<std::int64_t>(left, 50)));
  }
}

// Unlike waitFor, this keeps reading for the whole time even when output arrives early.
void PtyTerminal::settle(int ms) {
  const auto end = monotonicNow() + ms;
  while (monotonicNow() < end) pump(static_cast<int>(end - monotonicNow()));
}

bool PtyTerminal::waitForText(int row, const std::string& text, int timeoutMs) {
  return waitFor([&] { return rowText(row).find(text) != std::string::npos; }, timeoutMs);
}

void PtyTerminal::resize(int rows, int columns) {
  rows_ = rows;
  columns_ = columns;
  vterm_set_size(vt_, rows, columns);
  winsize ws{};
  ws.ws_row = static_cast<unsigned short>(rows);
  ws.ws_col = static_cast<unsigned short>(columns);
  ioctl(master_, TIOCSWINSZ, &ws); // the kernel tells the program with SIGWINCH
}

// Every column is included, and an empty cell reads as a space, so trailing blanks are part of the
// text.
std::string PtyTerminal::rowText(int row) const {
  std::string text;
  for (int c = 1; c <= columns_; ++c) text += cell(row, c).text;
  return text;
}

// row and column are 1-based and turned into libvterm's 0-based position.
ScreenCell PtyTerminal::cell(int row, int column) const {
  VTermScreenCell c{};
  VTermPos pos{row - 1, column - 1};
  vterm_screen_get_cell(screen_, pos, &c);
  ScreenCell out;
  // An empty cell becomes one space. Otherwise each code point in the cell, up to libvterm's
  // per-cell maximum, is appended as UTF-8.
  if (c.chars[0] == 0) out.text = " ";
  for (int i = 0; i < VTERM_MAX_CHARS_PER_CELL && c.chars[i]; ++i)
    kw::appendUtf8(out.text, c.chars[i]);
  out.fg = toColour(c.fg);
  out.bg = toColour(c.bg);
  out.blink = c.attrs.blink;
  out.reverse = c.attrs.reverse;
  out.bold = c.attrs.bold;
  out.underline = c.attrs.underline != 0;
  return out;
}

std::pair<int, int> PtyTerminal::cursorPosition() const {
  VTermPos pos{};
  vterm_state_get_cursorpos(vterm_obtain_state(vt_), &pos);
  return {pos.row + 1, pos.col + 1};
}

// Read from libvterm's state, not from a cell, so this shows attributes that are set but not yet
// written.
ScreenCell PtyTerminal::pen() const {
  VTermState* state = vterm_obtain_state(vt_);
  ScreenCell out;
  VTermValue v{};
  vterm_state_get_penattr(state, VTERM_ATTR_FOREGROUND, &v);
  out.fg = toColour(v.color);
  vterm_state_get_penattr(state, VTERM_ATTR_BACKGROUND, &v);
  out.bg = toColour(v.color);
  vterm_state_get_penattr(state, VTERM_ATTR_BLINK, &v);
  out.blink = v.boolean;
  vterm_state_get_penattr(state, VTERM_ATTR_REVERSE, &v);
  out.reverse = v.boolean;
  vterm_state_get_penattr(state, VTERM_ATTR_BOLD, &v);
  out.bold = v.boolean;
  vterm_state_get_penattr(state, VTERM_ATTR_UNDERLINE, &v);
  out.underline = v.number != 0;
  return out;
}

// status_ -1 means not yet reaped. Once waitpid reaps the child, status_ keeps the wait status and
// later calls return false without asking again. A result of 0 means still running.
bool PtyTerminal::running() {
  if (status_ != -1) return false;
  const pid_t r = waitpid(pid_, &status_, WNOHANG);
  if (r == 0) {
    status_ = -1;
    return true;
  }
  return false;
}

// One more pump of up to 50 ms collects the last output. status_ is still -1 if the program did
// not end in time.
int PtyTerminal::waitExit(int timeoutMs) {
  waitFor([&] { return !running(); }, timeoutMs);
  pump(50);
  return status_;
}

} // namespace kw::test
