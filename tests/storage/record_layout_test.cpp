// Every record file's whole layout, pinned: each field filled to its full width with its own
// value, saved, and the file compared byte for byte with the positions the stored files have
// always had (listed here on their own, not taken from the program), then read back.
#include <cctype>

#include <gtest/gtest.h>

#include "storage/records.h"
#include "test_support.h"

namespace kw {
namespace {

using test::readFile;

struct LayoutCase {
  const char* file;
  std::vector<int> widths; // as the files on the parents' disks hold them
  const RecordLayout* layout;
};

void PrintTo(const LayoutCase& c, std::ostream* os) { *os << c.file; }

class RecordLayouts : public test::InTempDir, public ::testing::WithParamInterface<LayoutCase> {};

// A value as wide as the field, different from every other field's.
std::string valueOf(int field, int width) {
  std::string v;
  for (int i = 0; i < width; ++i)
    v += static_cast<char>((i == 0 ? 'A' + (field - 1) % 26 : 'a' + (field + i) % 26));
  return v;
}

TEST_P(RecordLayouts, EveryFieldStandsWhereTheStoredFilesHaveIt) {
  const LayoutCase& c = GetParam();
  ASSERT_EQ(c.layout->file, std::string(c.file));
  std::string expected;
  {
    RecordFile f;
    f.open(*c.layout);
    for (std::size_t k = 1; k <= c.widths.size(); ++k) {
      const int width = c.widths[k - 1];
      f.setField(static_cast<int>(k), valueOf(static_cast<int>(k), width));
      expected += valueOf(static_cast<int>(k), width);
    }
    f.write(1);
  }
  EXPECT_EQ(readFile(c.file), expected);
  RecordFile back;
  back.open(*c.layout);
  back.read(1);
  for (std::size_t k = 1; k <= c.widths.size(); ++k)
    EXPECT_EQ(back.field(static_cast<int>(k)), valueOf(static_cast<int>(k), c.widths[k - 1]))
        << "field " << k;
}

INSTANTIATE_TEST_SUITE_P(
    Files, RecordLayouts,
    ::testing::Values(
        LayoutCase{"babyinfo.nst",
                   {22, 5, 5, 22, 20, 14, 22, 5, 5, 22, 20, 14, 22, 5, 5, 22, 20, 14, 5},
                   &layout::kBabyInfo},
        LayoutCase{
            "second.nst", {22, 14, 22, 22, 22, 14, 22, 22, 22, 14, 22, 22}, &layout::kSecondary},
        LayoutCase{"emergen.nst",
                   {14, 14, 14, 14, 14, 14, 14, 14, 14, 14, 12, 12, 12, 12},
                   &layout::kEmergency},
        LayoutCase{"descrip.nst", {35, 2, 1, 6, 6, 12, 12, 20, 12, 20}, &layout::kDescriptions[0]},
        LayoutCase{"descrip2.nst", {35, 2, 1, 6, 6, 12, 12, 20, 12, 20}, &layout::kDescriptions[1]},
        LayoutCase{"descrip3.nst", {35, 2, 1, 6, 6, 12, 12, 20, 12, 20}, &layout::kDescriptions[2]},
        LayoutCase{"work.nst", {14, 14, 14, 14, 14, 14}, &layout::kWork},
        LayoutCase{"alarms.nst", {5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5}, &layout::kAlarms},
        LayoutCase{"misc.nst", std::vector<int>(13, 33), &layout::kMisc},
        LayoutCase{"miscinfo.nst", std::vector<int>(13, 50), &layout::kMiscInfo},
        LayoutCase{"modem.nst", {1, 1, 1, 1}, &layout::kModem},
        LayoutCase{"sitinfo.nst",
                   {22, 10, 22, 10, 22, 5, 22, 10, 22, 10, 22, 5, 22, 10, 22, 10, 22, 5},
                   &layout::kSitters[0]},
        LayoutCase{"sitinfo2.nst",
                   {22, 10, 22, 10, 22, 5, 22, 10, 22, 10, 22, 5, 22, 10, 22, 10, 22, 5},
                   &layout::kSitters[1]},
        LayoutCase{"sitinfo3.nst",
                   {22, 10, 22, 10, 22, 5, 22, 10, 22, 10, 22, 5, 22, 10, 22, 10, 22, 5},
                   &layout::kSitters[2]},
        LayoutCase{"youradd.nst", {35, 35, 20, 10, 8}, &layout::kAddress},
        LayoutCase{"colors.nst", {10, 10, 10, 10}, &layout::kColours},
        LayoutCase{"activity.nst", {55}, &layout::kActivityLog}),
    test::nameBy<&LayoutCase::file>());

} // namespace
} // namespace kw
