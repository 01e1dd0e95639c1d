// The built program in a real pseudo-terminal, read through a terminal emulator.
#include <fcntl.h>
#include <pty.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <random>
#include <set>
#include <sstream>
#include <vector>

#include <gtest/gtest.h>

#include "pty_hayes_modem.h"
#include "pty_terminal.h"
#include "test_support.h"

namespace kw::test {
namespace {

// The state letter of a process in /proc: 'T' when it is stopped.
char processState(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  std::string s((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const auto close = s.rfind(')');
  return close == std::string::npos || close + 2 >= s.size() ? '?' : s[close + 2];
}

class Program : public ::testing::Test {
protected:
  void SetUp() override {
    std::string tmpl = (std::filesystem::temp_directory_path() / "kwe2e-XXXXXX").string();
    ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
    dir_ = tmpl;
  }
  void TearDown() override {
    term_.reset();
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }
  PtyTerminal& start(std::map<std::string, std::string> env = {}, int rows = 25, int columns = 80) {
    return startProgram(KW_PROGRAM, {}, std::move(env), rows, columns);
  }
  PtyTerminal& startProgram(const std::string& program, const std::vector<std::string>& args,
                            std::map<std::string, std::string> env = {}, int rows = 25,
                            int columns = 80) {
    env.emplace("TERM", "xterm-256color");
    env.emplace("LANG", "C.UTF-8");
    env.emplace("LC_ALL", "C.UTF-8");
    env.emplace("ASAN_OPTIONS", "detect_leaks=0");
    term_ = std::make_unique<PtyTerminal>(program, dir_.string(), env, rows, columns, args);
    return *term_;
  }
  // The terminal is as it was before the program: normal screen, cursor, no mouse reports.
  static void expectTerminalRestored(const PtyTerminal& t) {
    EXPECT_FALSE(t.altScreen);
    EXPECT_TRUE(t.cursorVisible);
    EXPECT_EQ(t.mouseMode, 0);
  }
  // The program ends by itself with status 0 and leaves the terminal as it found it.
  static void expectCleanExit(PtyTerminal& t) {
    const int status = t.waitExit();
    ASSERT_TRUE(WIFEXITED(status)) << status;
    EXPECT_EQ(WEXITSTATUS(status), 0);
    expectTerminalRestored(t);
  }
  std::string screenDump() const {
    std::string s;
    for (int r = 1; r <= 25; ++r) s += term_->rowText(r) + "\n";
    return s;
  }
  std::string file(const std::string& name) {
    std::ifstream in(dir_ / name, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
  }
  bool mainScreenShown() { return term_->rowText(25).find("Time ") != std::string::npos; }
  // The program in `data` (a password, no modem), gone to the sitter's screen from the menu.
  PtyTerminal& startOnTheSittersScreenIn(const std::filesystem::path& data) {
    std::ofstream(data / "AEPW.NST", std::ios::binary) << "pw     ";
    std::ofstream(data / "modem.nst", std::ios::binary) << "11N1";
    PtyTerminal& t = startProgram(KW_PROGRAM, {data.string()});
    EXPECT_TRUE(t.waitFor([&] { return mainScreenShown(); }));
    t.send("\x1b[21~");
    EXPECT_TRUE(t.waitForText(3, "Work and School numbers"));
    t.send("gx"); // G, and x ends the modem reminder
    EXPECT_TRUE(t.waitForText(2, "F1 ║ Help", 8000)) << screenDump();
    return t;
  }

  std::filesystem::path dir_;
  std::unique_ptr<PtyTerminal> term_;
};

TEST_F(Program, FirstScreenCellByCell) {
  PtyTerminal& t = start();
  ASSERT_TRUE(t.waitFor([&] { return mainScreenShown(); })) << t.rowText(25);
  EXPECT_TRUE(t.altScreen);
  EXPECT_FALSE(t.cursorVisible);
  EXPECT_EQ(t.rowText(1),
            "Main Menu   Help-Utilities   Quit         KidsWarden  -  the baby-sitter's guide");
  std::string shade;
  for (int i = 0; i < 80; ++i) shade += "\u2593";
  for (int row = 2; row <= 24; ++row) ASSERT_EQ(t.rowText(row), shade) << row;
  const std::string status = t.rowText(25);
  EXPECT_EQ(status.substr(0, 67), "Press the F10 key for the Main Menu." + std::string(31, ' '));
  EXPECT_EQ(status.substr(67, 5), "Time ");
  // Normal colours on a first run: blue (DOS 1, ANSI 4) on light grey (ANSI 7).
  for (auto [row, column] : {std::pair{1, 1}, {12, 40}, {25, 70}}) {
    const ScreenCell c = t.cell(row, column);
    EXPECT_TRUE(c.fg.indexed);
    EXPECT_EQ(c.fg.index, 4) << row << "," << column;
    EXPECT_EQ(c.bg.index, 7) << row << "," << column;
    EXPECT_FALSE(c.blink);
  }
  EXPECT_EQ(file("edchk.nst"), "5");
  EXPECT_EQ(file("walpr.nst"), "");
  EXPECT_EQ(file("colors.nst"), " 1         7         7         1        ");
}

TEST_F(Program, ExactVgaColoursInATrueColourTerminal) {
  PtyTerminal& t = start({{"COLORTERM", "truecolor"}});
  ASSERT_TRUE(t.waitFor([&] { return mainScreenShown(); }));
  const ScreenCell c = t.cell(12, 12);
  EXPECT_FALSE(c.fg.indexed);
  EXPECT_EQ(std::tie(c.fg.r, c.fg.g, c.fg.b), std::make_tuple(0, 0, 0xAA));
  EXPECT_EQ(std::tie(c.bg.r, c.bg.g, c.bg.b), std::make_tuple(0xAA, 0xAA, 0xAA));
}

TEST_F(Program, ClockRunsAndCtrlCDoesNothing) {
  PtyTerminal& t = start();
  ASSERT_TRUE(t.waitFor([&] { return mainScreenShown(); }));
  const std::string first = t.rowText(25).substr(67);
  t.send("\x03\x1a\x13"); // Ctrl+C, Ctrl+Z, Ctrl+S arrive as keys
  ASSERT_TRUE(t.waitFor([&] { return t.rowText(25).substr(67) != first; }, 3000));
  EXPECT_TRUE(t.running());
  EXPECT_EQ(t.rowText(25).substr(0, 36), "Press the F10 key for the Main Menu.");
}

TEST_F(Program, ColourPictureShownByteForByte) {
  std::string image;
  for (int i = 0; i < 2000; ++i) {
    image += static_cast<char>(i % 2 ? 0xDB : 'K');
    image += static_cast<char>(0x4E); // yellow on red
  }
  std::ofstream(dir_ / "sitter.clr", std::ios::binary)
      << std::string("\xFD\x00\xB8\x00\x00\xA0\x0F", 7) << image;
  PtyTerminal& t = start();
  ASSERT_TRUE(t.waitFor([&] { return mainScreenShown(); }));
  EXPECT_EQ(t.cell(2, 1).text, "K");
  EXPECT_EQ(t.cell(2, 2).text, "\u2588");
  EXPECT_EQ(t.cell(2, 1).fg.index, 11); // bright yellow: ANSI bright 3
  EXPECT_EQ(t.cell(2, 1).bg.index, 1);  // red
}

// Every signal whose default ends the program puts the terminal back first.
class EndingSignal : public Program, public ::testing::WithParamInterface<int> {};

TEST_P(EndingSignal, RestoresTheTerminal) {
  PtyTerminal& t = start();
  ASSERT_TRUE(t.waitFor([&] { return mainScreenShown(); }));
  EXPECT_NE(t.mouseMode, 0);
  kill(t.pid(), GetParam());
  const int status = t.waitExit();
  ASSERT_TRUE(WIFSIGNALED(status));
  EXPECT_EQ(WTERMSIG(status), GetParam());
  EXPECT_FALSE(t.altScreen);
  EXPECT_TRUE(t.cursorVisible);
  EXPECT_EQ(t.mouseMode, 0);
  EXPECT_NE(t.output.rfind("\x1b[?7h"), std::string::npos); // line wrap back on
}

INSTANTIATE_TEST_SUITE_P(Signals, EndingSignal,
                         ::testing::Values(SIGTERM, SIGUSR1, SIGUSR2, SIGALRM, SIGVTALRM, SIGIO,
                                           SIGRTMIN + 3),
                         [](const auto& info) {
                           const char* name = sigabbrev_np(info.param);
                           return std::string(name ? name : "RT") + std::to_string(info.param);
                         });

TEST_F(Program, MenuByKeyAndByMouseThenQuit) {
  PtyTerminal& t = start();
  ASSERT_TRUE(t.waitFor([&] { return mainScreenShown(); }));
  t.send("\x1b[21~"); // F10
  ASSERT_TRUE(t.waitForText(3, "Work and School numbers"));
  EXPECT_EQ(t.rowText(25).substr(0, 41), "Enter your work & childrens school number");
  EXPECT_EQ(t.cell(3, 4).bg.index, 4); // the current entry: grey on blue
  t.send("\x1b");                      // Esc
  ASSERT_TRUE(t.waitFor([&] { return t.rowText(3).find("Work") == std::string::npos; }));
  t.send("\x1bh"); // Alt+H
  ASSERT_TRUE(t.waitForText(3, "Help"));
  EXPECT_EQ(t.rowText(25).substr(0, 43), "Help with setting up the configuration Menu");
  t.send("\x1b");
  ASSERT_TRUE(t.waitFor([&] { return t.rowText(3).find("Help") == std::string::npos; }));
  // Press on "Quit", drag onto "Quit the KidsWarden", release.
  t.send("\x1b[<0;31;1M");
  ASSERT_TRUE(t.waitForText(3, "Quit the KidsWarden"));
  t.send("\x1b[<32;31;2M\x1b[<32;33;3M\x1b[<0;33;3m");
  ASSERT_TRUE(t.waitForText(12, "Would you like to Quit ?")) << [&] {
    std::string s;
    for (int r = 1; r <= 25; ++r) s += t.rowText(r) + "\n";
    return s;
  }();
  t.send("y");
  expectCleanExit(t);
  EXPECT_EQ(file("edchk.nst"), "5");
}

// Drop to DOS and back with every shell, however the shell is left, with the program
// started directly or as a job of an interactive bash: the program always takes the
// terminal back and its keys work afterwards.
struct ShellCase {
  const char* name;
  bool fromBash;     // started by typing its name into an interactive bash
  const char* shell; // $SHELL for the program; "" when not set (the fallback /bin/sh)
  const char* leave; // what the user types in the shell
};

void PrintTo(const ShellCase& c, std::ostream* os) { *os << c.name; }

class DropToDos : public Program, public ::testing::WithParamInterface<ShellCase> {};

TEST_P(DropToDos, BackToTheScreenThenKeysWork) {
  const ShellCase& c = GetParam();
  const std::string home = dir_.string();
  PtyTerminal* tp = nullptr;
  if (c.fromBash) {
    tp = &startProgram("/bin/bash", {"--norc", "--noprofile", "-i"},
                       {{"HOME", home}, {"PS1", "$ "}});
    const std::string env =
        *c.shell ? std::string("SHELL=") + c.shell : std::string("env -u SHELL");
    tp->send(env + " " + KW_PROGRAM + "; echo ENDED $?\r");
  } else {
    tp = &start({{"SHELL", c.shell}, {"HOME", home}, {"PS1", "$ "}});
  }
  PtyTerminal& t = *tp;
  ASSERT_TRUE(t.waitFor([&] { return mainScreenShown(); })) << screenDump();
  std::vector<std::string> before;
  for (int r = 1; r <= 24; ++r) before.push_back(t.rowText(r));
  t.send("\x1b"
         "d"); // Alt+D: Drop to DOS
  ASSERT_TRUE(t.waitForText(12, "Drop to DOS ?"));
  t.send("\r");
  ASSERT_TRUE(t.waitForText(2, "Type EXIT to return to the KidsWarden"));
  EXPECT_EQ(t.rowText(2).find("Type EXIT"), 22u);
  ASSERT_TRUE(t.waitFor([&] { return t.cursorVisible && t.mouseMode == 0; }));
  // The shell's screen is one colour: the banner's, the blanks' and what the shell writes.
  EXPECT_EQ(t.cell(2, 23).bg.index, t.cell(10, 70).bg.index);
  t.settle(300); // the shell's prompt
  t.send(c.leave);
  const auto sameAsBefore = [&] {
    for (int r = 1; r <= 24; ++r)
      if (t.rowText(r) != before[static_cast<std::size_t>(r - 1)]) return false;
    return true;
  };
  ASSERT_TRUE(t.waitFor(sameAsBefore)) << screenDump();
  EXPECT_TRUE(t.altScreen);
  EXPECT_NE(t.mouseMode, 0);
  t.send("\x1b[21~"); // F10: the program has its keys again
  ASSERT_TRUE(t.waitForText(3, "Work and School numbers")) << screenDump();
  t.send("\x1b");
  ASSERT_TRUE(t.waitFor([&] { return t.rowText(3).find("Work") == std::string::npos; }));
  t.send("\x1bq");
  ASSERT_TRUE(t.waitForText(3, "Quit the KidsWarden"));
  t.send("\r");
  ASSERT_TRUE(t.waitForText(12, "Would you like to Quit ?"));
  t.send("y");
  if (c.fromBash) {
    ASSERT_TRUE(t.waitFor([&] { return t.output.find("ENDED 0") != std::string::npos; }))
        << screenDump();
  } else {
    expectCleanExit(t);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Shells, DropToDos,
    ::testing::Values(ShellCase{"ShDirectEXIT", false, "/bin/sh", "EXIT\r"},
                      ShellCase{"BashDirectExit", false, "/bin/bash", "exit\r"},
                      ShellCase{"ShFromBashEXIT", true, "/bin/sh", "EXIT\r"},
                      ShellCase{"ShFromBashExit", true, "/bin/sh", "exit\r"},
                      ShellCase{"BashFromBashEXIT", true, "/bin/bash", "EXIT\r"},
                      ShellCase{"BashFromBashCtrlD", true, "/bin/bash", "\x04"},
                      ShellCase{"NoShellSetFromBashExit", true, "", "exit\r"}),
    [](const auto& info) { return std::string(info.param.name); });

// The children of a process, from /proc.
std::vector<pid_t> childrenOf(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/task/" + std::to_string(pid) + "/children");
  std::vector<pid_t> kids;
  for (pid_t k; in >> k;) kids.push_back(k);
  return kids;
}

// The folder of the EXIT command: the first entry of the shell's PATH.
std::string exitFolderOf(pid_t shell) {
  std::ifstream in("/proc/" + std::to_string(shell) + "/environ", std::ios::binary);
  std::string var;
  while (std::getline(in, var, '\0'))
    if (var.rfind("PATH=", 0) == 0) return var.substr(5, var.find(':') - 5);
  return "";
}

// Ended from outside while a shell or the guide runs: the command ends too, the terminal
// is put back and nothing is left in the temporary folder.
struct EndedCase {
  const char* name;
  int signal;
  bool help; // the guide instead of the shell
};

void PrintTo(const EndedCase& c, std::ostream* os) { *os << c.name; }

class EndedWhileACommandRuns : public Program, public ::testing::WithParamInterface<EndedCase> {};

TEST_P(EndedWhileACommandRuns, CommandEndsAndTheTerminalIsRestored) {
  const EndedCase& c = GetParam();
  if (c.help) std::filesystem::copy_file(KW_DOC_PROGRAM, dir_ / "KWDN-DOC.EXE");
  PtyTerminal& t = start({{"SHELL", "/bin/sh"}, {"HOME", dir_.string()}});
  ASSERT_TRUE(t.waitFor([&] { return mainScreenShown(); }));
  if (c.help) {
    t.send("\x1bh");
    ASSERT_TRUE(t.waitForText(3, "Help"));
    t.send("\r");
    ASSERT_TRUE(t.waitForText(25, "KidsWarden user's guide")) << screenDump();
  } else {
    t.send("\x1b"
           "d");
    ASSERT_TRUE(t.waitForText(12, "Drop to DOS ?"));
    t.send("\r");
    ASSERT_TRUE(t.waitFor([&] { return t.cursorVisible && t.mouseMode == 0; }));
  }
  std::vector<pid_t> kids;
  std::string exitFolder;
  // The command has started once its own path is in place.
  ASSERT_TRUE(t.waitFor([&] {
    kids = childrenOf(t.pid());
    if (kids.empty()) return false;
    if (c.help) return true;
    exitFolder = exitFolderOf(kids[0]);
    return exitFolder.find("kidswarden-") != std::string::npos;
  }));
  if (!c.help) {
    ASSERT_TRUE(std::filesystem::exists(exitFolder + "/EXIT")) << exitFolder;
  }
  kill(t.pid(), c.signal);
  const int status = t.waitExit();
  ASSERT_TRUE(WIFSIGNALED(status));
  EXPECT_EQ(WTERMSIG(status), c.signal);
  for (pid_t k : kids) EXPECT_NE(kill(k, 0), 0) << "the command " << k << " still runs";
  expectTerminalRestored(t);
  if (!c.help) {
    EXPECT_FALSE(std::filesystem::exists(exitFolder));
  }
}

INSTANTIATE_TEST_SUITE_P(Signals, EndedWhileACommandRuns,
                         ::testing::Values(EndedCase{"TermDuringShell", SIGTERM, false},
                                           EndedCase{"HupDuringShell", SIGHUP, false},
                                           EndedCase{"TermDuringGuide", SIGTERM, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Program, WorkAndSchoolFormSavedToItsFile) {
  PtyTerminal& t = start();
  ASSERT_TRUE(t.waitFor([&] { return mainScreenShown(); }));
  t.send("\x1b[21~"); // F10
  ASSERT_TRUE(t.waitForText(3, "Work and School numbers"));
  t.send("\r");
  ASSERT_TRUE(t.waitForText(2, "Work & School"));
  ASSERT_TRUE(t.waitForText(25, "Enter the phone numbers of your work and the kids school"));
  t.send("A555-0101\r\r\r\r");
  t.send("555-9999\r\r");
  ASSERT_TRUE(t.waitForText(13, "#'s Saved"));
  EXPECT_EQ(file("work.nst"),
            "555-0101      " + std::string(42, '\0') + "555-9999      " + std::string(14, '\0'));
  t.send("\x1b");
  ASSERT_TRUE(t.waitForText(1, "Main Menu"));
  ASSERT_TRUE(t.waitForText(25, "Press the F10 key"));
}

TEST_F(Program, PasswordIsMaskedWhileTyped) {
  PtyTerminal& t = start();
  ASSERT_TRUE(t.waitFor([&] { return mainScreenShown(); }));
  t.send("\x1bp"); // Alt+P
  ASSERT_TRUE(t.waitForText(2, "Password & Modem"));
  t.send("pSecret");
  ASSERT_TRUE(t.waitForText(6, "( ******? )"));
  t.send("\r");
  ASSERT_TRUE(t.waitForText(4, "PW Saved"));
  EXPECT_EQ(t.output.find("Secret"), std::string::npos); // never written to the terminal
  EXPECT_EQ(file("AEPW.NST"), "Secret ");
}

TEST_F(Program, StopGivesTheTerminalBackAndContinueRedrawsIt) {
  PtyTerminal& t = start();
  ASSERT_TRUE(t.waitFor([&] { return mainScreenShown(); }));
  kill(t.pid(), SIGTSTP);
  ASSERT_TRUE(t.waitFor([&] { return !t.altScreen && processState(t.pid()) == 'T'; }));
  EXPECT_TRUE(t.cursorVisible);
  EXPECT_EQ(t.mouseMode, 0);
  kill(t.pid(), SIGCONT);
  ASSERT_TRUE(t.waitFor([&] { return t.altScreen && mainScreenShown(); }));
  EXPECT_EQ(t.rowText(1).substr(0, 9), "Main Menu");
  EXPECT_NE(t.mouseMode, 0);
}

TEST_F(Program, SmallTerminalIsToldAndTheProgramGoesOnWhenLarger) {
  PtyTerminal& t = start({}, 24, 80);
  ASSERT_TRUE(t.waitForText(
      1, "KidsWarden needs a terminal of at least 80 \u00D7 25 \u2014 this one is 80 \u00D7 24"))
      << t.rowText(1);
  t.resize(25, 80);
  ASSERT_TRUE(t.waitFor([&] { return mainScreenShown(); })) << t.rowText(1);
  EXPECT_EQ(t.rowText(1).substr(0, 9), "Main Menu");
}

TEST_F(Program, ResizeWithAMenuOpenIsShownAtOnceAndTheClickHitsWhatIsSeen) {
  PtyTerminal& t = start();
  ASSERT_TRUE(t.waitFor([&] { return mainScreenShown(); }));
  t.send("\x1b[21~"); // F10: the Main Menu, its first entry current
  ASSERT_TRUE(t.waitForText(3, "Work and School numbers"));
  t.resize(24, 80);
  ASSERT_TRUE(t.waitForText(1, "this one is 80 \u00D7 24", 500)) << screenDump();
  t.send("\x1b[B\r"); // Down and Enter, typed at a screen the user cannot see: dropped
  t.settle(100);
  t.resize(25, 80);
  ASSERT_TRUE(t.waitFor(
      [&] { return t.rowText(3).find("Work and School numbers") != std::string::npos; }, 500))
      << screenDump();
  EXPECT_EQ(t.rowText(1).substr(0, 9), "Main Menu");
  EXPECT_EQ(t.cell(3, 4).bg.index, 4); // still the first entry: the keys did nothing
  // A click on the row that shows "Where you will be tonight" opens that form.
  ASSERT_EQ(t.cell(4, 3).text + t.cell(4, 4).text, "Wh");
  t.send("\x1b[<0;5;4M\x1b[<0;5;4m");
  ASSERT_TRUE(t.waitForText(2, "I'll be at")) << screenDump();
}

TEST_F(Program, EveryRefusedKeyBeepsAndABurstOfKeysIsKeptWhole) {
  PtyTerminal& t = start();
  ASSERT_TRUE(t.waitFor([&] { return mainScreenShown(); }));
  t.send("\x1bm");
  ASSERT_TRUE(t.waitForText(3, "Work and School numbers"));
  t.send("w");
  ASSERT_TRUE(t.waitForText(2, "Work & School"));
  t.send("A");
  t.settle(100);
  // Four control keys and a character the PC keyboard does not have, in one burst.
  const std::size_t before = t.output.size();
  t.send("\x01\x02\x05\x06\xE2\x82\xAC");
  t.settle(200);
  EXPECT_EQ(
      std::count(t.output.begin() + static_cast<std::ptrdiff_t>(before), t.output.end(), '\a'), 5);
  // Six full fields and their Enters, 90 keys in one write.
  std::string burst;
  for (char d = '1'; d <= '6'; ++d) burst += std::string(14, d) + "\r";
  t.send(burst);
  ASSERT_TRUE(t.waitForText(13, "#'s Saved")) << screenDump();
  std::string expected;
  for (char d = '1'; d <= '6'; ++d) expected += std::string(14, d);
  EXPECT_EQ(file("work.nst"), expected);
}

TEST_F(Program, CrashIsReportedAfterTheTerminalIsRestored) {
  PtyTerminal& t = startProgram(KW_CRASH_PROGRAM, {});
  const int status = t.waitExit();
  expectTerminalRestored(t);
  const std::size_t restored = t.output.find("\x1b[?1049l");
  ASSERT_NE(restored, std::string::npos);
#if KW_SANITIZED
  // The sanitizer's report still comes, and on the normal screen.
  const std::size_t report = t.output.find("AddressSanitizer");
  ASSERT_NE(report, std::string::npos) << t.output;
  EXPECT_GT(report, restored);
  EXPECT_NE(status, 0);
#else
  ASSERT_TRUE(WIFSIGNALED(status));
  EXPECT_EQ(WTERMSIG(status), SIGSEGV);
#endif
}

TEST_F(Program, GuideReadsEveryKeyOfABurstAndCtrlCLeavesItCleanly) {
  PtyTerminal& t = startProgram(KW_DOC_PROGRAM, {});
  ASSERT_TRUE(t.waitForText(25, "lines 1-24 of")) << screenDump();
  EXPECT_TRUE(t.altScreen);
  t.send("\x1b[B\x1b[B\x1b[B"); // three Down arrows in one read
  ASSERT_TRUE(t.waitForText(25, "lines 4-27 of")) << t.rowText(25);
  t.send("jjj");
  ASSERT_TRUE(t.waitForText(25, "lines 7-30 of")) << t.rowText(25);
  t.send("\x03"); // Ctrl+C
  expectCleanExit(t);
}

TEST_F(Program, GuideEndedBySigintPutsTheTerminalBack) {
  PtyTerminal& t = startProgram(KW_DOC_PROGRAM, {});
  ASSERT_TRUE(t.waitForText(25, "lines 1-24 of"));
  kill(t.pid(), SIGINT);
  const int status = t.waitExit();
  ASSERT_TRUE(WIFSIGNALED(status));
  expectTerminalRestored(t);
}

TEST_F(Program, SittersScreenHoldsAgainstInterruptsAndComesBackAfterAKill) {
  std::ofstream(dir_ / "AEPW.NST", std::ios::binary) << "pw     ";
  std::ofstream(dir_ / "modem.nst", std::ios::binary) << "11N1";
  PtyTerminal* t = &start();
  ASSERT_TRUE(t->waitFor([&] { return mainScreenShown(); }));
  t->send("\x1b[21~"); // F10, then G: Go to Sitters Screen
  ASSERT_TRUE(t->waitForText(3, "Work and School numbers"));
  t->send("g");
  ASSERT_TRUE(t->waitForText(18, "Reminder !"));
  ASSERT_TRUE(t->waitForText(2, "F1 ║ Help", 6000)) << screenDump();
  EXPECT_EQ(file("edchk.nst"), "0");
  // Nothing but the password leaves: keys that stop or interrupt, and the same signals.
  t->send("\x03\x1a\x1c\x04");
  // Terminal strings (a title, a status report) are no keys: no password box, no log entry.
  t->send("\x1b]0;title\a\x1bP1$r0m\x1b\\\x1bXsos F9\x1b\\\x1b_apc\x1b\\");
  for (int sig : {SIGINT, SIGQUIT, SIGTSTP, SIGTTIN, SIGTTOU}) kill(t->pid(), sig);
  t->settle(300);
  EXPECT_TRUE(t->running());
  EXPECT_NE(processState(t->pid()), 'T');
  EXPECT_NE(t->rowText(2).find("F1 ║ Help"), std::string::npos);
  t->send("\x1b[20~"); // F9: where the parents are
  ASSERT_TRUE(t->waitForText(2, "I'll be at"));
  t->send("x");
  ASSERT_TRUE(t->waitForText(2, "F1 ║ Help"));
  // Switched off: the next start comes straight back and logs the re-boot.
  kill(t->pid(), SIGKILL);
  t->waitExit();
  t = &start();
  ASSERT_TRUE(t->waitForText(2, "F1 ║ Help", 8000)) << screenDump();
  const std::string log = file("activity.nst");
  ASSERT_EQ(log.size(), 110u);
  EXPECT_NE(log.find("  where I'm at is viewed - "), std::string::npos);
  EXPECT_EQ(log.substr(55 + 12, 31), "  the computer was re-booted - ");
  t->send("\x1b");
  ASSERT_TRUE(t->waitForText(14, "Enter Password"));
  t->send("pw\r");
  ASSERT_TRUE(t->waitFor([&] { return mainScreenShown(); })) << screenDump();
}

// The sitter's screen with a modem in use on COM1, the number of place #1 set.
class ProgramWithModem : public Program {
protected:
  PtyTerminal& startAtTheSittersScreen(const std::string& device) {
    std::ofstream(dir_ / "AEPW.NST", std::ios::binary) << "pw     ";
    std::ofstream(dir_ / "modem.nst", std::ios::binary) << "11Y1"; // COM1, 1200, in use, tone
    std::string places(269, ' ');
    places.replace(74, 8, "555-0123"); // place #1's phone
    std::ofstream(dir_ / "babyinfo.nst", std::ios::binary) << places;
    PtyTerminal& t = start({{"KIDSWARDEN_COM1", device}});
    EXPECT_TRUE(t.waitFor([&] { return mainScreenShown(); }));
    t.send("\x1b[21~");
    EXPECT_TRUE(t.waitForText(3, "Work and School numbers"));
    t.send("g");
    EXPECT_TRUE(t.waitForText(2, "F1 ║ Help", 8000)) << screenDump();
    return t;
  }
  // The modem's last events are these.
  static bool endsWith(const std::vector<std::string>& events,
                       const std::vector<std::string>& last) {
    return events.size() >= last.size() &&
           std::equal(last.begin(), last.end(), events.end() - static_cast<long>(last.size()));
  }
};

// A Hayes modem that echoes: BUSY comes with the echo, the second dial connects, H pressed
// twice still ends the call at the modem (with the real second of silence around "+++"),
// and a second call works.
TEST_F(ProgramWithModem, CallsThroughAHayesModemThatEchoes) {
  test::PtyHayesModem modem({.echo = true, .answers = {{0, "BUSY"}, {1500, "CONNECT 1200"}}});
  PtyTerminal& t = startAtTheSittersScreen(modem.device());
  t.send("\x1b[21~"); // F10: the parents
  ASSERT_TRUE(t.waitForText(20, "BUSY       ")) << screenDump();
  const auto busyShown = std::chrono::steady_clock::now();
  EXPECT_TRUE(modem.waitFor(
      [](const std::string& heard, const auto&) { return heard == "AT\rATDT5550123\r"; }, 100))
      << modem.heard();
  ASSERT_TRUE(
      modem.waitFor([](const auto&, const auto& events) { return events.size() >= 4; }, 6000));
  const auto redial = std::chrono::steady_clock::now() - busyShown;
  EXPECT_GE(redial, std::chrono::milliseconds(3800)); // 4 s under BUSY, then the same number
  EXPECT_LT(redial, std::chrono::milliseconds(5000));
  ASSERT_TRUE(modem.waitFor([](const auto&, const auto& e) { return e.size() >= 5; }, 3000));
  EXPECT_EQ(modem.events(), (std::vector<std::string>{"ok", "dial T5550123", "answer BUSY",
                                                      "dial T5550123", "answer CONNECT 1200"}));
  EXPECT_TRUE(modem.offHook());
  t.send("hh"); // the sitter has answered, and presses H twice
  ASSERT_TRUE(modem.waitFor(
      [](const auto&, const auto& e) {
        return endsWith(e, {"escape", "hang-up", "ok"});
      },
      5000))
      << modem.heard();
  EXPECT_FALSE(modem.offHook());
  ASSERT_TRUE(t.waitForText(2, "F1 ║ Help")) << screenDump();
  t.send("\x1b[12~"); // F2: 911, which this modem never answers; Enter hangs up
  ASSERT_TRUE(modem.waitFor(
      [](const std::string& heard, const auto&) { return heard.ends_with("AT\rATDT911\r"); }, 5000))
      << modem.heard();
  t.send("\r");
  ASSERT_TRUE(modem.waitFor(
      [](const std::string& heard, const auto&) { return heard.ends_with("ATDT911\r+++ATH\r"); },
      5000))
      << modem.heard();
  EXPECT_FALSE(modem.offHook());
  ASSERT_TRUE(t.waitForText(2, "F1 ║ Help"));
}

struct ModemFault {
  const char* name;
  bool switchedOff; // a modem that answers nothing; otherwise no device at all
};

class ModemMissing : public ProgramWithModem, public ::testing::WithParamInterface<ModemFault> {};

TEST_P(ModemMissing, IsReportedAndTheSittersScreenGoesOn) {
  test::PtyHayesModem modem({.echo = true, .switchedOff = true, .guardMs = 1000, .answers = {}});
  PtyTerminal& t = startAtTheSittersScreen(
      GetParam().switchedOff ? modem.device() : (dir_ / "no-such-modem").string());
  const auto pressed = std::chrono::steady_clock::now();
  t.send("\x1b[12~"); // F2
  ASSERT_TRUE(t.waitForText(20, "Please check modem")) << screenDump();
  EXPECT_LT(std::chrono::steady_clock::now() - pressed, std::chrono::seconds(3));
  EXPECT_TRUE(t.cell(20, 52).blink);
  // After 4 s the sitter's screen is drawn again.
  ASSERT_TRUE(t.waitFor(
      [&] { return t.rowText(20).find("Please check modem") == std::string::npos; }, 7000))
      << screenDump();
  EXPECT_NE(t.rowText(2).find("F1 ║ Help"), std::string::npos);
  t.send("\x1b[20~"); // the screen works: F9
  ASSERT_TRUE(t.waitForText(2, "I'll be at"));
}

INSTANTIATE_TEST_SUITE_P(Modems, ModemMissing,
                         ::testing::Values(ModemFault{"NoDevice", false},
                                           ModemFault{"SwitchedOff", true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Program, GuideIsFoundBesideTheProgramFromAnyFolder) {
  PtyTerminal& t = start(); // the data folder holds no guide program
  ASSERT_TRUE(t.waitFor([&] { return mainScreenShown(); }));
  t.send("\x1bh");
  ASSERT_TRUE(t.waitForText(3, "Help"));
  t.send("\r");
  ASSERT_TRUE(t.waitForText(25, "KidsWarden user's guide")) << screenDump();
  t.send("q");
  ASSERT_TRUE(t.waitFor([&] { return mainScreenShown(); }));
}

TEST_F(Program, CommandLineHelpVersionFolderAndUnknownOptions) {
  struct Case {
    std::vector<std::string> args;
    int status;
    const char* says;
  };
  const std::string folder = (dir_ / "new" / "data").string();
  for (const Case& c :
       {Case{{"--help"}, 0, "Usage: kidswarden [FOLDER]"}, Case{{"--version"}, 0, "kidswarden 1."},
        Case{{"--colour"}, 2, "unknown option: --colour"},
        Case{{"a", "b"}, 2, "one data folder only"},
        Case{{"/proc/none/here"}, 1, "cannot use the data folder"}}) {
    PtyTerminal& t = startProgram(KW_PROGRAM, c.args);
    const int status = t.waitExit();
    ASSERT_TRUE(WIFEXITED(status)) << c.args[0];
    EXPECT_EQ(WEXITSTATUS(status), c.status) << c.args[0];
    EXPECT_NE(t.output.find(c.says), std::string::npos) << t.output;
    EXPECT_FALSE(t.altScreen) << c.args[0]; // the terminal was never taken
  }
  const mode_t previous = umask(0); // the loosest umask: the program still keeps it private
  PtyTerminal& t = startProgram(KW_PROGRAM, {folder});
  umask(previous);
  ASSERT_TRUE(t.waitFor([&] { return mainScreenShown(); }));
  EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(folder) / "edchk.nst"));
  namespace fs = std::filesystem;
  for (const fs::path& made : {dir_ / "new", dir_ / "new" / "data"})
    EXPECT_EQ(fs::status(made).permissions(), fs::perms::owner_all) << made;
  int files = 0;
  for (const auto& entry : fs::directory_iterator(folder)) {
    ++files;
    EXPECT_EQ(entry.status().permissions(), fs::perms::owner_read | fs::perms::owner_write)
        << entry.path();
  }
  EXPECT_GT(files, 10); // every record file of the first start
}

// A data folder on a small disk filled to the last byte: the sitter's screen stays, each
// file's error is told once, every action still happens, the log keeps whole records and
// gets the entries that waited once there is room; a kill on the full disk comes back.
TEST_F(Program, TheSittersScreenOutlivesAFullDisk) {
  test::ScratchDisk disk(dir_ / "disk", 256);
  if (!disk.mounted()) GTEST_SKIP() << "no right to mount a disk of its own here";
  const auto data = dir_ / "disk";
  const auto log = [&] { return file("disk/activity.nst"); };
  PtyTerminal* t = &startOnTheSittersScreenIn(data);
  disk.fill("filler");
  const auto box = [&] {
    return t->rowText(8).find("The disk did not take it") != std::string::npos;
  };
  t->send("\x1b[20~"); // F9: the page comes first
  ASSERT_TRUE(t->waitForText(2, "I'll be at")) << screenDump();
  EXPECT_FALSE(box());
  t->send("x");
  ASSERT_TRUE(t->waitFor(box)) << screenDump();
  EXPECT_NE(screenDump().find("\"activity.nst\": No space left on device"), std::string::npos)
      << screenDump();
  t->send("x"); // taken by the box
  ASSERT_TRUE(t->waitForText(2, "F1 ║ Help")) << screenDump();
  t->send("\x1b[21~"); // F10: no modem, the number in large digits
  ASSERT_TRUE(t->waitForText(18, "Please")) << screenDump();
  t->send("x");
  ASSERT_TRUE(t->waitForText(2, "F1 ║ Help")) << screenDump();
  t->settle(300);
  EXPECT_FALSE(box()); // told once
  EXPECT_EQ(log().size() % 55, 0u);
  const std::size_t before = log().size() / 55;
  // Switched off on the full disk: it comes straight back to the sitter's screen.
  kill(t->pid(), SIGKILL);
  t->waitExit();
  t = &startProgram(KW_PROGRAM, {data.string()});
  ASSERT_TRUE(t->waitFor(
      [&] { return box() || t->rowText(2).find("F1 ║ Help") != std::string::npos; }, 8000))
      << screenDump();
  if (box()) t->send("x");
  ASSERT_TRUE(t->waitForText(2, "F1 ║ Help")) << screenDump();
  // Room again: the next entry goes to the disk with the one that waited, in order.
  std::filesystem::remove(data / "filler");
  t->send("\x1b[20~");
  ASSERT_TRUE(t->waitForText(2, "I'll be at"));
  t->send("x");
  ASSERT_TRUE(t->waitForText(2, "F1 ║ Help"));
  ASSERT_TRUE(t->waitFor([&] { return log().size() / 55 == before + 2; })) << log().size();
  EXPECT_EQ(log().size() % 55, 0u);
  EXPECT_EQ(log().substr(before * 55 + 12, 31), "  the computer was re-booted - ");
  EXPECT_EQ(log().substr((before + 1) * 55 + 12, 27), "  where I'm at is viewed - ");
  t->send("\x1b");
  ASSERT_TRUE(t->waitForText(14, "Enter Password"));
  t->send("pw\r");
  ASSERT_TRUE(t->waitFor([&] { return mainScreenShown(); })) << screenDump();
}

// The disk turned read-only while the sitter's screen was up, then a kill: the next start
// still comes back to the sitter's screen, says once what it cannot write, and the log
// entries that wait are kept, counted when the parents leave.
TEST_F(Program, AfterAKillOnAReadOnlyDiskTheSittersScreenComesBack) {
  test::ScratchDisk disk(dir_ / "disk", 256);
  if (!disk.mounted()) GTEST_SKIP() << "no right to mount a disk of its own here";
  const auto data = dir_ / "disk";
  PtyTerminal* t = &startOnTheSittersScreenIn(data);
  kill(t->pid(), SIGKILL);
  t->waitExit();
  ASSERT_TRUE(disk.makeReadOnly()); // no file is open now
  t = &startProgram(KW_PROGRAM, {data.string()});
  const auto box = [&] {
    return t->rowText(8).find("The disk did not take it") != std::string::npos;
  };
  ASSERT_TRUE(t->waitFor(box, 8000)) << screenDump();
  EXPECT_NE(screenDump().find("Read-only file system"), std::string::npos) << screenDump();
  // One box a file: the re-boot flag's and the log's.
  std::set<std::string> files;
  for (int i = 0; i < 3 && box(); ++i) {
    const std::string s = screenDump();
    for (const char* f : {"edchk.nst", "activity.nst"})
      if (s.find(f) != std::string::npos) files.insert(f);
    t->send("x");
    t->settle(400);
  }
  EXPECT_EQ(files, (std::set<std::string>{"edchk.nst", "activity.nst"}));
  ASSERT_TRUE(t->waitForText(2, "F1 ║ Help")) << screenDump();
  t->send("\x1b[20~"); // the pages still open
  ASSERT_TRUE(t->waitForText(2, "I'll be at"));
  t->send("x");
  ASSERT_TRUE(t->waitForText(2, "F1 ║ Help"));
  t->send("\x1b");
  ASSERT_TRUE(t->waitForText(14, "Enter Password"));
  t->send("pw\r");
  ASSERT_TRUE(t->waitFor([&] {
    return screenDump().find("not on the disk yet") != std::string::npos;
  })) << screenDump();
}

TEST_F(Program, ASecondCopyOnTheSameFolderRefusesToStart) {
  PtyTerminal& first = start();
  ASSERT_TRUE(first.waitFor([&] { return mainScreenShown(); }));
  PtyTerminal second(KW_PROGRAM, dir_.string(),
                     {{"TERM", "xterm-256color"}, {"ASAN_OPTIONS", "detect_leaks=0"}}, 25, 80, {});
  const int status = second.waitExit();
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 1);
  EXPECT_NE(second.output.find("Another KidsWarden is using this data folder"), std::string::npos)
      << second.output;
  EXPECT_TRUE(first.running());
}

TEST_F(Program, WithoutATerminalItRefusesBeforeMakingItsFolder) {
  const std::string folder = (dir_ / "made").string();
  const std::string command =
      std::string(KW_PROGRAM) + " " + folder + " </dev/null >" + (dir_ / "out").string() + " 2>&1";
  const int status = std::system(command.c_str());
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 1);
  EXPECT_FALSE(std::filesystem::exists(folder));
  EXPECT_NE(file("out").find("must be started in a terminal"), std::string::npos) << file("out");
}

// Killed at random moments while it saves every kind of file, 200 times: each file then
// holds its old record or its new one, never a mix, and the log loses no whole entry.
TEST_F(Program, EveryFileIsOldOrNewWhateverMomentTheProgramIsKilled) {
  std::ofstream(dir_ / "AEPW.NST", std::ios::binary) << "pw     ";
  std::ofstream(dir_ / "modem.nst", std::ios::binary) << "11N1";
  std::mt19937 random(20261212);
  std::string work = "";      // what "work.nst" held before the run
  std::size_t logEntries = 0; // whole entries the log held before the run
  int workSaves = 0;
  for (int run = 0; run < 200; ++run) {
    const std::string value = "555-" + std::to_string(1000 + run);
    PtyTerminal& t = start();
    // The Work form saved, the sitter's screen (the re-boot flag, log entries) and back, the
    // colours and the wallpaper chosen: all typed at once, the kill comes at any moment.
    t.send("\x1b[21~\rA" + value + "\r\r\r\r\r\r\x1b");
    t.send("\x1b[21~gx");                 // F10, G; x ends the modem reminder early
    t.send("\x1b[20~x\x1b[20~x\x1bpw\r"); // F9 twice, then Esc and the password
    t.send("\x1bs\x1b[C\x1b[B\r\x1bwy");
    t.settle(static_cast<int>(random() % 400));
    kill(t.pid(), SIGKILL);
    t.waitExit();
    const std::string recorded =
        value + std::string(14 - value.size(), ' ') + std::string(70, '\0');
    const std::string now = file("work.nst");
    ASSERT_TRUE(now == work || now == recorded) << "run " << run << ": work.nst is torn";
    const std::string log = file("activity.nst");
    ASSERT_EQ(log.size() % 55, 0u) << "run " << run << ": a torn log entry";
    ASSERT_GE(log.size() / 55, logEntries) << "run " << run;
    for (std::size_t at = 0; at < log.size(); at += 55) ASSERT_EQ(log.substr(at, 4), "At  ") << at;
    logEntries = log.size() / 55;
    const std::string flag = file("edchk.nst");
    ASSERT_TRUE(flag == "0" || flag == "5") << "run " << run << ": " << flag;
    const std::string colours = file("colors.nst");
    ASSERT_TRUE(colours.empty() || colours.size() == 40) << "run " << run;
    ASSERT_EQ(colours.find('\0'), std::string::npos) << "run " << run;
    const std::string alarms = file("alarms.nst");
    ASSERT_TRUE(alarms.empty() || (alarms.size() == 75 && alarms.find('\0') == std::string::npos))
        << "run " << run;
    ASSERT_LE(file("walpr.nst").size(), 1u);
    if (now != work) ++workSaves;
    work = now;
    // Each run starts from the main screen, so that its keys mean the same.
    if (flag == "0") std::ofstream(dir_ / "edchk.nst", std::ios::binary) << "5";
  }
  // The kills fell before, between and after the saves.
  EXPECT_GT(workSaves, 20);
  EXPECT_GT(logEntries, 20u);
}

// The Linux console (a boot-time console of its own): colours, boxes and shadows as on the PC.
TEST_F(Program, LinuxConsoleShowsBoxesShadowsAndColours) {
  PtyTerminal& t = start({{"TERM", "linux"}});
  ASSERT_TRUE(t.waitFor([&] { return mainScreenShown(); }));
  EXPECT_EQ(t.cell(12, 40).fg.index, 4); // blue on light grey: not taken for a monochrome one
  EXPECT_EQ(t.cell(12, 40).bg.index, 7);
  t.send("\x1b[21~");
  ASSERT_TRUE(t.waitForText(3, "Work and School numbers"));
  EXPECT_EQ(t.cell(2, 1).text, "▒");    // the menu's box
  EXPECT_EQ(t.cell(3, 4).bg.index, 4);  // the current entry
  EXPECT_EQ(t.cell(17, 3).bg.index, 0); // the shadow under the box
  t.send("\x1b");
  ASSERT_TRUE(t.waitFor([&] { return t.rowText(3).find("Work") == std::string::npos; }));
}

TEST_F(Program, UnusableFlagFileEndsWithAClearMessage) {
  std::filesystem::create_directory(dir_ / "edchk.nst"); // a flag file that cannot be opened
  PtyTerminal& t = start();
  const int status = t.waitExit();
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 1);
  EXPECT_FALSE(t.altScreen);
  EXPECT_NE(t.output.find("KidsWarden could not start."), std::string::npos);
  EXPECT_NE(t.output.find("edchk.nst"), std::string::npos);
}

} // namespace
} // namespace kw::test
