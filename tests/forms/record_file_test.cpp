// Record files: padding, cutting, NUL bytes past the end, rounding of the record count.
#include "forms/record_file.h"

#include <gtest/gtest.h>

#include "platform/errors.h"
#include "test_support.h"

namespace kw {
namespace {

using test::readFile;
using test::writeFile;

class RecordFileTest : public test::InTempDir {};

// Opening a file that does not exist gives length 0. Reading record 1 past the end yields
// NUL-filled fields, and nothing is written until write is called.
TEST_F(RecordFileTest, NewFileIsEmptyAndReadsAsNul) {
  RecordFile f;
  f.open("work.nst", 84, {14, 14, 14, 14, 14, 14});
  EXPECT_EQ(f.length(), 0);
  f.read(1);
  EXPECT_EQ(f.field(3), std::string(14, '\0'));
  EXPECT_EQ(readFile("work.nst"), "");
}

// setField pads a short value with spaces and cuts a long one to 14 bytes. Field 1 was never set,
// so it stays NUL. Field 5 starts at 4 × 14 = 56.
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

// Each read(1) takes the file's current bytes. The 3-byte file fills the 4-byte buffer with a
// trailing NUL, and the 9-byte file gives only its first 4 bytes.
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

// recordCount is the file length divided by the record length, rounded to nearest with ties to
// even. So 2/4 = 0.5 gives 0, 6/4 = 1.5 gives 2, 10/4 = 2.5 gives 2, 20/40 = 0.5 gives 0, and
// 38/75 ≈ 0.507 gives 1.
TEST_P(RecordCount, RoundsToTheNearestHalfToEven) {
  const auto& c = GetParam();
  writeFile("f.nst", std::string(static_cast<std::size_t>(c.length), 'x'));
  RecordFile f;
  f.open("f.nst", static_cast<std::uint16_t>(c.recordLength), {c.recordLength});
  EXPECT_EQ(f.recordCount(), c.count) << c.length << " bytes";
}

INSTANTIATE_TEST_SUITE_P(Lengths, RecordCount,
                         ::testing::Values(CountCase{0, 75, 0}, CountCase{37, 75, 0}, CountCase{38, 75, 1},
                                           CountCase{74, 75, 1}, CountCase{2, 4, 0}, CountCase{3, 4, 1},
                                           CountCase{6, 4, 2}, CountCase{10, 4, 2}, CountCase{20, 40, 0},
                                           CountCase{60, 40, 2}));

// A directory named alarms.nst cannot be opened as a file. The FatalError message must contain
// both the name and the system's reason text.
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

} // namespace
} // namespace kw
