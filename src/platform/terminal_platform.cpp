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
#include <cstdio>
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

// Signals the program handles: those that end it (the terminal is restored first, then the
// signal goes on to whoever handled it before), and stop, continue and resize.
constexpr int kFatalSignals[] = {SIGTERM, SIGHUP, SIGINT, SIGQUIT, SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL};
constexpr int kOtherSignals[] = {SIGWINCH, SIGCONT, SIGTSTP, SIGPIPE};

// What the signal handlers need, kept where they can reach it without allocating.
struct SignalState {
  int in = -1;
  int out = -1;
  int pipeWrite = -1;
  int pipeRead = -1;
  bool active = false;     // the program has the terminal: raw mode, alternate screen
  bool handedOver = false; // a command runs on the alternate screen in cooked mode
  bool kitty = false;
  termios saved{};
  pid_t child = 0; // the command interpreter while it runs, leading its own process group
  char exitScript[128] = {};
  char exitFolder[128] = {};
  bool installed = false;
  struct sigaction previous[NSIG] = {};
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

// Makes the program's process group the terminal's foreground again. A background group
// that sets it is sent SIGTTOU, which would stop the program: it is blocked meanwhile.
// Async-signal-safe.
void takeForeground(int fd) {
  sigset_t block, old;
  sigemptyset(&block);
  sigaddset(&block, SIGTTOU);
  sigprocmask(SIG_BLOCK, &block, &old);
  tcsetpgrp(fd, getpgrp());
  sigprocmask(SIG_SETMASK, &old, nullptr);
}

// Async-signal-safe: ends a command that still runs (it is hung up, then killed if it does
// not go within a second), takes the terminal back and removes the EXIT command.
void endChildFromSignal() {
  const pid_t child = gSignals.child;
  if (child > 0) {
    gSignals.child = 0;
    kill(-child, SIGHUP);
    kill(-child, SIGCONT);
    bool gone = false;
    for (int i = 0; i < 100 && !gone; ++i) {
      gone = waitpid(child, nullptr, WNOHANG) != 0;
      if (!gone) {
        const timespec tenMs{0, 10000000};
        nanosleep(&tenMs, nullptr);
      }
    }
    if (!gone) kill(-child, SIGKILL);
    takeForeground(gSignals.in);
  }
  if (gSignals.exitScript[0]) unlink(gSignals.exitScript);
  if (gSignals.exitFolder[0]) rmdir(gSignals.exitFolder);
  gSignals.exitScript[0] = gSignals.exitFolder[0] = '\0';
}

// Async-signal-safe: puts the terminal back as it was.
void restoreTerminalFromSignal() {
  if (!gSignals.active && !gSignals.handedOver) return;
  if (gSignals.kitty && gSignals.active) writeRaw(gSignals.out, kKittyPop, sizeof kKittyPop - 1);
  writeRaw(gSignals.out, kLeaveSequence, sizeof kLeaveSequence - 1);
  tcsetattr(gSignals.in, TCSANOW, &gSignals.saved);
  gSignals.active = gSignals.handedOver = false;
}

void notify(char c) {
  if (gSignals.pipeWrite >= 0) {
    const int saved = errno;
    [[maybe_unused]] ssize_t n = ::write(gSignals.pipeWrite, &c, 1);
    errno = saved;
  }
}

// Puts back the handler that was there before ours (the default where it was ignored: the
// program must still end).
void restorePreviousHandler(int sig) {
  struct sigaction previous = gSignals.previous[sig];
  if (previous.sa_handler == SIG_IGN && !(previous.sa_flags & SA_SIGINFO)) previous.sa_handler = SIG_DFL;
  sigaction(sig, &previous, nullptr);
}

void onFatalSignal(int sig, siginfo_t* info, void*) {
  endChildFromSignal();
  restoreTerminalFromSignal();
  restorePreviousHandler(sig);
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
  notify('C'); // continued: the main loop takes the terminal back and redraws
  errno = saved;
}

void onWinch(int) { notify('W'); }
void onCont(int) { notify('C'); }

void installHandlers() {
  struct sigaction sa{};
  sigemptyset(&sa.sa_mask);
  const bool first = !gSignals.installed;
  gSignals.installed = true;
  sa.sa_flags = SA_SIGINFO;
  sa.sa_sigaction = onFatalSignal;
  for (int sig : kFatalSignals) sigaction(sig, &sa, first ? &gSignals.previous[sig] : nullptr);
  struct sigaction other{};
  sigemptyset(&other.sa_mask);
  other.sa_flags = SA_RESTART;
  for (int sig : kOtherSignals) {
    other.sa_handler = sig == SIGWINCH ? onWinch : sig == SIGCONT ? onCont : sig == SIGTSTP ? onStop : SIG_IGN;
    sigaction(sig, &other, first ? &gSignals.previous[sig] : nullptr);
  }
}

// The handlers that were there before the program took the terminal.
void uninstallHandlers() {
  if (!gSignals.installed) return;
  for (int sig : kFatalSignals) sigaction(sig, &gSignals.previous[sig], nullptr);
  for (int sig : kOtherSignals) sigaction(sig, &gSignals.previous[sig], nullptr);
  gSignals.installed = false;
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
  uninstallHandlers();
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
  // TCSANOW: what was typed before (or while a command ran) stays to be read, not flushed.
  tcsetattr(in_, TCSANOW, &raw);
  writeAll(kEnterSequence);
  if (kittyPushed_) writeAll(kKittyPush);
  gSignals.kitty = kittyPushed_;
  gSignals.handedOver = false;
  gSignals.active = true;
  entered_ = true;
  renderer_.invalidate();
  smallShown_ = false;
}

void TerminalPlatform::leave() {
  if (!entered_) return;
  gSignals.active = false;
  if (kittyPushed_) writeAll(kKittyPop);
  writeAll(kLeaveSequence);
  tcsetattr(in_, TCSANOW, &gSignals.saved);
  entered_ = false;
}

void TerminalPlatform::shutdown() {
  leave();
  uninstallHandlers();
}

void TerminalPlatform::checkSize() {
  winsize ws{};
  bool small = false;
  if (ioctl(out_, TIOCGWINSZ, &ws) == 0 && ws.ws_col != 0) // size unknown: assume it fits
    small = ws.ws_col < kScreenColumns || ws.ws_row < kScreenRows;
  if (small && !tooSmall_) writeAll("\x1b[8;25;80t"); // ask once for 80 x 25
  tooSmall_ = small;
  columns_ = ws.ws_col;
  rows_ = ws.ws_row;
  smallShown_ = false;
  renderer_.invalidate();
}

void TerminalPlatform::showTooSmall() {
  const bool utf8 = renderer_.options().utf8;
  std::string msg = "\x1b[0m\x1b[H\x1b[2JKidsWarden needs a terminal of at least 80 ";
  msg += utf8 ? "\u00D7" : "x";
  msg += " 25 ";
  msg += utf8 ? "\u2014" : "-";
  msg += " this one is " + std::to_string(columns_) + (utf8 ? " \u00D7 " : " x ") + std::to_string(rows_) +
         "\r\nPlease make the window larger.";
  writeAll(msg);
  smallShown_ = true;
}

bool TerminalPlatform::present(bool force) {
  if (tooSmall_) {
    // The program goes on; the terminal shows why it cannot show the screen.
    if (!smallShown_) showTooSmall();
    flushBells();
    return false;
  }
  const std::int64_t now = monotonicNow();
  if (!force && now - lastFrameMs_ < kFramePeriodMs) return true;
  TextScreen::Page cells = screen_.cells();
  if (mouse_.visible() && mouse_.located()) {
    // The driver's text pointer: the cell under it with every attribute bit inverted. It is
    // drawn once the terminal has told where the mouse is.
    auto& cell = cells[(mouse_.row() - 1) * kScreenColumns + (mouse_.column() - 1)];
    cell = makeCell(cellChar(cell), static_cast<std::uint8_t>(cellAttribute(cell) ^ 0xFF));
  }
  CursorState cursor{screen_.cursorVisible(), screen_.cursorRow(), screen_.cursorColumn()};
  std::string bytes = renderer_.frame(cells, cursor);
  if (!bytes.empty()) {
    writeAll(bytes);
    lastFrameMs_ = now;
  }
  flushBells();
  return false;
}

void TerminalPlatform::flushBells() {
  if (bellsPending_ == 0) return;
  writeAll(std::string(static_cast<std::size_t>(bellsPending_), '\a'));
  bellsPending_ = 0;
}

void TerminalPlatform::deliver(const InputEvent& e) {
  switch (e.type) {
  case InputEvent::Type::kKey:
    keyboard_.push(e.key, e.altByPrefix);
    break;
  case InputEvent::Type::kRefused:
    bell();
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
    if (tooSmall_ && droppedWhileTooSmall(e)) {
      pending_.pop_front(); // typed at a screen the user cannot see
      continue;
    }
    if (e.type == InputEvent::Type::kKey && keyboard_.full()) break; // stays until there is room
    const bool buttonChange = e.type == InputEvent::Type::kMouse && e.buttons != mouse_.buttons();
    if (buttonChange && any) break; // the change comes with the next poll, on its own
    pending_.pop_front();
    deliver(e);
    any = any || e.type != InputEvent::Type::kKittyAnswer;
    if (buttonChange) break;
  }
  return any;
}

bool TerminalPlatform::droppedWhileTooSmall(const InputEvent& e) const {
  switch (e.type) {
  case InputEvent::Type::kKey:
  case InputEvent::Type::kRefused:
    return true;
  case InputEvent::Type::kMouse:
    // A release still counts, so that no button stays down for ever; a press or a move
    // over a screen the user cannot see does not.
    return (e.buttons & ~mouse_.buttons()) != 0 || e.buttons == mouse_.buttons();
  default:
    return false;
  }
}

void TerminalPlatform::dropUnreadKeys() {
  for (auto it = pending_.begin(); it != pending_.end();) {
    if (it->type == InputEvent::Type::kKey) {
      bell(); // the PC beeps for a key that finds its buffer full
      it = pending_.erase(it);
    } else {
      ++it;
    }
  }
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
  if (resized) {
    // Whatever the program is waiting for, the terminal shows the screen in its place, or
    // why it cannot, at once.
    checkSize();
    present(true);
  }
}

bool TerminalPlatform::readInput(int timeoutMs) {
  const std::size_t before = pending_.size();
  // Input the program has not taken in yet stays with the terminal: read only when little
  // of what was read before is left.
  const bool readTerminal = pending_.size() < kReadAheadEvents;
  pollfd fds[2] = {{gSignals.pipeRead, POLLIN, 0}, {readTerminal ? in_ : -1, POLLIN, 0}};
  const int r = poll(fds, 2, timeoutMs);
  if (r > 0) {
    if (fds[0].revents & POLLIN) handleSignals();
    if (fds[1].revents & (POLLIN | POLLHUP | POLLERR)) {
      char buf[256];
      const ssize_t n = read(in_, buf, sizeof buf);
      if (n > 0) {
        for (const auto& e : decoder_.feed(std::string_view(buf, static_cast<std::size_t>(n)), monotonicNow()))
          pending_.push_back(e);
      } else if (n == 0 || (n < 0 && errno != EINTR && errno != EAGAIN)) {
        // The terminal has gone (window closed): end as a hang-up ends a program.
        restoreTerminalFromSignal();
        signal(SIGHUP, SIG_DFL);
        raise(SIGHUP);
        std::_Exit(1);
      }
    }
  }
  for (const auto& e : decoder_.expire(monotonicNow())) pending_.push_back(e);
  return pending_.size() > before;
}

void TerminalPlatform::pollDevices() {
  readInput(0);
  deliverPending();
}

void TerminalPlatform::wait(std::int64_t timeoutMs, WakeOn wakeOn) {
  // Waiting for something other than a key while the buffer is full: the keys behind can
  // find no room, and are dropped with the PC's beep so that the rest of the input flows.
  if (wakeOn == WakeOn::kNewInput && keyboard_.full()) dropUnreadKeys();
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
  // The speaker holds the program for the length of the tone; meanwhile the sound device is
  // fed as it plays, and what is typed is read and kept for the polls after it.
  present(true);
  const std::int64_t end = monotonicNow() + ms;
  for (std::int64_t now = monotonicNow(); now < end; now = monotonicNow()) {
    speaker_.feed();
    readInput(static_cast<int>(std::min<std::int64_t>(end - now, Speaker::kFeedPeriodMs)));
  }
  speaker_.finish();
}

void TerminalPlatform::bell() { ++bellsPending_; }

void TerminalPlatform::handOver() {
  // The terminal as a shell expects it, on the same screen: cooked mode, cursor shown at the
  // program's cursor, no mouse, and the colours the screen was cleared in, so that what the
  // command writes is one colour with it.
  if (kittyPushed_) writeAll(kKittyPop);
  writeAll("\x1b[?1006l\x1b[?1003l\x1b[?1002l\x1b[?1000l\x1b[?7h");
  writeAll(sgrForAttribute(screen_.attribute(), renderer_.options()));
  writeAll("\x1b[?25h\x1b[" + std::to_string(screen_.cursorRow()) + ';' + std::to_string(screen_.cursorColumn()) +
           'H');
  gSignals.handedOver = true;
  gSignals.active = false;
  tcsetattr(in_, TCSANOW, &gSignals.saved);
}

void TerminalPlatform::runCommand(const std::string& command) {
  present(true);
  handOver();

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
      std::snprintf(gSignals.exitFolder, sizeof gSignals.exitFolder, "%s", exitFolder.c_str());
      std::snprintf(gSignals.exitScript, sizeof gSignals.exitScript, "%s", script.c_str());
      const int fd = ::open(script.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0700);
      if (fd >= 0) {
        const char body[] = "#!/bin/sh\n# Leaves the shell that KidsWarden started.\nkill -HUP \"$PPID\"\n";
        writeRaw(fd, body, sizeof body - 1);
        ::close(fd);
      }
    }
  }
  const char* shell = std::getenv("SHELL");
  if (!shell || !*shell) shell = "/bin/sh";
  const std::string path = exitFolder.empty() ? "" : exitFolder + ":" + (std::getenv("PATH") ? std::getenv("PATH") : "/usr/bin:/bin");

  // The command runs as its own job, in the terminal's foreground: whatever job control the
  // shell does, and however it ends, the program's process group takes the terminal back.
  sigset_t block, oldMask;
  sigemptyset(&block);
  sigaddset(&block, SIGTTOU);
  sigaddset(&block, SIGTERM);
  sigaddset(&block, SIGHUP);
  sigprocmask(SIG_BLOCK, &block, &oldMask); // the child is not yet known to the handlers
  const pid_t pid = fork();
  if (pid == 0) {
    setpgid(0, 0);
    tcsetpgrp(in_, getpgrp());
    struct sigaction dfl{};
    dfl.sa_handler = SIG_DFL;
    sigemptyset(&dfl.sa_mask);
    for (int sig : kFatalSignals) sigaction(sig, &dfl, nullptr);
    for (int sig : kOtherSignals) sigaction(sig, &dfl, nullptr);
    for (int sig : {SIGTTOU, SIGTTIN}) sigaction(sig, &dfl, nullptr);
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    if (!path.empty()) setenv("PATH", path.c_str(), 1);
    if (command.empty()) {
      execl(shell, shell, static_cast<char*>(nullptr));
      execl("/bin/sh", "sh", static_cast<char*>(nullptr));
    } else {
      execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
    }
    _exit(127);
  }
  if (pid > 0) {
    setpgid(pid, pid); // also here: whichever of the two runs first
    tcsetpgrp(in_, pid);
    gSignals.child = pid;
  }
  sigprocmask(SIG_SETMASK, &oldMask, nullptr);
  if (pid > 0) {
    for (;;) {
      int status = 0;
      const pid_t r = waitpid(pid, &status, WUNTRACED);
      if (r < 0 && errno == EINTR) continue;
      if (r == pid && WIFSTOPPED(status)) {
        // The shell stopped itself (suspend): it is the only way back, so it goes on.
        sigprocmask(SIG_BLOCK, &block, nullptr);
        tcsetpgrp(in_, pid);
        sigprocmask(SIG_SETMASK, &oldMask, nullptr);
        kill(-pid, SIGCONT);
        continue;
      }
      break;
    }
  }
  sigprocmask(SIG_BLOCK, &block, nullptr);
  gSignals.child = 0;
  takeForeground(in_);
  sigprocmask(SIG_SETMASK, &oldMask, nullptr);

  sigaction(SIGINT, &oldInt, nullptr);
  sigaction(SIGQUIT, &oldQuit, nullptr);
  sigaction(SIGTSTP, &oldTstp, nullptr);
  if (!exitFolder.empty()) {
    ::unlink((exitFolder + "/EXIT").c_str());
    ::rmdir(exitFolder.c_str());
  }
  gSignals.exitScript[0] = gSignals.exitFolder[0] = '\0';
  enter(); // the alternate screen again (a pager may have left it) and every cell redrawn
  checkSize();
  keyboard_.clear();
  pending_.clear();
  present(true);
}

} // namespace kw
