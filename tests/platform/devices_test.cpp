// The keyboard buffer with its Alt timing, the mouse driver, the text screen and CP437.
#include <gtest/gtest.h>

#include "platform/cp437.h"
#include "platform/keyboard.h"
#include "platform/mouse_driver.h"
#include "platform/text_screen.h"

namespace kw {
namespace {

TEST(Keyboard, PrefixedAltKeyPlaysThePcOrderOfEvents) {
  Keyboard kb;
  kb.push({0, 35}, true); // Alt+H from "ESC h"
  // First poll: Alt is held and no key waits.
  EXPECT_FALSE(kb.keyWaiting());
  EXPECT_EQ(kb.shiftFlags() & 15, kShiftAlt);
  // Then the key, with Alt still held when it is read.
  ASSERT_TRUE(kb.keyWaiting());
  EXPECT_EQ(kb.readKey(), (KeyWord{0, 35}));
  EXPECT_EQ(kb.shiftFlags() & kShiftAlt, kShiftAlt);
  // Then Alt is released.
  EXPECT_EQ(kb.shiftFlags() & kShiftAlt, 0);
}

TEST(Keyboard, AltWatchedWithoutReadingIsReleasedByAWait) {
  Keyboard kb;
  kb.push({0, 16}, true);
  EXPECT_EQ(kb.shiftFlags() & kShiftAlt, kShiftAlt); // a "wait while Alt is held" loop
  EXPECT_TRUE(kb.onWait());                          // time passes: the finger is off Alt
  EXPECT_EQ(kb.shiftFlags() & kShiftAlt, 0);
  ASSERT_TRUE(kb.keyWaiting()); // the key is still there, now without Alt
  EXPECT_EQ(kb.readKey(), (KeyWord{0, 16}));
  EXPECT_EQ(kb.shiftFlags() & kShiftAlt, 0);
}

TEST(Keyboard, OrdinaryKeysNeverShowAlt) {
  Keyboard kb;
  kb.push({'a', 0});
  EXPECT_EQ(kb.shiftFlags(), 0);
  ASSERT_TRUE(kb.keyWaiting());
  EXPECT_EQ(kb.readKey(), (KeyWord{'a', 0}));
  EXPECT_FALSE(kb.keyWaiting());
}

TEST(Keyboard, ReportedShiftStateComesThrough) {
  Keyboard kb;
  kb.setReportedShift(kShiftAlt);
  EXPECT_EQ(kb.shiftFlags() & 15, kShiftAlt);
  kb.setReportedShift(0);
  EXPECT_EQ(kb.shiftFlags(), 0);
}

TEST(AltScanCode, RowsOfTheKeyboard) {
  EXPECT_EQ(altScanCode('q'), 16);
  EXPECT_EQ(altScanCode('P'), 25);
  EXPECT_EQ(altScanCode('a'), 30);
  EXPECT_EQ(altScanCode('L'), 38);
  EXPECT_EQ(altScanCode('z'), 44);
  EXPECT_EQ(altScanCode('M'), 50);
  EXPECT_EQ(altScanCode('1'), 120);
  EXPECT_EQ(altScanCode('0'), 129);
  EXPECT_EQ(altScanCode('-'), 130);
  EXPECT_EQ(altScanCode('.'), 0);
}

TEST(MouseDriver, ShowTwiceAfterTwoHidesIsVisible) {
  MouseDriver m;
  m.reset();
  EXPECT_FALSE(m.visible()); // hidden after the reset
  m.show();
  EXPECT_TRUE(m.visible());
  m.hide();
  m.hide();
  m.show();
  EXPECT_FALSE(m.visible());
  m.show();
  EXPECT_TRUE(m.visible());
  m.show(); // the counter never goes past visible
  m.hide();
  EXPECT_FALSE(m.visible());
}

TEST(MouseDriver, CountsLeftPressesAndKeepsRows) {
  MouseDriver m;
  m.reset();
  m.report(5, 3, 1);
  m.report(6, 3, 1); // a drag is not a new press
  m.report(6, 3, 0);
  m.report(6, 3, 1);
  EXPECT_EQ(m.takeLeftPresses(), 2);
  EXPECT_EQ(m.takeLeftPresses(), 0);
  m.setRowRange(2, 10);
  m.report(1, 20, 0);
  EXPECT_EQ(m.row(), 10);
  EXPECT_EQ(m.column(), 1);
}

TEST(TextScreen, WritingTheLastCellNeverScrolls) {
  TextScreen s;
  s.setColour(15, 1);
  s.locate(1, 1);
  s.print("top");
  s.locate(25, 79);
  s.print("XYZ");
  EXPECT_EQ(cellChar(s.word(24, 78)), 'X');
  EXPECT_EQ(cellChar(s.word(24, 79)), 'Y');
  EXPECT_EQ(cellChar(s.word(0, 0)), 't'); // nothing moved up
  EXPECT_EQ(cellAttribute(s.word(24, 79)), 0x1F);
}

TEST(TextScreen, FullRowContinuesOnTheNext) {
  TextScreen s;
  s.locate(3, 79);
  s.print("abc");
  EXPECT_EQ(cellChar(s.word(2, 79)), 'b');
  EXPECT_EQ(cellChar(s.word(3, 0)), 'c');
  EXPECT_EQ(s.cursorRow(), 4);
  EXPECT_EQ(s.cursorColumn(), 2);
}

TEST(TextScreen, BlinkingForegroundSetsBit7) {
  EXPECT_EQ(makeAttribute(7 + 16, 0), 0x87);
  EXPECT_EQ(makeAttribute(1 + 24, 7), 0xF9);
  EXPECT_EQ(makeAttribute(15, 1), 0x1F);
}

TEST(TextScreen, Page1IsOneSaveSlot) {
  TextScreen s;
  s.print("one");
  s.copyToPage1();
  s.locate(1, 1);
  s.print("two");
  s.copyToPage1();
  s.locate(1, 1);
  s.print("xxx");
  s.copyFromPage1();
  EXPECT_EQ(cellChar(s.word(0, 0)), 't');
}

TEST(TextScreen, MemoryImageBytesLandInCharacterAndAttribute) {
  TextScreen s;
  s.setByte(0, 'A');
  s.setByte(1, 0x4E);
  s.setByte(4000, 'Z'); // past the buffer: ignored
  EXPECT_EQ(s.word(0, 0), makeCell('A', 0x4E));
}

TEST(Cp437, RoundTripsEveryPrintableByte) {
  for (int b = 1; b < 255; ++b) {
    if (b < 0x20) continue; // control bytes stay bytes in program texts
    std::string utf8;
    appendUtf8(utf8, cp437ToUnicode(static_cast<std::uint8_t>(b)));
    EXPECT_EQ(cp437(utf8), std::string(1, static_cast<char>(b))) << b;
  }
}

TEST(Cp437, BoxAndShadeCharacters) {
  EXPECT_EQ(cp437("▒▓═║╔"), "\xB1\xB2\xCD\xBA\xC9");
  EXPECT_EQ(cp437("€"), "?");
  EXPECT_EQ(asciiStandIn(0xB1), '#');
  EXPECT_EQ(asciiStandIn(0xCD), '-');
  EXPECT_EQ(asciiStandIn(0xBA), '|');
  EXPECT_EQ(asciiStandIn(0xC9), '+');
}

} // namespace
} // namespace kw
