// The menu table, the title line, Alt-key characters, shortcuts and waitEvent's clock.
#include "ui/menu_bar.h"
#include "ui/wait_event.h"

#include <gtest/gtest.h>

#include "platform/cp437.h"
#include "platform/fake_platform.h"
#include "ui/primitives.h"

namespace kw {
namespace {

// Each test gets a new FakePlatform and a Ui drawing on it, with the menu table already loaded by
// the constructor.
class MenuBar : public ::testing::Test {
protected:
  MenuBar() : ui(platform) { loadMenuTable(ui); }
  // platform must stay declared before ui. Members are built in declaration order, and ui is
  // handed platform in the constructor's initializer list.
  FakePlatform platform;
  Ui ui;
};

TEST_F(MenuBar, TableHasThreeMenusAtTheirColumns) {
  ASSERT_EQ(ui.menus.size(), 3u);
  // Titles start at 1, 13 and 30, the same columns whose first letters
  // TitleLineWithAndWithoutHighlight expects to be brightened. The list holds one more value than
  // there are menus.
  EXPECT_EQ(titleColumns(ui.menus), (std::vector<int>{1, 13, 30, 37}));
  EXPECT_EQ(ui.menus[0].entries.size(), 13u);
  EXPECT_EQ(ui.menus[1].entries.size(), 11u);
  EXPECT_EQ(ui.menus[2].entries.size(), 3u);
  EXPECT_EQ(ui.menus[0].entries[1].label, "Where you will be tonight");
  EXPECT_EQ(ui.menus[0].entries[1].shortcut, 'h');
  // An entry labelled "-" is a separator with no help text, unlike entry 12 beside it.
  EXPECT_EQ(ui.menus[0].entries[11].label, "-");
  EXPECT_EQ(ui.menus[0].entries[11].help, "");
  EXPECT_EQ(ui.menus[0].entries[12].help, "This is the one the <Sitter> views");
  // Character 255 stays at the end of the stored title. The title line shows it as a blank.
  EXPECT_EQ(ui.menus[1].title, "Help-Utilities\xFF");
  EXPECT_EQ(ui.menus[2].titleHelp, "Return to DOS");
}

// Loading a second time must rebuild the table, not append to it. Appending would double every
// entry count compared here.
TEST_F(MenuBar, LoadingAgainBuildsTheSameTable) {
  const auto first = ui.menus;
  loadMenuTable(ui);
  ASSERT_EQ(ui.menus.size(), first.size());
  for (std::size_t i = 0; i < first.size(); ++i)
    EXPECT_EQ(ui.menus[i].entries.size(), first[i].entries.size());
}

// A letter and the command shortcutToCommand must give for it. kNone means no searched entry has
// that letter.
struct ShortcutCase {
  char letter;
  MenuCommand command;
};

class Shortcut : public MenuBar, public ::testing::WithParamInterface<ShortcutCase> {};

TEST_P(Shortcut, SearchesTheMenusFromTheLast) {
  // Streaming the letter names the failing row in the test output.
  EXPECT_EQ(shortcutToCommand(ui, GetParam().letter), GetParam().command) << GetParam().letter;
}

// Both cases of letters appear. 'Z' belongs to no entry, so the two kNone rows reach a miss by
// different routes.
INSTANTIATE_TEST_SUITE_P(
    Letters, Shortcut,
    ::testing::Values(
        ShortcutCase{'W', MenuCommand::kWallpaper}, ShortcutCase{'p', MenuCommand::kPasswordModem},
        ShortcutCase{'R', MenuCommand::kReturn}, ShortcutCase{'Q', MenuCommand::kQuit},
        ShortcutCase{'D', MenuCommand::kDropToDos}, ShortcutCase{'e', MenuCommand::kEmergency},
        ShortcutCase{'G', MenuCommand::kNone}, // the 13th entry is not searched
        ShortcutCase{'Z', MenuCommand::kNone}));

// Scan codes with no character give 0, as 15 and 72 show. The mapped results mix letters, digits,
// punctuation, code page 437 characters and small control values.
TEST(AltKeyChar, TableOfScanCodes) {
  EXPECT_EQ(altKeyChar(14), 8);
  EXPECT_EQ(altKeyChar(16), 'Q');
  EXPECT_EQ(altKeyChar(25), 'P');
  EXPECT_EQ(altKeyChar(26), cp437("Ü")[0]);
  EXPECT_EQ(altKeyChar(35), 'H');
  EXPECT_EQ(altKeyChar(40), cp437("Ä")[0]);
  EXPECT_EQ(altKeyChar(43), '#');
  EXPECT_EQ(altKeyChar(44), 'Z');
  EXPECT_EQ(altKeyChar(50), 'M');
  EXPECT_EQ(altKeyChar(104), 1);
  EXPECT_EQ(altKeyChar(113), 10);
  EXPECT_EQ(altKeyChar(120), '1');
  EXPECT_EQ(altKeyChar(130), '-');
  EXPECT_EQ(altKeyChar(15), 0);
  EXPECT_EQ(altKeyChar(72), 0);
}

// Row 1 is the title line. With false it is drawn plain. With true, only the first letter of each
// title changes attribute.
TEST_F(MenuBar, TitleLineWithAndWithoutHighlight) {
  drawTitleLine(ui, false);
  // Character 255 ends each title and shows as a blank.
  EXPECT_EQ(platform.rowText(1), "Main Menu   Help-Utilities   Quit" + std::string(9, ' ') +
                                     "KidsWarden  -  the baby-sitter's guide");
  // word(0, 9) is zero-based, so it is row 1, column 10: the cell just after the nine letters of
  // "Main Menu".
  EXPECT_EQ(cellChar(platform.screen().word(0, 9)), 0xFF);
  // The 33 characters of titles, the 9 blanks and the 38 of the program title add up to exactly 80
  // columns.
  EXPECT_EQ(kProgramTitle.size(), 38u);
  EXPECT_EQ(platform.attributeAt(1, 1), 0x71);
  drawTitleLine(ui, true);
  EXPECT_EQ(platform.attributeAt(1, 1), 0x79); // M
  // Only the first letter is brightened. Column 2 keeps the plain attribute.
  EXPECT_EQ(platform.attributeAt(1, 2), 0x71);
  EXPECT_EQ(platform.attributeAt(1, 13), 0x79); // H
  EXPECT_EQ(platform.attributeAt(1, 30), 0x79); // Q
}

TEST_F(MenuBar, ClockShowsTheTimeOfDayAndWaitReturnsOnAKey) {
  // The clock starts at 09:05:07, and 3000 ms pass before 'k' arrives, so the clock should read 7
  // + 3 = 10 seconds.
  platform.setDateTime(2026, 12, 12, 9, 5, 7);
  platform.pause(3000).type("k");
  waitEvent(ui, kMainLoop);
  EXPECT_EQ(ui.input.key, "k");
  // substr(67) is zero-based, so the text starts at column 68, where the attribute is checked.
  EXPECT_EQ(platform.rowText(25).substr(67), "Time 09:05:10");
  EXPECT_EQ(platform.attributeAt(25, 68), 0x71);
}

// F3 arrives as scan code 61 with no ordinary key. Row 25 staying blank shows kWaitOnly draws no
// clock.
TEST_F(MenuBar, WaitOnlyShowsNoClock) {
  platform.pause(2000).key("F3");
  waitEvent(ui, kWaitOnly);
  EXPECT_EQ(ui.input.scan, 61);
  EXPECT_EQ(platform.rowText(25), std::string(80, ' '));
}

// Even with an empty script, kPollOnce must come back without the platform recording a single
// wait.
TEST_F(MenuBar, PollOnceReturnsAtOnce) {
  waitEvent(ui, kPollOnce);
  EXPECT_EQ(platform.waits(), 0);
}

// The first two events move the pointer with no button down. waitEvent must pass over them and
// return with the third event's button 2 and column 12.
TEST_F(MenuBar, WaitReturnsOnAMouseButtonButNotOnMovement) {
  platform.mouse(10, 10, 0).mouse(11, 10, 0).mouse(12, 10, 2);
  waitEvent(ui, kWaitOnly);
  EXPECT_EQ(ui.input.mouse.buttons, 2);
  EXPECT_EQ(ui.input.mouse.column, 12);
}

TEST_F(MenuBar, IdlePauseStartsAtThe46thClockUpdate) {
  const auto paused = [&] {
    return platform.textAt(6, 11, 46) == "Clearing the screen to prevent screen burn-in.";
  };
  // Updates at 0 s, 1 s, ... the 46th is at 45 s; the pause lasts 9 s; the update when it
  // ends is the first of the next 46, so the next pause comes 45 s after it.
  platform.pause(44900).at([&] { EXPECT_FALSE(paused()); });
  platform.pause(200).at([&] { EXPECT_TRUE(paused()); });
  platform.pause(8700).at([&] { EXPECT_TRUE(paused()); });   // 53.8 s
  platform.pause(700).at([&] { EXPECT_FALSE(paused()); });   // 54.5 s
  // The pause ends at 54 s, and that update counts as the first of 46, so the next pause falls at
  // 54 + 45 = 99 s. 98.5 s is before it and 99.5 s is after it.
  platform.pause(44000).at([&] { EXPECT_FALSE(paused()); }); // 98.5 s
  platform.pause(1000).at([&] { EXPECT_TRUE(paused()); });   // 99.5 s
  // A single waitEvent call plays the whole timeline. The script holds no key, so the call is
  // expected to end only by ScriptExhausted.
  platform.setIdleLimitMs(0);
  EXPECT_THROW(waitEvent(ui, kMainLoop), ScriptExhausted);
}

TEST_F(MenuBar, MouseMovementDoesNotDelayTheIdlePause) {
  // There are 46 moves one second apart, each to a new column (1 + i % 80). If movement counted as
  // activity, the check at 46 s would not find the burn-in text.
  for (int i = 0; i < 46; ++i) platform.pause(1000).mouse(1 + i % 80, 5, 0);
  platform.at([&] { EXPECT_EQ(platform.textAt(6, 11, 19), "Clearing the screen"); });
  platform.setIdleLimitMs(0);
  EXPECT_THROW(waitEvent(ui, kMainLoop), ScriptExhausted);
}

} // namespace
} // namespace kw
