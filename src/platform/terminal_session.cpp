// The terminal session and its signal handlers. What a handler needs is kept in one static
// record it can reach without allocating, and every call it makes is async-signal-safe.
#include "platform/terminal_session.h"

#include <fcntl.h>
#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "platform/command_job.h"
#include "platform/errors.h"
#include "platform/signal_plumbing.h"

namespace kw {
namespace {

// The terminal's set-up as one undo stack: each step with what undoes it, pushed in order
// and unwound in reverse. The alternate screen comes first and is left last (the colours are
// reset as it is left); then raw mode; then the cursor, the wrap and the mouse: clicks
// (1000), drags (1002) and plain movement (1003), so that the pointer drawn on the screen
// follows the mouse, reported in the SGR form (1006); last the keyboard protocol, once the
// terminal has confirmed it (kitty flags: 2 key releases, 4 the shifted key, 8 all keys).
struct ModeStep {
  std::string_view set;
  std::string_view undo;
  bool rawMode = false; // set: raw mode; undone: the terminal's own settings back
};
constexpr ModeStep kSteps[] = {
    {"\x1b[?1049h", "\x1b[0m\x1b[?1049l"}, // alternate screen
    {"", "", true},                        // raw mode
    {"\x1b[?25l", "\x1b[?25h"},            // cursor hidden
    {"\x1b[?7l", "\x1b[?7h"},              // no wrap at the right edge
    {"\x1b[?1000h", "\x1b[?1000l"},        // mouse clicks
    {"\x1b[?1002h", "\x1b[?1002l"},        // mouse drags
    {"\x1b[?1003h", "\x1b[?1003l"},        // mouse movement
    {"\x1b[?1006h", "\x1b[?1006l"},        // SGR mouse reports
    {"\x1b[>14u", "\x1b[<u"},              // keyboard protocol
};
constexpr std::size_t kAllSteps = std::size(kSteps);
constexpr std::size_t kWithoutProtocol = kAllSteps - 1;
constexpr std::size_t kScreenOnly = 1; // a command runs on the program's screen

struct SignalState {
  int in = -1;
  int out = -1;
  int pipeWrite = -1;
  int pipeRead = -1;
  std::size_t depth = 0; // the steps of kSteps in force
  bool protocol = false; // the terminal has confirmed the keyboard protocol
  termios saved{};
  termios raw{};
};
SignalState gState;

void writeRaw(int fd, const char* data, std::size_t size) {
  while (size > 0) {
    const ssize_t n = ::write(fd, data, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    data += n;
    size -= static_cast<std::size_t>(n);
  }
}

void writeRaw(int fd, std::string_view s) { writeRaw(fd, s.data(), s.size()); }

// Undoes the steps above `keep`, the last pushed first. Async-signal-safe: it writes the
// fixed undo texts and sets the saved terminal settings, nothing else.
void unwindTo(std::size_t keep) {
  while (gState.depth > keep) {
    const ModeStep& step = kSteps[--gState.depth];
    if (step.rawMode) tcsetattr(gState.in, TCSANOW, &gState.saved);
    else writeRaw(gState.out, step.undo);
  }
}

void restoreTerminalFromSignal() { unwindTo(0); }

void notify(char c) {
  if (gState.pipeWrite >= 0) {
    const int saved = errno;
    [[maybe_unused]] ssize_t n = ::write(gState.pipeWrite, &c, 1);
    errno = saved;
  }
}

void onFatalSignal(int sig, siginfo_t* info, void*) {
  commandJob::endFromSignal();
  restoreTerminalFromSignal();
  signals::restorePrevious(sig);
  // A fault of the program's own happens again when the handler returns, now reported by
  // the previous handler (a sanitizer's, say) with its real address; any other signal is
  // raised again, and is delivered once this handler returns.
  const bool fault = (sig == SIGSEGV || sig == SIGBUS || sig == SIGFPE || sig == SIGILL) && info &&
                     info->si_code > 0;
  if (!fault) raise(sig);
}

void onStop(int) {
  const int saved = errno;
  restoreTerminalFromSignal();
  kill(getpid(), SIGSTOP);
  notify('C'); // continued: the program takes the terminal back and redraws
  errno = saved;
}

void onWinch(int) { notify('W'); }
void onCont(int) { notify('C'); }

void installHandlers() { signals::install({onFatalSignal, onStop, onWinch, onCont}); }

[[noreturn]] void failTerminal(const char* what) {
  throw FatalError(std::string(what) + ": " + std::strerror(errno));
}

} // namespace

TerminalSession::TerminalSession(int inputFd, int outputFd) : in_(inputFd), out_(outputFd) {
  if (!isatty(in_) || !isatty(out_)) throw FatalError("KidsWarden must be started in a terminal.");
  if (tcgetattr(in_, &gState.saved) != 0) failTerminal("cannot read the terminal settings");
  int fds[2];
  if (pipe(fds) != 0) failTerminal("cannot create a pipe");
  for (int fd : fds) {
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
    fcntl(fd, F_SETFD, FD_CLOEXEC);
  }
  gState.pipeRead = fds[0];
  gState.pipeWrite = fds[1];
  gState.in = in_;
  gState.out = out_;
  gState.protocol = false;
  gState.depth = 0;
  installHandlers();
}

TerminalSession::~TerminalSession() {
  leave();
  uninstallHandlers();
  close(gState.pipeRead);
  close(gState.pipeWrite);
  gState.pipeRead = gState.pipeWrite = -1;
}

void TerminalSession::write(const std::string& bytes) const { writeRaw(out_, bytes); }

void TerminalSession::enter() {
  termios raw = gState.saved;
  raw.c_iflag &= ~static_cast<tcflag_t>(BRKINT | ICRNL | INPCK | ISTRIP | IXON);
  raw.c_oflag &= ~static_cast<tcflag_t>(OPOST);
  raw.c_cflag |= CS8;
  raw.c_lflag &= ~static_cast<tcflag_t>(ECHO | ICANON | IEXTEN | ISIG);
  raw.c_cc[VMIN] = 1;
  raw.c_cc[VTIME] = 0;
  gState.raw = raw;
  pushTo(gState.protocol ? kAllSteps : kWithoutProtocol);
}

void TerminalSession::pushTo(std::size_t depth) {
  std::string out;
  while (gState.depth < depth) {
    const ModeStep& step = kSteps[gState.depth];
    if (step.rawMode) {
      write(out);
      out.clear();
      // TCSANOW: what was typed before (or while a command ran) stays to be read.
      if (tcsetattr(in_, TCSANOW, &gState.raw) != 0)
        failTerminal("cannot put the terminal in raw mode");
    } else {
      out += step.set;
    }
    ++gState.depth;
  }
  write(out);
}

void TerminalSession::leave() { unwindTo(0); } // nothing more can be done if this fails

void TerminalSession::handOver(const std::string& colours, int row, int column) {
  // The screen stays; raw mode, the cursor, wrap, mouse and keyboard protocol go back.
  unwindTo(kScreenOnly);
  write(colours + "\x1b[" + std::to_string(row) + ';' + std::to_string(column) + 'H');
  if (tcsetattr(in_, TCSANOW, &gState.saved) != 0)
    failTerminal("cannot give the terminal to the shell");
}

void TerminalSession::enableKeyboardProtocol() {
  if (gState.protocol) return;
  gState.protocol = true;
  if (gState.depth == kWithoutProtocol) pushTo(kAllSteps); // the program has the terminal
}

void TerminalSession::guardAgainstInterrupts(bool guarded) {
  // Interrupts and stops from outside do nothing on the sitter's screen; nor do the reads
  // and writes of a program put in the background, which would stop it.
  signals::ignoreInterrupts(guarded);
}

void TerminalSession::uninstallHandlers() { signals::uninstall(); }

int TerminalSession::signalPipe() const { return gState.pipeRead; }

TerminalSession::Signals TerminalSession::takeSignals() {
  Signals s;
  char buf[32];
  ssize_t n;
  while ((n = read(gState.pipeRead, buf, sizeof buf)) > 0) {
    for (ssize_t i = 0; i < n; ++i) {
      if (buf[i] == 'W') s.resized = true;
      if (buf[i] == 'C') s.continued = true;
    }
  }
  return s;
}

void TerminalSession::endAsHangUp() {
  restoreTerminalFromSignal();
  uninstallHandlers();
  signal(SIGHUP, SIG_DFL);
  raise(SIGHUP);
  std::_Exit(1);
}

} // namespace kw
