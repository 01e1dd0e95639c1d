// Writing the activity log's entries, and its viewer.
#include "sitter/activity_log.h"

#include <cstdio>

#include "forms/form_engine.h"
#include "forms/forms.h"
#include "platform/cp437.h"
#include "sitter/key_table.h"
#include "storage/activity_log_file.h"
#include "ui/primitives.h"

namespace kw {
namespace {

// Returns an empty string for an event with no text of its own; an emergency call takes its text
// from the emergency key table, and an index with no key also gives an empty string.
const char* eventText(SitterEvent event, int emergencyIndex) {
  switch (event) {
  case SitterEvent::kFriendCalled: return "  a friend is called - ";
  case SitterEvent::kInstructionsViewed: return "  the <I> key is pressed - ";
  case SitterEvent::kSpecialInfoViewed: return "  the <L> key is pressed - ";
  case SitterEvent::kWorkCalled: return "  my <W>ork is called - ";
  case SitterEvent::kSchoolCalled: return "  the <S>chool is called - ";
  case SitterEvent::kExtraCalled: return "  the <E>xtra # is called - ";
  case SitterEvent::kPagesScrolled: return "  the pages were scrolled - ";
  case SitterEvent::kParentsCalled: return "  I was called - ";
  case SitterEvent::kWhereAtViewed: return "  where I'm at is viewed - ";
  case SitterEvent::kEmergencyCalled: {
    const EmergencyKey* k = emergencyKey(emergencyIndex);
    return k ? k->logText : "";
  }
  case SitterEvent::kHelpViewed: return "  the help is viewed - ";
  case SitterEvent::kFirstAidRead: return "  the First Aid is read - ";
  case SitterEvent::kOurAddressRead: return "  our address was read - ";
  default: return "";
  }
}

// The viewer's list area and its wait.
class LogViewer {
public:
  LogViewer(Ui& ui, KeptWrites& kept) : ui_(ui), kept_(kept) {}
  void run();

private:
  void drawFooter();
  void clearList();
  // Waits for a key or a button; sets the two requests. `atEnd`: Enter does nothing.
  void waitLogKey(bool atEnd);

  Ui& ui_;
  KeptWrites& kept_;
  // Set by PgUp or Up (restart from the first entry); run clears it once it acts on it.
  bool topRequested_ = false;
  // Set by Esc or K; once set, run returns at the next check.
  bool exitRequested_ = false;
};

void LogViewer::drawFooter() {
  printAt(ui_, 15, 10, cp437("╟") + std::string(59, '\xC4') + cp437("╢"));
  printAt(ui_, 16, 12, "<PgDn>  <PgUp>    <Esc>=Return    <K>=Kill log    <Mouse>");
}

void LogViewer::clearList() {
  ui_.screen.setCursorVisible(false);
  for (int r = 3; r <= 14; ++r) printAt(ui_, r, 11, std::string(59, ' '));
}

// Loops until a key or button acts: button value 2 counts as PgUp, 1 as Enter, 4 as Esc, and PgDn
// or Down count as Enter.
void LogViewer::waitLogKey(bool atEnd) {
  pollMouse(ui_);
  for (;;) {
    pollInput(ui_);
    int scanCode = ui_.input.scan;
    std::string key = ui_.input.key;
    const int buttons = ui_.input.mouse.buttons;
    if (key.empty() && scanCode == 0 && buttons != 0) {
      // A click acts once: the button is let go before the next page is shown.
      waitMouseRelease(ui_);
      if (buttons == 2) scanCode = scan::kPageUp;
      else if (buttons == 1) key = "\r";
      else if (buttons == 4) key = "\x1b";
    }
    if (scanCode == scan::kPageUp || scanCode == scan::kUp) {
      topRequested_ = true;
      printAt(ui_, 14, 57, "<Top of log>");
      return;
    }
    if (scanCode == scan::kPageDown || scanCode == scan::kDown) key = "\r";
    // The kept entries go first because the viewer shows them as part of the log; clearing only
    // the file would leave them on screen.
    if (key == "K" || key == "k") {
      kept_.dropKeptEntries(); // they are part of the log
      clearActivityLog();      // no question, and no entry about it
      exitRequested_ = true;
      return;
    }
    if (key == "\x1b") {
      exitRequested_ = true;
      clearList();
      return;
    }
    // At the end of the log, Enter falls through and the loop waits on, so only PgUp, Up, Esc or K
    // leave there.
    if (key == "\r" && !atEnd) {
      clearList();
      return;
    }
    // Nothing read: sleeps until input or the timeout rather than spinning.
    if (key.empty() && scanCode == 0) ui_.platform.wait(60000);
  }
}

// Each pass of the outer loop opens the log again, so a return to the top counts the entries
// afresh.
void LogViewer::run() {
  selectFormColours(ui_);
  drawFormFrame(ui_);
  drawFormTitle(ui_, 17, "Activity Log");
  for (;;) {
    ActivityLogReader log;
    const auto onDisk = log.count();
    const auto& kept = kept_.keptEntries();
    const auto count = onDisk + static_cast<std::int64_t>(kept.size());
    // Entries are numbered from 1, disk first: with 3 on disk and 2 kept, entry 4 is kept[0] and
    // entry 5 is kept[1].
    const auto entry = [&](std::int64_t r) {
      if (r <= onDisk) return log.entry(r);
      std::string text = kept[static_cast<std::size_t>(r - onDisk - 1)];
      text.resize(55, ' '); // as the disk would hold it
      return text;
    };
    drawFooter();
    if (count == 0) {
      printAt(ui_, 10, 37, "Empty");
      waitLogKey(false);
      return;
    }
    // The line is advanced before printing, so entries go on rows 4 to 13, ten a page; the
    // eleventh reaches row 14, waits for a key and prints on row 4.
    int line = 3;
    bool top = false;
    for (std::int64_t r = 1; r <= count && !top; ++r) {
      if (++line == 14) {
        waitLogKey(false);
        line = 4;
        if (exitRequested_) return;
      }
      if (topRequested_) {
        topRequested_ = false;
        top = true;
        break;
      }
      printAt(ui_, line, 13, entry(r));
    }
    if (top) continue;
    // The end of the log is marked with a tone; only PgUp or Up starts again from the first entry,
    // anything else that acts returns.
    ui_.platform.tone(674, 1);
    printAt(ui_, 14, 57, "<End of log>");
    waitLogKey(true);
    if (!topRequested_) return;
    topRequested_ = false;
  }
}

} // namespace

// Later steps override earlier ones: the event's own text replaces the ESC-password text, a
// remaining wrong-password flag replaces that, and re-boot recovery replaces all.
std::string logEntryText(SitterState& s, int modeFlag, const DateTime& now) {
  std::string text;
  if (s.currentEvent == SitterEvent::kWrongEscPassword && s.wrongPasswordFlag) {
    text = "  wrong ESC password is entered - ";
    s.wrongPasswordFlag = false;
  }
  if (const char* t = eventText(s.currentEvent, s.emergencyIndex); *t) text = t;
  if (s.wrongPasswordFlag) {
    text = "  wrong log password is entered - ";
    s.wrongPasswordFlag = false;
  }
  if (modeFlag == kModeRebootRecovery) text = "  the computer was re-booted - ";
  // Each part is taken modulo 100 so it stays two digits: 9:05:07 on March 4 gives "At  09:05:07"
  // + text + "03-04".
  char stamp[16], date[8];
  std::snprintf(stamp, sizeof stamp, "%02d:%02d:%02d", now.hour % 100, now.minute % 100,
                now.second % 100);
  std::snprintf(date, sizeof date, "%02d-%02d", now.month % 100, now.day % 100);
  return "At  " + std::string(stamp) + text + date;
}

void logEvent(Forms& forms, SitterState& state) {
  forms.kept.appendLogEntry(logEntryText(state, forms.modeFlag, forms.ui.platform.now()));
}

void showActivityLog(Ui& ui, KeptWrites& kept) {
  // Entries the disk takes now are listed among the disk's, before those still kept.
  kept.retry(); // what waited may go to the disk now
  LogViewer(ui, kept).run();
}

} // namespace kw
