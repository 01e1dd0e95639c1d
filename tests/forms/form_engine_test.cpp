// The record files as the forms open them, the field editor and the edit pass.
#include <gtest/gtest.h>

#include "form_test_support.h"
#include "forms/contact_forms.h"

namespace kw {
namespace {

using test::readFile;
using test::writeFile;

class RecordFiles : public test::InTempDir {};

// Starting with no record files, openRecordFiles creates each listed file with no bytes in it.
// alarms.nst instead gets fifteen "25:00" entries, 15 × 5 = 75 bytes, and modem.nst gets the four
// one-byte defaults "11Y1".
TEST_F(RecordFiles, FirstRunCreatesEveryFileWithTheTwoDefaults) {
  Records r;
  openRecordFiles(r);
  for (const char* name :
       {"babyinfo.nst", "second.nst", "emergen.nst", "descrip.nst", "descrip2.nst", "descrip3.nst",
        "work.nst", "misc.nst", "miscinfo.nst", "sitinfo.nst", "sitinfo2.nst", "sitinfo3.nst"}) {
    EXPECT_TRUE(test::fileExists(name)) << name;
    EXPECT_EQ(readFile(name), "") << name;
  }
  std::string alarms;
  for (int i = 0; i < 15; ++i) alarms += "25:00";
  EXPECT_EQ(readFile("alarms.nst"), alarms);
  EXPECT_EQ(readFile("modem.nst"), "11Y1");
}

// One case: the file to prepare, the bytes written into it before opening, and the bytes expected
// in it once openRecordFiles has run.
struct ShortFile {
  const char* name;
  std::string contents;
  std::string afterOpen;
};

class ShortRecordFiles : public RecordFiles, public ::testing::WithParamInterface<ShortFile> {};

// The bytes are written before the Records object exists, so openRecordFiles sees them on its
// first open.
TEST_P(ShortRecordFiles, AreReinitialisedOnlyBelowHalfARecord) {
  writeFile(GetParam().name, GetParam().contents);
  Records r;
  openRecordFiles(r);
  EXPECT_EQ(readFile(GetParam().name), GetParam().afterOpen);
}

std::string fifteenUnset() {
  std::string s;
  for (int i = 0; i < 15; ++i) s += "25:00";
  return s;
}

// Traced cases. 37 of 75 bytes is under half a record, so alarms.nst is rewritten with the whole
// default. 38 bytes is kept: the first seven 5-byte fields (35 bytes) stay, and fields 8 to 15
// become "25:00", including the eighth, which held only 3 bytes. For the 4-byte modem record, "2N"
// is exactly half and is replaced by "11Y1". "2N1" is kept, with its missing fourth byte set to
// "1".
INSTANTIATE_TEST_SUITE_P(
    Lengths, ShortRecordFiles,
    ::testing::Values(ShortFile{"alarms.nst", std::string(37, 'x'), fifteenUnset()},
                      // Half a record or more is kept; its unwritten fields get
                      // their defaults.
                      ShortFile{"alarms.nst", std::string(38, 'x'),
                                std::string(35, 'x') + fifteenUnset().substr(0, 40)},
                      ShortFile{"modem.nst", "2N", "11Y1"}, ShortFile{"modem.nst", "2N1", "2N11"}));

// The in-memory record also gets the default for the field the file lacked, not only the file on
// disk.
TEST_F(RecordFiles, ThreeByteModemFileGetsItsFourthFieldsDefault) {
  writeFile("modem.nst", "2N1");
  Records r;
  openRecordFiles(r);
  EXPECT_EQ(r.modem.field(4), "1");
}

// Bad data never crashes the program: every form opens, shows and saves whatever the files hold.
struct BadData {
  // Label printed with each failing expectation, so the case can be identified.
  const char* name;
  // Bytes written unchanged into each of the six files before they are reopened.
  std::string contents;
};

class BadFiles : public test::FormTest, public ::testing::WithParamInterface<BadData> {};

// Deterministic byte noise: a linear congruential step in unsigned 32-bit arithmetic, which wraps,
// from a fixed seed. Each run therefore produces the same 500 bytes, and a failure repeats.
std::string noise(std::size_t n) {
  std::string s;
  std::uint32_t x = 12345;
  for (std::size_t i = 0; i < n; ++i) {
    x = x * 1103515245 + 12345;
    // The char cast keeps only bits 16 to 23 of the state.
    s += static_cast<char>(x >> 16);
  }
  return s;
}

TEST_P(BadFiles, OpenShowAndSave) {
  for (const char* name :
       {"babyinfo.nst", "second.nst", "emergen.nst", "work.nst", "alarms.nst", "modem.nst"})
    writeFile(name, GetParam().contents);
  // Closing first makes the reopen read the bytes just written rather than keep records opened
  // before them.
  closeRecordFiles(forms.records);
  openRecordFiles(forms.records);
  drawWorkSchool(forms);
  drawWhereabouts(forms);
  drawSecondaryNumbers(forms);
  drawEmergencyNumbers(forms);
  // A pass with Enter on every slot writes the record as it was read: exactly 84 bytes.
  platform.key("a");
  for (int i = 0; i < 6; ++i) platform.key("Enter");
  platform.key("Esc");
  drawWorkSchool(forms);
  EXPECT_TRUE(run([&] { formCommandLoop(forms, workSchoolForm()); }));
  // The file's first 84 bytes, padded with NULs when shorter. For example, "" becomes 84 NULs, "9"
  // becomes "9" plus 83 NULs, and the 100000-byte case becomes 84 'Z'.
  std::string expected = GetParam().contents.substr(0, 84);
  expected.resize(84, '\0');
  // Only the first record is compared; any bytes past offset 84 are not checked.
  EXPECT_EQ(readFile("work.nst").substr(0, 84), expected) << GetParam().name;
  // Every stored time shows in at most 8 cells, whatever its bytes.
  showWhereabouts(forms, true);
}

INSTANTIATE_TEST_SUITE_P(
    Contents, BadFiles,
    ::testing::Values(BadData{"empty", ""}, BadData{"one byte", "9"},
                      BadData{"NUL-filled", std::string(300, '\0')},
                      BadData{"all 0xFF", std::string(300, '\xFF')}, BadData{"random", noise(500)},
                      BadData{"much longer than a record", std::string(100000, 'Z')},
                      BadData{"control characters", std::string(300, '\x1B')}));

class Editor : public test::FormTest {
protected:
  // Every edit starts at row 5, column 20, so the screen checks read from that cell. By default
  // the field is 5 wide, erases with a space, and Esc ends the field.
  FieldEditResult edit(int width = 5, char erase = ' ', EscMode mode = EscMode::kEndsField) {
    return editField(forms, 5, 20, width, erase, mode);
  }
};

struct EditCase {
  const char* name;
  // Keys queued in order before editField reads them.
  std::vector<std::string> keys;
  std::string text;
  FieldKey key;
  // How many bells the keys should cause in total.
  int bells;
  std::string shown; // the 8 cells from the field's first column
};

class EditKeys : public Editor, public ::testing::WithParamInterface<EditCase> {};

// All keys are queued before edit() runs, so the editor consumes them in order and returns at the
// first Enter or Esc.
TEST_P(EditKeys, TextKeyBellsAndScreen) {
  const auto& c = GetParam();
  for (const auto& k : c.keys) platform.key(k);
  const FieldEditResult r = edit();
  EXPECT_EQ(r.text, c.text) << c.name;
  EXPECT_EQ(r.key, c.key) << c.name;
  EXPECT_EQ(platform.bells(), c.bells) << c.name;
  EXPECT_EQ(platform.textAt(5, 20, 8), c.shown) << c.name;
}

// With width 5, a sixth letter is refused with one bell. The four function and navigation keys
// give four bells, but "x" is still taken. Tab is kept as "\t" and shows as U+25CB in its cell.
// "é" is above 127, so it is refused with a bell and nothing is stored.
INSTANTIATE_TEST_SUITE_P(
    Keys, EditKeys,
    ::testing::Values(
        EditCase{"typed then Enter", {"1", "2", "Enter"}, "12", FieldKey::kEnter, 0, "12      "},
        EditCase{"Enter alone", {"Enter"}, "", FieldKey::kEnter, 0, "        "},
        EditCase{"sixth character refused",
                 {"a", "b", "c", "d", "e", "f", "Enter"},
                 "abcde",
                 FieldKey::kEnter,
                 1,
                 "abcde   "},
        EditCase{"Backspace then more",
                 {"a", "b", "Backspace", "c", "Enter"},
                 "ac",
                 FieldKey::kEnter,
                 0,
                 "ac      "},
        EditCase{"Backspace on empty beeps",
                 {"Backspace", "Enter"},
                 "",
                 FieldKey::kEnter,
                 1,
                 "        "},
        EditCase{"function keys and arrows beep",
                 {"F1", "Up", "PgDn", "Alt+X", "x", "Enter"},
                 "x",
                 FieldKey::kEnter,
                 4,
                 "x       "},
        EditCase{"Esc with a text", {"q", "Esc"}, "q", FieldKey::kEscape, 0, "q       "},
        EditCase{"Esc with nothing", {"Esc"}, "", FieldKey::kEscape, 0, "        "},
        EditCase{
            "Tab is a character", {"Tab", "Enter"}, "\t", FieldKey::kEnter, 0, "\u25CB       "},
        EditCase{
            "characters above 127 beep", {"é", "Enter"}, "", FieldKey::kEnter, 1, "        "}));

// The editor overwrites only the cells it types into and erases nothing past them. "Bob" over
// "Robert Smith" therefore leaves "ert Smith" on screen, while the returned text is just "Bob".
TEST_F(Editor, TypingOverAnOldValueLeavesItsTailShown) {
  printAt(ui, 5, 20, "Robert Smith");
  platform.type("Bob").key("Enter");
  const FieldEditResult r = edit(22);
  EXPECT_EQ(r.text, "Bob");
  EXPECT_EQ(platform.textAt(5, 20, 12), "Bobert Smith");
}

// With EscMode::kDiscards, Esc returns an empty text even though "se" was typed, unlike
// kEndsField, where Esc keeps it.
TEST_F(Editor, DiscardModeThrowsAwayWhatWasTyped) {
  platform.type("se").key("Esc");
  const FieldEditResult r = edit(7, '*', EscMode::kDiscards);
  EXPECT_EQ(r.text, "");
  EXPECT_EQ(r.key, FieldKey::kEscape);
}

// Backspace puts the erase character '?' in the vacated cell 21. Cell 22 was never written, so it
// stays blank.
TEST_F(Editor, BackspaceWritesTheEraseCharacter) {
  platform.type("ab").key("Backspace").key("Enter");
  edit(7, '?');
  EXPECT_EQ(platform.textAt(5, 20, 3), "a? ");
}

TEST_F(Editor, MaskHidesWhatIsTyped) {
  platform.type("secret").key("Enter");
  // The last argument is the mask. Each typed character shows as '*', but the real text is
  // returned. Cell 26 stays blank because only six characters were typed.
  const FieldEditResult r = editField(forms, 5, 20, 7, '?', EscMode::kEndsField, '*');
  EXPECT_EQ(r.text, "secret");
  EXPECT_EQ(platform.textAt(5, 20, 7), "****** ");
}

// The check runs after "ab" is read and before Enter, when the cursor is two columns past the
// field start of 20.
TEST_F(Editor, ShowsTheCursorWhereTheNextCharacterGoes) {
  platform.type("ab")
      .at([&] {
        EXPECT_TRUE(ui.screen.cursorVisible());
        EXPECT_EQ(ui.screen.cursorColumn(), 22);
      })
      .key("Enter");
  edit();
}

} // namespace
} // namespace kw
