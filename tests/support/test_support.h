// Helpers shared by the unit tests: a fresh working folder, screen fixtures, file bytes.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "platform/fake_platform.h"

namespace kw::test {

// Runs each test in a new, empty folder, the way the program runs in its data folder.
class InTempDir : public ::testing::Test {
protected:
  void SetUp() override;
  void TearDown() override;
  std::filesystem::path dir_;
  std::filesystem::path previous_;
};

// While it lives, no file may grow past `bytes` (RLIMIT_FSIZE): a write that crosses the
// limit is cut short and the next fails, as on a full disk.
class FileSizeLimit {
public:
  explicit FileSizeLimit(std::uint64_t bytes);
  ~FileSizeLimit();
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
  std::uint64_t previous_;
  void (*previousHandler_)(int);
};

// A small disk of its own (a tmpfs) mounted on a new folder `path`, for tests of a full or
// read-only disk; unmounted when it goes. Needs the right to mount: without it, mounted()
// is false and the test says it is skipped.
class ScratchDisk {
public:
  ScratchDisk(const std::filesystem::path& path, std::size_t kilobytes);
  ~ScratchDisk();
  ScratchDisk(const ScratchDisk&) = delete;
  ScratchDisk& operator=(const ScratchDisk&) = delete;
  bool mounted() const { return mounted_; }
  // Fills what is left of it with a file of that name.
  void fill(const std::string& name);
  // The disk becomes read-only, as a failing disk is made by the kernel.
  bool makeReadOnly();

private:
  std::filesystem::path path_;
  bool mounted_ = false;
};

std::string readFile(const std::string& name);

// A test's name made of a case's text: letters and digits kept, everything else "_".
std::string testName(std::string_view text);
// The generator gtest's INSTANTIATE_TEST_SUITE_P takes, naming each case by `field`.
template <auto field> auto nameBy() {
  return [](const auto& info) { return testName(info.param.*field); };
}
void writeFile(const std::string& name, const std::string& bytes);
bool fileExists(const std::string& name);

// Compares the screen with tests/screens/NAME.txt: 25 text lines and, when the fixture has
// them after a line "--", 25 lines of attribute bytes. KW_UPDATE_FIXTURES=1 rewrites it.
::testing::AssertionResult matchesFixture(const FakePlatform& platform, const std::string& name,
                                          bool withAttributes = true);

} // namespace kw::test
