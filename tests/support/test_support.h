// Helpers shared by the unit tests: a fresh working folder, screen fixtures, file bytes.
#pragma once

#include <filesystem>
#include <string>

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

std::string readFile(const std::string& name);
void writeFile(const std::string& name, const std::string& bytes);
bool fileExists(const std::string& name);

// Compares the screen with tests/screens/NAME.txt: 25 text lines and, when the fixture has
// them after a line "--", 25 lines of attribute bytes. KW_UPDATE_FIXTURES=1 rewrites it.
::testing::AssertionResult matchesFixture(const FakePlatform& platform, const std::string& name,
                                          bool withAttributes = true);

} // namespace kw::test
