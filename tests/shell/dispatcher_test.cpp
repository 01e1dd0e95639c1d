// The dispatcher's commands: quit, wallpaper, the shell, help, custom screens, shortcuts.
#include "shell/dispatcher.h"

#include <sstream>

#include <gtest/gtest.h>

#include "platform/cp437.h"
#include "platform/errors.h"
#include "shell/startup.h"
#include "test_support.h"
#include "ui/primitives.h"
#include "utilities/help_document.h"

namespace kw {
namespace {

using test::readFile;
using test::writeFile;

class Dispatcher : public test::InTempDir {
protected:
  Dispatcher() : program(platform) {}
  void SetUp() override {
    test::InTempDir::SetUp();
    start();
  }
  // The main screen as after a start in this folder.
  void start() {
    platform.setIdleLimitMs(0);
    startUp(program);
  }
  // Runs the main loop until the script is used up; false when the program ended.
  bool run(std::int64_t idleLimitMs = 100) {
    platform.setIdleLimitMs(idleLimitMs);
    try {
      mainLoop(program);
    } catch (const ScriptExhausted&) {
      return true;
    } catch (const ProgramExit& e) {
      exitStatus = e.status;
      return false;
    }
  }
  FakePlatform platform;
  Program program;
  int exitStatus = -1;
};

TEST_F(Dispatcher, QuitAnsweredYesWritesFiveAndEnds) {
  writeFile("edchk.nst", "0");
  platform.key("Alt+Q").key("Enter").key("y");
  EXPECT_FALSE(run());
  EXPECT_EQ(exitStatus, 0);
  EXPECT_EQ(readFile("edchk.nst"), "5");
  EXPECT_EQ(platform.rowText(12), std::string(80, ' '));
  EXPECT_EQ(platform.attributeAt(12, 40), 0x07); // light grey on black
}

// Log entries kept from the sitter's screen are written as soon as the main loop finds room,
// and Quit asks before it would end with some still waiting.
TEST_F(Dispatcher, KeptLogEntriesAreWrittenWhenThereIsRoomAndQuitAsksBeforeDroppingThem) {
  writeFile("edchk.nst", "5");
  {
    test::FileSizeLimit full(1);
    program.forms.kept.appendLogEntry("At  21:00:00  the help is viewed - 12-13");
    program.forms.kept.appendLogEntry("At  21:01:00  the help is viewed - 12-13");
  }
  EXPECT_EQ(program.forms.kept.keptEntries().size(), 2u);
  // Still no room: Quit says so, and No keeps the program (and the entries).
  platform.key("Alt+Q").key("Enter").key("y").at([&] {
    EXPECT_NE(platform.screenText().find("2 entries of the activity log are not on the disk"),
              std::string::npos)
        << platform.screenText();
  });
  platform.key("n");
  {
    test::FileSizeLimit full(1);
    EXPECT_TRUE(run(1000));
  }
  EXPECT_EQ(program.forms.kept.keptEntries().size(), 2u);
  // Room again: the next turn of the main loop writes them.
  platform.key("x");
  EXPECT_TRUE(run(1000));
  EXPECT_TRUE(program.forms.kept.keptEntries().empty());
  EXPECT_EQ(readFile("activity.nst").size(), 2u * 55);
}

TEST_F(Dispatcher, QuitAnsweredNoLeavesTheMenuBarUsable) {
  platform.key("Alt+Q").key("Enter").key("n").key("F10").at(
      [&] { EXPECT_EQ(platform.textAt(3, 3, 23), "Work and School numbers"); });
  EXPECT_TRUE(run());
  EXPECT_EQ(readFile("edchk.nst"), "5");
}

struct WallpaperCase {
  const char* before;
  const char* answer;
  const char* after;
};

class WallpaperCommand : public Dispatcher, public ::testing::WithParamInterface<WallpaperCase> {};

TEST_P(WallpaperCommand, WritesTheChoice) {
  writeFile("walpr.nst", GetParam().before);
  start(); // the choice in force is the one read at start-up
  platform.key("Alt+W").key(GetParam().answer);
  EXPECT_TRUE(run());
  EXPECT_EQ(readFile("walpr.nst"), GetParam().after);
  EXPECT_EQ(platform.textAt(12, 1, 3), "\u2593\u2593\u2593"); // the wallpaper stays
}

INSTANTIATE_TEST_SUITE_P(Answers, WallpaperCommand,
                         ::testing::Values(WallpaperCase{"", "y", "2"},
                                           WallpaperCase{"2", "n", "0"},
                                           WallpaperCase{"2", "Esc", "2"},
                                           WallpaperCase{"0", "Esc", "0"},
                                           WallpaperCase{"0", "Enter", "2"}));

TEST_F(Dispatcher, DropToDosRunsTheShellAndRestoresTheScreen) {
  const auto before = platform.screen().cells();
  platform.key("Alt+D").key("y");
  // The moment the shell is handed the terminal, the banner is on a cleared screen.
  EXPECT_TRUE(run());
  ASSERT_EQ(platform.commands(), std::vector<std::string>{""});
  const auto& cells = platform.screen().cells();
  for (int i = 0; i < 24 * 80; ++i) ASSERT_EQ(cells[i], before[i]) << i;
}

TEST_F(Dispatcher, DropToDosShowsTheBannerBeforeTheShell) {
  platform.key("Alt+D").key("Enter"); // Enter answers Yes
  EXPECT_TRUE(run());
  ASSERT_EQ(platform.commandScreens().size(), 1u);
  std::istringstream screen(platform.commandScreens()[0]);
  std::string line;
  std::vector<std::string> lines;
  while (std::getline(screen, line)) lines.push_back(line);
  ASSERT_EQ(lines.size(), 50u);
  EXPECT_EQ(lines[1],
            std::string(22, ' ') + "Type EXIT to return to the KidsWarden" + std::string(21, ' '));
  EXPECT_EQ(lines[0], std::string(80, ' '));
  EXPECT_EQ(lines[24], std::string(80, ' '));
  EXPECT_EQ(lines[25 + 1].substr(44, 2), "17"); // in the question's form colours
}

TEST_F(Dispatcher, DropToDosAnsweredNoRunsNothing) {
  platform.key("Alt+D").key("n");
  EXPECT_TRUE(run());
  EXPECT_TRUE(platform.commands().empty());
}

TEST_F(Dispatcher, HelpRunsTheHelpProgram) {
  platform.key("F10").key("Right").key("Enter");
  EXPECT_TRUE(run());
  ASSERT_EQ(platform.commands().size(), 1u);
  EXPECT_EQ(platform.commands()[0], helpCommandLine());
  EXPECT_EQ(platform.textAt(1, 1, 9), "Main Menu");
}

TEST_F(Dispatcher, HelpProgramInTheCurrentFolderComesFirst) {
  EXPECT_NE(helpCommandLine().find("|| {"), std::string::npos); // on the path, reported if missing
  writeFile("KWDN-DOC.EXE", "#!/bin/sh\n");
  std::filesystem::permissions("KWDN-DOC.EXE", std::filesystem::perms::owner_all);
  EXPECT_EQ(helpCommandLine(), "./KWDN-DOC.EXE");
}

TEST_F(Dispatcher, CustomScreensWithoutAPictureSaysSoAndCarriesOn) {
  const auto before = platform.screen().cells();
  platform.key("Alt+T")
      .at([&] {
        EXPECT_NE(platform.rowText(10).find("There is no custom screen to show:"),
                  std::string::npos);
        EXPECT_NE(platform.rowText(11).find("sitter.clr"), std::string::npos);
      })
      .key("Enter");
  EXPECT_TRUE(run());
  for (int i = 0; i < 24 * 80; ++i) ASSERT_EQ(platform.screen().cells()[i], before[i]) << i;
}

TEST_F(Dispatcher, CustomScreensSaysWhatIsWrongWithAPictureFileCutShort) {
  writeFile("sitter.clr", std::string("\xFD\0\xB8\0\0\xA0", 6)); // one byte short of a header
  platform.key("Alt+T")
      .at([&] {
        EXPECT_NE(platform.rowText(10).find("There is no custom screen to show:"),
                  std::string::npos);
        EXPECT_NE(platform.rowText(11).find("\"sitter.clr\" is cut short"), std::string::npos)
            << platform.rowText(11);
      })
      .key("Enter");
  EXPECT_TRUE(run());
}

TEST_F(Dispatcher, CustomScreensShowsThePictureUnderTheTitleAndStatusLines) {
  writeFile("sitter.clr", std::string("\xFD\0\xB8\0\0\xA0\x0F", 7) + std::string(4000, '\x2E'));
  platform.key("Alt+T");
  EXPECT_TRUE(run());
  EXPECT_EQ(platform.screen().word(5, 5), makeCell(0x2E, 0x2E));
  EXPECT_EQ(platform.textAt(1, 1, 9), "Main Menu");
  EXPECT_EQ(platform.textAt(25, 1, 9), "Press the");
}

TEST_F(Dispatcher, ShortcutsWithoutAnActionChangeNothing) {
  const auto before = platform.screen().cells();
  // Alt+R names "Return to the KidsWarden", which has no action; Alt+G finds nothing,
  // because "Go to Sitters Screen" is the 13th entry; Alt+Z names nothing.
  platform.key("Alt+R").key("Alt+G").key("Alt+Z");
  EXPECT_TRUE(run());
  for (int i = 0; i < 24 * 80; ++i) ASSERT_EQ(platform.screen().cells()[i], before[i]) << i;
}

TEST_F(Dispatcher, EveryFormOpensFromItsShortcutAndComesBackOnEsc) {
  const auto before = platform.screen().cells();
  // Alt+P: "Password and Modem settings"; the letters of the Main Menu's entries.
  platform.key("Alt+P")
      .at([&] { EXPECT_EQ(platform.textAt(2, 17, 20), "╡ Password & Modem ╞"); })
      .key("Esc");
  struct Form {
    const char* letter;
    std::string title;
  };
  static const Form kForms[] = {
      {"w", "╡ Work & School ╞"}, {"h", "╡ I'll be at ╞"},   {"s", "╡ Secondary #'s ╞"},
      {"e", "╡ Emergency #'s ╞"}, {"a", "╡ Alarms ╞"},       {"c", "╡ Misc. ╞"},
      {"m", "╡ Misc. Info. ╞"},   {"d", "╡ Descriptions ╞"}, {"i", "╡ Sitter Info ╞"},
      {"y", "╡ Your Address ╞"},
  };
  for (const Form& f : kForms) {
    platform.key("F10").key(f.letter).at([&] {
      EXPECT_EQ(platform.textAt(2, 17, static_cast<int>(cp437(f.title).size())), f.title);
      // The menu titles are off row 1 (the alarm form writes its own line there).
      if (*f.letter != 'a') {
        EXPECT_EQ(platform.textAt(1, 1, 40), std::string(40, ' ')) << f.letter;
      }
    });
    platform.key("Esc");
  }
  EXPECT_TRUE(run());
  for (int i = 0; i < 24 * 80; ++i) ASSERT_EQ(platform.screen().cells()[i], before[i]) << i;
}

TEST_F(Dispatcher, ClockIsWholeAgainRightAfterTheStatusLineIsRedrawn) {
  writeFile("AEPW.NST", "pw     ");
  // The reminder, the sitter's screen, and back with Esc and the password.
  platform.key("F10").key("g").pause(4000).key("Esc").type("pw").key("Enter");
  EXPECT_TRUE(run(0));
  EXPECT_EQ(platform.textAt(25, 68, 5), "Time ");
}

TEST_F(Dispatcher, SittersScreenIsRefusedWithoutAPassword) {
  const auto before = platform.screen().cells();
  platform.key("F10").key("g");
  platform.at([&] { EXPECT_EQ(platform.textAt(18, 17, 14), "╡ Reminder ! ╞"); }).pause(4000);
  platform.at([&] { EXPECT_EQ(platform.textAt(20, 27, 26), "Please  ENTER  a password!"); });
  EXPECT_TRUE(run(5000));
  EXPECT_EQ(platform.tones().size(), 4u); // the reminder's two, the refusal's two
  for (int i = 0; i < 24 * 80; ++i) ASSERT_EQ(platform.screen().cells()[i], before[i]) << i;
}

TEST_F(Dispatcher, RebootRecoveryKeepsAskingForThePasswordUntilOneIsSet) {
  writeFile("edchk.nst", "0");
  start();
  EXPECT_EQ(program.modeFlag, kModeRebootRecovery);
  // Each turn of the main loop tries the sitter's screen again; after the refusal the parents
  // open the menu and set a password.
  platform.pause(3000).key("F10").key("p").key("p").type("pw").key("Enter").key("Esc");
  EXPECT_TRUE(run(5000));
  // The reminder and the refusal, then with the password the reminder and the sitter's screen.
  EXPECT_EQ(platform.tones().size(), 6u);
  EXPECT_EQ(readFile("AEPW.NST"), "pw     ");
  EXPECT_TRUE(test::fileExists("work.nst")); // the record files were opened for the forms
  // One re-boot, one entry, however often the screen was tried and the forms opened.
  const std::string log = readFile("activity.nst");
  ASSERT_EQ(log.size(), 55u);
  EXPECT_EQ(log.substr(12, 31), "  the computer was re-booted - ");
  EXPECT_EQ(platform.textAt(2, 3, 2), "F1"); // the sitter's screen
  EXPECT_EQ(program.modeFlag, kModeNormal);
}

TEST_F(Dispatcher, SelectColorsRedrawsTheTitleAndStatusLinesInTheNewColours) {
  platform.key("Alt+S").key("Right").key("Down").key("Enter"); // Background 7 -> 0
  EXPECT_TRUE(run());
  EXPECT_EQ(readFile("colors.nst").substr(10, 10), " 0        ");
  EXPECT_EQ(platform.attributeAt(1, 1), 0x01);
  EXPECT_EQ(platform.attributeAt(25, 1), 0x01);
  EXPECT_EQ(platform.attributeAt(12, 1), 0x71); // the rest keeps its old colours
}

TEST_F(Dispatcher, IdleMainScreenPausesAndComesBackExactly) {
  platform.setIdleLimitMs(0);
  const auto before = platform.screen().cells();
  platform.pause(46000)
      .at([&] {
        EXPECT_EQ(platform.textAt(6, 11, 61),
                  "Clearing the screen to prevent screen burn-in. Please wait...");
        EXPECT_EQ(platform.textAt(8, 29, 24), "Press ANY key to return!");
        EXPECT_EQ(platform.attributeAt(6, 11) >> 4, 0); // black background
        EXPECT_EQ(platform.attributeAt(1, 1), platform.attributeAt(6, 11));
      })
      .key("x");
  EXPECT_TRUE(run());
  for (int i = 0; i < 24 * 80; ++i) ASSERT_EQ(platform.screen().cells()[i], before[i]) << i;
}

TEST_F(Dispatcher, TheClockIsRightTheMomentTheIdlePauseEndsByItself) {
  platform.setIdleLimitMs(0);
  // The pause starts with the 45th clock update without news (at 45.001 s) and lasts 9 s:
  // the first wait after it, at 54.001 s, already shows the time of its end.
  platform.pause(45500).at([&] { EXPECT_EQ(platform.textAt(6, 11, 19), "Clearing the screen"); });
  platform.pause(8501).at([&] {
    EXPECT_EQ(platform.textAt(6, 11, 19), platform.textAt(7, 11, 19)); // the wallpaper again
    EXPECT_EQ(platform.textAt(25, 68, 13), "Time 13:30:54");
  });
  EXPECT_TRUE(run());
}

// A mouse button held down is news once; while it stays down the program sleeps in its
// wait, keeps its clock running and shows what it has drawn.
struct HeldButtonCase {
  const char* name;
  const char* openForm; // a Main Menu shortcut, or "" for the main screen
};

void PrintTo(const HeldButtonCase& c, std::ostream* os) { *os << c.name; }

class HeldButton : public Dispatcher, public ::testing::WithParamInterface<HeldButtonCase> {
protected:
  int waitsAtPress = 0;
};

TEST_P(HeldButton, BlocksKeepsTheClockAndLeavesTheForm) {
  const HeldButtonCase& c = GetParam();
  if (*c.openForm) platform.key("Alt+M").key(c.openForm);
  platform.mouse(40, 12, 1).at([&] { waitsAtPress = platform.waits(); });
  platform.pause(10000).at([&] {
    EXPECT_EQ(platform.textAt(25, 68, 13), "Time 13:30:10");
    EXPECT_EQ(platform.rowText(5), platform.rowText(6)); // the wallpaper: no form is shown
    // One wait a second for the clock, a few for the press itself: no spinning.
    EXPECT_LE(platform.waits() - waitsAtPress, 14);
  });
  platform.mouse(40, 12, 0);
  EXPECT_NO_THROW(EXPECT_TRUE(run(200)));
}

INSTANTIATE_TEST_SUITE_P(Screens, HeldButton,
                         ::testing::Values(HeldButtonCase{"MainScreen", ""},
                                           HeldButtonCase{"Form", "W"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Dispatcher, IdlePauseCountsFromTheLastCommand) {
  constexpr const char* kPauseText = "Clearing the screen";
  platform.pause(38000).key("F10").pause(10000).key("Esc");
  platform.pause(10000).at([&] { EXPECT_NE(platform.textAt(6, 11, 19), kPauseText); });
  platform.pause(36000).at([&] { EXPECT_EQ(platform.textAt(6, 11, 19), kPauseText); });
  platform.key("x");
  EXPECT_TRUE(run());
}

// A serial-device error that reaches the dispatcher from the sitter's screen is reported,
// and the screen is entered again at once, without the help box.
TEST_F(Dispatcher, SerialDeviceErrorFromTheSittersScreenReentersIt) {
  writeFile("AEPW.NST", "pw     ");
  static int entries;
  entries = 0;
  program.sitterScreen.run = [](Forms&) {
    if (++entries == 1) throw SerialDeviceError(kErrorDeviceUnavailable, "no modem");
  };
  platform.key("F10").key("g").pause(4000).at(
      [&] { EXPECT_EQ(platform.textAt(20, 52, 18), "Please check modem"); });
  EXPECT_TRUE(run(10000));
  EXPECT_EQ(entries, 2);
  EXPECT_EQ(program.modeFlag, kModeNormal);
  EXPECT_EQ(platform.textAt(25, 1, 36), "Press the F10 key for the Main Menu.");
}

// One that no screen catches is reported by the main loop, which goes on.
TEST_F(Dispatcher, SerialDeviceErrorReachingTheMainLoopIsSurvived) {
  program.dispatch = [](Program&, MenuChoice) {
    throw SerialDeviceError(kErrorDeviceTimeout, "time-out");
  };
  platform.key("F10")
      .key("Enter")
      .at([&] { EXPECT_EQ(platform.textAt(20, 52, 18), "Please check modem"); })
      .pause(5000)
      .key("F10")
      .at([&] {
        EXPECT_EQ(platform.textAt(3, 3, 23), "Work and School numbers"); // the menu works again
      });
  EXPECT_TRUE(run(1000));
  EXPECT_EQ(program.modeFlag, kModeNormal);
}

} // namespace
} // namespace kw
