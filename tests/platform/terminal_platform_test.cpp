// The terminal backend on a pseudo-terminal in this process: what it reads, what it drops
// and what it writes, byte for byte.
#include "platform/terminal_platform.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include <chrono>

#include "platform/frame_pacer.h"
#include "platform/signal_plumbing.h"
#include "platform/wall_clock_watch.h"
#include "pty_hayes_modem.h"

namespace kw {
namespace {

class TerminalBackend : public ::testing::Test {
protected:
  void SetUp() override {
    setenv("TERM", "xterm-256color", 1);
    winsize ws{};
    ws.ws_row = 25;
    ws.ws_col = 80;
    ASSERT_EQ(openpty(&master_, &slave_, nullptr, nullptr, &ws), 0);
    fcntl(master_, F_SETFL, fcntl(master_, F_GETFL) | O_NONBLOCK);
    platform_ = std::make_unique<TerminalPlatform>(slave_, slave_);
    drain();
    answerRepeatProbe();
  }
  // As xterm answers the start-up's two cursor questions when it does not repeat: the first
  // frame waits for them.
  void answerRepeatProbe() { type("\x1b[2;2R\x1b[3;2R"); }
  void TearDown() override {
    platform_.reset();
    close(slave_);
    close(master_);
  }
  void type(const std::string& bytes) {
    ASSERT_EQ(write(master_, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  }
  // What the program wrote to the terminal since the last call.
  std::string drain() {
    std::string out;
    char buf[4096];
    for (;;) {
      pollfd p{master_, POLLIN, 0};
      if (poll(&p, 1, 50) <= 0) return out;
      const ssize_t n = read(master_, buf, sizeof buf);
      if (n <= 0) return out;
      out.append(buf, static_cast<std::size_t>(n));
    }
  }
  void resize(int rows, int columns = 80) {
    winsize ws{};
    ws.ws_row = static_cast<unsigned short>(rows);
    ws.ws_col = static_cast<unsigned short>(columns);
    ioctl(master_, TIOCSWINSZ, &ws);
    raise(SIGWINCH); // this process does not own the terminal: tell it as the kernel would
  }
  // Every key the program can take now, as characters.
  std::string takeKeys() {
    std::string keys;
    for (int i = 0; i < 1000; ++i) {
      platform_->pollDevices();
      if (!platform_->keyboard().keyWaiting()) {
        platform_->wait(20, Platform::WakeOn::kAnyKey);
        platform_->pollDevices();
        if (!platform_->keyboard().keyWaiting()) break;
      }
      keys += static_cast<char>(platform_->keyboard().readKey().ch);
    }
    return keys;
  }

  int master_ = -1, slave_ = -1;
  std::unique_ptr<TerminalPlatform> platform_;
};

TEST_F(TerminalBackend, ABurstLongerThanTheKeyBufferIsReadWhole) {
  std::string burst;
  for (int i = 0; i < 150; ++i) burst += static_cast<char>('a' + i % 26);
  type(burst);
  EXPECT_EQ(takeKeys(), burst);
  EXPECT_EQ(drain().find('\a'), std::string::npos);
}

TEST_F(TerminalBackend, KeysThatFindTheBufferFullWhileTheProgramWaitsForTheMouseBeep) {
  // 70 keys and then a button press; the program is waiting for the mouse, not reading keys.
  type(std::string(70, 'x') + "\x1b[<0;10;5M");
  for (int i = 0; i < 5 && platform_->mouse().buttons() == 0; ++i) {
    platform_->pollDevices();
    if (platform_->mouse().buttons() == 0) platform_->wait(50, Platform::WakeOn::kNewInput);
  }
  EXPECT_EQ(platform_->mouse().buttons(), 1);
  EXPECT_EQ(platform_->keyboard().size(), Keyboard::kCapacity);
  platform_->wait(0, Platform::WakeOn::kAnyKey);
  const std::string out = drain();
  EXPECT_EQ(std::count(out.begin(), out.end(), '\a'), 70 - static_cast<int>(Keyboard::kCapacity));
}

TEST_F(TerminalBackend, EveryBellOfAFrameRings) {
  for (int i = 0; i < 5; ++i) platform_->bell();
  platform_->wait(0, Platform::WakeOn::kAnyKey);
  const std::string out = drain();
  EXPECT_EQ(std::count(out.begin(), out.end(), '\a'), 5);
}

TEST_F(TerminalBackend, ResizeIsShownAtOnceAndKeysTypedMeanwhileAreDropped) {
  platform_->screen().print("Hello");
  platform_->wait(0, Platform::WakeOn::kAnyKey);
  drain();
  resize(24);
  platform_->pollDevices(); // no wait at all: the message is out all the same
  const std::string small = drain();
  EXPECT_NE(small.find("KidsWarden needs a terminal of at least 80"), std::string::npos) << small;
  EXPECT_NE(small.find("this one is 80"), std::string::npos);
  type("abc\x1b[<0;3;3M\x1b[<0;3;3m");
  platform_->wait(100, Platform::WakeOn::kAnyKey);
  platform_->pollDevices();
  EXPECT_TRUE(platform_->keyboard().empty());
  EXPECT_EQ(platform_->mouse().takeLeftPresses(), 0);
  resize(25);
  platform_->pollDevices();
  const std::string back = drain();
  EXPECT_NE(back.find("\x1b[2J"), std::string::npos); // redrawn whole, in its place
  EXPECT_NE(back.find("Hello"), std::string::npos);
  type("z");
  EXPECT_EQ(takeKeys(), "z");
}

TEST_F(TerminalBackend, TheTooSmallMessageKeepsItsFiguresInANarrowWindow) {
  platform_->wait(0, Platform::WakeOn::kAnyKey);
  drain();
  resize(25, 20);
  platform_->pollDevices();
  const std::string small = drain();
  const std::string text = small.substr(small.find("\x1b[2J") + 4);
  EXPECT_NE(text.find("80 \u00D7 25"), std::string::npos) << text;
  EXPECT_NE(text.find("20 \u00D7 25"), std::string::npos) << text;
  // No line is wider than the window: nothing is written over at its edge.
  std::size_t start = 0;
  for (std::size_t end;
       (end = text.find("\r\n", start)) != std::string::npos || start < text.size();
       start = end + 2) {
    if (end == std::string::npos) end = text.size();
    const std::string line = text.substr(start, end - start);
    const auto columns = std::count_if(line.begin(), line.end(), [](char c) {
      return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    });
    EXPECT_LE(columns, 20) << line;
  }
  // A window too low for the whole message gets its short form, in the lines it has.
  for (auto [rows, columns] : {std::pair{2, 30}, {1, 100}, {1, 30}}) {
    resize(rows, columns);
    platform_->pollDevices();
    const std::string low = drain();
    const std::string shown = low.substr(low.find("\x1b[2J") + 4);
    EXPECT_LE(std::count(shown.begin(), shown.end(), '\n'), rows - 1) << shown;
    EXPECT_NE(shown.find("80 \u00D7 25"), std::string::npos) << shown;
    EXPECT_NE(shown.find(std::to_string(columns) + " \u00D7 " + std::to_string(rows)),
              std::string::npos)
        << shown;
  }
  resize(25, 80);
  platform_->pollDevices();
}

TEST_F(TerminalBackend, LeavingUndoesEveryModeInReverseAndTheScreenLast) {
  type("\x1b[?0u"); // the terminal confirms the keyboard protocol: it is pushed last
  platform_->wait(50, Platform::WakeOn::kNewInput);
  platform_->pollDevices();
  EXPECT_NE(drain().find("\x1b[>14u"), std::string::npos);
  platform_->shutdown();
  const std::string out = drain();
  const auto at = [&](std::string_view s) { return out.find(s); };
  ASSERT_NE(at("\x1b[<u"), std::string::npos) << out;
  EXPECT_LT(at("\x1b[<u"), at("\x1b[?1006l"));
  EXPECT_LT(at("\x1b[?1006l"), at("\x1b[?1000l"));
  EXPECT_LT(at("\x1b[?1000l"), at("\x1b[?7h"));
  EXPECT_LT(at("\x1b[?7h"), at("\x1b[?25h"));
  EXPECT_LT(at("\x1b[?25h"), at("\x1b[0m\x1b[?1049l")); // colours reset, then the screen
  termios t{};
  tcgetattr(slave_, &t);
  EXPECT_NE(t.c_lflag & ICANON, 0u); // the terminal's own settings are back
  platform_->shutdown();             // twice: nothing more is written
  EXPECT_EQ(drain(), "");
}

TEST_F(TerminalBackend, CharacterThePcCannotTypeBeeps) {
  type("a\xE2\x82\xAC"
       "b");
  EXPECT_EQ(takeKeys(), "ab");
  const std::string out = drain();
  EXPECT_EQ(std::count(out.begin(), out.end(), '\a'), 1);
}

TEST_F(TerminalBackend, AWaitSourceEndsTheWaitWhenItsHandlerSaysSo) {
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  int calls = 0;
  bool endsWait = true;
  const auto takeIn = [&] {
    char c;
    [[maybe_unused]] ssize_t n = read(fds[0], &c, 1);
    ++calls;
    return endsWait;
  };
  WaitSources::Handle source = platform_->addWaitSource({fds[0], takeIn, {}});
  ASSERT_EQ(write(fds[1], "x", 1), 1);
  const auto t0 = platform_->monotonicMs();
  platform_->wait(5000, Platform::WakeOn::kNewInput);
  EXPECT_LT(platform_->monotonicMs() - t0, 1000);
  EXPECT_EQ(calls, 1);
  // A handler that only takes its data in leaves the wait to its deadline.
  endsWait = false;
  ASSERT_EQ(write(fds[1], "y", 1), 1);
  const auto t1 = platform_->monotonicMs();
  platform_->wait(150, Platform::WakeOn::kNewInput);
  EXPECT_GE(platform_->monotonicMs() - t1, 150);
  EXPECT_EQ(calls, 2);
  source.reset(); // the handle takes its source out of the wait
  ASSERT_EQ(write(fds[1], "z", 1), 1);
  platform_->wait(50, Platform::WakeOn::kNewInput);
  EXPECT_EQ(calls, 2);
  close(fds[0]);
  close(fds[1]);
}

TEST_F(TerminalBackend, ASourceThatHangsUpIsDroppedAndTheWaitSleepsAgain) {
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  int failures = 0;
  WaitSources::Handle source =
      platform_->addWaitSource({fds[0], [] { return false; }, [&] { ++failures; }});
  platform_->wait(50, Platform::WakeOn::kNewInput); // the first frame is out of the way
  close(fds[1]); // the far end is gone: poll() reports a hang-up on every call from now on
  const long before = platform_->wakeUps();
  platform_->wait(5000, Platform::WakeOn::kNewInput);
  EXPECT_EQ(failures, 1);
  EXPECT_FALSE(source.active());
  EXPECT_EQ(platform_->wakeUps() - before, 1);
  const auto t0 = platform_->monotonicMs();
  platform_->wait(200, Platform::WakeOn::kNewInput);
  EXPECT_GE(platform_->monotonicMs() - t0, 200);
  EXPECT_EQ(platform_->wakeUps() - before, 2); // then once, at the deadline
  close(fds[0]);
}

TEST_F(TerminalBackend, TheModemsAnswerEndsTheWaitAndAfterTheCallTheWaitSleeps) {
  test::PtyHayesModem modem({});
  setenv("KIDSWARDEN_COM1", modem.device().c_str(), 1);
  SerialLine& line = platform_->serial();
  line.open(1, 1200);
  platform_->wait(50, Platform::WakeOn::kNewInput); // the first frame is out of the way
  line.write("AT\r");
  const auto t0 = platform_->monotonicMs();
  platform_->wait(5000, Platform::WakeOn::kNewInput);
  EXPECT_LT(platform_->monotonicMs() - t0, 1000); // the answer woke it
  EXPECT_EQ(line.readItem(), "AT");
  EXPECT_EQ(line.readItem(), "OK");
  line.close();
  modem.say("\r\nRING\r\n");
  const long before = platform_->wakeUps();
  platform_->wait(200, Platform::WakeOn::kNewInput);
  EXPECT_EQ(platform_->wakeUps() - before, 1); // only the deadline
  unsetenv("KIDSWARDEN_COM1");
}

TEST(FramePacer, OneFrameEverySixteenMillisecondsAtMost) {
  FramePacer pacer;
  EXPECT_TRUE(pacer.mayWrite(0)); // the first frame at once
  pacer.wrote(0);
  EXPECT_FALSE(pacer.mayWrite(15)); // held back within 16 ms
  EXPECT_EQ(pacer.nextAt(), 16);    // and written then
  EXPECT_TRUE(pacer.mayWrite(16));
  pacer.wrote(40);
  EXPECT_FALSE(pacer.mayWrite(55));
  EXPECT_TRUE(pacer.mayWrite(56));
}

TEST_F(TerminalBackend, ItsWaitsRunOnTheClockItIsGiven) {
  platform_.reset();
  std::int64_t now = 5000000;
  platform_ = std::make_unique<TerminalPlatform>(slave_, slave_, [&] { return now; });
  drain();
  answerRepeatProbe();
  EXPECT_EQ(platform_->monotonicMs(), 5000000);
  now += 16;
  EXPECT_EQ(platform_->monotonicMs(), 5000016);
  platform_->screen().print("A");
  platform_->wait(0, Platform::WakeOn::kAnyKey); // a wait already over: the frame goes out
  EXPECT_NE(drain().find('A'), std::string::npos);
}

TEST_F(TerminalBackend, WithoutAnAnswerTheFirstFrameWaitsFiveHundredMilliseconds) {
  platform_.reset();
  tcflush(slave_, TCIFLUSH);
  drain();
  std::int64_t now = 1000;
  platform_ = std::make_unique<TerminalPlatform>(slave_, slave_, [&] { return now; });
  drain();
  platform_->screen().print("A");
  platform_->wait(0, Platform::WakeOn::kAnyKey); // even a frame forced at the wait's end waits
  EXPECT_EQ(drain().find('A'), std::string::npos);
  now = 1499;
  platform_->wait(0, Platform::WakeOn::kAnyKey);
  EXPECT_EQ(drain().find('A'), std::string::npos);
  now = 1500;
  platform_->wait(0, Platform::WakeOn::kAnyKey);
  EXPECT_NE(drain().find('A'), std::string::npos);
}

struct ProbeCase {
  const char* name;
  const char* term;
  const char* answer; // what the terminal says, if anything
  bool probed, repeats, repeatsUnicode;
};

TEST_F(TerminalBackend, RepeatsOnlyWhereTheTerminalHasShownThatItRepeats) {
  // Row 2 answers for an ASCII character, row 3 for another (tmux repeats only ASCII).
  const ProbeCase cases[] = {
      {"repeats", "xterm-256color", "\x1b[2;4R\x1b[3;4R", true, true, true},
      {"repeats only ASCII", "tmux-256color", "\x1b[2;4R\x1b[3;2R", true, true, false},
      {"ignores the repeat", "xterm-256color", "\x1b[2;2R\x1b[3;2R", true, false, false},
      {"answers nothing", "xterm-256color", "", true, false, false},
      {"Linux console: not asked", "linux", "\x1b[2;4R\x1b[3;4R", false, false, false},
      {"a VT220: not asked", "vt220", "\x1b[2;4R\x1b[3;4R", false, false, false},
      {"VTE is no VT: asked", "vte-256color", "\x1b[2;4R\x1b[3;4R", true, true, true},
  };
  for (const ProbeCase& c : cases) {
    SCOPED_TRACE(c.name);
    platform_.reset();
    drain();
    setenv("TERM", c.term, 1);
    tcflush(slave_, TCIFLUSH); // answers meant for the platform before are not for this one
    platform_ = std::make_unique<TerminalPlatform>(slave_, slave_);
    const std::string start = drain();
    EXPECT_EQ(start.find("\x1b[2;1H \x1b[2b\x1b[6n\x1b[3;1H\u00A0\x1b[2b\x1b[6n") !=
                  std::string::npos,
              c.probed)
        << start;
    type(c.answer);
    platform_->screen().locate(3, 1);
    platform_->screen().print(std::string(80, 'x'));
    platform_->screen().locate(5, 1);
    platform_->screen().print(std::string(80, '\xB2'));
    const auto before = std::chrono::steady_clock::now();
    platform_->wait(*c.answer ? 50 : 600, Platform::WakeOn::kAnyKey);
    const std::string frame = drain();
    EXPECT_EQ(frame.find("x\x1b[79b") != std::string::npos, c.repeats) << frame;
    EXPECT_EQ(frame.find(std::string(80, 'x')) != std::string::npos, !c.repeats) << frame;
    EXPECT_EQ(frame.find("\u2593\x1b[79b") != std::string::npos, c.repeatsUnicode) << frame;
    if (c.probed && !*c.answer) {
      // No answer: the first frame waited 500 ms for one, then went without repeats; an
      // answer that comes late still counts.
      EXPECT_GE(std::chrono::steady_clock::now() - before, std::chrono::milliseconds(500));
      type("\x1b[2;4R\x1b[3;4R");
      platform_->pollDevices();
      platform_->screen().locate(4, 1);
      platform_->screen().print(std::string(80, 'y'));
      platform_->wait(100, Platform::WakeOn::kAnyKey);
      EXPECT_NE(drain().find("y\x1b[79b"), std::string::npos);
    }
  }
  setenv("TERM", "xterm-256color", 1);
}

} // namespace
} // namespace kw

namespace kw {
namespace {

TEST(WallClockWatch, ASetOfTheClockEndsTheWaitAndIsToldOnce) {
  WaitSources sources;
  WallClockWatch watch(sources);
  ASSERT_EQ(sources.size(), 1u);
  std::vector<pollfd> fds;
  sources.appendTo(fds);
  EXPECT_EQ(poll(fds.data(), fds.size(), 50), 0); // nothing while the clock runs on
  // Setting the clock to the time it shows is a set all the same (and moves nothing).
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  if (clock_settime(CLOCK_REALTIME, &now) != 0) GTEST_SKIP() << "no right to set the clock here";
  ASSERT_EQ(poll(fds.data(), fds.size(), 1000), 1);
  EXPECT_TRUE(sources.dispatch(fds, 0));
  EXPECT_TRUE(watch.takeChange());
  EXPECT_FALSE(watch.takeChange());
  fds.clear();
  sources.appendTo(fds);
  EXPECT_EQ(poll(fds.data(), fds.size(), 50), 0); // armed again, quiet again
}

} // namespace
} // namespace kw

namespace kw {
namespace {

void ignoredFatal(int, siginfo_t*, void*) {}
void ignoredSignal(int) {}
void someoneElses(int) {}

TEST(SignalPlumbing, UninstallPutsBackOnlyWhatIsStillItsOwn) {
  signals::install({ignoredFatal, ignoredSignal, ignoredSignal, ignoredSignal});
  struct sigaction now {};
  sigaction(SIGUSR2, nullptr, &now);
  EXPECT_EQ(now.sa_sigaction, ignoredFatal);
  struct sigaction other {};
  other.sa_handler = someoneElses; // another part of the process took SIGUSR1 since
  sigaction(SIGUSR1, &other, nullptr);
  signals::uninstall();
  sigaction(SIGUSR1, nullptr, &now);
  EXPECT_EQ(now.sa_handler, someoneElses); // not ours: left alone
  sigaction(SIGUSR2, nullptr, &now);
  EXPECT_EQ(now.sa_handler, SIG_DFL); // ours: the action found before is back
  EXPECT_FALSE(signals::installed());
  signal(SIGUSR1, SIG_DFL);
}

} // namespace
} // namespace kw
