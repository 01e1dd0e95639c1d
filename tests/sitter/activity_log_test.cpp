// The activity log: its entries as a table, the file they are appended to, and the viewer.
#include "sitter/activity_log.h"

#include <gtest/gtest.h>

#include "forms/forms.h"
#include "storage/activity_log_file.h"
#include "test_support.h"
#include "ui/primitives.h"

namespace kw {
namespace {

using test::readFile;
using test::writeFile;

struct EntryCase {
  const char* name;
  SitterEvent event;
  // This is read only for kEmergencyCalled. The scan code from kF2 to kF7 chooses which service
  // the text names.
  int emergencyIndex;
  // This flag is set for two cases. With kWrongEscPassword it gives the ESC text, and with kNone
  // it gives the log-password text.
  bool wrongPassword;
  // kModeRebootRecovery gives the re-boot text even though the event is kNone.
  int modeFlag;
  const char* text;
};

class LogEntry : public ::testing::TestWithParam<EntryCase> {};

// The expected line is "At  ", the time with seconds, the case's text and then month-day with no
// year. For the Friend case that gives "At  21:05:33  a friend is called - 06-14". Each text opens
// with two blanks and ends with " - ".
TEST_P(LogEntry, HasTheTimeTheEventsTextAndTheDate) {
  const EntryCase& c = GetParam();
  SitterState s;
  s.currentEvent = c.event;
  s.emergencyIndex = c.emergencyIndex;
  s.wrongPasswordFlag = c.wrongPassword;
  const DateTime now{2026, 6, 14, 21, 5, 33, 0};
  EXPECT_EQ(logEntryText(s, c.modeFlag, now), std::string("At  21:05:33") + c.text + "06-14");
  // logEntryText clears the flag on the state it is given. For cases that start with the flag
  // false, this check holds trivially.
  EXPECT_FALSE(s.wrongPasswordFlag); // a wrong password is logged once
}

constexpr int kNormal = kModeNormal;
// The last argument turns each case's name into the suffix of its generated test, so a failure
// names the event.
INSTANTIATE_TEST_SUITE_P(
    Events, LogEntry,
    ::testing::Values(
        EntryCase{"WrongEsc", SitterEvent::kWrongEscPassword, 0, true, kNormal,
                  "  wrong ESC password is entered - "},
        EntryCase{"Friend", SitterEvent::kFriendCalled, 0, false, kNormal,
                  "  a friend is called - "},
        EntryCase{"I", SitterEvent::kInstructionsViewed, 0, false, kNormal,
                  "  the <I> key is pressed - "},
        EntryCase{"L", SitterEvent::kSpecialInfoViewed, 0, false, kNormal,
                  "  the <L> key is pressed - "},
        EntryCase{"Work", SitterEvent::kWorkCalled, 0, false, kNormal, "  my <W>ork is called - "},
        EntryCase{"School", SitterEvent::kSchoolCalled, 0, false, kNormal,
                  "  the <S>chool is called - "},
        EntryCase{"Extra", SitterEvent::kExtraCalled, 0, false, kNormal,
                  "  the <E>xtra # is called - "},
        EntryCase{"Scrolled", SitterEvent::kPagesScrolled, 0, false, kNormal,
                  "  the pages were scrolled - "},
        EntryCase{"Parents", SitterEvent::kParentsCalled, 0, false, kNormal, "  I was called - "},
        EntryCase{"WhereAt", SitterEvent::kWhereAtViewed, 0, false, kNormal,
                  "  where I'm at is viewed - "},
        EntryCase{"F2", SitterEvent::kEmergencyCalled, scan::kF2, false, kNormal,
                  "  911 was called - "},
        EntryCase{"F3", SitterEvent::kEmergencyCalled, scan::kF3, false, kNormal,
                  "  the Police were called - "},
        EntryCase{"F4", SitterEvent::kEmergencyCalled, scan::kF4, false, kNormal,
                  "  the Fire Dept. was called - "},
        EntryCase{"F5", SitterEvent::kEmergencyCalled, scan::kF5, false, kNormal,
                  "  the Hospital was called - "},
        EntryCase{"F6", SitterEvent::kEmergencyCalled, scan::kF6, false, kNormal,
                  "  the Doctor was called - "},
        EntryCase{"F7", SitterEvent::kEmergencyCalled, scan::kF7, false, kNormal,
                  "  an Ambulance was called - "},
        EntryCase{"Help", SitterEvent::kHelpViewed, 0, false, kNormal, "  the help is viewed - "},
        EntryCase{"FirstAid", SitterEvent::kFirstAidRead, 0, false, kNormal,
                  "  the First Aid is read - "},
        EntryCase{"Address", SitterEvent::kOurAddressRead, 0, false, kNormal,
                  "  our address was read - "},
        EntryCase{"WrongLog", SitterEvent::kNone, 0, true, kNormal,
                  "  wrong log password is entered - "},
        EntryCase{"Reboot", SitterEvent::kNone, 0, false, kModeRebootRecovery,
                  "  the computer was re-booted - "}),
    [](const auto& info) { return std::string(info.param.name); });

class ActivityLog : public test::InTempDir {
protected:
  // ui is built on platform, so platform must be declared before ui. Members are initialised in
  // declaration order, and platform is declared above ui.
  ActivityLog() : ui(platform) {}
  void SetUp() override {
    test::InTempDir::SetUp();
    ui.scheme = {1, 7, 7, 1};
    initMouse(ui);
    platform.setIdleLimitMs(100);
  }
  // The result is exactly 40 characters: 12 for "At  20:nn:00", 23 for the text and 5 for the
  // date. This is why the viewer checks read 40 cells. The 56-byte buffer holds a full 55-byte
  // record and its terminator, and n stays two digits up to 99.
  std::string entry(int n) {
    char text[56];
    std::snprintf(text, sizeof text, "At  20:%02d:00  the help is viewed - 12-12", n);
    return text;
  }
  // These go straight to the file through the free function, not through kept, so nothing waits in
  // memory.
  void appendEntries(int n) {
    for (int i = 1; i <= n; ++i) appendLogEntry(entry(i));
  }
  // This returns false only when the script ran out of input while the viewer was still waiting,
  // so true means the viewer left by itself.
  bool view() {
    try {
      showActivityLog(ui, kept);
      return true;
    } catch (const ScriptExhausted&) {
      return false;
    }
  }
  FakePlatform platform;
  Ui ui;
  // This holds the entries the disk refused. The viewer is handed it so that it can show them and
  // try to write them again.
  KeptWrites kept;
};

// Each record is the 40-character entry padded with blanks to 55 bytes, with no separator between
// records. Two records therefore make 110 bytes.
TEST_F(ActivityLog, EntriesArePaddedRecordsInTheOrderWritten) {
  appendEntries(2);
  const std::string bytes = readFile("activity.nst");
  ASSERT_EQ(bytes.size(), 110u);
  EXPECT_EQ(bytes.substr(0, 55), entry(1) + std::string(55 - entry(1).size(), ' '));
  EXPECT_EQ(bytes.substr(55, 55), entry(2) + std::string(55 - entry(2).size(), ' '));
}

// The ten stray bytes make the file 175 bytes, which is not a whole number of records. The append
// cuts back to 165 bytes, writes record 4 at offset 165 and ends at 220.
TEST_F(ActivityLog, ATornLastRecordNeverHidesTheEntriesBefore) {
  appendEntries(3);
  const std::string whole = readFile("activity.nst");
  writeFile("activity.nst", whole + std::string(10, 'x')); // a crash in the middle of a write
  appendLogEntry(entry(4));
  const std::string bytes = readFile("activity.nst");
  ASSERT_EQ(bytes.size(), 220u);
  EXPECT_EQ(bytes.substr(0, 165), whole);
  EXPECT_EQ(bytes.substr(165, entry(4).size()), entry(4));
}

// Each key runs a fresh viewer on an empty log. Even K just leaves, because there is nothing to
// delete.
TEST_F(ActivityLog, EmptyLogSaysSoAndAnyKeyLeaves) {
  for (const char* key : {"Enter", "Esc", "K", "PgUp"}) {
    platform.at([&] { EXPECT_EQ(platform.textAt(10, 37, 5), "Empty"); }).key(key);
    EXPECT_TRUE(view()) << key;
  }
}

// A page shows ten entries on rows 4 to 13. The second page shows entries 11 and 12 and blanks the
// rows below them.
TEST_F(ActivityLog, TwelveEntriesPageTenAtATimeAndGoBackToTheTop) {
  appendEntries(12);
  platform.at([&] {
    EXPECT_EQ(platform.textAt(4, 13, 40), entry(1));
    EXPECT_EQ(platform.textAt(13, 13, 40), entry(10));
    EXPECT_EQ(platform.textAt(16, 12, 57),
              "<PgDn>  <PgUp>    <Esc>=Return    <K>=Kill log    <Mouse>");
  });
  platform.key("PgDn").at([&] {
    EXPECT_EQ(platform.textAt(4, 13, 40), entry(11));
    EXPECT_EQ(platform.textAt(5, 13, 40), entry(12));
    EXPECT_EQ(platform.textAt(6, 13, 40), std::string(40, ' '));
    EXPECT_EQ(platform.textAt(14, 57, 12), "<End of log>");
  });
  platform.key("PgDn").key("Enter"); // nothing more at the end
  platform.key("PgUp").at([&] {
    EXPECT_EQ(platform.textAt(4, 13, 40), entry(1));
    EXPECT_EQ(platform.textAt(14, 57, 12), "<Top of log>");
  });
  platform.key("Esc");
  EXPECT_TRUE(view());
  // Over the whole session exactly one tone is heard, and paging and leaving add none.
  ASSERT_EQ(platform.tones().size(), 1u);
  EXPECT_EQ(platform.tones()[0], (RecordedTone{674, 1}));
}

// Following the test's name, a left click pages on, button value 2 goes to the top and 4 leaves.
// Each press is followed by a 0 release.
TEST_F(ActivityLog, ButtonsPageLeftNextRightTopMiddleLeave) {
  appendEntries(12);
  platform.click(40, 10).at([&] { EXPECT_EQ(platform.textAt(4, 13, 40), entry(11)); });
  platform.mouse(40, 10, 2).mouse(40, 10, 0).at(
      [&] { EXPECT_EQ(platform.textAt(4, 13, 40), entry(1)); });
  platform.mouse(40, 10, 4).mouse(40, 10, 0);
  EXPECT_TRUE(view());
}

// The size limit of 110 bytes stops the file at the two records it already holds. Entries 3 and 4
// therefore stay in kept, and the viewer shows them after the disk's own entries on rows 6 and 7.
TEST_F(ActivityLog, EntriesTheDiskDidNotTakeAreShownAfterItsOwnAndWrittenWhenItTakesThem) {
  appendEntries(2);
  {
    test::FileSizeLimit full(2 * 55); // the disk takes nothing more
    kept.appendLogEntry(entry(3));
    kept.appendLogEntry(entry(4));
    EXPECT_EQ(kept.keptEntries().size(), 2u);
    const auto problem = kept.takeProblem();
    ASSERT_TRUE(problem.has_value());
    EXPECT_EQ(problem->file, "activity.nst");
    EXPECT_NE(problem->reason.find("activity.nst"), std::string::npos) << problem->reason;
    EXPECT_FALSE(kept.takeProblem().has_value());        // told once until a write works again
    // The file is still exactly 110 bytes, so a refused write adds no bytes at all.
    EXPECT_EQ(readFile("activity.nst").size(), 2u * 55); // no partial record
    platform.at([&] {
      for (int i = 1; i <= 4; ++i) EXPECT_EQ(platform.textAt(3 + i, 13, 40), entry(i)) << i;
    });
    platform.key("Esc");
    EXPECT_TRUE(view()); // the viewer tried them again, in vain: they are still kept
    EXPECT_EQ(kept.keptEntries().size(), 2u);
  }
  // Viewing the log with room on the disk writes what waited, in order.
  platform.key("Esc");
  EXPECT_TRUE(view());
  EXPECT_TRUE(kept.keptEntries().empty());
  EXPECT_EQ(readFile("activity.nst").size(), 4u * 55);
  EXPECT_EQ(readFile("activity.nst").substr(3 * 55, entry(4).size()), entry(4));
  // The new limit of 220 bytes refuses entry 5. Since the retry had succeeded, the problem is
  // reported once more.
  test::FileSizeLimit fullAgain(4 * 55);
  kept.appendLogEntry(entry(5));
  EXPECT_TRUE(kept.takeProblem().has_value()); // told again: a write had worked since
}

// A lowercase k also deletes the log. The file remains as zero bytes, and the next append starts
// at offset 0.
TEST_F(ActivityLog, KDeletesTheLogAndTheNextEntryIsRecordOne) {
  appendEntries(3);
  platform.key("k");
  EXPECT_TRUE(view());
  EXPECT_EQ(readFile("activity.nst"), "");
  appendLogEntry(entry(7));
  EXPECT_EQ(readFile("activity.nst").substr(0, entry(7).size()), entry(7));
}

} // namespace
} // namespace kw
