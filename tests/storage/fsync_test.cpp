// The sync before "Saved" seen at the system call itself: this test binary is linked with
// fsync wrapped, so every call the storage library makes comes through here first.
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/errors.h"
#include "storage/activity_log_file.h"
#include "storage/record_file.h"
#include "storage/records.h"
#include "test_support.h"

namespace {

struct SyncSeen {
  std::string file;  // what the descriptor names
  std::int64_t size; // the file's length when it was synced
};
std::vector<SyncSeen> gSyncs;
bool gFailSyncs = false;

} // namespace

extern "C" int __real_fsync(int fd);

extern "C" int __wrap_fsync(int fd) {
  char path[4096];
  const ssize_t n =
      readlink(("/proc/self/fd/" + std::to_string(fd)).c_str(), path, sizeof path - 1);
  struct stat st {};
  fstat(fd, &st);
  gSyncs.push_back({n > 0 ? std::string(path, static_cast<std::size_t>(n)) : "",
                    static_cast<std::int64_t>(st.st_size)});
  if (gFailSyncs) {
    errno = EIO;
    return -1;
  }
  return __real_fsync(fd);
}

namespace kw {
namespace {

class KernelSync : public test::InTempDir {
protected:
  void SetUp() override {
    InTempDir::SetUp();
    gSyncs.clear();
    gFailSyncs = false;
  }
  void TearDown() override {
    gFailSyncs = false;
    InTempDir::TearDown();
  }
};

TEST_F(KernelSync, EveryRecordIsSyncedOnItsOwnDescriptorAfterItIsWritten) {
  RecordFile f;
  f.open(layout::kWork);
  f.setField(1, "555-0100");
  f.write(1);
  appendLogEntry("At  21:00:00  the help is viewed - 12-13");
  ASSERT_EQ(gSyncs.size(), 2u);
  EXPECT_TRUE(gSyncs[0].file.ends_with("/work.nst")) << gSyncs[0].file;
  EXPECT_EQ(gSyncs[0].size, 84); // the whole record was written before the sync
  EXPECT_TRUE(gSyncs[1].file.ends_with("/activity.nst")) << gSyncs[1].file;
  EXPECT_EQ(gSyncs[1].size, 55);
}

TEST_F(KernelSync, ASyncTheDiskRefusesIsAWriteError) {
  RecordFile f;
  f.open(layout::kWork);
  gFailSyncs = true;
  try {
    f.write(1);
    FAIL() << "a record the disk did not make durable counted as written";
  } catch (const FatalError& e) {
    EXPECT_NE(std::string(e.what()).find("work.nst"), std::string::npos) << e.what();
  }
}

} // namespace
} // namespace kw
