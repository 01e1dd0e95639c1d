// Every "Saved" comes after exactly one sync of the file it names: a parent who reads it can
// switch the computer off.
#include <gtest/gtest.h>

#include <map>

#include "form_test_support.h"
#include "forms/address_form.h"
#include "forms/alarm_form.h"
#include "forms/contact_forms.h"
#include "forms/password_modem_form.h"
#include "forms/sitter_info_form.h"
#include "storage/file_layer.h"

namespace kw {
namespace {

struct SavedCase {
  const char* name;
  // Draws the form and runs it until the scripted keys leave it.
  std::function<void(Forms&)> open; // draws and runs the form
  std::vector<std::string> keys;
  // The one file whose syncs are counted; it must be the only file synced.
  const char* file;
  // Screen position where the message should appear.
  int row, column;
  const char* message;
};

// gtest prints a case through this function: only the name, instead of the bytes of the
// std::function member.
void PrintTo(const SavedCase& c, std::ostream* os) { *os << c.name; }

class SavedAfterSync : public test::FormTest, public ::testing::WithParamInterface<SavedCase> {
protected:
  void SetUp() override {
    FormTest::SetUp();
    // Each sync reported by the file layer increments the count for that file name.
    files::observeSyncs([this](const std::string& name) { ++syncs[name]; });
  }
  void TearDown() override {
    // The registered lambda captures this. It is replaced by an empty function before the fixture
    // goes away.
    files::observeSyncs({});
    FormTest::TearDown();
  }
  std::map<std::string, int> syncs;
};

TEST_P(SavedAfterSync, ExactlyOneSyncOfTheFileBeforeTheMessage) {
  const SavedCase& c = GetParam();
  for (const std::string& k : c.keys) platform.key(k);
  // This check runs when the script reaches it, right after the saving keys. The message must be
  // visible by then, after exactly one sync of the named file.
  platform.at([&] {
    EXPECT_EQ(platform.textAt(c.row, c.column, static_cast<int>(std::string(c.message).size())),
              c.message)
        << platform.screenText();
    EXPECT_EQ(syncs[c.file], 1) << c.name;
    EXPECT_EQ(syncs.size(), 1u) << c.name; // and no other file
  });
  platform.key("Esc");
  // Clearing just before run means syncs made by fixture setup are not counted.
  syncs.clear();
  EXPECT_TRUE(run([&] { c.open(forms); }));
}

// "A" starts the pass, "1" fills the first field, and six Enters end the field and then step
// through the rest, saving work.nst.
const std::vector<std::string> kSixFields = {"A",     "1",     "Enter", "Enter",
                                             "Enter", "Enter", "Enter", "Enter"};

// Each form saves in its own way. Alarms saves on Esc with a text. Password saves on Enter after
// "p". Address saves after "A" and five field ends. SitterInfo saves on Esc with a text. The name
// generator uses each case's name in the test name.
INSTANTIATE_TEST_SUITE_P(Forms, SavedAfterSync,
                         ::testing::Values(SavedCase{"WorkSchool",
                                                     [](Forms& f) {
                                                       drawWorkSchool(f);
                                                       formCommandLoop(f, workSchoolForm());
                                                     },
                                                     kSixFields, "work.nst", 13, 54, "#'s Saved"},
                                           SavedCase{"Alarms",
                                                     [](Forms& f) {
                                                       drawAlarmTimesForm(f);
                                                       runAlarmTimesForm(f);
                                                     },
                                                     {"A", "0", "7", "Esc"},
                                                     "alarms.nst",
                                                     16,
                                                     54,
                                                     "Times Saved"},
                                           SavedCase{"Password",
                                                     [](Forms& f) {
                                                       drawPasswordModemForm(f);
                                                       runPasswordModemForm(f);
                                                     },
                                                     {"p", "k", "Enter"},
                                                     "AEPW.NST",
                                                     4,
                                                     50,
                                                     "PW Saved"},
                                           SavedCase{"Address",
                                                     [](Forms& f) { runAddressForm(f); },
                                                     {"A", "N", "Enter", "Enter", "Enter", "Enter",
                                                      "Enter"},
                                                     "youradd.nst",
                                                     13,
                                                     34,
                                                     "Saved"},
                                           SavedCase{"SitterInfo",
                                                     [](Forms& f) {
                                                       drawSitterPage(f, 1);
                                                       runSitterInfoForm(f);
                                                     },
                                                     {"a", "S", "Esc"},
                                                     "sitinfo.nst",
                                                     16,
                                                     54,
                                                     "Saved"}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace kw
