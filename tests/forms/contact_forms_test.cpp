// The four contact forms: screens, passes, file bytes, and the 12-hour clock.
#include "forms/contact_forms.h"

#include <gtest/gtest.h>

#include "form_test_support.h"
#include "platform/errors.h"

namespace kw {
namespace {

using test::readFile;

// Tests the four contact forms through the fake platform that the shared fixture provides. Each
// test queues keys, clicks and mid-run checks on the platform, then lets run() drive
// formCommandLoop or showWhereabouts, and afterwards checks the record files' exact bytes and the
// screen cells. A form is drawn before its loop runs. The at() callbacks check the screen when the
// queue reaches them, before the keys that follow. The parameterized suite fixes the exact output
// of formatHour12 for well-formed, out-of-range, blank, NUL, short and empty times.
struct HourCase {
  std::string stored;
  std::string shown;
};

class Hour12 : public ::testing::TestWithParam<HourCase> {};

TEST_P(Hour12, AsTheWhereaboutsPageShowsIt) {
  // The stored text is passed as both arguments, and it is also streamed into the failure message
  // so a failing row can be told apart, even the NUL and blank rows that print unreadably.
  EXPECT_EQ(formatHour12(GetParam().stored, GetParam().stored), GetParam().shown)
      << GetParam().stored;
}

// Each expected string is the exact output, down to the leading blank that some rows have and
// others lack. The rows for 25:00, all NULs, all blanks, a misplaced colon and the empty string
// fix what odd input produces, so any change in padding fails here.
INSTANTIATE_TEST_SUITE_P(
    Times, Hour12,
    ::testing::Values(HourCase{"00:15", "12:15"}, HourCase{"09:30", " 9:30"},
                      HourCase{"11:05", " 11:05"}, HourCase{"12:45", "12:45"},
                      HourCase{"13:00", "1:00"}, HourCase{"23:59", "11:59"},
                      HourCase{"25:00", " 25:00"},
                      HourCase{std::string(5, '\0'), std::string(" 0") + std::string(3, '\0')},
                      HourCase{"     ", " 0   "}, HourCase{"9:30 ", " 930 "},
                      HourCase{"14:30", "2:30"}, HourCase{"12", "12"}, HourCase{"", " 0"}));

// With an empty second argument only the hour comes back, converted to the 12-hour clock: 21
// becomes 9, and the minutes and seconds are dropped.
TEST(Hour12WithoutField, GivesTheHourAlone) { EXPECT_EQ(formatHour12("21:45:10", ""), "9"); }

class ContactForms : public test::FormTest {};

// The record is 84 bytes: 14 typed and blank-padded, 14 NULs for the untouched second field, 14
// typed, then 42 NULs. A field that was never typed in stays NUL and does not become blanks.
TEST_F(ContactForms, WorkAndSchoolPassWritesTypedFieldsPaddedAndTheRestNul) {
  drawWorkSchool(forms);
  // A starts a pass and each Enter accepts one field, so the two numbers land in the first and
  // third fields.
  platform.key("A").type("555-0101").key("Enter").key("Enter").type("555-0303").key("Enter");
  platform.key("Enter")
      .key("Enter")
      .key("Enter")
      .at([&] { EXPECT_TRUE(test::matchesFixture(platform, "form_work_school_saved")); })
      .key("Esc");
  EXPECT_TRUE(run([&] { formCommandLoop(forms, workSchoolForm()); }));
  std::string expected =
      "555-0101      " + std::string(14, '\0') + "555-0303      " + std::string(42, '\0');
  EXPECT_EQ(readFile("work.nst"), expected);
}

TEST_F(ContactForms, EnterOnEveryFieldStillWritesAndSaysSaved) {
  drawEmergencyNumbers(forms);
  platform.key("a");
  for (int i = 0; i < 14; ++i) platform.key("Enter");
  // Enter leaves every field as it was, yet the record is still written, as 188 NULs, and the
  // Saved message appears at row 15, column 54.
  EXPECT_FALSE(run([&] { formCommandLoop(forms, emergencyForm()); }));
  EXPECT_EQ(readFile("emergen.nst"), std::string(188, '\0'));
  EXPECT_EQ(platform.textAt(15, 54, 9), "#'s Saved");
}

TEST_F(ContactForms, ARecordTheDiskDidNotTakeIsNeverShownAsSaved) {
  drawEmergencyNumbers(forms);
  platform.key("a").type("555-0111").key("Esc");
  // A size limit of zero makes the write fail, so the loop throws FatalError. The message cells
  // must stay blank.
  test::FileSizeLimit full(0);
  EXPECT_THROW(run([&] { formCommandLoop(forms, emergencyForm()); }), FatalError);
  EXPECT_EQ(platform.textAt(15, 54, 9), std::string(9, ' '));
  EXPECT_EQ(readFile("emergen.nst"), ""); // and nothing of it on the disk
}

TEST_F(ContactForms, SecondPassFirstBlanksTheSavedMessage) {
  drawWorkSchool(forms);
  platform.key("A");
  for (int i = 0; i < 6; ++i) platform.key("Enter");
  // A second A must clear the nine-cell Saved message on row 13 before anything else happens.
  platform.key("A")
      .at([&] { EXPECT_EQ(platform.textAt(13, 54, 9), std::string(9, ' ')); })
      .key("Esc");
  EXPECT_TRUE(run([&] { formCommandLoop(forms, workSchoolForm()); }));
}

TEST_F(ContactForms, EscAfterOneLetterOnTheThirdFieldSavesAndLeaves) {
  drawSecondaryNumbers(forms);
  // The third field gets only "x" before Esc. The 240-byte record holds fields of 22, 14 and 22
  // characters, each padded with blanks.
  platform.key("A").type("Ann").key("Enter").type("555").key("Enter").type("x").key("Esc");
  EXPECT_TRUE(run([&] { formCommandLoop(forms, secondaryForm()); }));
  const std::string bytes = readFile("second.nst");
  ASSERT_EQ(bytes.size(), 240u);
  EXPECT_EQ(bytes.substr(0, 22), "Ann" + std::string(19, ' '));
  EXPECT_EQ(bytes.substr(22, 14), "555" + std::string(11, ' '));
  EXPECT_EQ(bytes.substr(36, 22), "x" + std::string(21, ' '));
  EXPECT_EQ(platform.textAt(15, 54, 5), "Saved");
}

TEST_F(ContactForms, EscOnAnEmptyFieldAfterTypedFieldsSavesThem) {
  drawWhereabouts(forms);
  platform.key("A");
  for (int i = 0; i < 6; ++i) platform.type("v" + std::to_string(i)).key("Enter");
  platform.key("Esc"); // the seventh slot, nothing typed
  // Called with false, the page is edited. Redrawn and called with true, it shows the record read
  // back from the file: v0 on row 3 and v5 on row 6, at column 25.
  EXPECT_TRUE(run([&] { showWhereabouts(forms, false); }));
  // What the record shows is on the disk: nothing typed is lost at the next start.
  const std::string bytes = readFile("babyinfo.nst");
  ASSERT_EQ(bytes.size(), 269u);
  EXPECT_EQ(bytes.substr(0, 2), "v0");
  EXPECT_EQ(platform.textAt(15, 54, 5), "Saved");
  drawWhereabouts(forms);
  showWhereabouts(forms, true);
  EXPECT_EQ(platform.textAt(3, 25, 2), "v0");
  EXPECT_EQ(platform.textAt(6, 25, 2), "v5");
}

TEST_F(ContactForms, EscOnTheFirstFieldWithNothingTypedWritesNothing) {
  drawWorkSchool(forms);
  platform.key("A").key("Enter").key("Esc"); // Enter keeps the first field as it was
  EXPECT_TRUE(run([&] { formCommandLoop(forms, workSchoolForm()); })); // the form is left
  EXPECT_EQ(readFile("work.nst"), "");
}

TEST_F(ContactForms, ArrivalTypedIn24HoursShowsIn12) {
  drawWhereabouts(forms);
  // Arrival is the second field. It is stored at offset 22 just as typed, in 24-hour form, and
  // only the display turns it into "9:30 " at row 3, column 51.
  platform.key("A").type("Dinner").key("Enter").type("21:30").key("Enter");
  for (int i = 0; i < 17; ++i) platform.key("Enter");
  platform.key("Esc");
  EXPECT_TRUE(run([&] { showWhereabouts(forms, false); }));
  EXPECT_EQ(readFile("babyinfo.nst").substr(22, 5), "21:30");
  drawWhereabouts(forms);
  showWhereabouts(forms, true);
  EXPECT_EQ(platform.textAt(3, 51, 5), "9:30 ");
}

TEST_F(ContactForms, NewWhereaboutsPageShowsABlankAndZeroInEveryTimeColumn) {
  drawWhereabouts(forms);
  platform.key("Esc");
  EXPECT_TRUE(run([&] { showWhereabouts(forms, false); }));
  EXPECT_TRUE(test::matchesFixture(platform, "form_whereabouts_new"));
}

TEST_F(ContactForms, DoctorsNameCoversItsDotsAndOneMore) {
  // Label, name, one blank, dots and a blank fill 24 cells. Twelve letters leave 5 dots, since
  // 5+12+1+5+1 makes 24.
  forms.records.emergency.setField(field::kDoctorName, "Dr. Zhivago!");
  forms.records.emergency.setField(field::kDentistName, "Dr. Molar");
  drawEmergencyNumbers(forms);
  EXPECT_EQ(platform.textAt(5, 12, 24), "Name:Dr. Zhivago! ..... ");
  EXPECT_EQ(platform.textAt(13, 12, 24),
            "Name:Dr. Molar ........ "); // nine letters leave eight dots
  EXPECT_EQ(platform.textAt(4, 37, 17), "Hospital........ ");
}

TEST_F(ContactForms, SecondaryMarkerShowsOnce) {
  // One draw uses up secondaryMarker. A value of 2 puts the marker on row 8 and then resets it to
  // 0, so the next draw shows a blank.
  forms.secondaryMarker = 2;
  drawSecondaryNumbers(forms);
  EXPECT_EQ(platform.textAt(8, 12, 12), "Call 2nd \u25BA│ ");
  EXPECT_EQ(forms.secondaryMarker, 0);
  drawSecondaryNumbers(forms);
  EXPECT_EQ(platform.textAt(8, 12, 12), "Call 2nd  │ ");
}

TEST_F(ContactForms, ClickWhileWaitingLeavesAndDuringAPassOnlyAfterIt) {
  drawWorkSchool(forms);
  // The click comes during the pass, so it is acted on only after the six Enters have finished the
  // pass and the record is written.
  platform.key("A")
      .click(5, 5)
      .key("Enter")
      .key("Enter")
      .key("Enter")
      .key("Enter")
      .key("Enter")
      .key("Enter");
  EXPECT_TRUE(run([&] { formCommandLoop(forms, workSchoolForm()); }));
  EXPECT_EQ(readFile("work.nst").size(), 84u); // the pass finished and wrote, then the click left
}

TEST_F(ContactForms, OtherKeysInTheCommandLoopAreIgnored) {
  drawWorkSchool(forms);
  // None of these keys starts a pass or rings the bell, and nothing is written.
  platform.key("F1").key("Up").key("x").key("PgDn").key("a").key("Esc");
  EXPECT_TRUE(run([&] { formCommandLoop(forms, workSchoolForm()); }));
  EXPECT_EQ(platform.bells(), 0);
  EXPECT_EQ(readFile("work.nst"), "");
}

} // namespace
} // namespace kw
