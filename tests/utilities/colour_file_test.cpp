// The colour file's number fields and the custom picture screens.
#include <cctype>

#include <gtest/gtest.h>

#include "platform/errors.h"
#include "test_support.h"
#include "utilities/colour_file.h"
#include "utilities/custom_screen.h"

namespace kw {
namespace {

using test::readFile;
using test::writeFile;

// The raw field text and the value parseColourNumber must read from it.
struct NumberCase {
  std::string field;
  int value;
};

class ColourNumber : public ::testing::TestWithParam<NumberCase> {};

TEST_P(ColourNumber, ReadsTheNumberAtTheStartOfTheField) {
  EXPECT_EQ(parseColourNumber(GetParam().field), GetParam().value)
      << '"' << GetParam().field << '"';
}

// Halves round to the even neighbour: 2.5 gives 2 and 3.5 gives 4. Blank, NUL, letter, overflowing
// and nan fields all read as 0.
INSTANTIATE_TEST_SUITE_P(
    Fields, ColourNumber,
    ::testing::Values(NumberCase{" 1        ", 1}, NumberCase{" 15       ", 15}, NumberCase{"7", 7},
                      NumberCase{"-3        ", -3}, NumberCase{" 2.5      ", 2},
                      NumberCase{" 3.5      ", 4}, NumberCase{"          ", 0},
                      NumberCase{std::string(10, '\0'), 0}, NumberCase{"abc       ", 0},
                      NumberCase{" 9e99     ", 0}, NumberCase{" nan      ", 0}));

// A blank takes the place of a minus sign, so 1 and 0 are two characters wide, like -4.
TEST(ColourNumber, WrittenWithABlankForTheSign) {
  EXPECT_EQ(formatColourNumber(1), " 1");
  EXPECT_EQ(formatColourNumber(0), " 0");
  EXPECT_EQ(formatColourNumber(-4), "-4");
}

// Files below are named without a directory and live in test::InTempDir's directory. platform is
// declared before ui, which is built from it.
class ColourFile : public test::InTempDir {
protected:
  ColourFile() : ui(platform) {}
  FakePlatform platform;
  Ui ui;
};

TEST_F(ColourFile, SavedSchemeReadsBack) {
  ui.scheme = {3, 0, 5, 6};
  saveColourScheme(ui);
  // A record is four numbers in 10-character fields, 40 bytes in all. For example, " 3" is
  // followed by 8 blanks.
  EXPECT_EQ(readFile("colors.nst"), " 3         0         5         6        ");
  // The scheme is cleared first, so the values compared after loading can only come from the file.
  ui.scheme = {};
  loadColourScheme(ui);
  EXPECT_EQ(ui.scheme, (ColourScheme{3, 0, 5, 6}));
}

TEST_F(ColourFile, ShortFileHalfARecordOrMoreCountsAsARecord) {
  // A 12-byte file is under half of a 40-byte record (20 bytes), so no record is read and the
  // defaults {1, 7, 7, 1} are used.
  writeFile("colors.nst", " 4         2"); // 12 bytes: rounds to no record
  loadColourScheme(ui);
  EXPECT_EQ(ui.scheme, (ColourScheme{1, 7, 7, 1}));
  // 32 bytes is at least 20, so it counts as one record, and its four fields are read.
  writeFile("colors.nst", " 4         2         3         5"); // 32 bytes: one record
  loadColourScheme(ui);
  EXPECT_EQ(ui.scheme, (ColourScheme{4, 2, 3, 5}));
}

// A colour file the colour screen did not write never makes the screen unreadable; the
// file itself is left as it is.
struct UnreadableCase {
  // name labels the case in the output, and scheme is what loading must produce.
  const char* name;
  std::string file;
  bool monochrome;
  ColourScheme scheme;
};

class UnreadableColours : public ColourFile,
                          public ::testing::WithParamInterface<UnreadableCase> {};

TEST_P(UnreadableColours, AreMadeReadableAtLoad) {
  const UnreadableCase& c = GetParam();
  platform.setMonochrome(c.monochrome);
  writeFile("colors.nst", c.file);
  loadColourScheme(ui);
  EXPECT_EQ(ui.scheme, c.scheme) << c.name;
  // Loading corrects only the scheme in memory. The file's bytes must be exactly as written.
  EXPECT_EQ(readFile("colors.nst"), c.file);
}

// Outcomes to trace: 40 bytes of 0xFF read as zeros, with the text colour ending at 1. {3, 3, 3,
// 3} gives text 4. Text 7 beside fields 7 and 0 ends as 1, equal to neither.
INSTANTIATE_TEST_SUITE_P(
    Files, UnreadableColours,
    ::testing::Values(UnreadableCase{"FF bytes read as zeros: text moves off black",
                                     std::string(40, '\xFF'),
                                     false,
                                     {1, 0, 0, 0}},
                      UnreadableCase{"out of range takes the defaults",
                                     " 99       -5         7         12       ",
                                     false,
                                     {1, 7, 7, 1}},
                      UnreadableCase{"bright colours are out of the screen's range",
                                     " 15        9         7         1        ",
                                     false,
                                     {1, 7, 7, 1}},
                      UnreadableCase{"text equal to everything moves on",
                                     " 3         3         3         3        ",
                                     false,
                                     {4, 3, 3, 3}},
                      UnreadableCase{"text moves past background and window",
                                     " 7         7         0         1        ",
                                     false,
                                     {1, 7, 0, 1}},
                      UnreadableCase{"monochrome defaults",
                                     " 99        99        99        99       ",
                                     true,
                                     {7, 0, 0, 7}}),
    test::nameBy<&UnreadableCase::name>());

// The picture-screen tests reuse the temporary directory, platform and ui of the colour file
// tests.
class CustomScreen : public ColourFile {};

// Five fixed bytes, then the length low byte first. For example, 160 gives 0xA0, 0x00 and 0xFFFF
// gives 0xFF, 0xFF.
std::string header(int length) {
  return std::string("\xFD\x00\xB8\x00\x00", 5) + static_cast<char>(length & 0xFF) +
         static_cast<char>(length >> 8);
}

TEST_F(CustomScreen, ShortImageChangesOnlyItsRows) {
  // 160 bytes are 80 character-attribute pairs, one row. Each 0x41 byte serves as both 'A' and its
  // attribute.
  writeFile("sitter.clr", header(160) + std::string(160, '\x41'));
  const auto before = platform.screen().cells();
  showCustomScreen(ui);
  EXPECT_EQ(platform.screen().word(0, 0), makeCell('A', 0x41));
  EXPECT_EQ(platform.screen().word(0, 79), makeCell('A', 0x41));
  // before[80] is the first cell of the second row, which must keep its old value.
  EXPECT_EQ(platform.screen().word(1, 0), before[80]);
}

TEST_F(CustomScreen, HeaderPromisingMoreThanTheFileHoldsShowsWhatIsThere) {
  // The header promises 4000 bytes but only 3 follow. 'H' and 'i' make one cell, and the odd 0x1F
  // becomes the next cell's character.
  writeFile("sitter.clr", header(4000) + "Hi\x1F");
  showCustomScreen(ui);
  EXPECT_EQ(platform.screen().word(0, 0), makeCell('H', 'i'));
  EXPECT_EQ(cellChar(platform.screen().word(0, 1)), 0x1F);
}

TEST_F(CustomScreen, OversizedImageStopsAtTheEndOfTheScreen) {
  // 0xFFFF bytes exceed the screen's 80 × 25 × 2 = 4000. The last cell (24, 79) is filled, and
  // reading stops there.
  writeFile("sitter.clr", header(0xFFFF) + std::string(0xFFFF, '\x20'));
  showCustomScreen(ui);
  EXPECT_EQ(platform.screen().word(24, 79), makeCell(' ', 0x20));
}

TEST_F(CustomScreen, TruncatedHeaderLeavesTheScreen) {
  // Two bytes cannot hold the seven-byte header, so the screen must stay as it was.
  writeFile("sitter.clr", "\xFD\x00");
  const auto before = platform.screen().cells();
  showCustomScreen(ui);
  EXPECT_EQ(platform.screen().cells(), before);
}

TEST_F(CustomScreen, MonochromeTextShowsTheFirst23Lines) {
  platform.setMonochrome(true);
  std::string text;
  // 30 lines are written, but only rows 1 to 23 show text. Rows 24 and 25 stay blank.
  for (int i = 1; i <= 30; ++i) text += "line " + std::to_string(i) + "\r\n";
  writeFile("sitter.bw", text);
  showCustomScreen(ui);
  EXPECT_EQ(platform.rowText(1).substr(0, 7), "line 1 ");
  EXPECT_EQ(platform.rowText(23).substr(0, 8), "line 23 ");
  EXPECT_EQ(platform.rowText(24), std::string(80, ' '));
  EXPECT_EQ(platform.rowText(25), std::string(80, ' '));
}

TEST_F(CustomScreen, EmptyMonochromeFileLeavesAClearedScreen) {
  platform.setMonochrome(true);
  // "old" is printed first, so the blank row proves the screen was cleared even though the file is
  // empty.
  platform.screen().print("old");
  writeFile("sitter.bw", "");
  showCustomScreen(ui);
  EXPECT_EQ(platform.rowText(1), std::string(80, ' '));
}

TEST_F(CustomScreen, MissingPictureIsAResultNamingTheFile) {
  // No picture file is written, so the result must report failure, name sitter.clr and leave the
  // screen untouched.
  const auto before = platform.screen().cells();
  const CustomScreenResult r = showCustomScreen(ui);
  EXPECT_FALSE(r.shown);
  EXPECT_NE(r.reason.find("sitter.clr"), std::string::npos) << r.reason;
  EXPECT_EQ(platform.screen().cells(), before);
}

} // namespace
} // namespace kw
