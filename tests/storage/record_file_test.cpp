// Record files: padding, cutting, NUL bytes past the end, rounding of the record count.
#include "storage/record_file.h"

#include "storage/records.h"

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "platform/errors.h"
#include "storage/activity_log_file.h"
#include "storage/file_layer.h"
#include "test_support.h"

namespace kw {
namespace {

using test::readFile;
using test::writeFile;

// Each test runs in its own temporary folder, dir_.
class RecordFileTest : public test::InTempDir {};

TEST_F(RecordFileTest, EveryNewDataFileIsForItsOwnerOnlyWhateverTheUmask) {
  // With umask 0 any restriction to 0600 must come from the code itself, for both the record file
  // and the activity log.
  const mode_t previous = umask(0);
  RecordFile f;
  f.open(layout::kBabyInfo);
  f.write(1);
  appendLogEntry("At  9:00 PM  something - 12-13-2026");
  // Restored before the ASSERT inside the loop, which could otherwise return with umask still 0.
  umask(previous);
  for (const char* name : {layout::kBabyInfo.file, layout::kActivityLog.file}) {
    struct stat st {};
    ASSERT_EQ(stat(name, &st), 0) << name;
    EXPECT_EQ(st.st_mode & 0777, 0600u) << name;
  }
}

TEST_F(RecordFileTest, AWriteTheDiskTakesOnlyPartOfIsCutBackToWholeRecords) {
  // Two 55-byte entries fill 110 bytes; the limit of 130 then leaves 20 bytes for the third.
  for (int i = 0; i < 2; ++i) appendLogEntry("At  9:00 PM  something - 12-13-2026");
  {
    test::FileSizeLimit nearlyFull(2 * 55 + 20); // room for 20 bytes of the third entry
    EXPECT_THROW(appendLogEntry("At  9:01 PM  something else - 12-13-2026"), FatalError);
  }
  // The partly written third entry is cut away, leaving exactly the two whole ones.
  EXPECT_EQ(readFile(layout::kActivityLog.file).size(), 2u * 55);
  RecordFile f;
  f.open(layout::kWork);
  f.setField(1, "555-0100");
  {
    test::FileSizeLimit full(0);
    EXPECT_THROW(f.write(1), FatalError); // a record file is not left holding part of one
  }
  EXPECT_EQ(readFile(layout::kWork.file), "");
}

struct ReadOnlyCase {
  const char* name;
  bool exists;
};

class ReadOnlyDisk : public RecordFileTest, public ::testing::WithParamInterface<ReadOnlyCase> {};

TEST_P(ReadOnlyDisk, FilesAreReadAndOnlyWritingFails) {
  // Skipped where mounting is not allowed; with the disk read-only, reading still works and only
  // write throws.
  test::ScratchDisk disk(dir_ / "disk", 64);
  if (!disk.mounted()) GTEST_SKIP() << "no right to mount a disk of its own here";
  std::filesystem::current_path(dir_ / "disk");
  if (GetParam().exists) writeFile("work.nst", "555-0100");
  ASSERT_TRUE(disk.makeReadOnly());
  RecordFile f;
  f.open(layout::kWork);
  EXPECT_FALSE(f.writable());
  f.read(1);
  // A missing file reads as NUL bytes, just as on a writable disk.
  EXPECT_EQ(f.field(1).substr(0, 8), GetParam().exists ? "555-0100" : std::string(8, '\0'));
  try {
    f.write(1);
    FAIL() << "written on a read-only disk";
  } catch (const FatalError& e) {
    EXPECT_NE(std::string(e.what()).find("Read-only file system"), std::string::npos) << e.what();
  }
  f.close();
  // Leaves the mounted folder before disk is destroyed at the end of the scope.
  std::filesystem::current_path(dir_);
}

INSTANTIATE_TEST_SUITE_P(Files, ReadOnlyDisk,
                         ::testing::Values(ReadOnlyCase{"Existing", true},
                                           ReadOnlyCase{"Missing", false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(RecordFileTest, AFolderIsHeldByOneProgramAtATime) {
  // The lock is held through the returned descriptor. A second attempt fails with EWOULDBLOCK
  // instead of waiting, and after close the lock can be taken again.
  const int first = files::lockFile("edchk.nst");
  ASSERT_GE(first, 0);
  EXPECT_EQ(files::lockFile("edchk.nst"), -1); // a second open, as another program's
  EXPECT_EQ(errno, EWOULDBLOCK);
  files::close(first);
  const int again = files::lockFile("edchk.nst");
  EXPECT_GE(again, 0); // free once the first is gone
  files::close(again);
}

// With a symlink at the log's name, append throws and the link's target keeps its bytes.
TEST_F(RecordFileTest, TheLogIsNeverWrittenThroughALink) {
  writeFile("elsewhere.txt", "unrelated");
  ASSERT_EQ(symlink((dir_ / "elsewhere.txt").string().c_str(), layout::kActivityLog.file), 0);
  EXPECT_THROW(appendLogEntry("At  9:00 PM  something - 12-13-2026"), FatalError);
  EXPECT_EQ(readFile("elsewhere.txt"), "unrelated");
}

TEST_F(RecordFileTest, NewFileIsEmptyAndReadsAsNul) {
  RecordFile f;
  // Six 14-byte fields make up the 84-byte record.
  f.open("work.nst", 84, {14, 14, 14, 14, 14, 14});
  EXPECT_EQ(f.length(), 0);
  f.read(1);
  EXPECT_EQ(f.field(3), std::string(14, '\0'));
  // Reading a record of a new file creates no bytes on disk.
  EXPECT_EQ(readFile("work.nst"), "");
}

// Field 2 is padded with six blanks; field 5's 18 characters are cut to 14 at offset 4 × 14 = 56;
// field 1, never set, is written as NULs.
TEST_F(RecordFileTest, FieldsArePaddedOrCutAndUntouchedOnesStayNul) {
  RecordFile f;
  f.open("work.nst", 84, {14, 14, 14, 14, 14, 14});
  f.read(1);
  f.setField(2, "555-1234");
  f.setField(5, "123456789012345678");
  f.write(1);
  const std::string bytes = readFile("work.nst");
  ASSERT_EQ(bytes.size(), 84u);
  EXPECT_EQ(bytes.substr(0, 14), std::string(14, '\0'));
  EXPECT_EQ(bytes.substr(14, 14), "555-1234      ");
  EXPECT_EQ(bytes.substr(56, 14), "12345678901234");
}

// A 3-byte file fills a 4-byte record with one trailing NUL; a 9-byte file gives only its first 4
// bytes.
TEST_F(RecordFileTest, ShortFileReadsItsTailAsNulAndLongFileOnlyItsFirstRecord) {
  writeFile("modem.nst", "12Y");
  RecordFile f;
  f.open("modem.nst", 4, {1, 1, 1, 1});
  f.read(1);
  EXPECT_EQ(f.buffer(), std::string("12Y\0", 4));
  writeFile("modem.nst", "12N1extra");
  f.read(1);
  EXPECT_EQ(f.buffer(), "12N1");
}

struct CountCase {
  int length;
  int recordLength;
  int count;
};

class RecordCount : public RecordFileTest, public ::testing::WithParamInterface<CountCase> {};

TEST_P(RecordCount, RoundsToTheNearestHalfToEven) {
  const auto& c = GetParam();
  writeFile("f.nst", std::string(static_cast<std::size_t>(c.length), 'x'));
  RecordFile f;
  f.open("f.nst", static_cast<std::uint16_t>(c.recordLength), {c.recordLength});
  EXPECT_EQ(f.recordCount(), c.count) << c.length << " bytes";
}

INSTANTIATE_TEST_SUITE_P(Lengths, RecordCount,
                         ::testing::Values(CountCase{0, 75, 0}, CountCase{37, 75, 0},
                                           CountCase{38, 75, 1}, CountCase{74, 75, 1},
                                           CountCase{2, 4, 0}, CountCase{3, 4, 1},
                                           CountCase{6, 4, 2}, CountCase{10, 4, 2},
                                           CountCase{20, 40, 0}, CountCase{60, 40, 2}));

// A directory at the file's name makes open throw; the message carries both the name and the
// system's reason text.
TEST_F(RecordFileTest, FailureNamesTheFileAndTheReason) {
  std::filesystem::create_directory("alarms.nst");
  RecordFile f;
  try {
    f.open("alarms.nst", 75, {75});
    FAIL() << "no error";
  } catch (const FatalError& e) {
    EXPECT_NE(std::string(e.what()).find("alarms.nst"), std::string::npos);
    EXPECT_NE(std::string(e.what()).find("Is a directory"), std::string::npos);
  }
}

// A first start cut short leaves fields never written (NUL bytes); the next start gives
// them their defaults, and leaves what the parents set alone.
struct DefaultsCase {
  // file picks the record checked below; before is the bytes written ahead of the start; after is
  // the expected result both on disk and in memory.
  const char* name;
  const char* file;
  std::string before;
  std::string after;
};

class PartlyWrittenDefaults : public RecordFileTest,
                              public ::testing::WithParamInterface<DefaultsCase> {};

// Joins n copies of t, e.g. 15 copies of the 5-byte "25:00" make the 75-byte alarm record.
std::string times(int n, const std::string& t) {
  std::string s;
  for (int i = 0; i < n; ++i) s += t;
  return s;
}

TEST_P(PartlyWrittenDefaults, AreCompletedAtTheNextStart) {
  const DefaultsCase& c = GetParam();
  writeFile(c.file, c.before);
  Records records;
  openRecordFiles(records);
  EXPECT_EQ(readFile(c.file), c.after) << c.name;
  // Only the modem and alarms files appear in the cases, so either name selects its record.
  const RecordFile& f = std::string(c.file) == "modem.nst" ? records.modem : records.alarms;
  EXPECT_EQ(f.buffer(), c.after) << "the record in memory";
  closeRecordFiles(records);
}

// Any field holding a NUL is given its default in full, even the torn "25:\0\0", while complete
// fields stay. "22\0\0" becomes "22Y1", and the 3-byte "22N" gains only its fourth field.
INSTANTIATE_TEST_SUITE_P(
    Files, PartlyWrittenDefaults,
    ::testing::Values(
        DefaultsCase{"new", "alarms.nst", "", times(15, "25:00")},
        DefaultsCase{"three alarms written", "alarms.nst",
                     times(3, "25:00") + std::string(60, '\0'), times(15, "25:00")},
        DefaultsCase{"file cut after eight alarms", "alarms.nst", times(8, "25:00"),
                     times(15, "25:00")},
        DefaultsCase{"a torn field", "alarms.nst",
                     times(4, "25:00") + std::string("25:\0\0", 5) + times(10, "25:00"),
                     times(15, "25:00")},
        DefaultsCase{"set alarms stay", "alarms.nst", "07:30" + times(13, "25:00") + "21:45",
                     "07:30" + times(13, "25:00") + "21:45"},
        DefaultsCase{"new modem", "modem.nst", "", "11Y1"},
        DefaultsCase{"modem cut after two fields", "modem.nst", std::string("22\0\0", 4), "22Y1"},
        DefaultsCase{"modem file of three bytes", "modem.nst", "22N", "22N1"},
        DefaultsCase{"modem settings stay", "modem.nst", "21N2", "21N2"}),
    [](const auto& info) {
      // Blanks become underscores, because googletest accepts only letters, digits and underscores
      // in parameter names.
      std::string n;
      for (char ch : std::string(info.param.name)) n += ch == ' ' ? '_' : ch;
      return n;
    });

} // namespace
} // namespace kw
