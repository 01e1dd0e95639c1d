// Test helpers: temporary folders, file access and screen fixtures.
#include "test_support.h"

#include <sys/mount.h>
#include <sys/resource.h>

#include <cctype>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace kw::test {

// The current folder is saved first so TearDown can return to it. mkdtemp rewrites the XXXXXX
// inside tmpl's own buffer. If it fails, ASSERT_NE ends SetUp before dir_ is set.
void InTempDir::SetUp() {
  previous_ = std::filesystem::current_path();
  std::string tmpl = (std::filesystem::temp_directory_path() / "kwtest-XXXXXX").string();
  ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
  dir_ = tmpl;
  std::filesystem::current_path(dir_);
}

// Leaves the folder before removing it. The error_code keeps a failed removal from throwing.
void InTempDir::TearDown() {
  std::filesystem::current_path(previous_);
  std::error_code ec;
  std::filesystem::remove_all(dir_, ec);
}

// Only the soft limit changes and the hard one is kept, so the destructor can raise the soft limit
// back. SIGXFSZ is ignored because its default action ends the process.
FileSizeLimit::FileSizeLimit(std::uint64_t bytes) {
  rlimit limit{};
  getrlimit(RLIMIT_FSIZE, &limit);
  previous_ = limit.rlim_cur;
  previousHandler_ = signal(SIGXFSZ, SIG_IGN); // the write fails with EFBIG instead
  limit.rlim_cur = bytes;
  setrlimit(RLIMIT_FSIZE, &limit);
}

FileSizeLimit::~FileSizeLimit() {
  rlimit limit{};
  getrlimit(RLIMIT_FSIZE, &limit);
  limit.rlim_cur = previous_;
  setrlimit(RLIMIT_FSIZE, &limit);
  signal(SIGXFSZ, previousHandler_);
}

// mount needs the right to mount. Without it mounted_ stays false and the destructor does nothing.
// mode=0700 limits the new disk's root to its owner.
ScratchDisk::ScratchDisk(const std::filesystem::path& path, std::size_t kilobytes) : path_(path) {
  std::filesystem::create_directories(path_);
  const std::string options = "size=" + std::to_string(kilobytes) + "k,mode=0700";
  mounted_ = mount("tmpfs", path_.c_str(), "tmpfs", 0, options.c_str()) == 0;
}

ScratchDisk::~ScratchDisk() {
  // MNT_DETACH unmounts even while files on the disk are still open.
  if (mounted_) umount2(path_.c_str(), MNT_DETACH);
}

// Writes 4096-byte blocks until one fails, then appends single bytes until not even one fits, so
// the disk ends up with no free byte. clear() resets the stream's fail state from the failed block
// before closing.
void ScratchDisk::fill(const std::string& name) {
  std::ofstream out(path_ / name, std::ios::binary);
  const std::string block(4096, 'f');
  while (out.write(block.data(), static_cast<std::streamsize>(block.size()))) {
  }
  out.clear();
  out.close();
  // What did not fit in whole blocks: byte by byte.
  std::ofstream tail(path_ / name, std::ios::binary | std::ios::app);
  // Unbuffered, each put is its own write, so the byte that does not fit fails at once rather than
  // at a later flush.
  tail.rdbuf()->pubsetbuf(nullptr, 0);
  while (tail.put('f')) {
  }
}

bool ScratchDisk::makeReadOnly() {
  return mount(nullptr, path_.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) == 0;
}

// For example, "babyinfo.nst" becomes "babyinfo_nst".
std::string testName(std::string_view text) {
  std::string n;
  for (char c : text) n += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
  return n;
}

std::string readFile(const std::string& name) {
  std::ifstream in(name, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

void writeFile(const std::string& name, const std::string& bytes) {
  std::ofstream out(name, std::ios::binary | std::ios::trunc);
  out << bytes;
}

bool fileExists(const std::string& name) { return std::filesystem::exists(name); }

::testing::AssertionResult matchesFixture(const FakePlatform& platform, const std::string& name,
                                          bool withAttributes) {
  // The actual text is the screen text, followed by a "--" line and the attribute grid when
  // withAttributes is true.
  const std::string path = std::string(KW_FIXTURE_DIR) + "/" + name + ".txt";
  std::string actual = platform.screenText();
  if (withAttributes) actual += "--\n" + platform.attributeGrid();
  const char* update = std::getenv("KW_UPDATE_FIXTURES");
  // Only the exact value "1" rewrites the fixture, and the check then passes.
  if (update && std::string(update) == "1") {
    writeFile(path, actual);
    return ::testing::AssertionSuccess();
  }
  if (!fileExists(path)) return ::testing::AssertionFailure() << "no fixture " << path;
  const std::string expected = readFile(path);
  if (expected == actual) return ::testing::AssertionSuccess();
  std::istringstream e(expected), a(actual);
  std::string le, la;
  // Reports the first line that differs. When one side ends earlier, its line shows as empty.
  for (int line = 1;; ++line) {
    le.clear();
    la.clear();
    const bool moreExpected = static_cast<bool>(std::getline(e, le));
    const bool moreActual = static_cast<bool>(std::getline(a, la));
    if (!moreExpected && !moreActual) break;
    if (le != la || moreExpected != moreActual)
      return ::testing::AssertionFailure() << "screen differs from " << name << " at line " << line
                                           << "\nexpected: " << le << "\nactual:   " << la;
  }
  // Reached when every line matched but the strings still differ, such as only in a final newline.
  return ::testing::AssertionFailure() << "screen differs from " << name;
}

} // namespace kw::test
