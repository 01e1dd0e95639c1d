// Boxes, shadows, saved rectangles and screens, marked labels, the mouse and the key poll.
#include "ui/primitives.h"

#include <algorithm>

#include <gtest/gtest.h>

#include "platform/fake_platform.h"

namespace kw {
namespace {

// Unlike the menu tests, nothing is loaded here, so each test starts from the fake platform's own
// screen.
class Primitives : public ::testing::Test {
protected:
  Primitives() : ui(platform) {}
  // Fills the screen with a pattern of letters in white on black.
  void fillPattern() {
    // Cell (r, c) holds 'a' + (r + c) % 26 in attribute 0x0F, so any cell's original character can
    // be computed. For example, (1, 6) holds 'h'.
    for (int r = 0; r < kScreenRows; ++r)
      for (int c = 0; c < kScreenColumns; ++c)
        platform.screen().setWord(r, c,
                                  makeCell(static_cast<std::uint8_t>('a' + (r + c) % 26), 0x0F));
  }
  FakePlatform platform;
  // ui is built from platform, so it must stay declared after it.
  Ui ui;
};

TEST_F(Primitives, BoxWithEmptyFillKeepsTheInterior) {
  fillPattern();
  // The interior cell is copied before drawing, so the check compares against the pattern, not a
  // constant.
  const CellWord inside = platform.screen().word(3, 3);
  // Width 4 and height 3 from index 2 put the far corners at index 2 + 4 + 1 = 7 and 2 + 3 + 1 =
  // 6.
  drawBox(ui, 2, 2, 4, 3, 0x17, "");
  EXPECT_EQ(platform.screen().word(2, 2), makeCell(177, 0x17)); // top-left corner
  EXPECT_EQ(platform.screen().word(2, 7), makeCell(177, 0x17)); // top-right: width + 2 columns
  EXPECT_EQ(platform.screen().word(6, 2), makeCell(177, 0x17)); // bottom-left: height + 2 rows
  EXPECT_EQ(platform.screen().word(3, 3), inside);              // interior untouched
  // Row 7 still holds a pattern letter in attribute 0x0F, so it cannot equal the border cell.
  EXPECT_NE(platform.screen().word(7, 2), makeCell(177, 0x17)); // nothing below the box
}

// With a width of 2, cells (1, 1) and (1, 2) are the whole interior and become blanks in 0x70.
// Cell (1, 3) is already the right border.
TEST_F(Primitives, BoxWithBlankFillClearsTheInterior) {
  fillPattern();
  drawBox(ui, 0, 0, 2, 1, 0x70, " ");
  EXPECT_EQ(platform.screen().word(1, 1), makeCell(' ', 0x70));
  EXPECT_EQ(platform.screen().word(1, 2), makeCell(' ', 0x70));
  EXPECT_EQ(platform.screen().word(1, 3), makeCell(177, 0x70));
}

// Shadow cells: keep the character, black background, dark grey or black foreground.
struct ShadowCase {
  // rightColumn and bottomRow say whether the test expects each edge of the shadow on the screen
  // at all.
  const char* name;
  int column, row, width, height;
  bool rightColumn, bottomRow;
};

class Shadow : public Primitives, public ::testing::WithParamInterface<ShadowCase> {};

TEST_P(Shadow, DrawnOnlyInsideTheScreen) {
  const ShadowCase& c = GetParam();
  fillPattern();
  drawShadow(ui, c.column, c.row, c.width, c.height);
  int darkened = 0;
  for (int r = 0; r < kScreenRows; ++r)
    for (int col = 0; col < kScreenColumns; ++col)
      darkened += platform.screen().word(r, col) >> 8 == 0x08;
  // 1-based: the right column at column + width + 3, rows row + 2 to row + height + 3; the
  // bottom row at row + height + 3, columns column + 2 to column + width + 2.
  const int rightRows = std::min(c.row + c.height + 3, kScreenRows) - (c.row + 2) + 1;
  const int expected = (c.rightColumn ? rightRows : 0) + (c.bottomRow ? c.width + 1 : 0);
  EXPECT_EQ(darkened, expected) << c.name;
  if (c.rightColumn) {
    EXPECT_EQ(platform.attributeAt(c.row + 2, c.column + c.width + 3), 0x08) << c.name;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Edges, Shadow,
    ::testing::Values(ShadowCase{"middle", 10, 5, 10, 4, true, true},
                      ShadowCase{"right border at 79", 60, 5, 17, 4, true, true},
                      ShadowCase{"right border at 80", 60, 5, 18, 4, false, true},
                      ShadowCase{"bottom border at 23", 10, 10, 10, 11, true, true},
                      ShadowCase{"bottom border at 24", 10, 10, 10, 12, true, false},
                      ShadowCase{"bottom border at 25", 10, 10, 10, 13, true, false}));

// word(1, 6) is row 2, column 7 counted from 1: the top of the right column. Its pattern letter
// must survive.
TEST_F(Primitives, ShadowKeepsCharactersAndDarkensBrightToGrey) {
  fillPattern();
  drawShadow(ui, 0, 0, 4, 2); // right column 7 (1-based), rows 2..5; bottom row 5, columns 2..6
  const CellWord w = platform.screen().word(1, 6);
  EXPECT_EQ(cellChar(w), 'a' + (1 + 6) % 26);
  EXPECT_EQ(cellAttribute(w), 0x08); // the pattern's foreground is bright white
  EXPECT_EQ(cellAttribute(platform.screen().word(4, 1)), 0x08);
  EXPECT_EQ(cellAttribute(platform.screen().word(4, 0)), 0x0F); // column 1 stays
  EXPECT_EQ(cellAttribute(platform.screen().word(0, 6)), 0x0F); // row 1 stays
  EXPECT_EQ(cellAttribute(platform.screen().word(1, 7)), 0x0F); // nothing right of the shadow
}

TEST_F(Primitives, SavedRectangleComesBackExactly) {
  fillPattern();
  std::vector<CellWord> saved;
  // saveRect and restoreRect take the same arguments. Comparing the whole screen shows restoring
  // writes nothing outside the rectangle.
  saveRect(ui, 5, 5, 10, 3, saved);
  const auto before = platform.screen().cells();
  drawBox(ui, 5, 5, 8, 1, 0x70, " ");
  restoreRect(ui, 5, 5, 10, 3, saved);
  EXPECT_EQ(platform.screen().cells(), before);
}

TEST_F(Primitives, SecondSaveScreenReplacesTheFirst) {
  // Only one saved screen is kept, in colour and in monochrome alike. A single restore after two
  // saves brings back "second", never "first".
  for (bool mono : {false, true}) {
    platform.setMonochrome(mono);
    printAt(ui, 1, 1, "first");
    saveScreen(ui);
    printAt(ui, 1, 1, "second");
    saveScreen(ui);
    printAt(ui, 1, 1, "third!");
    restoreScreen(ui);
    EXPECT_EQ(platform.rowText(1).substr(0, 6), "second") << (mono ? "monochrome" : "colour");
  }
}

TEST_F(Primitives, VideoSegmentFollowsTheDisplay) {
  // These are the PC's text buffer segments for colour and monochrome display.
  EXPECT_EQ(videoSegment(ui), 0xB800);
  platform.setMonochrome(true);
  EXPECT_EQ(videoSegment(ui), 0xB000);
}

TEST_F(Primitives, PrintMarkedHighlightsTheLetterAfterEachAmpersand) {
  // The ampersands are dropped, so text begins at column 3 of row 2. "N" lands at 3 + 7 = 10,
  // after "Yes or ".
  printMarked(ui, 3, 2, 1, 7, "&Yes or &No");
  EXPECT_EQ(platform.rowText(2).substr(0, 14), "  Yes or No   ");
  EXPECT_EQ(platform.attributeAt(2, 3), 0x79); // bright blue on grey
  EXPECT_EQ(platform.attributeAt(2, 4), 0x71);
  EXPECT_EQ(platform.attributeAt(2, 10), 0x79); // N
  EXPECT_EQ(platform.attributeAt(2, 11), 0x71);
}

TEST_F(Primitives, PrintMarkedWithBlackForegroundUsesTheBrightBackground) {
  printMarked(ui, 1, 1, 0, 3, "a&b");
  // With a black foreground the plain text is 0x30. The marked letter takes background 3 plus 8 as
  // its foreground, giving 0x3B.
  EXPECT_EQ(platform.attributeAt(1, 1), 0x30);
  EXPECT_EQ(platform.attributeAt(1, 2), 0x3B); // bright cyan on cyan
}

TEST_F(Primitives, PrintMarkedAtZeroContinuesAtTheCursor) {
  platform.screen().locate(4, 10);
  // A column and row of 0 print at the cursor set by locate(4, 10). rowText's substr(9, 2) is
  // column 10.
  printMarked(ui, 0, 0, 7, 0, "xy");
  EXPECT_EQ(platform.rowText(4).substr(9, 2), "xy");
}

TEST_F(Primitives, PollInputSeparatesOrdinaryAndExtendedKeys) {
  // Each wait lets the next scripted key through before pollInput reads it. "a" comes back as a
  // key with scan 0, and F10 as scan 68 with an empty key.
  platform.key("a").key("F10").key("Alt+H");
  platform.wait(0, Platform::WakeOn::kAnyKey);
  pollInput(ui);
  EXPECT_EQ(ui.input.key, "a");
  EXPECT_EQ(ui.input.scan, 0);
  platform.wait(0, Platform::WakeOn::kAnyKey);
  pollInput(ui);
  EXPECT_EQ(ui.input.key, "");
  EXPECT_EQ(ui.input.scan, 68);
  platform.wait(0, Platform::WakeOn::kAnyKey);
  // Alt+H takes two polls: the first sees only Alt in the shift state, and the second brings scan
  // 35.
  pollInput(ui); // Alt held, no key yet
  EXPECT_EQ(ui.input.scan, 0);
  EXPECT_EQ(shiftState(ui, 15), kShiftAlt);
  pollInput(ui);
  EXPECT_EQ(ui.input.key, "");
  EXPECT_EQ(ui.input.scan, 35);
}

TEST_F(Primitives, PollInputClearsButtonsEvenWithoutAMouse) {
  platform.mouse(3, 4, 1);
  platform.wait(0, Platform::WakeOn::kAnyKey);
  pollInput(ui);
  EXPECT_EQ(ui.input.mouse.buttons, 1);
  EXPECT_EQ(ui.input.mouse.column, 3);
  EXPECT_EQ(ui.input.mouse.row, 4);
  // With mouseAbsent set, the buttons read 0 even though the platform last reported button 1.
  ui.mouseAbsent = true;
  pollInput(ui);
  EXPECT_EQ(ui.input.mouse.buttons, 0);
}

TEST_F(Primitives, WaitMouseReleaseReturnsOnceTheButtonIsUp) {
  initMouse(ui);
  // The pause and the still-pressed move must be passed over. The call returns only at the
  // release, the last scripted event.
  platform.mouse(3, 4, 1).pause(500).mouse(3, 5, 1).mouse(3, 5, 0);
  platform.wait(0, Platform::WakeOn::kAnyKey);
  waitMouseRelease(ui);
  EXPECT_EQ(ui.input.mouse.buttons, 0);
  EXPECT_TRUE(platform.scriptDone());
}

// The key cuts the 4 s pause to 1000 ms and is left unread for the next reader.
TEST_F(Primitives, PauseEndsEarlyOnAKeyAndLeavesIt) {
  platform.pause(1000).key("x");
  const auto start = platform.monotonicMs();
  pauseSeconds(ui, 4);
  EXPECT_EQ(platform.monotonicMs() - start, 1000);
  EXPECT_TRUE(platform.keyboard().keyWaiting());
}

// With no keys the full 3 s pass, measured as 3000 ms on the fake clock.
TEST_F(Primitives, PauseLastsItsTimeWithoutKeys) {
  const auto start = platform.monotonicMs();
  pauseSeconds(ui, 3);
  EXPECT_EQ(platform.monotonicMs() - start, 3000);
}

} // namespace
} // namespace kw
