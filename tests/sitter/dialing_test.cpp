// Dialing without the serial line: the digits for the modem, the boxes, the large digits
// and the numbers that are refused.
#include "sitter/dialing.h"

#include <gtest/gtest.h>

#include "form_test_support.h"
#include "platform/errors.h"

namespace kw {
namespace {

struct DialCase {
  const char* number;
  const char* digits;
};

class DialString : public ::testing::TestWithParam<DialCase> {};

TEST_P(DialString, IsFormedByTheNumbersLength) {
  EXPECT_EQ(dialString(GetParam().number), GetParam().digits) << GetParam().number;
}

INSTANTIATE_TEST_SUITE_P(
    Lengths, DialString,
    ::testing::Values(DialCase{"911", "911"}, DialCase{"5551234", "5551234"},
                      DialCase{"555-1234", "5551234"}, DialCase{"1-555-1234", "15551234"},
                      DialCase{"1-555-12  ", "155512"}, DialCase{"800-555-1234", "8005551234"},
                      DialCase{"1-800-555-1234", "18005551234"},
                      DialCase{"(800)555-1234", "(00)55-1234"}, DialCase{"555 123", "555 123"}));

class Dialing : public test::FormTest {
protected:
  SitterState state;
};

TEST_F(Dialing, BoxesWithTheNumberTrimmed) {
  forms.numberToDial = "555-1234      ";
  selectFormColours(ui);
  drawHangUpBox(ui);
  drawDialingBox(forms);
  EXPECT_EQ(platform.textAt(19, 18, 24), "╔═╡ Hang up modem ╞════╗");
  EXPECT_EQ(platform.textAt(21, 18, 24), "║ <H> to Hang up modem ║");
  EXPECT_EQ(platform.textAt(19, 50, 24), "╔═╡ Dialing Phone ╞════╗");
  EXPECT_EQ(platform.textAt(21, 52, 10), "555-1234  ");
  EXPECT_EQ(forms.numberToDial, "555-1234");
  EXPECT_EQ(platform.attributeAt(23, 52) >> 4, 0); // the shadow is black
  EXPECT_EQ(platform.attributeAt(20, 74) >> 4, 0);
}

struct BigCase {
  const char* number;
  int firstColumn;
};

class PleaseDial : public Dialing, public ::testing::WithParamInterface<BigCase> {};

TEST_P(PleaseDial, DigitsStartWhereTheLengthSays) {
  showPleaseDial(ui, GetParam().number);
  EXPECT_EQ(platform.textAt(18, 5, 15), "╡ Please Dial ╞");
  EXPECT_EQ(platform.attributeAt(18, 14) & 0x80, 0x80); // "Dial" blinks
  EXPECT_EQ(platform.textAt(20, GetParam().firstColumn, 4), "▀▀▀█")
      << GetParam().number; // a 2 or 3
  EXPECT_EQ(platform.textAt(20, GetParam().firstColumn - 1, 1), " ");
  EXPECT_EQ(platform.tones(), (std::vector<RecordedTone>{{2345, 1}, {6512, 0.6}}));
}

INSTANTIATE_TEST_SUITE_P(Lengths, PleaseDial,
                         ::testing::Values(BigCase{"3", 22}, BigCase{"355-1234      ", 22},
                                           BigCase{"2-555-1234", 14},
                                           BigCase{"2-800-555-1234", 7}));

TEST_F(Dialing, DashIsOneRowLowerAndABlankStopsTheDigits) {
  showPleaseDial(ui, "555-12 3");
  EXPECT_EQ(platform.textAt(20, 37, 4), "    "); // the dash's cell: nothing at the top
  EXPECT_EQ(platform.textAt(22, 37, 3), " ▀▀");
  EXPECT_EQ(platform.textAt(20, 42, 4), "▀█  "); // the 1
  EXPECT_EQ(platform.textAt(20, 52, 4), "    "); // nothing after the blank
}

TEST_F(Dialing, ParenthesesLeaveEmptyCells) {
  showPleaseDial(ui, "(800)555-1234");
  EXPECT_EQ(platform.textAt(20, 7, 4), "    ");
  EXPECT_EQ(platform.textAt(20, 12, 4), "█▀▀█");
}

struct RefusalCase {
  const char* name;
  const char* inUse;
  const char* number;
  bool phoneMissing;
  int tones;  // refusal tones heard
  bool dials; // the attempt goes on to the serial line
};

class DialAttempt : public Dialing, public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(DialAttempt, RefusesWhatCannotBeDialed) {
  const RefusalCase& c = GetParam();
  forms.records.modem.setField(field::kModemInUse, c.inUse);
  forms.records.modem.write(1);
  forms.numberToDial = c.number;
  state.parentsPhoneMissing = c.phoneMissing;
  bool dialed = false;
  try {
    dialNumber(forms, state);
  } catch (const SerialDeviceError& e) {
    dialed = true;
    EXPECT_EQ(e.code, kErrorDeviceUnavailable);
  }
  EXPECT_EQ(dialed, c.dials) << c.name;
  EXPECT_EQ(static_cast<int>(platform.tones().size()), c.tones) << c.name;
  // Only a refusal for it clears the flag; 911 is dialed whatever it says.
  EXPECT_EQ(state.parentsPhoneMissing, c.phoneMissing && std::string(c.number) == "911");
}

INSTANTIATE_TEST_SUITE_P(
    Numbers, DialAttempt,
    ::testing::Values(RefusalCase{"NoModem", "N", "555-1234", false, 0, false},
                      RefusalCase{"TooShort", "Y", "55512", false, 2, false},
                      RefusalCase{"ParentsPhoneMissing", "Y", "555-1234", true, 2, false},
                      RefusalCase{"NineOneOneAlwaysDials", "Y", "911", true, 0, true},
                      RefusalCase{"LongEnough", "Y", "555-1234", false, 0, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Dialing, ModemReminderWaitsFourSecondsOrAKey) {
  platform.setIdleLimitMs(5000);
  const auto start = platform.monotonicMs();
  EXPECT_TRUE(run([&] { showModemReminder(ui); }));
  EXPECT_EQ(platform.textAt(18, 17, 14), "╡ Reminder ! ╞");
  EXPECT_EQ(platform.textAt(22, 32, 20), "MODEM is turned on !");
  EXPECT_EQ(platform.monotonicMs() - start, ticksToMs(2) + ticksToMs(1) + 4000);
}

} // namespace
} // namespace kw
