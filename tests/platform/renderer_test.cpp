// The frame writer: only changed cells, colours in DOS order, the cursor.
#include "platform/renderer.h"

#include <gtest/gtest.h>

namespace kw {
namespace {

TEST(Renderer, FirstFrameClearsAndWritesEverything) {
  Renderer r;
  TextScreen s;
  const std::string f = r.frame(s.cells(), {});
  EXPECT_EQ(f.rfind("\x1b[0m\x1b[H\x1b[2J", 0), 0u);
  EXPECT_NE(f.find("\x1b[1;1H"), std::string::npos);
  EXPECT_TRUE(r.frame(s.cells(), {}).empty()); // nothing changed since
}

TEST(Renderer, WritesOnlyTheChangedCell) {
  Renderer r;
  TextScreen s;
  r.frame(s.cells(), {});
  s.setColour(14, 1);
  s.locate(25, 80);
  s.print("\xB2");
  const std::string f = r.frame(s.cells(), {});
  EXPECT_EQ(f, "\x1b[25;80H\x1b[0;93;44m\u2593");
}

TEST(Renderer, CursorShownWhereTheScreenHasIt) {
  Renderer r;
  TextScreen s;
  r.frame(s.cells(), {});
  EXPECT_EQ(r.frame(s.cells(), {true, 3, 7}), "\x1b[3;7H\x1b[?25h");
  EXPECT_EQ(r.frame(s.cells(), {false, 3, 7}), "\x1b[?25l");
}

struct SgrCase {
  std::uint8_t attribute;
  RenderOptions options;
  const char* expected;
};

class Sgr : public ::testing::TestWithParam<SgrCase> {};

TEST_P(Sgr, MapsPcAttribute) {
  EXPECT_EQ(sgrForAttribute(GetParam().attribute, GetParam().options), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Colours, Sgr,
    ::testing::Values(
        SgrCase{0x17, {}, "\x1b[0;37;44m"},   // light grey on blue: blue is ANSI 4
        SgrCase{0x71, {}, "\x1b[0;34;47m"},   // blue on light grey
        SgrCase{0x04, {}, "\x1b[0;31;40m"},   // red is ANSI 1
        SgrCase{0x0E, {}, "\x1b[0;93;40m"},   // yellow: bright brown
        SgrCase{0x8F, {}, "\x1b[0;5;97;40m"}, // blinking white
        SgrCase{0x16, {true, true, false}, "\x1b[0;38;2;170;85;0;48;2;0;0;170m"}, // VGA brown
        SgrCase{0x70, {false, true, true}, "\x1b[0;7m"},  // monochrome reverse video
        SgrCase{0x0F, {false, true, true}, "\x1b[0;1m"},  // monochrome bright
        SgrCase{0x01, {false, true, true}, "\x1b[0;4m"},  // monochrome underline
        SgrCase{0x7F, {false, true, true}, "\x1b[0;7;1m"} // a bright letter on a reverse bar
        ));

TEST(Renderer, AsciiStandInsWithoutUtf8) {
  Renderer r({false, false, false});
  TextScreen s;
  r.frame(s.cells(), {});
  s.locate(1, 1);
  s.print("\xB1");
  EXPECT_EQ(r.frame(s.cells(), {}), "\x1b[1;1H#");
}

} // namespace
} // namespace kw
