// Test helpers: temporary folders, file access and screen fixtures.
#include "test_support.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace kw::test {

void InTempDir::SetUp() {
  previous_ = std::filesystem::current_path();
  std::string tmpl = (std::filesystem::temp_directory_path() / "kwtest-XXXXXX").string();
  ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
  dir_ = tmpl;
  std::filesystem::current_path(dir_);
}

void InTempDir::TearDown() {
  std::filesystem::current_path(previous_);
  std::error_code ec;
  std::filesystem::remove_all(dir_, ec);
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
  const std::string path = std::string(KW_FIXTURE_DIR) + "/" + name + ".txt";
  std::string actual = platform.screenText();
  if (withAttributes) actual += "--\n" + platform.attributeGrid();
  const char* update = std::getenv("KW_UPDATE_FIXTURES");
  if (update && std::string(update) == "1") {
    writeFile(path, actual);
    return ::testing::AssertionSuccess();
  }
  if (!fileExists(path)) return ::testing::AssertionFailure() << "no fixture " << path;
  const std::string expected = readFile(path);
  if (expected == actual) return ::testing::AssertionSuccess();
  std::istringstream e(expected), a(actual);
  std::string le, la;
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
  return ::testing::AssertionFailure() << "screen differs from " << name;
}

} // namespace kw::test
