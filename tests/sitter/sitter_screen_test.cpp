// The sitter's screen: the key table as drawn, its clock line and red cross, the number F10
// calls, and the password box.
#include "sitter/sitter_screen.h"

#include <gtest/gtest.h>

#include "form_test_support.h"

namespace kw {
namespace {

using test::readFile;
using test::writeFile;

// Screen under test, built on the fixture's forms so the records, mode flag and dial number it
// changes are the ones the tests inspect.
class SitterScreenTest : public test::FormTest {
protected:
  SitterScreen screen{forms};
};

TEST_F(SitterScreenTest, KeyTableMatchesItsFixture) {
  // A fixed date and time keeps the clock line in the drawn table equal to the fixture's.
  platform.setDateTime(2026, 12, 12, 21, 5, 0);
  screen.draw();
  EXPECT_TRUE(test::matchesFixture(platform, "sitter_screen"));
}

// hour is 0 to 23; shown is the 11 cells expected from row 24, column 69.
struct ClockCase {
  int hour, minute;
  const char* shown;
};

class ClockLine : public SitterScreenTest, public ::testing::WithParamInterface<ClockCase> {};

TEST_P(ClockLine, ShowsTheHourInTwelveHourNumbering) {
  platform.setDateTime(2026, 12, 12, GetParam().hour, GetParam().minute, 30);
  screen.drawClockLine();
  EXPECT_EQ(platform.textAt(24, 69, 11), GetParam().shown);
}

// Hours 0 and 12 both show as 12. Single-digit morning hours get a leading blank ("Time  7:45 "),
// while single-digit evening hours move left and end with two blanks ("Time 7:45  ").
INSTANTIATE_TEST_SUITE_P(
    Times, ClockLine,
    ::testing::Values(ClockCase{0, 30, "Time 12:30 "}, ClockCase{12, 0, "Time 12:00 "},
                      ClockCase{7, 45, "Time  7:45 "}, ClockCase{19, 45, "Time 7:45  "},
                      ClockCase{9, 5, "Time  9:05 "}, ClockCase{21, 5, "Time 9:05  "}));

// background is put into the colour scheme; colour is the foreground the cross's cells must carry
// on that background.
struct CrossCase {
  const char* name;
  bool monochrome;
  int background;
  int colour;
};

class RedCross : public SitterScreenTest, public ::testing::WithParamInterface<CrossCase> {};

TEST_P(RedCross, TakesItsColourFromTheDisplayAndTheScheme) {
  const CrossCase& c = GetParam();
  platform.setMonochrome(c.monochrome);
  ui.scheme.background = c.background;
  screen.draw();
  // The five cells form a plus sign centred on row 17, column 19.
  for (auto [row, column] : {std::pair{16, 19}, {17, 18}, {17, 19}, {17, 20}, {18, 19}}) {
    EXPECT_EQ(platform.textAt(row, column, 1), "\u2588");
    EXPECT_EQ(platform.attributeAt(row, column), makeAttribute(c.colour, c.background))
        << row << column;
  }
  EXPECT_EQ(platform.textAt(16, 18, 1), " "); // only the cross's cells
}

// On a colour display over background 7 the cross is colour 4. Monochrome gives 7. Over background
// 4, both display kinds use 12.
INSTANTIATE_TEST_SUITE_P(Displays, RedCross,
                         ::testing::Values(CrossCase{"Colour", false, 7, 4},
                                           CrossCase{"Monochrome", true, 7, 7},
                                           CrossCase{"RedBackground", false, 4, 12},
                                           CrossCase{"MonochromeRedBackground", true, 4, 12}),
                         [](const auto& info) { return std::string(info.param.name); });

// Drawing also resets the state: reboot-recovery mode goes back to normal, the current event and
// redraw request are cleared, and row 25 gets the status text.
TEST_F(SitterScreenTest, DrawingEndsReBootRecoveryAndShowsTheHelpLine) {
  forms.modeFlag = kModeRebootRecovery;
  screen.state().currentEvent = SitterEvent::kHelpViewed;
  screen.state().redrawRequested = true;
  screen.draw();
  EXPECT_EQ(forms.modeFlag, kModeNormal);
  EXPECT_EQ(screen.state().currentEvent, SitterEvent::kNone);
  EXPECT_FALSE(screen.state().redrawRequested);
  EXPECT_EQ(platform.rowText(25), kSitterStatusText);
  EXPECT_EQ(platform.attributeAt(25, 1), 0x17); // form colours: Background 7 on Text 1
}

// The number F10 calls, by the time and the three places' times.
struct ParentsCase {
  // Times are "HH:MM" strings; an empty one leaves that field unset in the record.
  const char* name;
  int hour, minute;
  const char *arrive1, *arrive2, *leave2, *arrive3;
  int place; // whose phone is chosen
};

class ParentsNumber : public SitterScreenTest, public ::testing::WithParamInterface<ParentsCase> {};

// Places 1 to 3 get phones 555-0001 to 555-0003, so the dialled number tells which place was
// chosen.
TEST_P(ParentsNumber, FollowsWhereTheParentsShouldBeNow) {
  const ParentsCase& c = GetParam();
  RecordFile& rec = forms.records.babyInfo;
  // Only place 2 has a leave time; the other places have arrival times only.
  const char* times[3][2] = {{c.arrive1, ""}, {c.arrive2, c.leave2}, {c.arrive3, ""}};
  for (int p = 1; p <= 3; ++p) {
    rec.setField(field::placeField(p, field::kPlacePhone), "555-000" + std::to_string(p));
    if (*times[p - 1][0]) rec.setField(field::placeField(p, field::kPlaceArrive), times[p - 1][0]);
    if (*times[p - 1][1]) rec.setField(field::placeField(p, field::kPlaceLeave), times[p - 1][1]);
  }
  platform.setDateTime(2026, 12, 12, c.hour, c.minute, 0);
  screen.chooseParentsNumber();
  // Trailing blanks are stripped from numberToDial before it is compared.
  EXPECT_EQ(withoutTrailingBlanks(forms.numberToDial), "555-000" + std::to_string(c.place))
      << c.name;
  EXPECT_FALSE(screen.state().parentsPhoneMissing);
}

// With arrivals 19:00 and 21:00 and place 2 left at 23:00: 18:30 picks place 1, and 21:00 itself
// already picks place 2. With no third place, 23:30 stays at 2. With a third place at 23:15, 23:05
// falls back to 1 and 23:30 picks 3. No times at all gives 1.
INSTANTIATE_TEST_SUITE_P(
    Evenings, ParentsNumber,
    ::testing::Values(
        ParentsCase{"BeforeTheFirstPlace", 18, 30, "19:00", "21:00", "23:00", "", 1},
        ParentsCase{"AtTheFirstPlace", 20, 0, "19:00", "21:00", "23:00", "", 1},
        ParentsCase{"AtTheSecondPlace", 22, 15, "19:00", "21:00", "23:00", "", 2},
        ParentsCase{"AfterLeavingTheSecondWithNoThird", 23, 30, "19:00", "21:00", "23:00", "", 2},
        ParentsCase{"FromTheMinuteOfArrival", 21, 0, "19:00", "21:00", "23:00", "", 2},
        ParentsCase{"AtTheThirdPlace", 23, 30, "19:00", "21:00", "23:00", "23:15", 3},
        ParentsCase{"BetweenSecondAndThird", 23, 5, "19:00", "21:00", "23:00", "23:15", 1},
        ParentsCase{"NoTimesAtAll", 22, 0, "", "", "", "", 1},
        ParentsCase{"NoSecondPlace", 22, 0, "19:00", "", "", "23:00", 1}),
    [](const auto& info) { return std::string(info.param.name); });

// An empty phone for place 1 sets parentsPhoneMissing, which the cases above check stays false.
TEST_F(SitterScreenTest, FirstPlaceWithoutAPhoneIsMarkedMissing) {
  forms.records.babyInfo.setField(field::placeField(1, field::kPlacePhone), "");
  screen.chooseParentsNumber();
  EXPECT_TRUE(screen.state().parentsPhoneMissing);
}

class PasswordPrompt : public SitterScreenTest {
protected:
  void SetUp() override {
    SitterScreenTest::SetUp();
    // The stored password is blank-padded to seven bytes. The cases below show only the exact four
    // characters, in their exact case, are accepted.
    writeFile("AEPW.NST", "Kid5   ");
  }
  PasswordResult prompt() {
    // Starts as kCancelled, so a run that never reaches the assignment reads as cancelled.
    PasswordResult r = PasswordResult::kCancelled;
    EXPECT_TRUE(run([&] { r = screen.promptPassword(); }));
    return r;
  }
};

TEST_F(PasswordPrompt, RightPasswordIsAcceptedAndNotLogged) {
  platform.type("Kid5")
      .at([&] {
        EXPECT_EQ(platform.textAt(14, 28, 24), "╔═╡ Enter Password ╞═══╗");
        EXPECT_EQ(platform.textAt(16, 38, 9), ": ■■■■***"); // the mask, then asterisks
      })
      .key("Enter");
  EXPECT_EQ(prompt(), PasswordResult::kAccepted);
  // The typed text never reaches the screen, and an accepted password writes no log entry.
  EXPECT_FALSE(test::fileExists("activity.nst") && !readFile("activity.nst").empty());
  EXPECT_EQ(platform.screenText().find("Kid5"), std::string::npos);
}

struct WrongCase {
  const char* name;
  SitterEvent event;
  const char* typed;
  const char* logged; // "" when nothing is logged
  PasswordResult result;
};

class WrongPassword : public PasswordPrompt, public ::testing::WithParamInterface<WrongCase> {};

// The current event selects the log message. An entry is one 55-byte record whose message starts
// after the 12-character "At  HH:MM:SS" stamp.
TEST_P(WrongPassword, IsLoggedOnceAndEmptyIsNot) {
  const WrongCase& c = GetParam();
  screen.state().currentEvent = c.event;
  platform.type(c.typed).key("Enter");
  EXPECT_EQ(prompt(), c.result);
  const std::string log = test::fileExists("activity.nst") ? readFile("activity.nst") : "";
  if (*c.logged) {
    ASSERT_EQ(log.size(), 55u);
    EXPECT_EQ(log.substr(12, std::string(c.logged).size()), c.logged);
  } else {
    EXPECT_EQ(log, "");
  }
}

// "kid5" fails on case, "Kid55" on length and "Kid" as a prefix. Enter on an empty box cancels and
// logs nothing, even after a wrong Esc password.
INSTANTIATE_TEST_SUITE_P(
    Cases, WrongPassword,
    ::testing::Values(WrongCase{"AfterEsc", SitterEvent::kWrongEscPassword, "kid5",
                                "  wrong ESC password is entered - ", PasswordResult::kRefused},
                      WrongCase{"AfterA", SitterEvent::kNone, "Kid55",
                                "  wrong log password is entered - ", PasswordResult::kRefused},
                      WrongCase{"Shorter", SitterEvent::kNone, "Kid",
                                "  wrong log password is entered - ", PasswordResult::kRefused},
                      WrongCase{"Empty", SitterEvent::kWrongEscPassword, "", "",
                                PasswordResult::kCancelled}),
    [](const auto& info) { return std::string(info.param.name); });

// Esc partway through typing cancels just as an empty Enter does, with no entry logged.
TEST_F(PasswordPrompt, EscInTheBoxCancelsWithoutALogEntry) {
  platform.type("Ki").key("Esc");
  EXPECT_EQ(prompt(), PasswordResult::kCancelled);
  EXPECT_FALSE(test::fileExists("activity.nst") && !readFile("activity.nst").empty());
}

} // namespace
} // namespace kw
