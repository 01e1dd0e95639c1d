// The terminal backend: the screen as changed-cells frames, the size check, the one
// blocking wait, the clock and the speaker.
#include "platform/terminal_platform.h"

#include <langinfo.h>
#include <sys/ioctl.h>

#include <algorithm>
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "platform/monotonic_clock.h"

namespace kw {
namespace {

constexpr char kKeyboardProtocolQuery[] = "\x1b[?u";
// Whether the terminal repeats a character: on row 2 a blank and two more by repeat, on
// row 3 the same with a no-break space (not ASCII), each followed by a question where the
// cursor is. Column 4 in an answer says yes; a terminal that does not know the repeat, or
// repeats only ASCII, leaves the cursor at column 2. The first frame clears them.
constexpr char kRepeatProbeAscii[] = "\x1b[2;1H \x1b[2b\x1b[6n";
constexpr char kRepeatProbeUnicode[] = "\x1b[3;1H\u00A0\x1b[2b\x1b[6n";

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

bool termStartsWith(std::initializer_list<const char*> names) {
  const char* term = std::getenv("TERM");
  if (!term) return false;
  for (const char* name : names)
    if (std::strncmp(term, name, std::strlen(name)) == 0) return true;
  return false;
}

// Terminals that erase (a line, the screen, characters) in the current background colour:
// xterm and those that take its name, the Linux console, tmux (also under the name
// "screen", where $TMUX tells it apart from GNU screen, which erases in the default colour)
// and the common emulators of their own names. Elsewhere blanks are written as blanks.
bool terminalErasesWithColour() {
  if (termStartsWith({"xterm", "linux", "tmux", "rxvt-unicode", "vte", "gnome", "konsole",
                      "alacritty", "foot", "wezterm", "putty"}))
    return true;
  const char* tmux = std::getenv("TMUX");
  return tmux && *tmux && termStartsWith({"screen"});
}

// Terminals known not to repeat a character (the DEC VT models, not "vte"): no probe is
// written to them.
bool terminalCannotRepeat() {
  return termStartsWith({"linux", "vt52", "vt1", "vt2", "vt3", "vt4", "dumb", "ansi", "cons"});
}

RenderOptions renderOptions(bool monochrome) {
  RenderOptions options;
  options.utf8 = localeIsUtf8();
  options.monochrome = monochrome;
  options.eraseWithColour = !monochrome && terminalErasesWithColour();
  if (const char* ct = std::getenv("COLORTERM"))
    options.trueColour = std::strcmp(ct, "truecolor") == 0 || std::strcmp(ct, "24bit") == 0;
  return options;
}

} // namespace

TerminalPlatform::TerminalPlatform(int inputFd, int outputFd, Clock clock)
    : clock_(std::move(clock)), session_(inputFd, outputFd), monochrome_(terminalIsMonochrome()),
      renderer_(renderOptions(monochrome_)) {
  session_.enter();
  session_.write(kKeyboardProtocolQuery);
  if (!terminalCannotRepeat()) {
    // The first frame waits a little for the answers.
    session_.write(kRepeatProbeAscii);
    if (renderer_.options().utf8) session_.write(kRepeatProbeUnicode);
    repeatProbeUntil_ = clock_() + kRepeatProbeMs;
    decoder_.awaitAnswer(monotonicNow() + kRepeatProbeMs);
  }
  checkSize();
}

void TerminalPlatform::takeCursorReport(int row, int column) {
  const bool repeats = column == kRepeatProbeColumn;
  const RenderOptions& o = renderer_.options();
  if (row == kRepeatProbeRow) renderer_.setRepeat(repeats, o.repeatUnicode);
  else if (row == kRepeatProbeRow + 1) renderer_.setRepeat(o.repeat, repeats);
  else return;
  // The last answer asked for ends the wait of the first frame.
  if (row == (o.utf8 ? kRepeatProbeRow + 1 : kRepeatProbeRow)) {
    repeatProbeUntil_ = 0;
    decoder_.awaitAnswer(0);
  }
}

std::int64_t TerminalPlatform::nextFrameAt() const {
  return repeatProbeUntil_ != 0 ? repeatProbeUntil_ : pacer_.nextAt();
}

TerminalPlatform::~TerminalPlatform() = default;

void TerminalPlatform::shutdown() {
  session_.leave();
  session_.uninstallHandlers();
}

void TerminalPlatform::checkSize() {
  winsize ws{};
  bool small = false;
  if (ioctl(session_.input(), TIOCGWINSZ, &ws) == 0 &&
      ws.ws_col != 0) // size unknown: assume it fits
    small = ws.ws_col < kScreenColumns || ws.ws_row < kScreenRows;
  if (small && !tooSmall_) session_.write("\x1b[8;25;80t"); // ask once for 80 x 25
  tooSmall_ = small;
  columns_ = ws.ws_col;
  rows_ = ws.ws_row;
  renderer_.setTerminalSize(rows_, columns_);
  smallShown_ = false;
  renderer_.invalidate();
}

namespace {

// The words of a message laid into lines of at most `width` columns (line wrap is off: what
// passes the edge would be written over). A word is a run of characters kept together; one
// wider than a line is cut. Every character here is one column wide.
std::string wrapWords(const std::vector<std::string>& words, int width) {
  const auto columns = [](const std::string& s) {
    return static_cast<int>(std::count_if(s.begin(), s.end(), [](char c) {
      return (static_cast<unsigned char>(c) & 0xC0) != 0x80; // UTF-8 lead bytes
    }));
  };
  width = std::max(width, 1);
  std::string out;
  int used = 0;
  for (const std::string& word : words) {
    const int w = columns(word);
    if (used > 0 && used + 1 + w > width) {
      out += "\r\n";
      used = 0;
    } else if (used > 0) {
      out += ' ';
      ++used;
    }
    for (std::size_t i = 0; i < word.size(); ++i) {
      const bool lead = (static_cast<unsigned char>(word[i]) & 0xC0) != 0x80;
      if (lead && used == width) {
        out += "\r\n";
        used = 0;
      }
      out += word[i];
      if (lead) ++used;
    }
  }
  return out;
}

} // namespace

void TerminalPlatform::showTooSmall() {
  const bool utf8 = renderer_.options().utf8;
  const std::string times = utf8 ? "\u00D7" : "x";
  const std::string needed = "80 " + times + " 25";
  const std::string actual = std::to_string(columns_) + " " + times + " " + std::to_string(rows_);
  const int width = columns_ > 0 ? columns_ : kScreenColumns;
  const int height = rows_ > 0 ? rows_ : kScreenRows;
  // The sizes are kept whole, whatever the width, and the request on a line of its own; a
  // window too low for that gets the short form, and never more lines than it has (a line
  // feed on its last row would scroll the message away).
  std::string text = wrapWords({"KidsWarden", "needs", "a", "terminal", "of", "at", "least", needed,
                                utf8 ? "\u2014" : "-", "this", "one", "is", actual},
                               width) +
                     "\r\n" + wrapWords({"Please", "make", "the", "window", "larger."}, width);
  const auto lines = [](const std::string& t) {
    return 1 + static_cast<int>(std::count(t.begin(), t.end(), '\n'));
  };
  if (lines(text) > height)
    text = wrapWords({"Needs", needed + ";", "this", "is", actual + "."}, width);
  while (lines(text) > height) text.erase(text.rfind("\r\n"));
  session_.write("\x1b[0m\x1b[H\x1b[2J" + text);
  smallShown_ = true;
}

bool TerminalPlatform::present(bool force) {
  if (tooSmall_) {
    // The program goes on; the terminal shows why it cannot show the screen.
    if (!smallShown_) showTooSmall();
    flushBells();
    return false;
  }
  const std::int64_t now = clock_();
  // Until the terminal has said whether it repeats (or the wait for it is over), no frame
  // goes out, forced or not: on a slow line the answer saves more than the wait costs.
  if (repeatProbeUntil_ != 0 && now >= repeatProbeUntil_) repeatProbeUntil_ = 0; // no answer
  if (repeatProbeUntil_ != 0 || (!force && !pacer_.mayWrite(now))) return true;
  TextScreen::Page cells = screen_.cells();
  if (mouse_.visible() && mouse_.located()) {
    // The driver's text pointer: the cell under it with every attribute bit inverted. It is
    // drawn once the terminal has told where the mouse is.
    auto& cell = cells[(mouse_.row() - 1) * kScreenColumns + (mouse_.column() - 1)];
    cell = makeCell(cellChar(cell), static_cast<std::uint8_t>(cellAttribute(cell) ^ 0xFF));
  }
  CursorState cursor{screen_.cursorVisible(), screen_.cursorRow(), screen_.cursorColumn()};
  const std::string bytes = renderer_.frame(cells, cursor);
  if (!bytes.empty()) {
    session_.write(bytes);
    pacer_.wrote(now);
  }
  flushBells();
  return false;
}

void TerminalPlatform::flushBells() {
  if (bellsPending_ == 0) return;
  session_.write(std::string(static_cast<std::size_t>(bellsPending_), '\a'));
  bellsPending_ = 0;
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
  const std::int64_t deadline = clock_() + std::max<std::int64_t>(timeoutMs, 0);
  for (;;) {
    const std::int64_t now = clock_();
    std::int64_t until = deadline;
    if (auto d = decoder_.deadline()) until = std::min(until, *d);
    if (frameDue) until = std::min(until, nextFrameAt());
    const auto wait = static_cast<int>(std::clamp<std::int64_t>(until - now, 0, 60000));
    const bool got = readInput(wait);
    if (frameDue) frameDue = present();
    if (got || clock_() >= deadline) {
      if (frameDue) present(true);
      return;
    }
  }
}

std::int64_t TerminalPlatform::monotonicMs() { return clock_(); }

DateTime TerminalPlatform::now() {
  timespec ts{};
  clock_gettime(CLOCK_REALTIME, &ts);
  tm local{};
  localtime_r(&ts.tv_sec, &local);
  return {local.tm_year + 1900,
          local.tm_mon + 1,
          local.tm_mday,
          local.tm_hour,
          local.tm_min,
          local.tm_sec,
          static_cast<int>(ts.tv_nsec / 1000000)};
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

} // namespace kw
