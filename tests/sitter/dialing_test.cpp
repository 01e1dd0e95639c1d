// Dialing without the serial line: the digits for the modem, the boxes, the large digits
// and the numbers that are refused.
#include "sitter/dialing.h"

#include <gtest/gtest.h>

#include "form_test_support.h"
#include "platform/errors.h"

namespace kw {
namespace {

// Each case pairs a number as typed with the characters that dialString must produce for the
// modem.
struct DialCase {
  const char* number;
  const char* digits;
};

class DialString : public ::testing::TestWithParam<DialCase> {};

// Dashes and trailing blanks are dropped, so "1-555-12  " gives "155512". A blank inside the
// number stays, so "555 123" gives "555 123".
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

// A SitterState is added to the form fixture, because dialNumber reads it and changes it.
class Dialing : public test::FormTest {
protected:
  SitterState state;
};

// drawDialingBox trims trailing blanks from numberToDial in place. It then shows the trimmed
// number in a 10-cell field padded with blanks.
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
  // The upper nibble of an attribute is the background, and 0 is black.
  EXPECT_EQ(platform.attributeAt(23, 52) >> 4, 0); // the shadow is black
  EXPECT_EQ(platform.attributeAt(20, 74) >> 4, 0);
}

// Each case gives a number and the screen column where its first large digit begins.
struct BigCase {
  const char* number;
  int firstColumn;
};

class PleaseDial : public Dialing, public ::testing::WithParamInterface<BigCase> {};

// Trailing blanks do not shift the start: "3" and "355-1234      " both begin at 22. A
// 10-character number begins at 14 and a 14-character one at 7. The column to the left of the
// first digit must be blank.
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

// The digits begin at column 22 and each cell is 5 columns wide, so the cells fall at 22, 27 and
// 32. The dash falls at 37, the 1 at 42 and the 2 at 47. The blank's cell at 52 ends the drawing.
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
  bool opens; // the port is opened before the refusal
};

class DialRefusal : public Dialing, public ::testing::WithParamInterface<RefusalCase> {};

// A refusal never sends bytes and always leaves the port closed. It also clears
// parentsPhoneMissing. It beeps only when the modem is in use, and only the blank-fourth-character
// case opens the port before it refuses.
TEST_P(DialRefusal, BeepsTwiceSendsNothingAndLeavesNoPortOpen) {
  const RefusalCase& c = GetParam();
  forms.records.modem.setField(field::kModemInUse, c.inUse);
  forms.records.modem.write(1);
  forms.numberToDial = c.number;
  state.parentsPhoneMissing = c.phoneMissing;
  EXPECT_TRUE(run([&] { dialNumber(forms, state); }));
  // Any value other than "N" counts as a modem in use.
  const bool modem = std::string(c.inUse) != "N";
  const std::vector<RecordedTone> refusal = {{2220, 2}, {1500, 1}};
  EXPECT_EQ(platform.tones(), modem ? refusal : std::vector<RecordedTone>{}) << c.name;
  EXPECT_EQ(platform.fakeSerial().sent(), "");
  EXPECT_EQ(platform.fakeSerial().opens(), c.opens ? 1 : 0);
  EXPECT_FALSE(platform.fakeSerial().isOpen());
  EXPECT_FALSE(state.parentsPhoneMissing);
}

INSTANTIATE_TEST_SUITE_P(
    Numbers, DialRefusal,
    ::testing::Values(RefusalCase{"NoModem", "N", "555-1234", false, false},
                      RefusalCase{"TooShort", "Y", "55512", false, false},
                      RefusalCase{"ParentsPhoneMissing", "Y", "555-1234", true, false},
                      RefusalCase{"FourthCharacterBlank", "Y", "555 123", false, true}),
    [](const auto& info) { return std::string(info.param.name); });

// The record values "1" give port 1 at 1200 baud with tone dialing (ATDT). The values "2" give
// port 2 at 2400 baud with pulse dialing (ATDP). The idle limit leaves room for the 4-second
// redial waits.
class ModemCall : public Dialing {
protected:
  void SetUp() override {
    Dialing::SetUp();
    setModem("1", "1", "1");
    platform.setIdleLimitMs(20000);
  }
  void setModem(const char* port, const char* baud, const char* method) {
    RecordFile& m = forms.records.modem;
    m.setField(field::kComPort, port);
    m.setField(field::kBaudRate, baud);
    m.setField(field::kModemInUse, "Y");
    m.setField(field::kDialMethod, method);
    m.write(1);
  }
  bool call(const std::string& number) {
    forms.numberToDial = number;
    return run([&] { dialNumber(forms, state); });
  }
  const std::string& sent() { return platform.fakeSerial().sent(); }
  // This is sent after the dials each time a call ends.
  static constexpr const char* kHangUp = "+++\rATH\r\r";
};

// The modem echoes the dial command and answers OK, and the 11-cell status field shows "Dialing
// #". When H hangs up, numberToDial is left empty.
TEST_F(ModemCall, ToneDialsShowsDialingAndHangsUpOnH) {
  platform.modem("ATDT911\r\r\nOK\r\n").at([&] {
    EXPECT_EQ(platform.textAt(20, 52, 11), "Dialing #  ");
  });
  platform.key("H");
  EXPECT_TRUE(call("911"));
  EXPECT_EQ(sent(), std::string("ATDT911\r") + kHangUp);
  EXPECT_FALSE(platform.fakeSerial().isOpen());
  EXPECT_EQ(platform.fakeSerial().lastPort(), 1);
  EXPECT_EQ(platform.fakeSerial().lastBaud(), 1200);
  EXPECT_EQ(forms.numberToDial, "");
}

// The modem gives no answer, so the status field stays blank.
TEST_F(ModemCall, PulseOnComTwoAt2400WritesNothingBeforeTheAnswers) {
  setModem("2", "2", "2");
  platform.at([&] { EXPECT_EQ(platform.textAt(20, 52, 11), std::string(11, ' ')); }).key("Enter");
  EXPECT_TRUE(call("1-800-555-1234"));
  EXPECT_EQ(sent(), std::string("ATDP18005551234\r") + kHangUp);
  EXPECT_EQ(platform.fakeSerial().lastPort(), 2);
  EXPECT_EQ(platform.fakeSerial().lastBaud(), 2400);
}

// Each case gives the modem's reply and the 11-cell status text shown for it. NO CARRIER is shown
// as "NO ANSWER".
struct AnswerCase {
  const char* answer;
  const char* shown;
};

class ModemAnswer : public ModemCall, public ::testing::WithParamInterface<AnswerCase> {};

// Four seconds after a result, the same number is dialed again. The x is ignored, and Esc leaves
// with the hang-up sequence.
TEST_P(ModemAnswer, IsShownAndTheSameNumberIsDialedAgainAfterFourSeconds) {
  platform.modem(std::string("\r\n") + GetParam().answer + "\r\n").at([&] {
    EXPECT_EQ(platform.textAt(20, 52, 11), GetParam().shown);
  });
  // The answer to the second dial replaces the first; another key than H does nothing.
  platform.modem("\r\nCONNECT\r\n").pause(4000).key("x").key("Esc");
  EXPECT_TRUE(call("555-1234"));
  EXPECT_EQ(sent(), std::string("ATDT5551234\rATDT5551234\r") + kHangUp);
}

INSTANTIATE_TEST_SUITE_P(Answers, ModemAnswer,
                         ::testing::Values(AnswerCase{"BUSY", "BUSY       "},
                                           AnswerCase{"NO CARRIER", "NO ANSWER  "},
                                           AnswerCase{"NO DIALTONE", "NO DIALTONE"}));

// The 12500 ms pause covers the dials at 0, 4, 8 and 12 s, so exactly four dial strings are sent.
TEST_F(ModemCall, ASilentModemAfterBusyIsDialedAgainEveryFourSecondsUntilH) {
  // Dials at 0, 4, 8 and 12 s; H during the next four seconds hangs up without a fifth.
  platform.modem("BUSY\r").pause(12500).key("h");
  EXPECT_TRUE(call("555-1234"));
  std::string dials;
  for (int i = 0; i < 4; ++i) dials += "ATDT5551234\r";
  EXPECT_EQ(sent(), dials + kHangUp);
}

// Characters outside the dial set are removed. "555;ATH" keeps 5, 5, 5 and T and drops ";", A and
// H, so the modem receives ATDT555T.
TEST_F(ModemCall, OnlyDialCharactersReachTheModem) {
  platform.key("H");
  EXPECT_TRUE(call("555;ATH")); // a parent's field cannot become a modem command
  EXPECT_EQ(sent().substr(0, sent().find('\r') + 1), "ATDT555T\r");
  EXPECT_EQ(onlyDialCharacters("1(800)*#,W P T+-;!@xa\x01"), "1(800)*#,W P T+-");
}

// The failing open surfaces as SerialDeviceError carrying the device code, and no port is left
// open.
TEST_F(ModemCall, ADeviceThatCannotBeOpenedIsAnError) {
  platform.fakeSerial().failOpen(kErrorDeviceUnavailable);
  forms.numberToDial = "911";
  try {
    dialNumber(forms, state);
    FAIL() << "no error";
  } catch (const SerialDeviceError& e) {
    EXPECT_EQ(e.code, kErrorDeviceUnavailable);
  }
  EXPECT_FALSE(platform.fakeSerial().isOpen());
}

// No key arrives within the 5000 ms limit, so the reminder waits its full 4000 ms. The elapsed
// time also includes delays of two ticks and one tick.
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
