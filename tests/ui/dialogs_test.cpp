// Message boxes answered by keys and clicks, and the press-any-key boxes.
#include "ui/dialogs.h"

#include <gtest/gtest.h>

#include "test_support.h"
#include "ui/primitives.h"

namespace kw {
namespace {

// Every cell gets a letter taken from its position, on attribute 0x1E, so any cell a dialog
// changes or fails to restore stands out. For example, row 1, column 2 holds 'a' + 9 = 'j'.
class Dialogs : public ::testing::Test {
protected:
  Dialogs() : ui(platform) {
    for (int r = 0; r < kScreenRows; ++r)
      for (int c = 0; c < kScreenColumns; ++c)
        platform.screen().setWord(
            r, c, makeCell(static_cast<std::uint8_t>('a' + (r * 7 + c) % 26), 0x1E));
    initMouse(ui);
    platform.setIdleLimitMs(100);
  }
  FakePlatform platform;
  Ui ui;
};

// Every column here is a 1-based screen column.
struct Geometry {
  const char* prompt;
  int left, right;  // box columns
  int promptColumn; // on row 12
  int yes, no;      // first column of each button on row 15
};

class MessageBoxGeometry : public Dialogs, public ::testing::WithParamInterface<Geometry> {};

// While the box waits, this checks its corners, the cells just outside it, the prompt, the
// separator and the button colours. Esc then answers, which askYesNo returns as 0.
TEST_P(MessageBoxGeometry, AtItsCells) {
  const Geometry& g = GetParam();
  platform.at([&] {
    // word takes a 0-based row and column, so (9, left − 1) is row 10 at column left. Character
    // 177 is expected at the top-left here and at the bottom-right on row 16.
    EXPECT_EQ(cellChar(platform.screen().word(9, g.left - 1)), 177);   // row 10
    EXPECT_EQ(cellChar(platform.screen().word(15, g.right - 1)), 177); // row 16
    EXPECT_NE(cellChar(platform.screen().word(9, g.left - 2)), 177);   // nothing left of it
    EXPECT_NE(cellChar(platform.screen().word(16, g.left - 1)), 177);  // nor below
    EXPECT_EQ(platform.textAt(12, g.promptColumn, static_cast<int>(std::string(g.prompt).size())),
              g.prompt);
    EXPECT_EQ(platform.textAt(14, g.left, 2), "▒─");
    EXPECT_EQ(platform.textAt(15, g.yes, 7), "[ Yes ]");
    EXPECT_EQ(platform.textAt(15, g.no, 6), "[ No ]");
    // With Yes current, its bracket and shortcut letter are 0x1F and the rest of it 0x17. No is
    // 0x17 throughout.
    EXPECT_EQ(platform.attributeAt(15, g.yes), 0x1F);     // current: bright brackets
    EXPECT_EQ(platform.attributeAt(15, g.yes + 2), 0x1F); // and the bright shortcut letter
    EXPECT_EQ(platform.attributeAt(15, g.yes + 3), 0x17);
    EXPECT_EQ(platform.attributeAt(15, g.no), 0x17);
  });
  platform.key("Esc");
  EXPECT_EQ(askYesNo(ui, g.prompt, 1), 0);
}

INSTANTIATE_TEST_SUITE_P(Prompts, MessageBoxGeometry,
                         ::testing::Values(Geometry{"Would you like to Quit ?", 25, 52, 27, 30, 42},
                                           Geometry{"Drop to DOS ?", 27, 50, 32, 30, 42},
                                           Geometry{"Save Wallpaper for Start-up ?", 22, 54, 24, 29,
                                                    41}));

TEST_F(Dialogs, QuitQuestionScreen) {
  platform.at([&] { EXPECT_TRUE(test::matchesFixture(platform, "quit_question")); }).key("Esc");
  askYesNo(ui, "Would you like to Quit ?", 1);
}

struct Answer {
  const char* name;
  std::vector<std::string> keys;
  int result;
  int bells;
};

class Answers : public Dialogs, public ::testing::WithParamInterface<Answer> {};

// Keys are queued before askYesNo runs. The empty queue afterwards shows that the box took exactly
// the keys given.
TEST_P(Answers, ByKeys) {
  const Answer& a = GetParam();
  for (const auto& k : a.keys) platform.key(k);
  EXPECT_EQ(askYesNo(ui, "Would you like to Quit ?", 1), a.result) << a.name;
  EXPECT_EQ(platform.bells(), a.bells) << a.name;
  EXPECT_TRUE(ui.input.key.empty());
}

// 1 is Yes, 2 is No, 0 is Esc. One Tab moves to No and two return to Yes. Up and x each beep (2
// bells) and leave Yes current, so Enter answers 1.
INSTANTIATE_TEST_SUITE_P(
    Keys, Answers,
    ::testing::Values(Answer{"Enter", {"Enter"}, 1, 0}, Answer{"n", {"n"}, 2, 0},
                      Answer{"N", {"N"}, 2, 0}, Answer{"y", {"y"}, 1, 0},
                      Answer{"Alt+N", {"Alt+N"}, 2, 0}, Answer{"Alt+Y", {"Alt+Y"}, 1, 0},
                      Answer{"Tab Enter", {"Tab", "Enter"}, 2, 0},
                      Answer{"Tab Tab Enter", {"Tab", "Tab", "Enter"}, 1, 0},
                      Answer{"Esc", {"Esc"}, 0, 0},
                      Answer{"arrow beeps, box stays", {"Up", "x", "Enter"}, 1, 2}));

// After one Tab, No's brackets at columns 42 and 47 are bright, and Yes at column 30 falls back to
// 0x17.
TEST_F(Dialogs, TabMovesTheBrightBrackets) {
  platform.key("Tab")
      .at([&] {
        EXPECT_EQ(platform.attributeAt(15, 30), 0x17);
        EXPECT_EQ(platform.attributeAt(15, 42), 0x1F);
        EXPECT_EQ(platform.attributeAt(15, 47), 0x1F);
      })
      .key("Esc");
  askYesNo(ui, "Would you like to Quit ?", 1);
}

struct Click {
  const char* name;
  int column, row;
  int result; // -1: the box stays (then Esc answers 0)
  int bells;
};

class Clicks : public Dialogs, public ::testing::WithParamInterface<Click> {};

// A click that does not answer is followed by Esc, so askYesNo returns 0 for those cases.
TEST_P(Clicks, OnTheButtonRowAndElsewhere) {
  const Click& c = GetParam();
  platform.click(c.column, c.row);
  if (c.result < 0) platform.key("Esc");
  EXPECT_EQ(askYesNo(ui, "Would you like to Quit ?", 1), c.result < 0 ? 0 : c.result) << c.name;
  EXPECT_EQ(platform.bells(), c.bells) << c.name;
}

// A click in the gap between the buttons is silent. A click off the buttons, on their row or on
// the prompt line, beeps once.
INSTANTIATE_TEST_SUITE_P(Mouse, Clicks,
                         ::testing::Values(Click{"Yes bracket", 30, 15, 1, 0},
                                           Click{"Yes letter", 32, 15, 1, 0},
                                           Click{"No left bracket", 42, 15, 2, 0},
                                           Click{"No right bracket", 47, 15, 2, 0},
                                           Click{"between the buttons", 39, 15, -1, 0},
                                           Click{"left of Yes", 27, 15, -1, 1},
                                           Click{"right of No", 49, 15, -1, 1},
                                           Click{"on the prompt line", 30, 12, -1, 1}));

// After the box closes, every cell under it has its earlier character and attribute again.
TEST_F(Dialogs, CellsUnderTheBoxComeBackExactly) {
  const auto before = platform.screen().cells();
  platform.key("n");
  askYesNo(ui, "Save Wallpaper for Start-up ?", 1);
  EXPECT_EQ(platform.screen().cells(), before);
}

// A description without a button part beeps once, answers 0 and leaves the screen untouched.
TEST_F(Dialogs, MalformedDescriptionBeepsAndAnswersNo) {
  const auto before = platform.screen().cells();
  EXPECT_EQ(messageBox(ui, "no brackets", 1), 0);
  EXPECT_EQ(messageBox(ui, "[text only]", 1), 0);
  EXPECT_EQ(platform.bells(), 2);
  EXPECT_EQ(platform.screen().cells(), before);
}

// The text lines are separated by "|". With two lines the box starts on row 8. The key c picks the
// third button, &Cgh, so the answer is 3.
TEST_F(Dialogs, SeveralLinesAndThreeButtons) {
  platform
      .at([&] {
        EXPECT_EQ(platform.textAt(10, 32, 14),
                  "A longer line."); // two lines: the box starts on row 8
        EXPECT_EQ(platform.textAt(11, 38, 3), "Two");
      })
      .key("c");
  EXPECT_EQ(messageBox(ui, "[A longer line.|Two][ &Abc | &Def | &Cgh ]", 1), 3);
}

// The box is the inclusive rectangle top..bottom × left..right. Its shadow is row shadowRow from
// shadowFrom to shadowTo, plus column shadowColumn on rows top+1 to bottom.
struct Placement {
  PressKeyBox box;
  int top, left, right, bottom;
  int shadowRow, shadowFrom, shadowTo, shadowColumn;
};

class PressKey : public Dialogs, public ::testing::WithParamInterface<Placement> {};

TEST_P(PressKey, DrawsTheBoxAndItsShadowOnly) {
  const Placement& p = GetParam();
  const auto before = platform.screen().cells();
  platform.screen().setColour(15, 4);
  drawPressKeyBox(ui, p.box);
  for (int r = 1; r <= kScreenRows; ++r)
    for (int c = 1; c <= kScreenColumns; ++c) {
      const bool inBox = r >= p.top && r <= p.bottom && c >= p.left && c <= p.right;
      const bool inShadow = (r == p.shadowRow && c >= p.shadowFrom && c <= p.shadowTo) ||
                            (c == p.shadowColumn && r > p.top && r <= p.bottom);
      const CellWord w = platform.screen().word(r - 1, c - 1);
      if (inBox) {
        EXPECT_EQ(cellAttribute(w), 0x4F) << r << "," << c;
      } else if (inShadow) {
        EXPECT_EQ(w, makeCell(' ', 0x0F)) << r << "," << c;
      } else {
        // before is indexed row-major with 80 cells a row, from the 1-based loop counters.
        EXPECT_EQ(w, before[(r - 1) * 80 + (c - 1)]) << r << "," << c;
      }
    }
  EXPECT_EQ(platform.screen().background(), ui.scheme.text);
}

// For example, kBottom covers rows 19–22 and columns 28–52. Its shadow is row 23, columns 30–53,
// and column 53 on rows 20–22.
INSTANTIATE_TEST_SUITE_P(
    Placements, PressKey,
    ::testing::Values(Placement{PressKeyBox::kBottom, 19, 28, 52, 22, 23, 30, 53, 53},
                      Placement{PressKeyBox::kRight, 13, 64, 78, 17, 18, 66, 79, 79},
                      Placement{PressKeyBox::kLeft, 12, 2, 16, 16, 17, 4, 17, 17},
                      Placement{PressKeyBox::kLowerLeft, 15, 6, 20, 19, 20, 8, 21, 21}));

TEST_F(Dialogs, PressKeyBoxTexts) {
  drawPressKeyBox(ui, PressKeyBox::kBottom);
  // Rows and columns here are 1-based. The bottom box's text sits on its second and third rows,
  // starting at its left border.
  EXPECT_EQ(platform.textAt(20, 28, 25), "║ Press <Any Key>       ║");
  EXPECT_EQ(platform.textAt(21, 28, 25), "║           to continue ║");
  drawPressKeyBox(ui, PressKeyBox::kRight);
  EXPECT_EQ(platform.textAt(15, 64, 15), "║  <Any Key>  ║");
}

} // namespace
} // namespace kw
