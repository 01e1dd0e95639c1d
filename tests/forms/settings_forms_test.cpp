// The alarm times form, the password and modem form with its check, and the address form.
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "form_test_support.h"
#include "forms/address_form.h"
#include "forms/alarm_form.h"
#include "forms/password_modem_form.h"
#include "platform/errors.h"

namespace kw {
namespace {

using test::readFile;
using test::writeFile;

std::string unsetAlarms() {
  std::string s;
  for (int i = 0; i < 15; ++i) s += "25:00";
  return s;
}

class AlarmForm : public test::FormTest {
protected:
  // Draws and runs the form; true when it was left before the script ran out.
  bool open() {
    drawAlarmTimesForm(forms);
    return run([&] { runAlarmTimesForm(forms); });
  }
};

// With the date and time fixed, the new form's screen can be compared with a stored fixture.
// Opening has already created alarms.nst with the 75 bytes of defaults.
TEST_F(AlarmForm, NewFileShowsAnEmptyForm) {
  platform.setDateTime(2026, 12, 12, 19, 5, 9);
  platform.at([&] { EXPECT_TRUE(test::matchesFixture(platform, "form_alarms_new")); }).key("Esc");
  EXPECT_TRUE(open());
  EXPECT_EQ(readFile("alarms.nst"), unsetAlarms());
}

// Enter through all 15 fields writes the record unchanged and shows "Times Saved". The form then
// waits for another key, so run reports it was not left.
TEST_F(AlarmForm, EnterFifteenTimesWritesTheSameRecordAndStaysOpen) {
  platform.key("A");
  for (int i = 0; i < 15; ++i) platform.key("Enter");
  EXPECT_FALSE(open()); // still waiting when the script ends
  EXPECT_EQ(readFile("alarms.nst"), unsetAlarms());
  EXPECT_EQ(platform.textAt(16, 54, 11), "Times Saved");
}

// "0745" is stored as typed, without a colon, padded with one space to 5. No second Esc follows,
// so the form is still open.
TEST_F(AlarmForm, FourDigitsAreStoredAsTyped) {
  platform.key("A").type("0745").key("Esc");
  EXPECT_FALSE(open());
  EXPECT_EQ(readFile("alarms.nst").substr(0, 5), "0745 ");
}

// The second field's "19:00" goes to bytes 5 to 9. The first Esc saves, and only the second Esc
// leaves.
TEST_F(AlarmForm, EscWithATextSavesAndTheFormStaysOpenUntilTheNextEsc) {
  platform.key("A")
      .key("Enter")
      .type("19:00")
      .key("Esc")
      .at([&] { EXPECT_EQ(platform.textAt(16, 54, 11), "Times Saved"); })
      .key("Esc");
  EXPECT_TRUE(open());
  EXPECT_EQ(readFile("alarms.nst"), "25:0019:00" + unsetAlarms().substr(10));
}

// Esc in the empty second field still saves "18:00", which was typed into the first field.
TEST_F(AlarmForm, EscOnAnEmptyFieldSavesTheTimesTypedBeforeIt) {
  platform.key("A")
      .type("18:00")
      .key("Enter")
      .key("Esc")
      .at([&] { EXPECT_EQ(platform.textAt(16, 54, 11), "Times Saved"); })
      .key("Esc");
  EXPECT_TRUE(open());
  EXPECT_EQ(readFile("alarms.nst"), "18:00" + unsetAlarms().substr(5));
}

// After six Enters, the next four fields are bytes 30 to 49 (fields 7 to 10), each 5 bytes and
// filled in order. Row 10 shows them left to right.
TEST_F(AlarmForm, FeedingTimesAreVisitedLeftToRight) {
  platform.key("A");
  for (int i = 0; i < 6; ++i) platform.key("Enter");
  platform.type("1")
      .key("Enter")
      .type("2")
      .key("Enter")
      .type("3")
      .key("Enter")
      .type("4")
      .key("Esc")
      .key("Esc");
  EXPECT_TRUE(open());
  EXPECT_EQ(readFile("alarms.nst").substr(30, 20), "1    2    3    4    ");
  EXPECT_EQ(platform.textAt(10, 32, 27), "1 1     2 2     3 3     4 4");
}

class PasswordModemForm : public test::FormTest {
protected:
  bool open() {
    drawPasswordModemForm(forms);
    return run([&] { runPasswordModemForm(forms); });
  }
};

TEST_F(PasswordModemForm, NewFilesShowTheDefaults) {
  platform.at([&] { EXPECT_TRUE(test::matchesFixture(platform, "form_password_modem_new")); })
      .key("Esc");
  EXPECT_TRUE(open());
}

// "p" starts the password field. Its 7 cells show '*' for each typed character and '?' for the
// rest. The file is padded with spaces to 7 bytes, readStoredPassword returns it without the
// padding, the mode is 0600, and the text never reaches the screen.
TEST_F(PasswordModemForm, PasswordIsStoredPaddedNeverShownAndOwnerOnly) {
  platform.key("p")
      .type("Kid5")
      .at([&] { EXPECT_EQ(platform.textAt(6, 38, 9), "( ****???"); })
      .key("Enter");
  platform.key("Esc");
  EXPECT_TRUE(open());
  EXPECT_EQ(readFile("AEPW.NST"), "Kid5   ");
  EXPECT_EQ(readStoredPassword().password, "Kid5");
  EXPECT_FALSE(readStoredPassword().passwordMissing);
  EXPECT_EQ(platform.textAt(4, 50, 8), "PW Saved");
  EXPECT_EQ(platform.textAt(6, 50, 19), "Re-Enter to change ");
  struct stat st {};
  ASSERT_EQ(stat("AEPW.NST", &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  EXPECT_EQ(platform.screenText().find("Kid5"), std::string::npos);
}

// Rewriting an existing file that is readable by everyone leaves it at 0600 with the new text.
TEST_F(PasswordModemForm, ExistingPasswordFileOpenToAllIsMadeOwnerOnlyWhenWritten) {
  writeFile("AEPW.NST", "old    ");
  ASSERT_EQ(chmod("AEPW.NST", 0644), 0);
  platform.key("p").type("new").key("Enter").key("Esc");
  EXPECT_TRUE(open());
  EXPECT_EQ(readFile("AEPW.NST"), "new    ");
  struct stat st {};
  ASSERT_EQ(stat("AEPW.NST", &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
}

// securePasswordFile lowers 0644 to 0600 without touching the bytes. With no file it creates
// nothing. A symbolic link in its place raises FatalError.
TEST_F(PasswordModemForm, AnExistingPasswordFileIsMadeOwnerOnlyAtStart) {
  writeFile("AEPW.NST", "old    ");
  ASSERT_EQ(chmod("AEPW.NST", 0644), 0);
  securePasswordFile();
  struct stat st {};
  ASSERT_EQ(stat("AEPW.NST", &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  EXPECT_EQ(readFile("AEPW.NST"), "old    ");
  ASSERT_EQ(unlink("AEPW.NST"), 0);
  securePasswordFile(); // none: nothing to do, and nothing made
  EXPECT_FALSE(test::fileExists("AEPW.NST"));
  ASSERT_EQ(symlink((dir_ / "elsewhere.txt").string().c_str(), "AEPW.NST"), 0);
  EXPECT_THROW(securePasswordFile(), FatalError); // a link is no password file
}

struct StoredPasswordCase {
  const char* name;
  std::string bytes;
  bool missing;
};

class StoredPassword : public PasswordModemForm,
                       public ::testing::WithParamInterface<StoredPasswordCase> {};

// An empty file and an all-NUL file count as missing. Seven blanks, or one character followed by
// NULs, count as a password.
TEST_P(StoredPassword, NeverWrittenBytesAreNoPassword) {
  writeFile("AEPW.NST", GetParam().bytes);
  EXPECT_EQ(readStoredPassword().passwordMissing, GetParam().missing) << GetParam().name;
}

INSTANTIATE_TEST_SUITE_P(
    Files, StoredPassword,
    ::testing::Values(StoredPasswordCase{"Empty", "", true},
                      StoredPasswordCase{"NulBytes", std::string(7, '\0'), true},
                      StoredPasswordCase{"Blanks", "       ", false},
                      StoredPasswordCase{"OneCharacterThenNul", std::string("k\0\0\0\0\0\0", 7),
                                         false}),
    [](const auto& info) { return std::string(info.param.name); });

// A symbolic link named "AEPW.NST" is never written through, dangling or not: the program
// stops with the file's name and the reason.
class PasswordFileLink : public PasswordModemForm, public ::testing::WithParamInterface<bool> {};

// Whether the link points at an existing file or at nothing, saving raises a FatalError naming
// AEPW.NST. A dangling target is not created, and an existing target keeps its bytes.
TEST_P(PasswordFileLink, IsNeverWrittenThrough) {
  const bool dangling = GetParam();
  const std::string target = (dir_ / "elsewhere.txt").string();
  if (!dangling) writeFile("elsewhere.txt", "unrelated");
  ASSERT_EQ(symlink(target.c_str(), "AEPW.NST"), 0);
  platform.key("p").type("Secret").key("Enter").key("Esc");
  try {
    open();
    FAIL() << "the link was used";
  } catch (const FatalError& e) {
    EXPECT_NE(std::string(e.what()).find("AEPW.NST"), std::string::npos) << e.what();
  }
  if (dangling) EXPECT_FALSE(test::fileExists("elsewhere.txt"));
  else EXPECT_EQ(readFile("elsewhere.txt"), "unrelated");
}

INSTANTIATE_TEST_SUITE_P(Links, PasswordFileLink, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Dangling" : "ToAFile"; });

// Enter on an empty entry leaves the stored bytes as they were but still shows "PW Saved".
TEST_F(PasswordModemForm, EmptyEntryKeepsTheOldPasswordAndStillSaysSaved) {
  writeFile("AEPW.NST", "old    ");
  platform.key("P").key("Enter").key("Esc");
  EXPECT_TRUE(open());
  EXPECT_EQ(readFile("AEPW.NST"), "old    ");
  EXPECT_EQ(platform.textAt(4, 50, 8), "PW Saved");
}

// Seven characters fill the field, so the eighth gives the one bell. Backspace leaves six '*'
// followed by '?', and "123456" is saved padded to 7.
TEST_F(PasswordModemForm, EighthCharacterBeepsAndBackspaceShowsTheQuestionMark) {
  platform.key("P")
      .type("12345678")
      .key("Backspace")
      .at([&] { EXPECT_EQ(platform.textAt(6, 40, 7), "******?"); })
      .key("Enter")
      .key("Esc");
  EXPECT_TRUE(open());
  EXPECT_EQ(platform.bells(), 1);
  EXPECT_EQ(readFile("AEPW.NST"), "123456 ");
}

// Keys that answer no modem question, such as the first Esc and "x", are ignored. The answers end
// up as the four one-byte fields "22N2", both on disk and in the in-memory record.
TEST_F(PasswordModemForm, ModemQuestionsIgnoreOtherKeysAndStoreTheAnswers) {
  platform.key("M").key("Esc").key("x").key("p").key("2").key("2").key("n").key("Esc");
  EXPECT_TRUE(open());
  EXPECT_EQ(readFile("modem.nst"), "22N2");
  EXPECT_EQ(platform.textAt(9, 38, 7), "(P)ulse");
  EXPECT_EQ(platform.textAt(15, 39, 1), "N");
  EXPECT_EQ(platform.textAt(8, 52, 11), "Modem Saved");
  EXPECT_EQ(forms.records.modem.buffer(), "22N2");
}

TEST_F(PasswordModemForm, ClickLeaves) {
  // A mouse click at row 3, column 3 is enough to leave the form.
  platform.click(3, 3);
  EXPECT_TRUE(open());
}

class PasswordCheck : public test::FormTest {};

// With no password file the check returns false. It shows the message with the cursor hidden,
// plays two tones, and waits at least 3000 ms of platform time, within the 5000 ms idle limit.
TEST_F(PasswordCheck, NoPasswordRefusesWithTonesAndAMessage) {
  platform.setIdleLimitMs(5000);
  const auto start = platform.monotonicMs();
  platform.at([&] {
    EXPECT_EQ(platform.textAt(20, 27, 26), "Please  ENTER  a password!");
    EXPECT_FALSE(ui.screen.cursorVisible());
  });
  EXPECT_FALSE(passwordRequiredCheck(forms));
  EXPECT_EQ(platform.tones(), (std::vector<RecordedTone>{{2675, 1}, {5634, 0.5}}));
  EXPECT_GE(platform.monotonicMs() - start, 3000);
  EXPECT_EQ(platform.textAt(18, 17, 8), "\u2561 Help \u255E");
}

// started is static so the captureless lambda can reach it. The check passes silently, and the
// second handler runs exactly once.
TEST_F(PasswordCheck, StoredPasswordLetsTheSittersScreenStart) {
  writeFile("AEPW.NST", "abc    ");
  static int started = 0;
  started = 0;
  runScreen(forms, ScreenCode::kSitter, {nullptr, [](Forms&) { ++started; }});
  EXPECT_EQ(started, 1);
  EXPECT_TRUE(platform.tones().empty());
}

class AddressForm : public test::FormTest {
protected:
  bool open() {
    return run([&] { runAddressForm(forms); });
  }
};

// Five Enters change nothing, so youradd.nst stays empty, yet "Saved" is shown.
TEST_F(AddressForm, EnterFiveTimesWritesNothingAndSaysSaved) {
  platform.key("A");
  for (int i = 0; i < 5; ++i) platform.key("Enter");
  platform.key("Esc");
  EXPECT_TRUE(open());
  EXPECT_EQ(readFile("youradd.nst"), "");
  EXPECT_EQ(platform.textAt(13, 34, 5), "Saved");
}

// The record is 108 bytes. The name sits at 0 and the address line at 35, each padded to 35. The
// phone at 100 is cut to 8 bytes, "555-123-". Reopening shows the name without its padding.
TEST_F(AddressForm, LinesAreCutToTheirFieldsAndShownTrimmed) {
  platform.key("a").type("The Parents").key("Enter").key("Enter").key("Enter").key("Enter");
  platform.type("555-123-4567").key("Enter");
  platform.key("A")
      .key("Enter")
      .type("1 Main St")
      .key("Enter")
      .key("Enter")
      .key("Enter")
      .key("Enter")
      .key("Esc");
  EXPECT_TRUE(open());
  const std::string bytes = readFile("youradd.nst");
  ASSERT_EQ(bytes.size(), 108u);
  EXPECT_EQ(bytes.substr(0, 35), "The Parents" + std::string(24, ' '));
  EXPECT_EQ(bytes.substr(35, 35), "1 Main St" + std::string(26, ' '));
  EXPECT_EQ(bytes.substr(100, 8), "555-123-");
  platform.key("Esc");
  EXPECT_TRUE(open());
  EXPECT_EQ(platform.textAt(7, 17, 29), "Your Name....... The Parents ");
}

// Backspace removes the "x", and "Bob" is stored padded with a space.
TEST_F(AddressForm, BackspaceRemovesTheLastCharacter) {
  platform.key("A").type("Bobx").key("Backspace").key("Enter");
  for (int i = 0; i < 4; ++i) platform.key("Enter");
  platform.key("Esc");
  EXPECT_TRUE(open());
  EXPECT_EQ(readFile("youradd.nst").substr(0, 4), "Bob ");
}

// The saved name and address appear inside the frame. A pressed key closes it and is consumed.
// Without a key it closes by itself after exactly 250000 ms; the idle limit is set 1000 ms higher
// so that wait is not cut short.
TEST_F(AddressForm, OurAddressClosesOnAKeyOrByItself) {
  writeFile("youradd.nst", "Smith" + std::string(30, ' ') + "Elm Road" + std::string(27, ' '));
  platform
      .at([&] {
        EXPECT_EQ(platform.textAt(11, 24, 22), "Our Name.......  Smith");
        EXPECT_EQ(platform.textAt(12, 24, 25), "Address Here...  Elm Road");
        EXPECT_EQ(platform.textAt(10, 3, 18), "\u2554\u2550\u2550\u2561 Our Address \u255E");
        EXPECT_EQ(platform.textAt(20, 28, 25), "║ Press <Any Key>       ║");
      })
      .key("x");
  showOurAddress(forms);
  EXPECT_FALSE(platform.keyboard().keyWaiting()); // the key was used up
  const auto start = platform.monotonicMs();
  platform.setIdleLimitMs(250000 + 1000);
  showOurAddress(forms);
  EXPECT_EQ(platform.monotonicMs() - start, 250000); // 250 s: time to read it to an operator
}

} // namespace
} // namespace kw
