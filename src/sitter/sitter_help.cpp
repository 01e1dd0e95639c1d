// The sitter's help, reminder and first-aid screens.
#include "sitter/sitter_help.h"

#include <cctype>

#include "forms/form_engine.h"
#include "platform/cp437.h"
#include "sitter/sitter_state.h"
#include "sitter/sitter_texts.h"
#include "ui/dialogs.h"
#include "ui/primitives.h"

namespace kw {
namespace {

// Each line is printed at its own row and column after conversion by cp437.
void writeLines(Ui& ui, std::span<const PageLine> lines) {
  for (const PageLine& l : lines) printAt(ui, l.row, l.column, cp437(l.text));
}

// Played after each full page and after drawing the first-aid menu.
void firstAidTones(Ui& ui) {
  ui.platform.tone(6120, 2);
  ui.platform.tone(246, 1);
}

// Frame, the title "Help" at column 17, the page's lines, then a wait for any key.
void showHelpPage(Ui& ui, int page) {
  drawFormFrame(ui);
  drawFormTitle(ui, 17, "Help");
  writeLines(ui, helpPage(page));
  waitForKey(ui);
}

// A page over the whole screen: its lines, the rule and the prompt, the tones, then a key
// (taken) or the time-out.
void showFullPage(Ui& ui, std::span<const PageLine> lines, int ruleLength, const char* prompt,
                  std::int64_t timeoutPasses) {
  // The whole screen is cleared with the cursor hidden. The rule goes on row 24 and the prompt on
  // row 25.
  selectFormColours(ui);
  ui.screen.clear();
  ui.screen.setCursorVisible(false);
  writeLines(ui, lines);
  printAt(ui, 24, 1, "  " + std::string(static_cast<std::size_t>(ruleLength), '\xC4'));
  printAt(ui, 25, 1, prompt);
  firstAidTones(ui);
  KeyWord key;
  // The time-out is given in passes and turned into milliseconds. The result is ignored, so a key
  // and the time-out both end the page.
  waitForKeyWithin(ui, timeoutPasses * kPassPeriodMs, key);
}

void drawFirstAidMenu(Ui& ui) {
  selectFormColours(ui);
  // The inside is blanked first. Each 26-blank line spans columns 30 to 55, the width of the
  // frame.
  for (int r = 14; r <= 21; ++r) printAt(ui, r, 30, std::string(26, ' '));
  printAt(ui, 13, 30, cp437("╔") + std::string(24, '\xCD') + cp437("╗"));
  printAt(ui, 13, 41, cp437("╡ First Aid ╞"));
  for (int r = 14; r <= 22; ++r) {
    printAt(ui, r, 30, cp437("║"));
    printAt(ui, r, 55, cp437("║"));
  }
  printAt(ui, 22, 30, cp437("╚") + std::string(24, '\xCD') + cp437("╝"));
  ui.screen.setColour(0, 0); // the shadow, black on black
  printAt(ui, 23, 32, std::string(25, ' '));
  for (int r = 14; r <= 22; ++r) printAt(ui, r, 56, " ");
  selectFormColours(ui);
  printAt(ui, 14, 32, " 1 - Cuts");
  printAt(ui, 15, 32, " 2 - Heat Stroke");
  printAt(ui, 16, 32, " 3 - Burns");
  printAt(ui, 17, 32, " 4 - Bites");
  printAt(ui, 19, 32, " 5 - Leave Here");
  selectNormalColours(ui);
  printAt(ui, 21, 33, " Enter # to view   ");
  selectFormColours(ui);
  // Leaves the cursor after "Enter # to view" for the answer. runFirstAidMenu hides it again once
  // a key comes or the wait times out.
  ui.screen.locate(21, 50);
  ui.screen.setCursorVisible(true);
  firstAidTones(ui);
}

} // namespace

// Two help pages, each held until its own key.
void showSitterHelp(Ui& ui) {
  drawFormFrame(ui);
  drawPressKeyBox(ui, PressKeyBox::kBottom);
  selectFormColours(ui);
  showHelpPage(ui, 1);
  showHelpPage(ui, 2);
}

void showMustScrollReminder(Ui& ui) {
  selectFormColours(ui);
  drawFormFrame(ui);
  writeLines(ui, mustScrollReminder());
  drawPressKeyBox(ui, PressKeyBox::kBottom);
  selectFormColours(ui);
  ui.platform.tone(672, 2);
  ui.platform.tone(423, 1);
  ui.platform.tone(845, 0.5);
  // The reminder stays up for kReminderSeconds.
  pauseSeconds(ui, kReminderSeconds);
}

// Loops until a time-out or a key other than 1 to 4. Each page returns to a freshly drawn menu.
// The notice appears only before the first page of a run. Example: 2 then 3 shows the notice and
// page 2, then the menu, then page 3 with no notice.
void runFirstAidMenu(Ui& ui) {
  int pagesShown = 0;
  for (;;) {
    drawFirstAidMenu(ui);
    KeyWord key;
    const bool got = waitForKeyWithin(ui, kFirstAidMenuTimeout * kPassPeriodMs, key);
    ui.screen.locate(1, 1);
    ui.screen.setCursorVisible(false);
    if (!got) return; // left alone: as "5"
    // The number the key's text starts with; 0 for anything else, extended keys included.
    const int page = key.ch >= '0' && key.ch <= '9' ? key.ch - '0' : 0;
    // Keys '0' and '5' to '9' both leave.
    if (page == 0 || page >= 5) return; // 5 leaves, and so do Esc and every other key
    if (++pagesShown == 1)
      showFullPage(ui, firstAidNotice(), 27, "  Press <Any key> to continue", kNoticeTimeout);
    showFullPage(ui, firstAidPage(page), 24, "  Press <Any key> to leave", kFirstAidPageTimeout);
  }
}

} // namespace kw
