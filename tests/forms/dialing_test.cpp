// Dialing without the serial line: the digits for the modem, the boxes, the large digits
// and the numbers that are refused.
#include "forms/dialing.h"

#include <gtest/gtest.h>

#include "form_test_support.h"
#include "platform/errors.h"

namespace kw {
namespace {

// Tests dialing against the fake platform's serial line and scripted modem, so no real port is
// used. dialString and the large-digit display are checked number by number. The Dialing fixture
// adds a flag that is passed to dialNumber. ModemCall writes a modem record in SetUp and wraps
// dialNumber in call(), then reads back the bytes written, the time each was written and the
// modem's event log. Answers, pauses and keys are queued on the platform before call() runs, so
// each expected millisecond is on the fake monotonic clock and not on wall time.
struct DialCase {
  const char* number;
  const char* digits;
};

class DialString : public ::testing::TestWithParam<DialCase> {};

TEST_P(DialString, IsFormedByTheNumbersLength) {
  // Each expected string is exactly what dialString returns. The rows with parentheses or a blank
  // come out unlike the bytes DialDigits expects dialNumber to send the modem, so the two paths
  // are pinned separately.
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
  // This flag is passed to dialNumber. Every refusal case expects it to be false afterwards, even
  // when the case set it true first.
  bool parentsPhoneMissing = false;
};

TEST_F(Dialing, BoxesWithTheNumberTrimmed) {
  // The trailing blanks are removed by drawDialingBox itself: the box shows the trimmed number and
  // numberToDial is left without them.
  forms.numberToDial = "555-1234      ";
  selectFormColours(ui);
  drawHangUpBox(ui);
  drawDialingBox(forms);
  EXPECT_EQ(platform.textAt(19, 18, 24), "╔═╡ Hang up modem ╞════╗");
  EXPECT_EQ(platform.textAt(21, 18, 24), "║ <H> to Hang up modem ║");
  EXPECT_EQ(platform.textAt(19, 50, 24), "╔═╡ Dialing Phone ╞════╗");
  EXPECT_EQ(platform.textAt(21, 52, 10), "555-1234  ");
  EXPECT_EQ(forms.numberToDial, "555-1234");
  // The high nibble of the attribute is the background. It is 0 on the shadow cells below the box
  // and to its right.
  EXPECT_EQ(platform.attributeAt(23, 52) >> 4, 0); // the shadow is black
  EXPECT_EQ(platform.attributeAt(20, 74) >> 4, 0);
}

struct BigCase {
  const char* number;
  int firstColumn;
};

class PleaseDial : public Dialing, public ::testing::WithParamInterface<BigCase> {};

TEST_P(PleaseDial, DigitsStartWhereTheLengthSays) {
  // Each character takes a five-column cell. A trimmed length of 13 or 14 starts at column 7, a
  // length of 10 at column 14, and lengths of 1 and 8 at column 22. So the 14th character of a
  // number that starts at 7 lands at 7+13*5=72.
  showPleaseDial(ui, GetParam().number);
  EXPECT_EQ(platform.textAt(18, 5, 15), "╡ Please Dial ╞");
  // Bit 0x80 of the attribute at column 14 is what the test reads as blinking.
  EXPECT_EQ(platform.attributeAt(18, 14) & 0x80, 0x80); // "Dial" blinks
  EXPECT_EQ(platform.textAt(20, GetParam().firstColumn, 4), "▀▀▀█")
      << GetParam().number; // a 2 or 3
  // The blank cell just before the first digit proves that the digits start exactly at the
  // expected column.
  EXPECT_EQ(platform.textAt(20, GetParam().firstColumn - 1, 1), " ");
  // Both tones, with their durations, must match exactly and in this order.
  EXPECT_EQ(platform.tones(), (std::vector<RecordedTone>{{2345, 1}, {6512, 0.6}}));
}

INSTANTIATE_TEST_SUITE_P(Lengths, PleaseDial,
                         ::testing::Values(BigCase{"3", 22}, BigCase{"355-1234      ", 22},
                                           BigCase{"2-555-1234", 14},
                                           BigCase{"2-800-555-1234", 7}));

TEST_F(Dialing, DashIsOneRowLowerAndABlankInsideLeavesAnEmptyCell) {
  showPleaseDial(ui, "555-12 3      ");
  // The fourth character starts at 22+3*5=37. A dash draws nothing on the top row and is drawn two
  // rows lower.
  EXPECT_EQ(platform.textAt(20, 37, 4), "    "); // the dash's cell: nothing at the top
  EXPECT_EQ(platform.textAt(22, 37, 3), " ▀▀");
  EXPECT_EQ(platform.textAt(20, 42, 4), "▀█  "); // the 1
  EXPECT_EQ(platform.textAt(20, 52, 4), "    "); // the blank's cell
  EXPECT_EQ(platform.textAt(20, 57, 4), "▀▀▀█"); // the 3 after it
  EXPECT_EQ(platform.textAt(20, 62, 4), "    "); // nothing for the trailing blanks
}

TEST_F(Dialing, ANumberWithABlankInsideIsShownWhole) {
  showPleaseDial(ui, "(212) 555-0123");
  EXPECT_EQ(platform.textAt(20, 32, 4), "    "); // the blank, the 6th character
  EXPECT_EQ(platform.textAt(23, 57, 4), "█▄▄█"); // the 0 of 0123, the 11th
  EXPECT_EQ(platform.textAt(20, 72, 4), "▀▀▀█"); // the 3, the 14th and last
}

TEST_F(Dialing, ParenthesesLeaveEmptyCells) {
  showPleaseDial(ui, "(800)555-1234");
  EXPECT_EQ(platform.textAt(20, 7, 4), "    ");
  EXPECT_EQ(platform.textAt(20, 12, 4), "█▀▀█");
}

struct RefusalCase {
  const char* name;
  const char* inUse;
  std::string number;
  bool phoneMissing;
  bool opens; // the port is opened before the refusal
};

class DialRefusal : public Dialing, public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(DialRefusal, BeepsTwiceSendsNothingAndLeavesNoPortOpen) {
  const RefusalCase& c = GetParam();
  // The modem's in-use field is written to record 1 before dialNumber reads it.
  forms.records.modem.setField(field::kModemInUse, c.inUse);
  forms.records.modem.write(1);
  forms.numberToDial = c.number;
  parentsPhoneMissing = c.phoneMissing;
  EXPECT_TRUE(run([&] { dialNumber(forms, parentsPhoneMissing); }));
  // Refusals beep only when the record says a modem is in use. With "N" no tone is played at all.
  const bool modem = std::string(c.inUse) != "N";
  const std::vector<RecordedTone> refusal = {{2220, 2}, {1500, 1}};
  EXPECT_EQ(platform.tones(), modem ? refusal : std::vector<RecordedTone>{}) << c.name;
  EXPECT_EQ(platform.fakeSerial().sent(), "");
  // Only the case with a blank fourth character opens the port before refusing. In every case
  // nothing is sent and the port ends closed.
  EXPECT_EQ(platform.fakeSerial().opens(), c.opens ? 1 : 0);
  EXPECT_FALSE(platform.fakeSerial().isOpen());
  EXPECT_FALSE(parentsPhoneMissing);
}

INSTANTIATE_TEST_SUITE_P(
    Numbers, DialRefusal,
    ::testing::Values(RefusalCase{"NoModem", "N", "555-1234", false, false},
                      RefusalCase{"TooShort", "Y", "55512", false, false},
                      RefusalCase{"ParentsPhoneMissing", "Y", "555-1234", true, false},
                      RefusalCase{"FourthCharacterBlank", "Y", "555 123", false, true},
                      // A sitter's phone never written: nothing a modem could dial.
                      RefusalCase{"NeverWritten", "Y", std::string(14, '\0'), false, false},
                      RefusalCase{"NoDialDigit", "Y", "(((-)))", false, false}),
    [](const auto& info) { return std::string(info.param.name); });

using Write = FakeSerialLine::Write;

class ModemCall : public Dialing {
protected:
  // Every ModemCall test starts with port "1", baud "1" and method "1", which the first test shows
  // become port 1, 1200 baud and ATDT tone dialing. The value "2" for each becomes port 2, 2400
  // baud and ATDP.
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
  // Sets the number, runs dialNumber with the fixture's flag and returns run's result.
  bool call(const std::string& number) {
    forms.numberToDial = number;
    return run([&] { dialNumber(forms, parentsPhoneMissing); });
  }
  const std::string& sent() { return platform.fakeSerial().sent(); }
  const std::vector<Write>& writes() { return platform.fakeSerial().writes(); }
  std::vector<std::string> events() { return platform.fakeSerial().modem()->events(); }
  // The modem's answer to "AT", and the hang-up that reaches a modem in either state.
  static constexpr const char* kProbe = "AT\r";
  // Every call that reaches the modem ends by sending these bytes after the dial.
  static constexpr const char* kHangUp = "+++ATH\r";
};

TEST_F(ModemCall, ToneProbesDialsShowsDialingAndHangsUpOnH) {
  // Each reply echoes the command and answers OK. While the call is up, the status cell shows
  // "Dialing #" until H hangs up, and numberToDial is cleared afterwards.
  platform.modem("AT\r\r\nOK\r\n").modem("ATDT911\r\r\nOK\r\n").at([&] {
    EXPECT_EQ(platform.textAt(20, 52, 11), "Dialing #  ");
  });
  platform.key("H");
  EXPECT_TRUE(call("911"));
  EXPECT_EQ(sent(), std::string(kProbe) + "ATDT911\r" + kHangUp);
  EXPECT_FALSE(platform.fakeSerial().isOpen());
  EXPECT_EQ(platform.fakeSerial().lastPort(), 1);
  EXPECT_EQ(platform.fakeSerial().lastBaud(), 1200);
  EXPECT_EQ(forms.numberToDial, "");
}

TEST_F(ModemCall, PulseOnComTwoAt2400WritesNothingBeforeTheAnswers) {
  setModem("2", "2", "2");
  platform.hayesModem({.echo = false, .answers = {}});
  // With no echo and no answers the status cell stays blank, and Enter then hangs up just as H
  // does.
  platform.at([&] { EXPECT_EQ(platform.textAt(20, 52, 11), std::string(11, ' ')); }).key("Enter");
  EXPECT_TRUE(call("1-800-555-1234"));
  EXPECT_EQ(sent(), std::string(kProbe) + "ATDP18005551234\r" + kHangUp);
  EXPECT_EQ(platform.fakeSerial().lastPort(), 2);
  EXPECT_EQ(platform.fakeSerial().lastBaud(), 2400);
}

TEST_F(ModemCall, EchoAndBusyInOneWriteShowBusyAtOnceAndRedialFourSecondsLater) {
  // Answers are pairs of a delay and a text. BUSY comes at 0 ms with the echo, and CONNECT comes
  // 1500 ms after the next dial, so the redial is stamped 4000, exactly four seconds after BUSY.
  platform.hayesModem({.echo = true, .answers = {{0, "BUSY"}, {1500, "CONNECT 2400"}}});
  // The first wait after the dial is the 4 s under BUSY: nothing waits for another read.
  platform.at([&] {
    EXPECT_EQ(platform.textAt(20, 52, 11), "BUSY       ");
    EXPECT_EQ(platform.monotonicMs(), 0);
  });
  platform.pause(8000).key("H");
  EXPECT_TRUE(call("555-1234"));
  ASSERT_GE(writes().size(), 3u);
  // writes()[0] is the probe, so [1] and [2] are the first and second dials.
  EXPECT_EQ(writes()[1], (Write{0, "ATDT5551234\r"}));
  EXPECT_EQ(writes()[2], (Write{4000, "ATDT5551234\r"}));
  EXPECT_EQ(events(),
            (std::vector<std::string>{"ok", "dial T5551234", "answer BUSY", "dial T5551234",
                                      "answer CONNECT 2400", "escape", "hang-up", "ok"}));
  EXPECT_FALSE(platform.fakeSerial().modem()->offHook());
}

TEST_F(ModemCall, ASilentModemAfterARedialIsWaitedOnNotDialedAgain) {
  // BUSY once, then the modem dials and dials: no command may interrupt it.
  platform.hayesModem({.echo = false, .answers = {{300, "BUSY"}}});
  platform.pause(20000).key("h");
  EXPECT_TRUE(call("555-1234"));
  EXPECT_EQ(sent(), std::string(kProbe) + "ATDT5551234\rATDT5551234\r" + kHangUp);
  // BUSY at 300 ms plus the four-second wait puts the redial at 4300 ms.
  EXPECT_EQ(writes()[2].ms, 4300);
  // The hang-up's first "+" ends the dial; "ATH" then finds the modem in command mode.
  EXPECT_EQ(events(), (std::vector<std::string>{"ok", "dial T5551234", "answer BUSY",
                                                "dial T5551234", "aborted", "ok"}));
  EXPECT_FALSE(platform.fakeSerial().modem()->offHook());
}

TEST_F(ModemCall, AnAnswerThatCameBeforeTheRedialIsNoAnswerToIt) {
  platform.hayesModem({.echo = true, .answers = {{0, "BUSY"}}});
  // A late NO CARRIER under BUSY answers the first dial, not the second.
  platform.pause(1000).modem("\r\nNO CARRIER\r\n").pause(10000).key("H");
  EXPECT_TRUE(call("555-1234"));
  EXPECT_EQ(sent(), std::string(kProbe) + "ATDT5551234\rATDT5551234\r" + kHangUp);
}

TEST_F(ModemCall, TheSecondDialConnectsWithAModemThatAbortsOnAnyCharacter) {
  platform.hayesModem({.echo = true, .answers = {{0, "BUSY"}, {6000, "CONNECT"}}});
  platform.pause(12000).at([&] {
    EXPECT_TRUE(platform.fakeSerial().modem()->offHook());
    EXPECT_EQ(platform.textAt(20, 52, 11), "Dialing #  "); // CONNECT is not shown
  });
  platform.key("H");
  EXPECT_TRUE(call("555-1234"));
  // Two dials reached the modem, and the CONNECT that follows the second one leaves the status
  // cell unchanged.
  EXPECT_EQ(platform.fakeSerial().modem()->dials(), 2);
  EXPECT_EQ(events(),
            (std::vector<std::string>{"ok", "dial T5551234", "answer BUSY", "dial T5551234",
                                      "answer CONNECT", "escape", "hang-up", "ok"}));
}

struct HangUpCase {
  const char* name;
  std::vector<const char*> keys; // pressed together
};

class HangUp : public ModemCall, public ::testing::WithParamInterface<HangUpCase> {};

TEST_P(HangUp, RunsWholeWithItsSilencesAndEndsTheCallAtTheModem) {
  // CONNECT comes 500 ms after the dial, and every key set below is pressed at 2000 ms.
  platform.hayesModem({.echo = true, .answers = {{500, "CONNECT"}}});
  platform.pause(2000);
  for (const char* key : GetParam().keys) platform.key(key);
  EXPECT_TRUE(call("555-1234"));
  // H at 2000. At 1200 baud the silences are 1 s each, plus the time the bytes before them
  // take on the line ("ATDT5551234\r" 100 ms, "+++" 25 ms, "ATH\r" 34 ms), plus 100 ms.
  EXPECT_EQ(writes(), (std::vector<Write>{
                          {0, "AT\r"}, {0, "ATDT5551234\r"}, {3200, "+++"}, {4325, "ATH\r"}}));
  // A drain of 1000 ms starts at 2000 ms and at each write time that follows.
  EXPECT_EQ(platform.fakeSerial().drains(),
            (std::vector<Write>{{2000, "1000"}, {3200, "1000"}, {4325, "1000"}}));
  EXPECT_EQ(platform.monotonicMs(), 5459); // then the port is closed
  EXPECT_FALSE(platform.fakeSerial().isOpen());
  EXPECT_TRUE(platform.keyboard().empty()); // keys pressed meanwhile were taken
  const std::vector<std::string> e = events();
  ASSERT_GE(e.size(), 3u);
  // Only the last three events are compared, since the earlier ones depend on the answer script
  // and not on the key set.
  EXPECT_EQ(std::vector<std::string>(e.end() - 3, e.end()),
            (std::vector<std::string>{"escape", "hang-up", "ok"}))
      << GetParam().name;
  EXPECT_FALSE(platform.fakeSerial().modem()->offHook());
}

// Enter and Esc end the call just as H does, and the keys that come after the first hang-up key
// are swallowed.
INSTANTIATE_TEST_SUITE_P(Keys, HangUp,
                         ::testing::Values(HangUpCase{"H", {"H"}}, HangUpCase{"HTwice", {"H", "H"}},
                                           HangUpCase{"EnterThenEsc", {"Enter", "Esc"}},
                                           HangUpCase{"HThenOtherKeys", {"h", "x", "F2", "y"}}),
                         [](const auto& info) { return std::string(info.param.name); });

struct AnswerCase {
  const char* answer;
  const char* shown;
};

class ModemAnswer : public ModemCall, public ::testing::WithParamInterface<AnswerCase> {};

TEST_P(ModemAnswer, IsShownAndTheSameNumberIsDialedAgainFourSecondsLater) {
  // The answer under test comes 100 ms after the first dial, and CONNECT comes 100 ms after the
  // redial.
  platform.hayesModem({.echo = true, .answers = {{100, GetParam().answer}, {100, "CONNECT"}}});
  platform.pause(200).at([&] { EXPECT_EQ(platform.textAt(20, 52, 11), GetParam().shown); });
  // Another key than H, Enter or Esc does nothing.
  platform.pause(4000).key("x").pause(1000).key("Esc");
  EXPECT_TRUE(call("555-1234"));
  EXPECT_EQ(sent(), std::string(kProbe) + "ATDT5551234\rATDT5551234\r" + kHangUp);
  // The 100 ms answer plus the 4000 ms wait gives 4100.
  EXPECT_EQ(writes()[2].ms, 4100);
}

// The shown texts are padded to 11 cells. NO CARRIER appears as NO ANSWER, and a RING line before
// BUSY is skipped.
INSTANTIATE_TEST_SUITE_P(Answers, ModemAnswer,
                         ::testing::Values(AnswerCase{"BUSY", "BUSY       "},
                                           AnswerCase{"NO CARRIER", "NO ANSWER  "},
                                           AnswerCase{"NO DIALTONE", "NO DIALTONE"},
                                           AnswerCase{"RING\r\n\r\nBUSY", "BUSY       "}));

TEST_F(ModemCall, HDuringTheFourSecondsHangsUpWithoutAnotherDial) {
  platform.hayesModem({.echo = true, .answers = {{0, "BUSY"}}});
  platform.pause(1000).key("H");
  EXPECT_TRUE(call("555-1234"));
  // H during the four-second wait after BUSY hangs up before any second dial.
  EXPECT_EQ(sent(), std::string(kProbe) + "ATDT5551234\r" + kHangUp);
}

struct ProbeCase {
  std::int64_t answerMs; // when the modem answers "AT"
  bool dials;
};

class Probe : public ModemCall, public ::testing::WithParamInterface<ProbeCase> {};

TEST_P(Probe, AModemSilentForTwoSecondsIsADeviceTimeOut) {
  // An OK at 1999 ms keeps the probe alive. At 2000 ms the wait has run out: SerialDeviceError
  // carries the device-timeout code, only the probe was sent, and the clock reads exactly 2000.
  platform.pause(GetParam().answerMs).modem("OK\r").key("H");
  forms.numberToDial = "911";
  int code = 0;
  try {
    run([&] { dialNumber(forms, parentsPhoneMissing); });
  } catch (const SerialDeviceError& e) {
    code = e.code;
  }
  if (GetParam().dials) {
    EXPECT_EQ(code, 0);
    EXPECT_EQ(sent(), std::string(kProbe) + "ATDT911\r" + kHangUp);
  } else {
    EXPECT_EQ(code, kErrorDeviceTimeout); // "Please check modem", as for every serial error
    EXPECT_EQ(sent(), kProbe);
    EXPECT_EQ(platform.monotonicMs(), 2000);
  }
}

INSTANTIATE_TEST_SUITE_P(Answers, Probe,
                         ::testing::Values(ProbeCase{1999, true}, ProbeCase{2000, false}),
                         [](const auto& info) { return std::to_string(info.param.answerMs); });

TEST_F(ModemCall, WhatTheProbeBroughtIsNoAnswerToTheDial) {
  // A slow modem's OK to "AT" and a stray BUSY, read before the dial, are dropped.
  platform.modem("AT\r").modem("\r\nOK\r\n\r\nBUSY\r\n").at([&] {
    EXPECT_EQ(platform.textAt(20, 52, 11), "Dialing #  ");
  });
  platform.key("H");
  EXPECT_TRUE(call("911"));
  EXPECT_EQ(sent(), std::string(kProbe) + "ATDT911\r" + kHangUp);
}

TEST_F(ModemCall, AnEchoOnlyProbeStillFindsTheModem) {
  // Echo without a result within the two seconds: the modem is there.
  platform.modem("AT\r").pause(3000).key("H");
  EXPECT_TRUE(call("911"));
  // With only an echo, the dial goes out once the full two-second probe wait has passed, at 2000
  // ms.
  EXPECT_EQ(writes()[1], (Write{2000, "ATDT911\r"}));
}

struct DigitsCase {
  const char* number;
  const char* sent;
};

class DialDigits : public ModemCall, public ::testing::WithParamInterface<DigitsCase> {};

// Every digit as typed, whatever the layout; separators left out; a phone field cannot
// become a modem command.
TEST_P(DialDigits, AreWhatTheModemIsSent) {
  // H is queued first, so each call ends right after the dial and only the dial bytes matter.
  platform.hayesModem({.echo = true, .answers = {}}).key("H");
  EXPECT_TRUE(call(GetParam().number));
  ASSERT_GE(writes().size(), 2u);
  EXPECT_EQ(writes()[1].bytes, std::string("ATDT") + GetParam().sent + "\r") << GetParam().number;
}

// Digits, *, #, comma, W, P, T and + are kept. Parentheses, blanks, dashes, semicolons and any
// other letter or byte are dropped, so "555;ATH" sends just 555T.
INSTANTIATE_TEST_SUITE_P(
    Numbers, DialDigits,
    ::testing::Values(DigitsCase{"555-1234", "5551234"}, DigitsCase{"1-555-1234", "15551234"},
                      DigitsCase{"800-555-1234", "8005551234"},
                      DigitsCase{"1-800-555-1234", "18005551234"},
                      DigitsCase{"2125550123", "2125550123"}, DigitsCase{"12345678", "12345678"},
                      DigitsCase{"(212) 555-0123", "2125550123"},
                      DigitsCase{"555-0123,9", "5550123,9"}, DigitsCase{"555;ATH", "555T"},
                      DigitsCase{"*67 555-0199", "*675550199"},
                      DigitsCase{"1(800)*#,W P T+-;!@xa\x01", "1800*#,WPT+"}));

TEST_F(ModemCall, ADeviceThatCannotBeOpenedIsAnError) {
  // The open fails with the injected code. dialNumber is called without run, the same code reaches
  // the caller, and no port is left open.
  platform.fakeSerial().failOpen(kErrorDeviceUnavailable);
  forms.numberToDial = "911";
  try {
    dialNumber(forms, parentsPhoneMissing);
    FAIL() << "no error";
  } catch (const SerialDeviceError& e) {
    EXPECT_EQ(e.code, kErrorDeviceUnavailable);
  }
  EXPECT_FALSE(platform.fakeSerial().isOpen());
}

TEST_F(Dialing, ModemReminderWaitsFourSecondsOrAKey) {
  platform.setIdleLimitMs(5000);
  const auto start = platform.monotonicMs();
  EXPECT_TRUE(run([&] { showModemReminder(ui); }));
  EXPECT_EQ(platform.textAt(18, 17, 14), "╡ Reminder ! ╞");
  EXPECT_EQ(platform.textAt(22, 32, 20), "MODEM is turned on !");
  // No key is queued, so the elapsed time is two ticks, one tick and the full 4000 ms wait.
  EXPECT_EQ(platform.monotonicMs() - start, ticksToMs(2) + ticksToMs(1) + 4000);
}

} // namespace
} // namespace kw
