// The sitter information pages: paging, the edit pass per page, choosing a sitter to call.
#include "forms/sitter_info_form.h"

#include <gtest/gtest.h>

#include "form_test_support.h"
#include "platform/errors.h"

namespace kw {
namespace {

using test::readFile;
using test::writeFile;

class SitterInfo : public test::FormTest {
protected:
  // Marks the modem in use and writes that to disk before each test. The fake Hayes modem echoes
  // commands and gives no answers.
  void SetUp() override {
    FormTest::SetUp();
    forms.records.modem.setField(field::kModemInUse, "Y");
    forms.records.modem.write(1);
    platform.hayesModem({.echo = true, .answers = {}});
  }
  // The numbers the modem was asked to dial.
  std::vector<std::string> dialed() {
    std::vector<std::string> numbers;
    for (const std::string& e : platform.fakeSerial().modem()->events())
      if (e.starts_with("dial T")) numbers.push_back(e.substr(6));
    return numbers;
  }
  bool open() {
    drawSitterPage(forms, 1);
    return run([&] { runSitterInfoForm(forms); });
  }
  // Sitter s (1 to 9) with a phone, written to its file.
  void setSitter(int s, const std::string& name, const std::string& phone) {
    // Each file holds three sitters with six fields each. Sitter s is in file (s − 1) / 3, at
    // fields 6n + 1 (name) and 6n + 2 (phone) with n = (s − 1) % 3. For example, s = 9 gives file
    // 2 and fields 13 and 14.
    RecordFile& f = forms.records.sitters[static_cast<std::size_t>((s - 1) / 3)];
    const int n = (s - 1) % 3;
    f.setField(6 * n + 1, name);
    f.setField(6 * n + 2, phone);
    f.write(1);
  }
};

// PgDn moves through pages 2 and 3 and then back to 1. Esc leaves from page 1.
TEST_F(SitterInfo, ThreeEmptyPagesInTurn) {
  platform.at([&] {
    EXPECT_EQ(platform.textAt(2, 17, 15), "╡ Sitter Info ╞");
    EXPECT_EQ(platform.textAt(16, 62, 6), "Page 1");
    EXPECT_EQ(platform.textAt(9, 51, 8), "Avial │ "); // the second sitter's, as it always was
    EXPECT_EQ(platform.textAt(5, 51, 8), "Avail │ ");
    EXPECT_EQ(platform.textAt(25, 1, 60),
              "Baby sitters name, address, phone number, and when available");
  });
  for (int page : {2, 3, 1})
    platform.key("PgDn").at(
        [&, page] { EXPECT_EQ(platform.textAt(16, 62, 6), "Page " + std::to_string(page)); });
  platform.key("Esc");
  EXPECT_TRUE(open());
}

// On page 2, the name "Ann" is padded to 22 and the phone to 10. The 18 fields of three sitters
// written after a full pass make sitinfo2.nst 273 bytes long, while page 1's file stays empty.
TEST_F(SitterInfo, EnterThroughAPageSavesItsFile) {
  platform.key("PgDn").key("A").type("Ann").key("Enter").type("5550101");
  for (int i = 0; i < 17; ++i) platform.key("Enter");
  platform.at([&] { EXPECT_EQ(platform.textAt(16, 54, 5), "Saved"); }).key("Esc");
  EXPECT_TRUE(open());
  const std::string bytes = readFile("sitinfo2.nst");
  ASSERT_EQ(bytes.size(), 273u);
  EXPECT_EQ(bytes.substr(0, 32), "Ann" + std::string(19, ' ') + "5550101   ");
  EXPECT_EQ(readFile("sitinfo.nst"), "");
}

// One Esc with a text both saves and leaves.
TEST_F(SitterInfo, EscWithATextSavesAndLeaves) {
  platform.key("a").type("Bea").key("Esc");
  EXPECT_TRUE(open());
  EXPECT_EQ(readFile("sitinfo.nst").substr(0, 22), "Bea" + std::string(19, ' '));
  EXPECT_EQ(platform.textAt(16, 54, 5), "Saved");
}

// "c" starts choosing with the first sitter's phone highlighted. Two Downs move to row 12, the
// third sitter on page 3. Enter dials "555-0109" as "5550109", H hangs up, and the form comes back
// on page 1.
TEST_F(SitterInfo, TwoArrowsOnPageThreeCallTheNinthSitter) {
  setSitter(7, "Gil", "5550107");
  setSitter(9, "Ida", "555-0109");
  platform.key("PgDn").key("PgDn").key("c");
  platform.at([&] {
    EXPECT_EQ(platform.textAt(18, 17, 20), "╡ Calling Commands ╞");
    EXPECT_EQ(platform.attributeAt(4, 59), 0x71); // the first sitter's phone, highlighted
  });
  platform.key("Down").key("Down").at([&] { EXPECT_EQ(platform.attributeAt(12, 59), 0x71); });
  platform.key("Enter").key("H").pause(4000); // dialed, then hung up
  platform.at([&] { EXPECT_EQ(platform.textAt(16, 62, 6), "Page 1"); }).key("Esc");
  EXPECT_TRUE(open());
  EXPECT_EQ(dialed(), std::vector<std::string>{"5550109"});
  ASSERT_EQ(platform.tones().size(), 2u);
  EXPECT_EQ(platform.tones()[0], (RecordedTone{5678, 2}));
}

// PgDn while choosing shows page 2 and highlights its first sitter, Dee, who is then dialed.
TEST_F(SitterInfo, PgDnWhileChoosingMovesToTheNextPagesFirstSitter) {
  setSitter(4, "Dee", "5550104");
  platform.key("c").key("PgDn").at([&] {
    EXPECT_EQ(platform.textAt(16, 62, 6), "Page 2");
    EXPECT_EQ(platform.textAt(4, 23, 3), "Dee");
    EXPECT_EQ(platform.attributeAt(4, 59), 0x71);
  });
  platform.key("Enter").key("H").pause(4000).key("Esc");
  EXPECT_TRUE(open());
  EXPECT_EQ(dialed(), std::vector<std::string>{"5550104"});
}

// Esc while choosing dials nothing and rereads the files. The unsaved name is replaced by the
// saved "Al".
TEST_F(SitterInfo, EscWhileChoosingDialsNothingAndReadsTheFilesAgain) {
  setSitter(1, "Al", "5550101");
  forms.records.sitters[0].setField(1, "Unsaved"); // changed in memory only
  platform.key("c").key("Esc").at([&] {
    EXPECT_EQ(platform.textAt(4, 23, 7), "Al     ");
    EXPECT_EQ(platform.textAt(16, 62, 6), "Page 1");
  });
  platform.key("Esc");
  EXPECT_TRUE(open());
  EXPECT_TRUE(dialed().empty());
}

// With the serial port failing to open, Enter shows "Please check modem". After 4000 ms the help
// line is back with one attribute across the box. modeFlag stays kModeModemError until the form
// runs again, which resets it to kModeNormal on page 1.
TEST_F(SitterInfo, AFailedCallIsReportedAndTheFormComesBackOnPageOne) {
  setSitter(1, "Al", "5550101");
  platform.fakeSerial().failOpen(kErrorDeviceTimeout); // the modem is not there
  platform.setIdleLimitMs(10000);
  platform.key("c").key("Enter").at(
      [&] { EXPECT_EQ(platform.textAt(20, 52, 18), "Please check modem"); });
  platform.pause(4000).at([&] {
    // The help line is back and nothing of the message stays beside it (inside the box).
    EXPECT_EQ(platform.textAt(20, 12, 58),
              "<Enter>      ─  Skip to next line (leave as is)" + std::string(11, ' '));
    EXPECT_EQ(platform.attributeAt(20, 69), platform.attributeAt(20, 12));
  });
  platform.key("Esc");
  EXPECT_TRUE(open());
  EXPECT_EQ(forms.modeFlag, kModeModemError); // the dispatcher enters the form again
  platform.key("Esc");
  EXPECT_TRUE(run([&] { runSitterInfoForm(forms); }));
  EXPECT_EQ(forms.modeFlag, kModeNormal);
  EXPECT_EQ(platform.textAt(16, 62, 6), "Page 1");
}

} // namespace
} // namespace kw
