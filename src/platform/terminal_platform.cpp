// The terminal backend: raw mode, the alternate screen, mouse reporting, signal-safe
// restoring of the terminal, the changed-cells frame writer and the blocking wait.
#include "platform/terminal_platform.h"

#include <fcntl.h>
#include <langinfo.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <stdexcept>

namespace kw {
namespace {

// Mouse: clicks (1000), drags (1002) and plain movement (1003), so that the pointer drawn on
// the screen follows the mouse; reports in the SGR form (1006).
constexpr char kEnterSequence[] =
    "\x1b[?1049h\x1b[?25l\x1b[?7l\x1b[?1000h\x1b[?1002h\x1b[?1003h\x1b[?1006h";
// Mouse off, wrap and cursor back, colours reset, the normal screen again.
constexpr char kLeaveSequence[] =
    "\x1b[?1006l\x1b[?1003l\x1b[?1002l\x1b[?1000l\x1b[?7h\x1b[?25h\x1b[0m\x1b[?1049l";
constexpr char kKittyQuery[] = "\x1b[?u";
// Kitty keyboard flags: 2 report key releases (Alt alone), 4 the shifted key, 8 all keys.
constexpr char kKittyPush[] = "\x1b[>14u";
constexpr char kKittyPop[] = "\x1b[<u";
constexpr std::int64_t kFramePeriodMs = 16;

// What the signal handlers need, kept where they can reach it without allocating.
struct SignalState {
  int in = -1;
  int out = -1;
  int pipeWrite = -1;
  int pipeRead = -1;
  bool active = false;
  bool kitty = false;
  termios saved{};
};
SignalState gSignals;

void writeRaw(int fd, const char* data, std::size_t size) {
  while (size > 0) {
    const ssize_t n = ::write(fd, data, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    data += n;
    size -= static_cast<std::size_t>(n);
  }
}

// Async-signal-safe: puts the terminal back as it was.
void restoreTerminalFromSignal() {
  if (!gSignals.active) return;
  if (gSignals.kitty) writeRaw(gSignals.out, kKittyPop, sizeof kKittyPop - 1);
  writeRaw(gSignals.out, kLeaveSequence, sizeof kLeaveSequence - 1);
  tcsetattr(gSignals.in, TCSANOW, &gSignals.saved);
}

void notify(char c) {
  if (gSignals.pipeWrite >= 0) {
    const int saved = errno;
    [[maybe_unused]] ssize_t n = ::write(gSignals.pipeWrite, &c, 1);
    errno = saved;
  }
}

void onFatalSignal(int sig) {
  restoreTerminalFromSignal();
  gSignals.active = false;
  signal(sig, SIG_DFL);
  raise(sig);
}

void onStop(int) {
  const int saved = errno;
  restoreTerminalFromSignal();
  kill(getpid(), SIGSTOP);
  notify('C'); // continued: the main loop takes the terminal back and redraws
  errno = saved;
}

void onWinch(int) { notify('W'); }
void onCont(int) { notify('C'); }

void installHandlers() {
  struct sigaction sa{};
  sigemptyset(&sa.sa_mask);
  sa.sa_handler = onFatalSignal;
  for (int sig : {SIGTERM, SIGHUP, SIGINT, SIGQUIT, SIGSEGV, SIGABRT, SIGBUS, SIGFPE})
    sigaction(sig, &sa, nullptr);
  sa.sa_flags = SA_RESTART;
  sa.sa_handler = onWinch;
  sigaction(SIGWINCH, &sa, nullptr);
  sa.sa_handler = onCont;
  sigaction(SIGCONT, &sa, nullptr);
  sa.sa_handler = onStop;
  sigaction(SIGTSTP, &sa, nullptr);
  sa.sa_handler = SIG_IGN;
  sigaction(SIGPIPE, &sa, nullptr);
}

bool localeIsUtf8() {
  std::setlocale(LC_CTYPE, "");
  const char* codeset = nl_langinfo(CODESET);
  return codeset && (std::strcmp(codeset, "UTF-8") == 0 || std::strcmp(codeset, "utf8") == 0);
}

// A terminal that shows no colours stands in for the PC's monochrome adapter.
bool terminalIsMonochrome() {
  const char* noColour = std::getenv("NO_COLOR");
  if (noColour && *noColour) return true;
  const char* term = std::getenv("TERM");
  if (!term) return false;
  const std::string t = term;
  for (const char* mono : {"vt52", "vt100", "vt102", "vt220", "vt320", "dumb"})
    if (t == mono) return true;
  return (t.size() > 2 && t.ends_with("-m")) || t.ends_with("-mono");
}

std::int64_t monotonicNow() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<std::int64_t>(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

} // namespace

TerminalPlatform::TerminalPlatform(int inputFd, int outputFd) : in_(inputFd), out_(outputFd) {
  if (!isatty(in_) || !isatty(out_))
    throw std::runtime_error("KidsWarden must be started in a terminal.");
  if (tcgetattr(in_, &gSignals.saved) != 0)
    throw std::runtime_error(std::string("cannot read the terminal settings: ") + std::strerror(errno));
  monochrome_ = terminalIsMonochrome();
  RenderOptions options;
  options.utf8 = localeIsUtf8();
  options.monochrome = monochrome_;
  if (const char* ct = std::getenv("COLORTERM"))
    options.trueColour = std::strcmp(ct, "truecolor") == 0 || std::strcmp(ct, "24bit") == 0;
  renderer_ = Renderer(options);

  int fds[2];
  if (pipe(fds) != 0) throw std::runtime_error("cannot create a pipe");
  for (int fd : fds) {
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
    fcntl(fd, F_SETFD, FD_CLOEXEC);
  }
  gSignals.pipeRead = fds[0];
  gSignals.pipeWrite = fds[1];
  gSignals.in = in_;
  gSignals.out = out_;
  installHandlers();
  enter();
  writeAll(kKittyQuery);
  checkSize();
}

TerminalPlatform::~TerminalPlatform() {
  leave();
  close(gSignals.pipeRead);
  close(gSignals.pipeWrite);
  gSignals.pipeRead = gSignals.pipeWrite = -1;
}

void TerminalPlatform::writeAll(const std::string& bytes) { writeRaw(out_, bytes.data(), bytes.size()); }

void TerminalPlatform::enter() {
  termios raw = gSignals.saved;
  raw.c_iflag &= ~static_cast<tcflag_t>(BRKINT | ICRNL | INPCK | ISTRIP | IXON);
  raw.c_oflag &= ~static_cast<tcflag_t>(OPOST);
  raw.c_cflag |= CS8;
  raw.c_lflag &= ~static_cast<tcflag_t>(ECHO | ICANON | IEXTEN | ISIG);
  raw.c_cc[VMIN] = 1;
  raw.c_cc[VTIME] = 0;
  tcsetattr(in_, TCSAFLUSH, &raw);
  writeAll(kEnterSequence);
  if (kittyPushed_) writeAll(kKittyPush);
  gSignals.kitty = kittyPushed_;
  gSignals.active = true;
  entered_ = true;
  renderer_.invalidate();
}

void TerminalPlatform::leave() {
  if (!entered_) return;
  gSignals.active = false;
  if (kittyPushed_) writeAll(kKittyPop);
  writeAll(kLeaveSequence);
  tcsetattr(in_, TCSANOW, &gSignals.saved);
  entered_ = false;
}

void TerminalPlatform::shutdown() { leave(); }

void TerminalPlatform::checkSize() {
  winsize ws{};
  if (ioctl(out_, TIOCGWINSZ, &ws) != 0 || ws.ws_col == 0) {
    tooSmall_ = false; // size unknown: assume the PC screen fits
    return;
  }
  const bool small = ws.ws_col < kScreenColumns || ws.ws_row < kScreenRows;
  if (small && !tooSmall_) writeAll("\x1b[8;25;80t"); // ask once for 80 x 25
  tooSmall_ = small;
  renderer_.invalidate();
}

void TerminalPlatform::waitForLargeEnough() {
  while (tooSmall_) {
    winsize ws{};
    ioctl(out_, TIOCGWINSZ, &ws);
    const bool utf8 = renderer_.options().utf8;
    std::string msg = "\x1b[0m\x1b[H\x1b[2JKidsWarden needs a terminal of at least 80 ";
    msg += utf8 ? "\u00D7" : "x";
    msg += " 25 ";
    msg += utf8 ? "\u2014" : "-";
    msg += " this one is " + std::to_string(ws.ws_col) + (utf8 ? " \u00D7 " : " x ") +
           std::to_string(ws.ws_row) + "\r\nPlease make the window larger.";
    writeAll(msg);
    // Until the window changes size, only the terminal's answers matter: keys typed now are
    // for no screen and are dropped.
    for (winsize now = ws; tooSmall_ && now.ws_col == ws.ws_col && now.ws_row == ws.ws_row;) {
      const std::size_t before = pending_.size();
      readInput(-1);
      for (std::size_t i = before; i < pending_.size(); ++i)
        if (pending_[i].type == InputEvent::Type::kKittyAnswer) deliver(pending_[i]);
      pending_.resize(std::min(before, pending_.size()));
      ioctl(out_, TIOCGWINSZ, &now);
    }
  }
}

bool TerminalPlatform::present(bool force) {
  const std::int64_t now = monotonicNow();
  if (!force && now - lastFrameMs_ < kFramePeriodMs) return true;
  if (tooSmall_) waitForLargeEnough();
  TextScreen::Page cells = screen_.cells();
  if (mouse_.visible() && mouse_.located()) {
    // The driver's text pointer: the cell under it with every attribute bit inverted. It is
    // drawn once the terminal has told where the mouse is.
    auto& cell = cells[(mouse_.row() - 1) * kScreenColumns + (mouse_.column() - 1)];
    cell = makeCell(cellChar(cell), static_cast<std::uint8_t>(cellAttribute(cell) ^ 0xFF));
  }
  CursorState cursor{screen_.cursorVisible(), screen_.cursorRow(), screen_.cursorColumn()};
  std::string bytes = renderer_.frame(cells, cursor);
  if (bellPending_) {
    bytes += '\a';
    bellPending_ = false;
  }
  if (!bytes.empty()) {
    writeAll(bytes);
    lastFrameMs_ = now;
  }
  return false;
}

void TerminalPlatform::deliver(const InputEvent& e) {
  switch (e.type) {
  case InputEvent::Type::kKey:
    keyboard_.push(e.key, e.altByPrefix);
    break;
  case InputEvent::Type::kMouse:
    mouse_.report(e.column, e.row, e.buttons);
    break;
  case InputEvent::Type::kShift:
    keyboard_.setReportedShift(e.shift);
    break;
  case InputEvent::Type::kKittyAnswer:
    if (!kittyPushed_) {
      writeAll(kKittyPush);
      kittyPushed_ = true;
      gSignals.kitty = true;
    }
    break;
  }
}

bool TerminalPlatform::deliverPending() {
  bool any = false;
  while (!pending_.empty()) {
    const InputEvent e = pending_.front();
    const bool buttonChange = e.type == InputEvent::Type::kMouse && e.buttons != mouse_.buttons();
    if (buttonChange && any) break; // the change comes with the next poll, on its own
    pending_.pop_front();
    deliver(e);
    any = any || e.type != InputEvent::Type::kKittyAnswer;
    if (buttonChange) break;
  }
  return any;
}

void TerminalPlatform::handleSignals() {
  char buf[32];
  ssize_t n;
  bool resized = false, continued = false;
  while ((n = read(gSignals.pipeRead, buf, sizeof buf)) > 0) {
    for (ssize_t i = 0; i < n; ++i) {
      if (buf[i] == 'W') resized = true;
      if (buf[i] == 'C') continued = true;
    }
  }
  if (continued) {
    enter(); // back from a stop: raw mode again and every cell redrawn
    resized = true;
  }
  if (resized) checkSize();
}

bool TerminalPlatform::readInput(int timeoutMs) {
  const std::size_t before = pending_.size();
  pollfd fds[2] = {{in_, POLLIN, 0}, {gSignals.pipeRead, POLLIN, 0}};
  const int r = poll(fds, 2, timeoutMs);
  if (r > 0) {
    if (fds[1].revents & POLLIN) handleSignals();
    if (fds[0].revents & (POLLIN | POLLHUP | POLLERR)) {
      char buf[512];
      const ssize_t n = read(in_, buf, sizeof buf);
      if (n > 0) {
        for (const auto& e : decoder_.feed(std::string_view(buf, static_cast<std::size_t>(n)), monotonicNow()))
          pending_.push_back(e);
      } else if (n == 0 || (n < 0 && errno != EINTR && errno != EAGAIN)) {
        // The terminal has gone (window closed): end as a hang-up ends a program.
        restoreTerminalFromSignal();
        gSignals.active = false;
        signal(SIGHUP, SIG_DFL);
        raise(SIGHUP);
        std::_Exit(1);
      }
    }
  }
  for (const auto& e : decoder_.expire(monotonicNow())) pending_.push_back(e);
  while (pending_.size() > 4096) pending_.pop_front(); // a flood nobody reads: keep the newest
  return pending_.size() > before;
}

void TerminalPlatform::pollDevices() {
  readInput(0);
  deliverPending();
}

void TerminalPlatform::wait(std::int64_t timeoutMs, WakeOn wakeOn) {
  const bool released = keyboard_.onWait(wakeOn == WakeOn::kNewInput);
  bool frameDue = present();
  // Input read but not yet polled, or a key in the buffer, ends the wait at once.
  if (released || !pending_.empty() || (wakeOn == WakeOn::kAnyKey && !keyboard_.empty())) {
    if (frameDue) present(true);
    return;
  }
  const std::int64_t deadline = monotonicNow() + std::max<std::int64_t>(timeoutMs, 0);
  for (;;) {
    const std::int64_t now = monotonicNow();
    std::int64_t until = deadline;
    if (auto d = decoder_.deadline()) until = std::min(until, *d);
    if (frameDue) until = std::min(until, lastFrameMs_ + kFramePeriodMs);
    const auto wait = static_cast<int>(std::clamp<std::int64_t>(until - now, 0, 60000));
    const bool got = readInput(wait);
    if (frameDue) frameDue = present();
    if (got || monotonicNow() >= deadline) {
      if (frameDue) present(true);
      return;
    }
  }
}

std::int64_t TerminalPlatform::monotonicMs() { return monotonicNow(); }

DateTime TerminalPlatform::now() {
  timespec ts{};
  clock_gettime(CLOCK_REALTIME, &ts);
  tm local{};
  localtime_r(&ts.tv_sec, &local);
  return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour,
          local.tm_min,         local.tm_sec,     static_cast<int>(ts.tv_nsec / 1000000)};
}

void TerminalPlatform::tone(int hz, double ticks) {
  const std::int64_t ms = ticksToMs(ticks);
  speaker_.play(hz, static_cast<int>(ms));
  // The speaker holds the program for the length of the tone; what is typed meanwhile is
  // read and kept for the polls after it.
  present(true);
  const std::int64_t end = monotonicNow() + ms;
  for (std::int64_t now = monotonicNow(); now < end; now = monotonicNow())
    readInput(static_cast<int>(end - now));
}

void TerminalPlatform::bell() { bellPending_ = true; }

void TerminalPlatform::runCommand(const std::string& command) {
  present(true);
  // Hand the terminal over on the same screen: cooked mode, cursor shown, no mouse.
  if (kittyPushed_) writeAll(kKittyPop);
  writeAll("\x1b[?1006l\x1b[?1003l\x1b[?1002l\x1b[?1000l\x1b[?7h\x1b[0m\x1b[?25h");
  writeAll("\x1b[" + std::to_string(screen_.cursorRow()) + ';' + std::to_string(screen_.cursorColumn()) + 'H');
  tcsetattr(in_, TCSANOW, &gSignals.saved);
  gSignals.active = false;

  struct sigaction ignore{}, oldInt{}, oldQuit{}, oldTstp{};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  sigaction(SIGINT, &ignore, &oldInt);
  sigaction(SIGQUIT, &ignore, &oldQuit);
  sigaction(SIGTSTP, &ignore, &oldTstp);

  // The shell is left with EXIT, as the screen tells the user: a command of that name,
  // found first on the path, hangs up the shell that runs it.
  std::string exitFolder;
  if (command.empty()) {
    std::string tmpl = "/tmp/kidswarden-XXXXXX";
    if (mkdtemp(tmpl.data())) {
      exitFolder = tmpl;
      const std::string script = exitFolder + "/EXIT";
      const int fd = ::open(script.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0700);
      if (fd >= 0) {
        const char body[] = "#!/bin/sh\n# Leaves the shell that KidsWarden started.\nkill -HUP \"$PPID\"\n";
        writeRaw(fd, body, sizeof body - 1);
        ::close(fd);
      }
    }
  }

  const pid_t pid = fork();
  if (pid == 0) {
    if (!exitFolder.empty()) {
      const char* path = std::getenv("PATH");
      const std::string newPath = exitFolder + ":" + (path ? path : "/usr/bin:/bin");
      setenv("PATH", newPath.c_str(), 1);
    }
    struct sigaction dfl{};
    dfl.sa_handler = SIG_DFL;
    sigemptyset(&dfl.sa_mask);
    for (int sig : {SIGINT, SIGQUIT, SIGTSTP, SIGTERM, SIGHUP, SIGWINCH, SIGCONT, SIGPIPE})
      sigaction(sig, &dfl, nullptr);
    if (command.empty()) {
      const char* shell = std::getenv("SHELL");
      if (!shell || !*shell) shell = "/bin/sh";
      execl(shell, shell, static_cast<char*>(nullptr));
      execl("/bin/sh", "sh", static_cast<char*>(nullptr));
    } else {
      execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
    }
    _exit(127);
  }
  if (pid > 0) {
    int status;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
  }
  sigaction(SIGINT, &oldInt, nullptr);
  sigaction(SIGQUIT, &oldQuit, nullptr);
  sigaction(SIGTSTP, &oldTstp, nullptr);
  if (!exitFolder.empty()) {
    ::unlink((exitFolder + "/EXIT").c_str());
    ::rmdir(exitFolder.c_str());
  }
  enter(); // the alternate screen again (a pager may have left it) and every cell redrawn
  checkSize();
  keyboard_.clear();
  present(true);
}

} // namespace kw
