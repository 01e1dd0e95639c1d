// The terminal input decoder: every sequence a supported terminal sends, as a table.
#include "platform/input_decoder.h"

#include <gtest/gtest.h>

namespace kw {
namespace {

using Type = InputEvent::Type;

// Builds the event a key is expected to decode to; the scan code defaults to 0, so a plain
// character compares as {ch, 0}, and `prefixed` marks an Alt that came from an ESC prefix.
InputEvent key(std::uint8_t ch, std::uint8_t scanCode = 0, bool prefixed = false) {
  InputEvent e;
  e.key = {ch, scanCode};
  e.altByPrefix = prefixed;
  return e;
}
// An extended key is character 0 plus a scan code; the up arrow rows expect ext(72).
InputEvent ext(std::uint8_t scanCode) { return key(0, scanCode); }
// Same shape with altByPrefix set: "ESC h" is expected as alt(35), and the Keyboard then shows Alt
// held before the key.
InputEvent alt(std::uint8_t scanCode) { return key(0, scanCode, true); }
// Column comes before row here, as the SGR report orders them: "\x1b[<0;10;5M" is expected as
// mouse(10, 5, 1).
InputEvent mouse(int column, int row, int buttons) {
  InputEvent e;
  e.type = Type::kMouse;
  e.column = column;
  e.row = row;
  e.buttons = buttons;
  return e;
}
// Row comes first here, the reverse of mouse(): "\x1b[12;40R" is expected as cursorAt(12, 40).
InputEvent cursorAt(int row, int column) {
  InputEvent e;
  e.type = Type::kCursorReport;
  e.row = row;
  e.column = column;
  return e;
}
// One event for a whole character with no CP437 byte: the three UTF-8 bytes of the euro sign give
// one refused event, not three keys.
InputEvent refused() {
  InputEvent e;
  e.type = Type::kRefused;
  return e;
}
// A modifier state change as the Kitty cases produce it; `flags` holds kShift* bits, and shift(0)
// means every modifier is released.
InputEvent shift(int flags) {
  InputEvent e;
  e.type = Type::kShift;
  e.shift = flags;
  return e;
}

// One table row: the name printed on failure, the bytes delivered in a single read, and every
// event expected, in order.
struct Case {
  const char* name;
  std::string bytes;
  std::vector<InputEvent> expected;
};

class DecodesSequence : public ::testing::TestWithParam<Case> {};

// All bytes arrive at time 0 in one feed.
TEST_P(DecodesSequence, IntoPcKeys) {
  const Case& c = GetParam();
  InputDecoder decoder;
  auto events = decoder.feed(c.bytes, 0);
  // Without this expire, rows that end on something still waiting for more bytes, such as a lone
  // Esc or "\x1b[", would yield nothing.
  auto rest = decoder.expire(1000); // anything waiting for completion ends now
  events.insert(events.end(), rest.begin(), rest.end());
  EXPECT_EQ(events, c.expected) << c.name;
}

// Several rows are one PC key as different terminals send it, so expected lists repeat; an empty
// list means the bytes must be consumed without any event.
const Case kCases[] = {
    {"plain letters", "aZ", {key('a'), key('Z')}},
    {"Enter", "\r", {key(13)}},
    {"line feed as Enter", "\n", {key(13)}},
    {"Tab", "\t", {key(9)}},
    {"DEL is Backspace", "\x7f", {key(8)}},
    {"Ctrl+H is Backspace", "\x08", {key(8)}},
    {"Ctrl+C is just a key", "\x03", {key(3)}},
    {"UTF-8 letter to CP437", "\xC3\xA9", {key(0x82)}},
    {"character outside CP437 refused", "\xE2\x82\xAC", {refused()}},
    {"modifier key report before the protocol is confirmed", "\x1b[57443;3u\r", {key(13)}},
    {"refused character between letters",
     "a\xE2\x82\xAC"
     "b",
     {key('a'), refused(), key('b')}},
    {"lone Esc after the delay", "\x1b", {key(27)}},
    {"Esc Esc", "\x1b\x1b", {key(27), key(27)}},
    {"xterm arrows", "\x1b[A\x1b[B\x1b[C\x1b[D", {ext(72), ext(80), ext(77), ext(75)}},
    {"application-mode arrows", "\x1bOA\x1bOD", {ext(72), ext(75)}},
    {"xterm Home End", "\x1b[H\x1b[F", {ext(71), ext(79)}},
    {"SS3 Home End", "\x1bOH\x1bOF", {ext(71), ext(79)}},
    {"tmux Home End", "\x1b[1~\x1b[4~", {ext(71), ext(79)}},
    {"rxvt Home End", "\x1b[7~\x1b[8~", {ext(71), ext(79)}},
    {"Ins Del PgUp PgDn", "\x1b[2~\x1b[3~\x1b[5~\x1b[6~", {ext(82), ext(83), ext(73), ext(81)}},
    {"xterm F1-F4", "\x1bOP\x1bOQ\x1bOR\x1bOS", {ext(59), ext(60), ext(61), ext(62)}},
    {"rxvt F1-F4", "\x1b[11~\x1b[12~\x1b[13~\x1b[14~", {ext(59), ext(60), ext(61), ext(62)}},
    {"Linux console F1 F5", "\x1b[[A\x1b[[E", {ext(59), ext(63)}},
    {"F5 to F12",
     "\x1b[15~\x1b[17~\x1b[18~\x1b[19~\x1b[20~\x1b[21~\x1b[23~\x1b[24~",
     {ext(63), ext(64), ext(65), ext(66), ext(67), ext(68), ext(133), ext(134)}},
    {"Shift+Tab", "\x1b[Z", {ext(15)}},
    {"Alt+F1 (xterm)", "\x1b[1;3P", {alt(104)}},
    {"Alt+F10 (xterm)", "\x1b[21;3~", {alt(113)}},
    {"modifiers of other keys pass", "\x1b[1;5A\x1b[3;2~", {ext(72), ext(83)}},
    {"Alt+letters by ESC prefix", "\x1bh\x1bQ\x1bm", {alt(35), alt(16), alt(50)}},
    {"Alt+digits and minus",
     "\x1b"
     "1\x1b"
     "0\x1b-",
     {alt(120), alt(129), alt(130)}},
    {"Alt+Backspace", "\x1b\x7f", {alt(14)}},
    {"Esc then a key with no Alt meaning", "\x1b.", {key(27), key('.')}},
    {"Esc then '[' on its own", "\x1b[", {key(27), key('[')}},
    {"Esc then a cut UTF-8 character", "\x1b\xF7\x80", {key(27)}},
    {"SGR left press and release",
     "\x1b[<0;10;5M\x1b[<0;10;5m",
     {mouse(10, 5, 1), mouse(10, 5, 0)}},
    {"SGR right button", "\x1b[<2;1;1M", {mouse(1, 1, 2)}},
    {"SGR drag with left held", "\x1b[<0;3;1M\x1b[<32;3;4M", {mouse(3, 1, 1), mouse(3, 4, 1)}},
    {"SGR wheel ignored", "\x1b[<64;3;4M", {}},
    {"device answer ignored", "\x1b[?62;22c", {}},
    {"focus report ignored", "\x1b[I", {}},
    {"cursor position report is not F3", "\x1b[12;40R", {cursorAt(12, 40)}},
    {"the start-up probe's answer between keys",
     "a\x1b[2;4Rb",
     {key('a'), cursorAt(2, 4), key('b')}},
    {"Ctrl+F3 is F3, not a report of row 1", "\x1b[1;5R", {ext(61)}},
    {"unknown CSI ignored", "\x1b[99x", {}},
    // Terminal strings are read whole and never become keys; what follows them does.
    {"OSC ended by BEL",
     "\x1b]0;title\a"
     "x",
     {key('x')}},
    {"OSC ended by ST", "\x1b]52;c;aGk=\x1b\\x", {key('x')}},
    {"DCS with an Esc and a key inside",
     "\x1bP1$r0m\x1b\\"
     "F",
     {key('F')}},
    {"APC", "\x1b_Gi=1;OK\x1b\\a", {key('a')}},
    {"PM", "\x1b^privacy message\x1b\\a", {key('a')}},
    {"SOS", "\x1bXstart of string\x1b\\a", {key('a')}},
    {"a string cancelled by CAN",
     "\x1b]0;t\x18"
     "a",
     {key('a')}},
    {"an Esc inside a string is part of it",
     "\x1b]0;t\x1b[A\a"
     "b",
     {key('b')}},
    {"an unfinished string is dropped", "\x1bPqwerty", {}},
    {"Alt+Shift+P alone is a key", "\x1bP", {alt(25)}},
    {"8-bit OSC in UTF-8 ended by ST in UTF-8",
     "\xC2\x9D"
     "0;AI\xC2\x9C"
     "b",
     {key('b')}},
    {"8-bit OSC ended by BEL",
     "\xC2\x9D"
     "0;AI\a"
     "b",
     {key('b')}},
    {"raw 8-bit DCS ended by a raw ST",
     "\x90"
     "1$r0m\x9C"
     "b",
     {key('b')}},
    {"raw 8-bit APC, PM, SOS",
     "\x9F"
     "a\x9C\x9E"
     "b\x9C\x98"
     "c\x9C"
     "d",
     {key('d')}},
};

// Runs IntoPcKeys once for each row of kCases.
INSTANTIATE_TEST_SUITE_P(Terminals, DecodesSequence, ::testing::ValuesIn(kCases));

class DecodesKitty : public ::testing::TestWithParam<Case> {};

// Unlike IntoPcKeys there is no expire, so each case must finish within its own bytes.
TEST_P(DecodesKitty, KeysAndShiftState) {
  const auto& c = GetParam();
  InputDecoder decoder;
  // Until this answer arrives, the same CSI ... u bytes are not read as keys: in kCases the
  // modifier report before "\r" gives only Enter.
  ASSERT_EQ(decoder.feed("\x1b[?0u", 0).size(), 1u); // the terminal speaks the protocol
  EXPECT_EQ(decoder.feed(c.bytes, 0), c.expected) << c.name;
}

// Each modifier press yields a shift event before the key it modifies; a release, or a plain
// character or click that shows the modifier is gone, yields shift(0).
const Case kKittyCases[] = {
    {"Alt+F1 with the real Alt", "\x1b[57443;3u\x1b[1;3P", {shift(kShiftAlt), ext(104)}},
    {"Alt pressed and released alone",
     "\x1b[57443;3u\x1b[57443;1:3u",
     {shift(kShiftAlt), shift(0)}},
    {"Alt+H as one key with Alt held",
     "\x1b[57443;3u\x1b[104;3u\x1b[104;3:3u\x1b[57443;1:3u",
     {shift(kShiftAlt), ext(35), shift(0)}},
    {"plain and shifted letters", "\x1b[97u\x1b[97:65;2u", {key('a'), shift(kShiftLeft), key('A')}},
    {"Enter Tab Backspace Esc",
     "\x1b[13u\x1b[9u\x1b[127u\x1b[27u",
     {key(13), key(9), key(8), key(27)}},
    {"Ctrl+C", "\x1b[99;5u", {shift(kShiftCtrl), key(3)}},
    {"key release makes no key", "\x1b[97;1:3u", {}},
    {"arrow with event type", "\x1b[1;1:1A\x1b[1;1:3A", {ext(72)}},
    {"a click ends a held Alt whose release was lost",
     "\x1b[57443;3u\x1b[<0;5;1M",
     {shift(kShiftAlt), shift(0), mouse(5, 1, 1)}},
    {"a click with Alt held keeps it",
     "\x1b[57443;3u\x1b[<8;5;1M",
     {shift(kShiftAlt), mouse(5, 1, 1)}},
    {"a plain character ends a held Alt", "\x1b[57443;3u\r", {shift(kShiftAlt), shift(0), key(13)}},
};

INSTANTIATE_TEST_SUITE_P(Kitty, DecodesKitty, ::testing::ValuesIn(kKittyCases));

// "\x1b[" is incomplete, so nothing comes out and a deadline is set 25 ms after the feed at time
// 0; the "A" at 12 arrives before it and completes the up arrow.
TEST(InputDecoder, WaitsForTheRestOfASplitSequence) {
  InputDecoder decoder;
  EXPECT_TRUE(decoder.feed("\x1b[", 0).empty());
  ASSERT_TRUE(decoder.deadline().has_value());
  EXPECT_EQ(*decoder.deadline(), 25);
  EXPECT_TRUE(decoder.expire(10).empty()); // not yet
  EXPECT_EQ(decoder.feed("A", 12), std::vector<InputEvent>{ext(72)});
  // Completing the sequence clears the pending deadline.
  EXPECT_FALSE(decoder.deadline().has_value());
}

// Fed at 100, the deadline is 125: expire(124) gives nothing and expire(125) gives Esc, so the
// deadline itself already counts as expired.
TEST(InputDecoder, LoneEscIsTheEscKeyOnlyAfterTheDelay) {
  InputDecoder decoder;
  EXPECT_TRUE(decoder.feed("\x1b", 100).empty());
  // 25 ms: long enough for the rest of a sequence over SSH, short enough to feel at once.
  EXPECT_TRUE(decoder.expire(124).empty());
  EXPECT_EQ(decoder.expire(125), std::vector<InputEvent>{key(27)});
}

// 0xC3 is a UTF-8 lead byte needing one more byte; the joined character ü is CP437 0x81.
TEST(InputDecoder, SplitUtf8CharacterIsJoined) {
  InputDecoder decoder;
  EXPECT_TRUE(decoder.feed("\xC3", 0).empty());
  EXPECT_EQ(decoder.feed("\xBC", 1), std::vector<InputEvent>{key(0x81)}); // ü
}

// Inside the OSC, "\x1bOP" never becomes F1; only the backslash at 30 ends the string, and the 'h'
// after it is the first key.
TEST(InputDecoder, AStringSplitAcrossReadsIsReadWhole) {
  InputDecoder decoder;
  EXPECT_TRUE(decoder.feed("\x1b]0;a long ti", 0).empty());
  EXPECT_TRUE(decoder.feed("tle with F1 \x1bOP in it\x1b", 10).empty());
  EXPECT_TRUE(decoder.expire(20).empty()); // the ESC of ESC \ waits for its backslash
  EXPECT_TRUE(decoder.feed("\\", 30).empty());
  EXPECT_EQ(decoder.feed("h", 40), std::vector<InputEvent>{key('h')});
}

// 100 feeds of 1000 bytes each stay inside one OSC until BEL ends it.
TEST(InputDecoder, AStringOfAnyLengthIsReadWholeAndEndsAtItsTerminatorOrAPause) {
  InputDecoder decoder;
  // Far longer than any sequence: none of it leaks out as keys (it is not kept either).
  EXPECT_TRUE(decoder.feed("\x1b]0;", 0).empty());
  for (int i = 0; i < 100; ++i) EXPECT_TRUE(decoder.feed(std::string(1000, 'A'), i).empty());
  EXPECT_EQ(decoder.feed("\ay", 100), std::vector<InputEvent>{key('y')});
  InputDecoder paused;
  // The second decoder's string has no terminator; the "z" at 1000 is still part of it, and the
  // "z" at 2001 comes 1001 ms later, past the one-second pause, so it is a key.
  EXPECT_TRUE(paused.feed("\x1b]0;never ended", 0).empty());
  EXPECT_TRUE(paused.feed("z", 1000).empty()); // within the second: still the string
  EXPECT_EQ(paused.feed("z", 2001), std::vector<InputEvent>{key('z')});
}

// 500 parameter digits: the decoder gives up on the sequence rather than keep growing it, so the
// 'a' that follows is a plain key and is not swallowed.
TEST(InputDecoder, EndlessGarbageNeverGrowsWithoutBound) {
  InputDecoder decoder;
  std::string junk = "\x1b[";
  junk += std::string(500, '1');
  decoder.feed(junk, 0);
  EXPECT_EQ(decoder.feed("a", 1), std::vector<InputEvent>{key('a')});
}

} // namespace
} // namespace kw

namespace kw {
namespace {

TEST(InputDecoder, AnAnswerDueMayComeInPiecesALineSpacesOut) {
  // Pieces 100 ms apart: while the answer is due they wait for each other; a lone Esc after
  // the due time is a key again after 25 ms.
  InputDecoder d;
  // An answer is expected until 1500.
  d.awaitAnswer(1500);
  std::vector<InputEvent> got = d.feed("\x1b", 1000);
  // Expires every 25 ms from 1000 to 1100 would turn a lone Esc into a key; with the answer due,
  // they do not.
  for (std::int64_t t = 1000; t <= 1100; t += 25) {
    auto e = d.expire(t);
    got.insert(got.end(), e.begin(), e.end());
  }
  // The rest arrives in two pieces at 1100 and completes "\x1b[2;4R".
  for (const char* piece : {"[2;", "4R"}) {
    auto e = d.feed(piece, 1100);
    got.insert(got.end(), e.begin(), e.end());
  }
  // Exactly one event: the report. No stray Esc key and no '[', '2' or 'R' keys.
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0].type, InputEvent::Type::kCursorReport);
  // By 1600 the answer is no longer due, so the usual 25 ms applies: at 1624 the Esc is still
  // pending, and at 1625 it becomes a key.
  EXPECT_TRUE(d.feed("\x1b", 1600).empty());
  EXPECT_TRUE(d.expire(1624).empty());
  EXPECT_EQ(d.expire(1625).size(), 1u); // the Esc key
  // A control decoder with no answer due turns the same Esc at 1000 into a key at 1025.
  InputDecoder plain;                   // no answer due: a pause of 25 ms makes the Esc a key
  plain.feed("\x1b", 1000);
  EXPECT_EQ(plain.expire(1025).size(), 1u);
}

} // namespace
} // namespace kw
