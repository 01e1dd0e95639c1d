// The sitter's key loop on the virtual clock: every key's action, page and log entry, the
// periods counted in passes, and the way out.
#include <gtest/gtest.h>

#include "form_test_support.h"
#include "sitter/screen_saver.h"
#include "sitter/sitter_help.h"
#include "sitter/sitter_screen.h"
#include "storage/file_layer.h"

namespace kw {
namespace {

using test::readFile;
using test::writeFile;

class KeyLoop : public test::FormTest {
protected:
  void SetUp() override {
    test::FormTest::SetUp();
    writeFile("AEPW.NST", "pw     ");
    forms.records.modem.setField(field::kModemInUse, "N"); // numbers shown in large digits
    forms.records.modem.write(1);
    forms.records.emergency.setField(field::kHospital, "555-0105");
    platform.setIdleLimitMs(1000);
  }
  // Leaves with Esc and the password at the end of the script.
  void leave() { platform.key("Esc").type("pw").key("Enter"); }
  bool runScreen() {
    return run([&] { runSitterScreen(forms); });
  }
  // The log's entries without their time and date.
  std::vector<std::string> logged() {
    std::vector<std::string> out;
    const std::string log = test::fileExists("activity.nst") ? readFile("activity.nst") : "";
    for (std::size_t at = 0; at + 55 <= log.size(); at += 55) {
      std::string e = log.substr(at + 12, 43);
      out.push_back(e.substr(0, e.rfind(" - ") + 3));
    }
    return out;
  }
  bool keyTableShown() const { return platform.textAt(2, 3, 2) == "F1"; }
  int waitsBefore = 0;
};

TEST_F(KeyLoop, EnteringWritesTheRebootFlagAndTheRightPasswordLeaves) {
  platform.at([&] {
    EXPECT_TRUE(keyTableShown());
    EXPECT_EQ(readFile("edchk.nst"), "0");
  });
  leave();
  EXPECT_TRUE(runScreen());
  EXPECT_TRUE(logged().empty());
  EXPECT_EQ(readFile("edchk.nst"), "0"); // only Quit writes "5"
}

struct ActionCase {
  const char* name;
  std::vector<const char*> keys; // the key and what the page it opens needs to end
  int row, column;
  const char* shown; // on the page, before its ending keys
  const char* logText;
};

class KeyAction : public KeyLoop, public ::testing::WithParamInterface<ActionCase> {};

TEST_P(KeyAction, ShowsItsPageLogsItAndComesBack) {
  const ActionCase& c = GetParam();
  platform.setIdleLimitMs(400000); // pages wait minutes for a key
  platform.key(c.keys[0]).at([&] {
    const std::string shown = c.shown;
    std::size_t cells = 0;
    for (unsigned char ch : shown) cells += (ch & 0xC0) != 0x80; // UTF-8 characters
    EXPECT_EQ(platform.textAt(c.row, c.column, static_cast<int>(cells)), shown) << c.name;
  });
  for (std::size_t i = 1; i < c.keys.size(); ++i) platform.key(c.keys[i]);
  platform.at([&] { EXPECT_TRUE(keyTableShown()) << c.name; });
  leave();
  EXPECT_TRUE(runScreen());
  EXPECT_EQ(logged(), std::vector<std::string>{c.logText});
}

INSTANTIATE_TEST_SUITE_P(
    Keys, KeyAction,
    ::testing::Values(
        ActionCase{"F9", {"F9", "x"}, 2, 17, "╡ I'll be at ╞", "  where I'm at is viewed - "},
        ActionCase{"I", {"i", "x"}, 2, 17, "╡ Misc. ╞", "  the <I> key is pressed - "},
        ActionCase{"L", {"L", "x"}, 2, 17, "╡ Misc. Info. ╞", "  the <L> key is pressed - "},
        ActionCase{"F1", {"F1", "x", "x"}, 2, 17, "╡ Help ╞", "  the help is viewed - "},
        ActionCase{"T", {"t", "5"}, 13, 41, "╡ First Aid ╞", "  the First Aid is read - "},
        ActionCase{"O", {"o", "x"}, 10, 6, "╡ Our Address ╞", "  our address was read - "},
        ActionCase{"F8", {"F8", "Esc"}, 2, 17, "╡ I'll be at ╞", "  the pages were scrolled - "},
        ActionCase{"F5", {"F5", "x"}, 4, 35, "►", "  the Hospital was called - "},
        ActionCase{"F2", {"F2", "x"}, 18, 5, "╡ Please Dial ╞", "  911 was called - "},
        ActionCase{"F10", {"F10", "x"}, 18, 5, "╡ Please Dial ╞", "  I was called - "},
        ActionCase{"F", {"f", "x"}, 4, 21, "►", "  a friend is called - "},
        ActionCase{"E", {"e", "x"}, 8, 21, "►", "  the <E>xtra # is called - "},
        ActionCase{"W", {"w", "x"}, 2, 17, "╡ Work & School ╞", "  my <W>ork is called - "},
        ActionCase{"S", {"s", "x"}, 2, 17, "╡ Work & School ╞", "  the <S>chool is called - "}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(KeyLoop, ScrollShowsSevenPagesCyclesTheChildrenAndTimesOut) {
  platform.setIdleLimitMs(300000);
  platform.key("F8").at([&] { EXPECT_EQ(platform.textAt(2, 17, 14), "╡ I'll be at ╞"); });
  // Left alone, a page ends after 225000 passes.
  platform.pause(225000).at([&] { EXPECT_EQ(platform.textAt(2, 17, 17), "╡ Emergency #'s ╞"); });
  for (int i = 0; i < 5; ++i) platform.key("x");
  platform.at([&] { EXPECT_EQ(platform.textAt(3, 57, 8), "Child #1"); });
  platform.key("PgDn").at([&] { EXPECT_EQ(platform.textAt(3, 57, 8), "Child #2"); });
  platform.key("PgDn").key("PgDn").at([&] { EXPECT_EQ(platform.textAt(3, 57, 8), "Child #1"); });
  platform.key("x").at([&] { EXPECT_TRUE(keyTableShown()); });
  leave();
  EXPECT_TRUE(runScreen());
  EXPECT_EQ(logged(), std::vector<std::string>{"  the pages were scrolled - "});
}

TEST_F(KeyLoop, EachLogEntryIsSyncedBeforeTheScreenComesBack) {
  int logSyncs = 0;
  files::observeSyncs([&](const std::string& name) { logSyncs += name == "activity.nst"; });
  platform.key("F9").at([&] { EXPECT_EQ(logSyncs, 1); }); // written before the page is shown
  platform.key("x").key("o").key("x").at([&] {
    EXPECT_TRUE(keyTableShown());
    EXPECT_EQ(logSyncs, 2);
  });
  leave();
  EXPECT_TRUE(runScreen());
  files::observeSyncs({});
}

TEST_F(KeyLoop, AFullDiskIsShownOnceAfterTheActionAndTheScreenGoesOn) {
  writeFile("edchk.nst", "5"); // the flag is written in place: no room needed
  platform.setIdleLimitMs(400000);
  const auto boxShown = [&] {
    return platform.textAt(8, 14, 28) == "╡ The disk did not take it ╞";
  };
  platform.key("F9").at([&] {
    EXPECT_EQ(platform.textAt(2, 17, 14), "╡ I'll be at ╞"); // the action first
    EXPECT_FALSE(boxShown());
  });
  platform.key("x").at([&] {
    EXPECT_TRUE(boxShown());
    EXPECT_NE(platform.screenText().find("\"activity.nst\""), std::string::npos);
  });
  platform.key("F9").at([&] { EXPECT_TRUE(keyTableShown()); }); // the key that clears it, taken
  platform.key("F9").at([&] { EXPECT_EQ(platform.textAt(2, 17, 14), "╡ I'll be at ╞"); });
  platform.key("x").at([&] {
    EXPECT_TRUE(keyTableShown()); // told once: no box this time
    EXPECT_FALSE(boxShown());
  });
  leave();
  platform.at([&] {
    EXPECT_NE(platform.screenText().find("2 entries of the activity log are not on the disk yet."),
              std::string::npos)
        << platform.screenText();
  });
  platform.key("x");
  {
    test::FileSizeLimit full(1); // the flag's one byte, and not one more
    EXPECT_TRUE(runScreen());
  }
  EXPECT_TRUE(logged().empty());
  EXPECT_EQ(readFile("edchk.nst"), "0");
  ASSERT_EQ(forms.kept.keptEntries().size(), 2u); // never dropped
  EXPECT_TRUE(forms.kept.retry());
  EXPECT_EQ(logged(), (std::vector<std::string>(2, "  where I'm at is viewed - ")));
}

TEST_F(KeyLoop, AfterAStopTheScreenComesBackWithoutPlayingBackWhatItOwes) {
  platform.setIdleLimitMs(400000);
  // Stopped for two minutes, six reminder periods: one reminder at the most, then the table.
  platform.stopFor(120000).pause(17000).at([&] {
    EXPECT_TRUE(keyTableShown());
    int reminders = 0;
    for (const RecordedTone& t : platform.tones()) reminders += t.hz == 672;
    EXPECT_LE(reminders, 1);
  });
  leave();
  EXPECT_TRUE(runScreen());
}

TEST_F(KeyLoop, AKeyThatEndedAPageActsBeforeTheDiskIsToldOf) {
  writeFile("edchk.nst", "5");
  platform.setIdleLimitMs(400000);
  const auto boxShown = [&] {
    return platform.textAt(8, 14, 28) == "╡ The disk did not take it ╞";
  };
  platform.key("F5").at([&] { EXPECT_EQ(platform.textAt(18, 5, 15), "╡ Please Dial ╞"); });
  // F9 ends the large digits and acts as a command: its page, not the box, comes next.
  platform.key("F9").at([&] {
    EXPECT_EQ(platform.textAt(2, 17, 14), "╡ I'll be at ╞");
    EXPECT_FALSE(boxShown());
  });
  platform.key("x").at([&] { EXPECT_TRUE(boxShown()); });
  platform.key("x").at([&] { EXPECT_TRUE(keyTableShown()); });
  leave();
  platform.key("x"); // the box of the entries still waiting
  test::FileSizeLimit full(1);
  EXPECT_TRUE(runScreen());
}

TEST_F(KeyLoop, KeysWithoutAnActionDoNothing) {
  // "<" and "D" have the codes of F2 and F10 as characters; H, Ctrl keys and Alt+letters.
  for (const char* key :
       {"<", "D", "h", "H", "Ctrl+C", "Ctrl+Z", "Ctrl+D", "Alt+Q", "Alt+F4", "F11"})
    platform.key(key);
  platform.click(40, 12);
  platform.at([&] { EXPECT_TRUE(keyTableShown()); });
  leave();
  EXPECT_TRUE(runScreen());
  EXPECT_TRUE(logged().empty());
}

TEST_F(KeyLoop, WrongPasswordsAreLoggedAndTheScreenStays) {
  platform.key("Esc").type("PW").key("Enter"); // wrong case
  platform.key("Esc").key("Enter");            // nothing typed: no entry
  platform.key("a").type("nope").key("Enter"); // the log, wrong
  platform.key("a")
      .type("pw")
      .key("Enter")
      .at([&] { EXPECT_EQ(platform.textAt(2, 17, 16), "╡ Activity Log ╞"); })
      .key("Esc");
  leave();
  EXPECT_TRUE(runScreen());
  EXPECT_EQ(logged(), (std::vector<std::string>{"  wrong ESC password is entered - ",
                                                "  wrong log password is entered - "}));
}

TEST_F(KeyLoop, AKeyArrivingAtTheClockStepIsNotLost) {
  // The 1999th pass goes by, then O arrives: it is seen by the 2000th pass, the clock's.
  platform.pause(1999).key("o").key("x");
  leave();
  EXPECT_TRUE(runScreen());
  EXPECT_EQ(logged(), std::vector<std::string>{"  our address was read - "});
}

TEST_F(KeyLoop, ReminderEveryTwentyThousandPassesUntilF1) {
  platform.setIdleLimitMs(100000);
  platform.pause(19990).at([&] { EXPECT_TRUE(keyTableShown()); });
  platform.pause(20).at(
      [&] { EXPECT_EQ(platform.textAt(4, 38, 25), "You MUST scroll the pages"); });
  platform.key("F1").key("x").key("x"); // the key that ends the reminder opens the help
  platform.pause(60000).at([&] { EXPECT_TRUE(keyTableShown()); }); // no reminder any more
  leave();
  EXPECT_TRUE(runScreen());
  EXPECT_EQ(logged(), std::vector<std::string>{"  the help is viewed - "});
}

TEST_F(KeyLoop, ClockLineFollowsTheMinuteAndAnAlarmFiresAtIts) {
  platform.setIdleLimitMs(200000);
  platform.setDateTime(2026, 12, 12, 19, 44, 30);
  forms.records.alarms.setField(14, "19:45");
  forms.records.alarms.write(1);
  platform.key("F8").key("Esc"); // the reminder off
  platform.at([&] { EXPECT_EQ(platform.textAt(24, 69, 9), "Time 7:44"); });
  platform.pause(31000)
      .at([&] { EXPECT_EQ(platform.textAt(12, 30, 9), "Bed Time!"); })
      .key("Enter");
  platform.at([&] {
    EXPECT_TRUE(keyTableShown());
    EXPECT_EQ(platform.textAt(24, 69, 9), "Time 7:45");
  });
  leave();
  EXPECT_TRUE(runScreen());
  EXPECT_EQ(readFile("alarms.nst").substr(65, 5), "25:00");
}

TEST_F(KeyLoop, TheClockLineLeavesNoDigitBehindWhenTheHourGetsShorter) {
  platform.setIdleLimitMs(200000);
  platform.setDateTime(2026, 12, 12, 12, 59, 30);
  platform.key("F8").key("Esc"); // the reminder off
  platform.at([&] { EXPECT_EQ(platform.textAt(24, 69, 11), "Time 12:59 "); });
  platform.pause(31000).at([&] { EXPECT_EQ(platform.textAt(24, 69, 11), "Time 1:00  "); });
  leave();
  EXPECT_TRUE(runScreen());
}

TEST_F(KeyLoop, TheClockAndAnAlarmAreRightTheMomentTheWallClockIsSet) {
  platform.setIdleLimitMs(200000);
  platform.setDateTime(2026, 12, 12, 19, 44, 10);
  forms.records.alarms.setField(14, "20:44"); // an hour ahead: not due
  forms.records.alarms.write(1);
  platform.key("F8").key("Esc"); // the reminder off
  platform.at([&] { EXPECT_EQ(platform.textAt(24, 69, 9), "Time 7:44"); });
  // At 19:44:30 a time server puts the clock an hour forward, half a minute before the
  // screen's next wake: the alarm of 20:44 and the clock do not wait for it.
  platform.pause(20000).setClockBy(3600000).at(
      [&] { EXPECT_EQ(platform.textAt(12, 30, 9), "Bed Time!"); });
  platform.key("Enter").at([&] {
    EXPECT_TRUE(keyTableShown());
    EXPECT_EQ(platform.textAt(24, 69, 9), "Time 8:44");
  });
  leave();
  EXPECT_TRUE(runScreen());
}

TEST_F(KeyLoop, BurnInPauseComesEveryHundredThirtyThousandPasses) {
  platform.setIdleLimitMs(200000);
  platform.key("F8").key("Esc"); // the reminder off
  // 130000 passes without the clock's: about 130065 ms.
  platform.pause(130000).at([&] { EXPECT_TRUE(keyTableShown()); });
  platform.pause(100).at([&] {
    const std::size_t at =
        platform.screenText().find("Clearing the screen to help prevent screen burn in");
    ASSERT_NE(at, std::string::npos);
    EXPECT_EQ(platform.attributeAt(1, 1) >> 4, 0);
    // The message in the scheme's Background colour: light grey (7) on black.
    const std::string text = platform.screenText();
    const int row = static_cast<int>(std::count(text.begin(), text.begin() + at, '\n')) + 1;
    EXPECT_EQ(platform.attributeAt(row, 7), 0x07) << row;
  });
  platform.key("F9").at([&] { EXPECT_EQ(platform.textAt(2, 17, 14), "╡ I'll be at ╞"); }).key("x");
  leave();
  EXPECT_TRUE(runScreen());
}

TEST_F(KeyLoop, TheBurnInMessageStaysReadableWhereTheBackgroundColourIsBlack) {
  platform.setIdleLimitMs(20000);
  ui.scheme = {7, 0, 0, 7}; // the monochrome defaults: the Background colour is black
  selectFormColours(ui);
  EXPECT_TRUE(run([&] { sitterSaverPause(ui, 5); }));
  EXPECT_EQ(platform.textAt(5, 7, 12), "Clearing the");
  EXPECT_EQ(platform.attributeAt(5, 7), 0x07); // light grey on black
}

TEST_F(KeyLoop, WaitsAreFewWhileNothingIsDue) {
  platform.setIdleLimitMs(400000);
  platform.key("F8").key("Esc"); // the reminder off: only the clock's minute and the pause
  platform.at([&] { waitsBefore = platform.waits(); });
  platform.pause(300000).at([&] {
    // Five minutes: a wake a minute for the clock and two burn-in pauses with their waits.
    EXPECT_LE(platform.waits() - waitsBefore, 20);
  });
  leave();
  EXPECT_TRUE(runScreen());
}

} // namespace
} // namespace kw
