// The sitter's help pages, the must-scroll reminder and the first-aid menu with its pages.
#include "sitter/sitter_help.h"

#include <gtest/gtest.h>

#include "form_test_support.h"
#include "sitter/sitter_state.h"

namespace kw {
namespace {

// Fixture that runs the first-aid menu through the form harness and recognises the menu by its
// boxed title.
class SitterHelp : public test::FormTest {
protected:
  bool firstAid() {
    // Returns what run reports for one pass through runFirstAidMenu; the keys it reads are the
    // ones queued before the call.
    return run([&] { runFirstAidMenu(ui); });
  }
  // The title is 13 cells wide, starting at row 13, column 41.
  bool menuShown() const { return platform.textAt(13, 41, 13) == "╡ First Aid ╞"; }
};

// One key turns each page. After the second, the queue is empty, so each page took exactly one
// key: "x" and then "y".
TEST_F(SitterHelp, TwoPagesEachTakingAKey) {
  platform.at([&] {
    EXPECT_EQ(platform.textAt(2, 17, 8), "╡ Help ╞");
    EXPECT_EQ(platform.textAt(9, 11, 41), " The FUNCTION keys are  ---→  F1 thru F10");
    EXPECT_EQ(platform.textAt(16, 11, 22), " = More Help Follows =");
  });
  platform.key("x").at([&] {
    EXPECT_EQ(platform.textAt(4, 11, 52), " If you can not reach me, then please try calling my");
    EXPECT_EQ(platform.textAt(16, 11, 58),
              " tions.        Thank you!  Have a good time, & be careful!");
  });
  platform.key("y");
  EXPECT_TRUE(run([&] { showSitterHelp(ui); }));
  EXPECT_TRUE(platform.keyboard().empty());
}

// The reminder plays three tones and then waits for a key. That key is left queued, not swallowed,
// so the loop can act on it.
TEST_F(SitterHelp, ReminderRingsAndLeavesTheKeyThatEndsIt) {
  platform.at([&] {
    EXPECT_EQ(platform.textAt(4, 38, 25), "You MUST scroll the pages");
    EXPECT_EQ(platform.textAt(14, 19, 10), "Thank you!");
  });
  platform.pause(5000).key("F1");
  EXPECT_TRUE(run([&] { showMustScrollReminder(ui); }));
  EXPECT_EQ(platform.tones(), (std::vector<RecordedTone>{{672, 2}, {423, 1}, {845, 0.5}}));
  EXPECT_FALSE(platform.keyboard().empty()); // the loop acts on it next
}

// The notice comes before page 1 ("Cuts"). Back at the menu, "3" opens "Burns" straight away, so
// the notice is shown only once per visit to the menu.
TEST_F(SitterHelp, NoticeOnlyBeforeTheFirstPageOfAVisit) {
  platform.at([&] { EXPECT_TRUE(menuShown()); }).key("1");
  platform.at([&] {
    EXPECT_EQ(platform.textAt(2, 26, 30), "»»  Please read this first  ««");
    EXPECT_EQ(platform.textAt(25, 1, 29), "  Press <Any key> to continue");
    // "Press <Any key> to continue" is 27 characters, so the 27-dash rule lines up under it: 2
    // blanks plus 27 dashes, then one blank, fills 30 cells.
    std::string rule = "  ";
    for (int i = 0; i < 27; ++i) rule += "─";
    EXPECT_EQ(platform.textAt(24, 1, 30), rule + " ");
  });
  platform.key("x").at([&] {
    EXPECT_EQ(platform.textAt(2, 37, 6), " Cuts ");
    EXPECT_EQ(platform.textAt(25, 1, 26), "  Press <Any key> to leave");
    // On a page the prompt "Press <Any key> to leave" is 24 characters, so the rule shrinks to 24
    // dashes.
    std::string rule = "  ";
    for (int i = 0; i < 24; ++i) rule += "─";
    EXPECT_EQ(platform.textAt(24, 1, 27), rule + " ");
  });
  platform.key("x").at([&] { EXPECT_TRUE(menuShown()); }).key("3");
  platform.at([&] {
    EXPECT_EQ(platform.textAt(2, 37, 7), " Burns ");
    EXPECT_NE(platform.screenText().find(
                  "  Call the phone number specified by the parents in the emergency number"),
              std::string::npos);
  });
  platform.key("x");
  platform.key("5");
  EXPECT_TRUE(firstAid());
}

// Each of these keys, digits outside the menu included, leaves the menu at once; scriptDone shows
// no further key was wanted.
TEST_F(SitterHelp, AnyOtherKeyLeavesTheMenu) {
  for (const char* key : {"0", "9", "q", "F3", "Esc"}) {
    platform.key(key);
    EXPECT_TRUE(firstAid()) << key;
    EXPECT_TRUE(platform.scriptDone()) << key;
  }
}

TEST_F(SitterHelp, MenuAndPagesTimeOut) {
  platform.setIdleLimitMs(600000);
  // "2" opens a page. The notice, the page and the menu that follows then each wait out their own
  // timeout.
  platform.key("2"); // then nothing: the notice, the page and the menu again each time out
  const auto start = platform.monotonicMs();
  EXPECT_TRUE(firstAid());
  // The elapsed time is the three timeouts counted in passes, converted to ms, plus the tones of
  // the four screens shown.
  EXPECT_EQ(platform.monotonicMs() - start,
            (kNoticeTimeout + kFirstAidPageTimeout + kFirstAidMenuTimeout) * kPassPeriodMs +
                ticksToMs(2) * 4 + ticksToMs(1) * 4); // four screens with their tones
}

} // namespace
} // namespace kw
