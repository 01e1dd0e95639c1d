// The descriptions form with its paging, and the two notes forms.
#include "forms/notes_forms.h"

#include <gtest/gtest.h>

#include "form_test_support.h"

namespace kw {
namespace {

using test::readFile;

class NotesForms : public test::FormTest {};

// Drawing page 1 gives the child heading, the paging hint and the first field label, and plays two
// tones in that order.
TEST_F(NotesForms, NewDescriptionsShowChildOneAndSoundTwoTones) {
  drawDescriptions(forms, 1);
  EXPECT_EQ(platform.textAt(3, 57, 8), "Child #1");
  EXPECT_EQ(platform.textAt(16, 12, 57),
            "Use PgDn to view other descriptions               Page 1 ");
  EXPECT_EQ(platform.textAt(4, 15, 19), "Name ............. ");
  EXPECT_EQ(platform.tones(), (std::vector<RecordedTone>{{6457, 2}, {647, 0.7}}));
}

// PgDn and capital Q both advance the page, and lowercase q does not. A third advance goes from
// Child #3 back to Child #1. The four drawings (the first and three advances) give 2 × 4 = 8
// tones.
TEST_F(NotesForms, PgDnAndCapitalQPageButLowerQDoesNot) {
  drawDescriptions(forms, 1);
  platform.key("PgDn").at([&] { EXPECT_EQ(platform.textAt(3, 57, 8), "Child #2"); });
  platform.key("Q").at([&] { EXPECT_EQ(platform.textAt(3, 57, 8), "Child #3"); });
  platform.key("q").at([&] { EXPECT_EQ(platform.textAt(3, 57, 8), "Child #3"); });
  platform.key("PgDn")
      .at([&] {
        EXPECT_EQ(platform.textAt(3, 57, 8), "Child #1");
        EXPECT_EQ(platform.textAt(16, 66, 3), " 1 ");
      })
      .key("Esc");
  EXPECT_TRUE(run([&] { runDescriptionsForm(forms); }));
  EXPECT_EQ(platform.tones().size(), 8u); // two for each of the four drawings
}

// "A" on page 2 edits the second child. Esc with a text saves only descrip2.nst, 126 bytes long,
// with the first field padded with spaces to 35. descrip.nst stays empty.
TEST_F(NotesForms, EditOnPageTwoWritesTheSecondChild) {
  drawDescriptions(forms, 1);
  platform.key("PgDn").key("A").type("Emma").key("Esc");
  EXPECT_TRUE(run([&] { runDescriptionsForm(forms); }));
  EXPECT_EQ(readFile("descrip.nst"), "");
  const std::string bytes = readFile("descrip2.nst");
  ASSERT_EQ(bytes.size(), 126u);
  EXPECT_EQ(bytes.substr(0, 35), "Emma" + std::string(31, ' '));
  EXPECT_EQ(platform.textAt(15, 51, 18), "Descriptions saved");
}

// PgDn during an edit pass is refused with one bell, and the heading stays Child #2.
TEST_F(NotesForms, PgDnDuringAPassBeepsAndDoesNotPage) {
  drawDescriptions(forms, 1);
  platform.key("PgDn").key("A").key("PgDn").key("Esc");
  EXPECT_TRUE(run([&] { runDescriptionsForm(forms); }));
  EXPECT_EQ(platform.bells(), 1);
  EXPECT_EQ(platform.textAt(3, 57, 8), "Child #2");
}

// Ten Enters finish the pass on page 3. A second "A" starts a new pass on the same page, and "7"
// is stored padded to 35.
TEST_F(NotesForms, CompletePassOnPageThreeThenEditAgain) {
  drawDescriptions(forms, 1);
  platform.key("PgDn").key("PgDn").key("A");
  for (int i = 0; i < 10; ++i) platform.key("Enter");
  platform.key("A").type("7").key("Esc");
  EXPECT_TRUE(run([&] { runDescriptionsForm(forms); }));
  EXPECT_EQ(readFile("descrip3.nst").substr(0, 35), "7" + std::string(34, ' '));
}

// Thirteen Enters skip every field and still write the file. Field 1 holds "Peanuts" padded to 33,
// and the other 429 − 33 = 396 bytes were never set, so they stay NUL.
TEST_F(NotesForms, SpecialMiscWithEveryFieldSkippedWritesItsContents) {
  forms.records.misc.setField(1, "Peanuts");
  drawSpecialMisc(forms);
  EXPECT_EQ(platform.textAt(3, 13, 25), " Allergies      │ Peanuts");
  EXPECT_EQ(platform.textAt(5, 29, 2), "│ ");
  platform.key("A");
  for (int i = 0; i < 13; ++i) platform.key("Enter");
  platform.key("Esc");
  EXPECT_TRUE(run([&] { formCommandLoop(forms, specialMiscForm()); }));
  const std::string bytes = readFile("misc.nst");
  ASSERT_EQ(bytes.size(), 429u);
  EXPECT_EQ(bytes.substr(0, 33), "Peanuts" + std::string(26, ' '));
  EXPECT_EQ(bytes.substr(33), std::string(396, '\0'));
  EXPECT_EQ(platform.textAt(16, 54, 5), "Saved");
}

// The 51st 'm' is refused with the single bell, so exactly 50 are stored.
TEST_F(NotesForms, MiscInfoLinesAreFiftyWide) {
  drawMiscInfo(forms);
  platform.key("A").type(std::string(51, 'm')).key("Esc");
  EXPECT_TRUE(run([&] { formCommandLoop(forms, miscInfoForm()); }));
  EXPECT_EQ(readFile("miscinfo.nst").substr(0, 50), std::string(50, 'm'));
  EXPECT_EQ(platform.bells(), 1);
}

} // namespace
} // namespace kw
