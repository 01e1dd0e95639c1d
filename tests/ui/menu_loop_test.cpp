// The menu bar worked by keys, Alt and the mouse from the main screen's wait.
#include <gtest/gtest.h>

#include "test_support.h"
#include "ui/menu_bar.h"
#include "ui/primitives.h"
#include "ui/wait_event.h"

namespace kw {
namespace {

class MenuLoop : public ::testing::Test {
protected:
  MenuLoop() : ui(platform) {
    loadMenuTable(ui);
    drawWallpaper(ui);
    drawTitleLine(ui, false);
    selectNormalColours(ui);
    printAt(ui, 25, 1, std::string("Press the F10 key for the Main Menu.") + std::string(40, ' '));
    initMouse(ui);
    showMouse(ui);
    platform.setIdleLimitMs(100);
  }
  // Runs the main screen's wait again and again, as the main loop does, until the script
  // is used up: the screen then shows that moment.
  void run() {
    try {
      for (;;)
        if (const MenuChoice choice = waitEvent(ui, kMainLoop); choice.chosen())
          dispatched.push_back(choice);
    } catch (const ScriptExhausted&) {
    }
  }
  // The screen is as `before` but for the running clock.
  bool sameButClock(const TextScreen::Page& before) const {
    const auto& now = platform.screen().cells();
    for (int i = 0; i < kScreenCells; ++i)
      if (i < 24 * kScreenColumns + 67 && now[i] != before[i]) return false;
    return true;
  }
  // The current entry of an open drop-down is drawn in the cursor colours: blue on... here
  // Background 7 on Cursor 1.
  bool isCurrent(int row, int column) const { return platform.attributeAt(row, column) == 0x17; }

  FakePlatform platform;
  Ui ui;
  std::vector<MenuChoice> dispatched;
};

TEST_F(MenuLoop, F10OpensTheMainMenuWithItsFirstEntryCurrent) {
  platform.key("F10");
  run();
  EXPECT_TRUE(test::matchesFixture(platform, "menu_main_open"));
  EXPECT_TRUE(isCurrent(3, 4));
  EXPECT_EQ(platform.textAt(25, 1, 41), "Enter your work & childrens school number");
  EXPECT_EQ(platform.textAt(25, 68, 5), "Time ");
}

TEST_F(MenuLoop, DownTwelveTimesPassesTheSeparatorBackToTheFirstEntry) {
  platform.key("F10");
  for (int i = 0; i < 12; ++i) platform.key("Down");
  platform.at([&] {
    EXPECT_TRUE(isCurrent(3, 4)); // Work and School numbers again
    EXPECT_FALSE(isCurrent(15, 4));
  });
  platform.key("Up").key("Up");
  run();
  // Up from entry 1 goes to 13 (Go to Sitters Screen), the next Up over the separator to 11.
  EXPECT_TRUE(isCurrent(13, 4));
}

TEST_F(MenuLoop, EnterChoosesTheCurrentEntry) {
  platform.key("F10").key("Down").key("Enter");
  run();
  ASSERT_EQ(dispatched, std::vector<MenuChoice>{{MenuCommand::kWhereabouts}});
  EXPECT_TRUE(test::matchesFixture(platform, "main_screen_after_menu", false));
}

TEST_F(MenuLoop, EscClosesTheMenuAndRestoresTheScreen) {
  const auto before = platform.screen().cells();
  platform.key("F10").key("Esc");
  run();
  EXPECT_TRUE(dispatched.empty());
  EXPECT_TRUE(sameButClock(before));
}

struct LetterCase {
  const char* letter;
  MenuCommand command;
};

// The dispatcher is handed the entry's command.
class EntryLetter : public MenuLoop, public ::testing::WithParamInterface<LetterCase> {};

TEST_P(EntryLetter, ChoosesTheFirstEntryWithThatShortcut) {
  platform.key("F10").key(GetParam().letter);
  run();
  EXPECT_EQ(dispatched, std::vector<MenuChoice>{{GetParam().command}});
}

INSTANTIATE_TEST_SUITE_P(MainMenu, EntryLetter,
                         ::testing::Values(LetterCase{"d", MenuCommand::kDescriptions},
                                           LetterCase{"m", MenuCommand::kMiscInfo},
                                           LetterCase{"H", MenuCommand::kWhereabouts},
                                           LetterCase{"g", MenuCommand::kSittersScreen}));

TEST_F(MenuLoop, AltAloneHighlightsTheBarThenArrowsOpenAMenu) {
  platform.shift(kShiftAlt).at([&] {
    EXPECT_EQ(platform.attributeAt(1, 1), 0x79); // shortcut letters bright while Alt is held
  });
  platform.shift(0).at([&] {
    EXPECT_EQ(platform.attributeAt(1, 2), 0x17); // "Main Menu" in the form colours
    EXPECT_EQ(platform.attributeAt(1, 10), 0x17);
    EXPECT_EQ(platform.textAt(25, 1, 18), "Configuration MENU");
    EXPECT_EQ(platform.textAt(3, 1, 3), "\u2593\u2593\u2593"); // no drop-down
  });
  platform.key("Right").at([&] {
    EXPECT_EQ(platform.attributeAt(1, 14), 0x17);
    EXPECT_EQ(platform.attributeAt(1, 1), 0x79);
    EXPECT_EQ(platform.textAt(25, 1, 16), "Sitter Utilities");
  });
  platform.key("Down");
  run();
  EXPECT_EQ(platform.textAt(3, 15, 4), "Help");
  EXPECT_TRUE(isCurrent(3, 16));
}

TEST_F(MenuLoop, AltWithATitleLetterOpensThatMenu) {
  platform.key("Alt+H");
  run();
  EXPECT_EQ(platform.textAt(3, 15, 4), "Help");
  EXPECT_TRUE(isCurrent(3, 16));
  EXPECT_EQ(platform.textAt(25, 1, 43), "Help with setting up the configuration Menu");
}

TEST_F(MenuLoop, AltWithAnEntryLetterIsDispatchedAsThatEntrysCommand) {
  platform.key("Alt+W");
  run();
  EXPECT_EQ(dispatched, std::vector<MenuChoice>{{MenuCommand::kWallpaper}});
  EXPECT_EQ(platform.attributeAt(1, 1), 0x71); // the bar is plain again
}

TEST_F(MenuLoop, AltWithAFunctionKeyBeeps) {
  platform.key("Alt+F3"); // without Alt held (no kitty protocol): just an extended key
  platform.shift(kShiftAlt).key("Alt+F3").shift(0);
  run();
  EXPECT_EQ(platform.bells(), 1);
  EXPECT_EQ(dispatched, (std::vector<MenuChoice>{{MenuCommand::kNone, '\x03'}}));
}

struct RightCase {
  const char* name;
  int downs; // from the first entry of the Main Menu
  int rights;
  int currentRow;
  int column;
  const char* help;
};

class RightKeepsEntryNumber : public MenuLoop, public ::testing::WithParamInterface<RightCase> {};

TEST_P(RightKeepsEntryNumber, LimitedToTheMenuAndOffSeparators) {
  const auto& c = GetParam();
  platform.key("F10");
  for (int i = 0; i < c.downs; ++i) platform.key("Down");
  for (int i = 0; i < c.rights; ++i) platform.key("Right");
  run();
  EXPECT_TRUE(isCurrent(c.currentRow, c.column)) << c.name;
  EXPECT_EQ(platform.textAt(25, 1, static_cast<int>(std::string(c.help).size())), c.help) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Menus, RightKeepsEntryNumber,
    ::testing::Values(RightCase{"entry 13 to Drop to DOS", 11, 1, 13, 16,
                                "Drop to DOS, perform a task, then type EXIT to return"},
                      RightCase{"then to Return", 11, 2, 5, 33, "Return to the KidsWarden"},
                      RightCase{"entry 4 lands on Calendar", 3, 1, 7, 16,
                                "View current Calendar"}));

TEST_F(MenuLoop, LeftFromTheFirstMenuWrapsToTheLast) {
  platform.key("F10").key("Left");
  run();
  EXPECT_TRUE(isCurrent(3, 33));
  EXPECT_EQ(platform.textAt(3, 32, 19), "Quit the KidsWarden");
}

TEST_F(MenuLoop, HelpTextsStopBeforeTheClock) {
  platform.key("F10").key("Right").key("Up"); // Drop to DOS: the longest help
  run();
  EXPECT_EQ(platform.textAt(25, 54, 14), std::string(14, ' '));
  EXPECT_EQ(platform.textAt(25, 68, 5), "Time ");
}

TEST_F(MenuLoop, PressDragReleaseChoosesTheEntryUnderThePointer) {
  platform.mouse(31, 1, 1).mouse(31, 2, 1).mouse(33, 3, 1).mouse(33, 3, 0);
  run();
  EXPECT_EQ(dispatched, std::vector<MenuChoice>{{MenuCommand::kQuit}});
}

TEST_F(MenuLoop, ClickOnATitleOpensItWithTheFirstEntryCurrent) {
  platform.click(31, 1).at([&] {
    EXPECT_TRUE(dispatched.empty());
    EXPECT_TRUE(isCurrent(3, 33));
  });
  platform.click(33, 5); // a second click on an entry chooses it
  run();
  EXPECT_EQ(dispatched, std::vector<MenuChoice>{{MenuCommand::kReturn}});
}

TEST_F(MenuLoop, ClickOnASeparatorOrTheTopBorderChoosesNothing) {
  platform.click(31, 1).click(33, 4).at([&] { EXPECT_TRUE(dispatched.empty()); });
  run();
  EXPECT_TRUE(dispatched.empty());
}

TEST_F(MenuLoop, ClickOnTheTopBorderClosesWithoutAChoice) {
  platform.click(31, 1).click(33, 2);
  run();
  EXPECT_TRUE(dispatched.empty());
}

TEST_F(MenuLoop, ClickOutsideClosesTheMenu) {
  const auto before = platform.screen().cells();
  platform.click(31, 1).click(70, 15);
  run();
  EXPECT_TRUE(dispatched.empty());
  EXPECT_TRUE(sameButClock(before));
}

TEST_F(MenuLoop, ClickBesideTheTitlesDoesNotOpenAMenu) {
  const auto before = platform.screen().cells();
  platform.click(50, 1);
  run();
  EXPECT_TRUE(sameButClock(before));
}

TEST_F(MenuLoop, RightButtonClosesTheMenu) {
  const auto before = platform.screen().cells();
  platform.key("F10").mouse(40, 10, 2).mouse(40, 10, 0);
  run();
  EXPECT_TRUE(dispatched.empty());
  EXPECT_TRUE(sameButClock(before));
}

TEST_F(MenuLoop, DraggingAcrossTitlesSwitchesMenus) {
  platform.mouse(2, 1, 1).mouse(14, 1, 1).mouse(14, 7, 1).mouse(14, 7, 0);
  run();
  EXPECT_EQ(dispatched, std::vector<MenuChoice>{{MenuCommand::kCalendar}});
}

} // namespace
} // namespace kw
