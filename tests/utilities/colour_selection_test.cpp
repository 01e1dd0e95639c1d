// The colour selection screen: keys, clicks, the adjustment at the end, the file.
#include "utilities/colour_selection.h"

#include <gtest/gtest.h>

#include "test_support.h"
#include "ui/primitives.h"
#include "utilities/colour_file.h"

namespace kw {
namespace {

using test::readFile;

class ColourSelection : public test::InTempDir {
protected:
  // The Ui is built on the fixture's FakePlatform, so everything the selection screen reads and
  // draws goes through it.
  ColourSelection() : ui(platform) {}
  void SetUp() override {
    test::InTempDir::SetUp();
    loadColourScheme(ui); // the defaults: Text 1, Background 7, Window 7, Cursor 1
    initMouse(ui);
  }
  // Loads the scheme into a fresh Ui on the same platform, so the result is what selectColours
  // wrote to disk, not what is still held in ui.
  ColourScheme stored() {
    Ui reader(platform);
    loadColourScheme(reader);
    return reader.scheme;
  }
  // Declared before ui on purpose: members are constructed in declaration order, so ui(platform)
  // receives an already constructed FakePlatform.
  FakePlatform platform;
  Ui ui;
};

struct KeysCase {
  const char* name;
  std::vector<std::string> keys;
  ColourScheme result;
};

class SelectionKeys : public ColourSelection, public ::testing::WithParamInterface<KeysCase> {};

TEST_P(SelectionKeys, GiveTheStoredScheme) {
  const auto& c = GetParam();
  // The keys are only queued here; selectColours consumes them in order when it runs.
  for (const auto& k : c.keys) platform.key(k);
  selectColours(ui);
  EXPECT_EQ(ui.scheme, c.result) << c.name;
  EXPECT_EQ(stored(), c.result) << c.name;
  // Every queued key must have been consumed by the screen, so none reaches whatever runs after
  // it.
  EXPECT_TRUE(ui.input.key.empty());
}

// Each case names its keys in order and the expected scheme as {text, background, window, cursor}.
// Right and Left move between columns, with Left from Text wrapping to Cursor, and Up and Down
// change that column's number. Esc and F10 must leave both ui.scheme and the file at the defaults.
INSTANTIATE_TEST_SUITE_P(
    Keys, SelectionKeys,
    ::testing::Values(
        KeysCase{"Enter keeps the defaults", {"Enter"}, {1, 7, 7, 1}},
        KeysCase{"Up on Text 1 gives 0", {"Up", "Enter"}, {0, 7, 7, 1}},
        KeysCase{"Up from 0 wraps to 7, then moved off the background",
                 {"Up", "Up", "Enter"},
                 {0, 7, 7, 1}},
        KeysCase{"Down on Background 7 wraps to 0", {"Right", "Down", "Enter"}, {1, 0, 7, 1}},
        KeysCase{"Left from Text selects Cursor", {"Left", "Down", "Enter"}, {1, 7, 7, 2}},
        KeysCase{"Text 7 on Background 7 with Window 0 becomes 1",
                 {"Right", "Right", "Down", "Left", "Left", "Up", "Up", "Enter"},
                 {1, 7, 0, 1}},
        KeysCase{"Esc puts the old colours back", {"Down", "Right", "Up", "Esc"}, {1, 7, 7, 1}},
        KeysCase{"F10 cancels too", {"Down", "F10"}, {1, 7, 7, 1}}));

TEST_F(ColourSelection, ClickGivesTheColourToTheColumnUnderThePointer) {
  // The click, the check and Enter are queued in this order and run inside selectColours, so the
  // lambda sees the screen after the click and before Enter saves.
  platform.click(37, 12)
      .at([&] {
        EXPECT_EQ(ui.scheme.background, 3);
        EXPECT_EQ(platform.textAt(8, 25, 6), "  \\/  "); // the marker stays over Text
        EXPECT_EQ(platform.textAt(12, 35, 6), "\u25BAText\u25C4");
      })
      .key("Enter");
  selectColours(ui);
  // Only the background takes the clicked 3; the other three columns keep their defaults 1, 7 and
  // 1.
  EXPECT_EQ(stored(), (ColourScheme{1, 3, 7, 1}));
}

TEST_F(ColourSelection, RightButtonCancels) {
  // Mouse events with button value 2 and then 0 follow a left click. Cancelling must discard the
  // click's change, so the file still holds the defaults.
  platform.click(27, 9).mouse(40, 20, 2).mouse(40, 20, 0);
  selectColours(ui);
  EXPECT_EQ(stored(), (ColourScheme{1, 7, 7, 1}));
}

TEST_F(ColourSelection, ScreenAndRestore) {
  for (int r = 0; r < kScreenRows; ++r)
    for (int c = 0; c < kScreenColumns; ++c) platform.screen().setWord(r, c, makeCell('.', 0x2A));
  const auto before = platform.screen().cells();
  // The open screen is checked against the stored "colour_selection" fixture, then Esc closes it.
  platform.at([&] { EXPECT_TRUE(test::matchesFixture(platform, "colour_selection")); }).key("Esc");
  selectColours(ui);
  EXPECT_EQ(platform.screen().cells(), before);
}

TEST_F(ColourSelection, FileRoundTripsTheNumbers) {
  platform.key("Right").key("Right").key("Right").key("Down").key("Enter");
  selectColours(ui);
  // Three Rights from Text reach Cursor, and Down turns its 1 into 2. The file holds text,
  // background, window and cursor in that order, each number with a leading space and padded with
  // trailing spaces.
  EXPECT_EQ(readFile("colors.nst"), " 1         7         7         2        ");
}

} // namespace
} // namespace kw
