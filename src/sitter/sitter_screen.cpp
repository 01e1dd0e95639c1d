// The sitter's screen.
#include "sitter/sitter_screen.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <functional>

#include "forms/address_form.h"
#include "forms/contact_forms.h"
#include "forms/dialing.h"
#include "forms/form_engine.h"
#include "forms/notes_forms.h"
#include "forms/password_modem_form.h"
#include "forms/serial_errors.h"
#include "platform/cp437.h"
#include "platform/errors.h"
#include "sitter/activity_log.h"
#include "sitter/alarm_monitor.h"
#include "sitter/disk_trouble.h"
#include "sitter/key_table.h"
#include "sitter/screen_saver.h"
#include "sitter/sitter_help.h"
#include "storage/flag_files.h"
#include "ui/dialogs.h"
#include "ui/primitives.h"

namespace kw {

const char* const kSitterStatusText =
    "Please press <F1> for help.      Or <F8> to Scroll through the different pages. ";

namespace {

constexpr std::uint8_t kFullBlock = 219;

std::string timeText(const DateTime& t) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", t.hour % 100, t.minute % 100, t.second % 100);
  return buf;
}

// A field with nothing in it: blanks, or the NUL bytes of a field never written.
bool blank(const std::string& field) {
  return field.find_first_not_of(std::string(" \0", 2)) == std::string::npos;
}

// clang-format off
const char* const kPasswordBox[] = {
    "╔═╡ Enter Password ╞═══╗",
    "║                      ║",
    "║ Password: *******    ║",
    "╚══════════════════════╝",
};
// clang-format on

} // namespace

void SitterScreen::drawClockLine() {
  selectNormalColours(ui_);
  const std::string now = timeText(ui_.platform.now());
  printAt(ui_, 24, 69, "Time " + formatHour12(now, now));
}

void SitterScreen::draw() {
  state_.currentEvent = SitterEvent::kNone;
  state_.redrawRequested = false;
  forms_.modeFlag = kModeNormal; // the screen is shown: re-boot recovery is over
  hideMouse(ui_);
  selectNormalColours(ui_);
  ui_.screen.locate(1, 1);
  for (const std::string& row : keyTableRows()) ui_.screen.print(row);
  drawClockLine();
  // The red cross over the F5 box.
  int cross = ui_.platform.monochrome() ? 7 : 4;
  if (ui_.scheme.background == 4) cross = 12;
  ui_.screen.setForeground(cross);
  const std::string block(1, static_cast<char>(kFullBlock));
  printAt(ui_, 16, 19, block);
  printAt(ui_, 17, 18, block + block + block);
  printAt(ui_, 18, 19, block);
  ui_.screen.setCursorVisible(false);
  ui_.status.showInFormColours(ui_, kSitterStatusText);
  selectNormalColours(ui_);
}

void SitterScreen::chooseParentsNumber() {
  const RecordFile& rec = forms_.records.babyInfo;
  const auto place = [&](int p, int which) { return rec.field(field::placeField(p, which)); };
  const std::string now = timeText(ui_.platform.now());
  // Times are compared as text: now is at or after T from the minute T on.
  const auto atOrAfter = [&](const std::string& t) { return now >= t; };
  forms_.numberToDial = place(1, field::kPlacePhone);
  state_.parentsPhoneMissing = blank(forms_.numberToDial);
  const std::string arrive1 = place(1, field::kPlaceArrive);
  const std::string arrive2 = place(2, field::kPlaceArrive);
  const std::string leave2 = place(2, field::kPlaceLeave);
  const std::string arrive3 = place(3, field::kPlaceArrive);
  if (blank(arrive1) || !atOrAfter(arrive1)) return;
  if (blank(arrive2)) return;
  if (atOrAfter(arrive2) && !atOrAfter(leave2)) {
    forms_.numberToDial = place(2, field::kPlacePhone);
  } else if (atOrAfter(arrive2) && blank(arrive3)) {
    forms_.numberToDial = place(2, field::kPlacePhone);
  } else if (!blank(arrive3) && atOrAfter(arrive3)) {
    forms_.numberToDial = place(3, field::kPlacePhone);
  }
}

PasswordResult SitterScreen::promptPassword() {
  selectFormColours(ui_);
  for (int i = 0; i < 4; ++i) printAt(ui_, 14 + i, 28, cp437(kPasswordBox[i]));
  ui_.screen.setBackground(0); // the shadow
  printAt(ui_, 18, 30, std::string(23, ' '));
  for (int r = 15; r <= 18; ++r) printAt(ui_, r, 52, " ");
  selectFormColours(ui_);
  const FieldEditResult typed = editField(forms_, 16, 40, 7, '*', EscMode::kDiscards, kPromptMask);
  ui_.screen.setCursorVisible(false);
  if (typed.text.empty()) {
    draw();
    return PasswordResult::kCancelled;
  }
  // Exactly the stored password: the same characters, case and length.
  if (typed.text == readStoredPassword().password) {
    draw();
    return PasswordResult::kAccepted;
  }
  state_.wrongPasswordFlag = true;
  logEvent(forms_, state_);
  draw();
  return PasswordResult::kRefused;
}

} // namespace kw

namespace kw {
namespace {

// A wait that ends this much later than asked was no wait: the program was stopped.
constexpr std::int64_t kStopToleranceMs = 1000;

void drawWhereaboutsPage(Forms& forms) {
  drawWhereabouts(forms);
  showWhereabouts(forms, true);
}

} // namespace

void prepareSitterScreen(Forms& forms) {
  keyTableRows();
  if (forms.modeFlag == kModeRebootRecovery && !forms.rebootLogged) {
    SitterState state;
    logEvent(forms, state);
    forms.rebootLogged = true;
  }
}

void runSitterScreen(Forms& forms) {
  // Only the password leaves this screen: the signals a keyboard or a shell sends to stop or
  // interrupt a program are held off meanwhile.
  forms.ui.platform.guardAgainstInterrupts(true);
  SitterScreen(forms).run();
  forms.ui.platform.guardAgainstInterrupts(false);
}

void SitterScreen::run() {
  forms_.kept.writeRebootFlag(kRebootFlagSitterScreen);
  state_ = SitterState{};
  state_.startedMinute = absoluteMinute(ui_.platform.now());
  draw();
  drawClockLine();
  showProblems();
  for (;;) {
    const std::int64_t start = ui_.platform.monotonicMs();
    std::int64_t sleep = passesToNextStep() * kPassPeriodMs;
    ui_.platform.pollDevices();
    if (ui_.platform.keyboard().empty()) ui_.platform.wait(sleep);
    // The passes that the wait stood for; the last of them may read a key. A wait that
    // ended long after its time was a stop (a debugger, a paused machine, SIGSTOP): a
    // stopped program makes no passes, so nothing it "owes" is played back.
    std::int64_t waited = ui_.platform.monotonicMs() - start;
    if (waited > sleep + kStopToleranceMs) waited = sleep;
    // The wall clock was set: the clock line and the alarms do not wait for the next minute.
    if (ui_.platform.takeWallClockChange()) state_.passes.periodic = kPeriodicPasses - 1;
    const std::int64_t passes = std::max<std::int64_t>(1, waited / kPassPeriodMs);
    quietPasses(passes - 1);
    if (pass(true) == PassEnd::kLeave) break;
  }
  state_.passes.reminderOff = false;
  // The parents leave: what the disk has not taken yet is tried once more, and what still
  // waits is said, never dropped.
  forms_.kept.retry();
  showProblems(false);
  showKeptEntries(ui_, forms_.kept.keptEntries().size());
}

void SitterScreen::showProblems(bool redraw) {
  if (showWriteProblems(ui_, forms_.kept) && redraw) draw();
}

SitterScreen::PassEnd SitterScreen::actSafely(KeyWord key) {
  // The action has happened (its page, its call); a file that failed on the way is shown
  // now, and the screen goes on whatever the disk does.
  PassEnd end = PassEnd::kGoOn;
  try {
    end = act(key);
  } catch (const FatalError& e) {
    forms_.kept.report(e.what());
    draw();
  }
  showProblems(end == PassEnd::kGoOn);
  return end;
}

std::int64_t SitterScreen::passesToNextStep() {
  const DateTime t = ui_.platform.now();
  const std::int64_t toMinute = ((60 - t.second) * 1000 - t.millisecond) / kPassPeriodMs;
  const bool clockHasWork =
      state_.redrawRequested || dueAlarm(forms_.records.alarms, t, state_.startedMinute) != 0;
  return state_.passes.sleepPasses(toMinute, clockHasWork);
}

void SitterScreen::quietPasses(std::int64_t count) {
  while (count > 0) {
    // A stretch of passes in which nothing is due: counted at once.
    const std::int64_t plain = std::min(count, state_.passes.untilStep() - 1);
    if (plain > 0) {
      state_.passes = state_.passes.advanced(plain);
      count -= plain;
      continue;
    }
    pass(false);
    --count;
  }
}

SitterScreen::PassEnd SitterScreen::pass(bool keyMayAct) {
  SitterState& s = state_;
  const PassCounters::Steps steps = s.passes.nextSteps();
  s.passes = s.passes.advanced(1);
  if (steps.periodic) {
    checkAlarms(forms_, s);
    drawClockLine();
    if (s.redrawRequested) draw();
    showProblems();
    selectFormColours(ui_); // every pass ends in form colours, this one too
    // A key pressed now is not lost: it stays for the next pass.
    return PassEnd::kGoOn;
  }
  if (steps.saver) {
    sitterSaverPause(ui_, s.passes.messageRow);
    draw();
  }
  if (steps.reminder) {
    showMustScrollReminder(ui_);
    draw();
    return PassEnd::kGoOn; // the key that cut the reminder short acts in the next pass
  }
  PassEnd end = PassEnd::kGoOn;
  KeyWord key;
  if (keyMayAct && readKeyNow(ui_, key)) end = actSafely(key);
  selectFormColours(ui_);
  return end;
}

void SitterScreen::openPage() {
  selectFormColours(ui_);
  drawFormFrame(ui_);
}

void SitterScreen::log(SitterEvent event) {
  state_.currentEvent = event;
  logEvent(forms_, state_);
}

void SitterScreen::showPageUntilKey(void (*drawPage)(Forms&)) {
  drawPressKeyBox(ui_, PressKeyBox::kBottom);
  selectFormColours(ui_);
  drawPage(forms_);
  waitForKey(ui_);
}

void SitterScreen::showNumberToDial(bool rightHand) {
  showPleaseDial(ui_, forms_.numberToDial);
  drawPressKeyBox(ui_, rightHand ? PressKeyBox::kRight : PressKeyBox::kLeft);
  pauseSeconds(ui_, kNumberShowSeconds); // the key that ends it acts as a command
}

void SitterScreen::dial() { callNumber(forms_, state_.parentsPhoneMissing); }

void SitterScreen::callOrShow(void (*drawPage)(Forms&), bool rightHand,
                              const std::function<void(bool modem)>& markPage) {
  const bool modem = modemInUse(forms_);
  if (modem) {
    drawHangUpBox(ui_);
    drawDialingBox(forms_);
  }
  selectFormColours(ui_);
  drawPage(forms_);
  if (markPage) markPage(modem);
  if (modem) dial();
  else showNumberToDial(rightHand);
}

void SitterScreen::emergencyCall(int scanCode) {
  static constexpr int kFieldOf[] = {
      0, field::kPolice, field::kFire, field::kHospital, field::kDoctor, field::kAmbulance};
  static constexpr int kRowOf[] = {0, 7, 8, 4, 5, 6};
  const int k = scanCode - scan::kF2;
  forms_.numberToDial = k == 0 ? "911" : forms_.records.emergency.field(kFieldOf[k]);
  callOrShow(drawEmergencyNumbers, true, [&](bool modem) {
    if (k == 0 && modem) printAt(ui_, 15, 27, "Dialing 911");
    if (k > 0) printAt(ui_, kRowOf[k], 35, "\x10"); // the arrow at the number called
  });
}

void SitterScreen::callParents() {
  chooseParentsNumber();
  callOrShow(drawWhereaboutsPage, false);
}

void SitterScreen::scrollPages() {
  state_.passes.reminderOff = true;
  // One time-out for the whole scroll: a page ends after what is left of it.
  std::int64_t passes = 0;
  const auto nextKey = [&](KeyWord& key) {
    const std::int64_t start = ui_.platform.monotonicMs();
    if (waitForKeyWithin(ui_, (kPageTimeoutPasses - passes) * kPassPeriodMs, key)) {
      passes += (ui_.platform.monotonicMs() - start) / kPassPeriodMs;
      return true;
    }
    passes = 0;
    return false; // as if a key had been pressed
  };
  drawPressKeyBox(ui_, PressKeyBox::kBottom);
  static void (*const kPages[])(Forms&) = {drawWhereaboutsPage,  drawEmergencyNumbers,
                                           drawSecondaryNumbers, drawWorkSchool,
                                           drawSpecialMisc,      drawMiscInfo};
  KeyWord key;
  for (auto drawPage : kPages) {
    selectFormColours(ui_);
    drawPage(forms_);
    if (nextKey(key) && key.ch == 27) return;
  }
  for (int child = 1;; child = child % 3 + 1) {
    selectFormColours(ui_);
    drawDescriptions(forms_, child);
    if (!nextKey(key) || !(key.ch == 0 && key.scan == scan::kPageDown)) return;
  }
}

SitterScreen::PassEnd SitterScreen::act(KeyWord key) {
  const char c = static_cast<char>(std::toupper(key.ch));
  if (key.ch == 0) {
    switch (key.scan) {
    case scan::kF1:
      openPage();
      log(SitterEvent::kHelpViewed);
      showSitterHelp(ui_);
      drawPressKeyBox(ui_, PressKeyBox::kBottom);
      state_.passes.reminderOff = true;
      break;
    case scan::kF2:
    case scan::kF3:
    case scan::kF4:
    case scan::kF5:
    case scan::kF6:
    case scan::kF7:
      state_.emergencyIndex = key.scan;
      log(SitterEvent::kEmergencyCalled);
      emergencyCall(key.scan);
      break;
    case scan::kF8:
      openPage();
      scrollPages();
      log(SitterEvent::kPagesScrolled);
      break;
    case scan::kF9:
      openPage();
      log(SitterEvent::kWhereAtViewed);
      showPageUntilKey(drawWhereaboutsPage);
      break;
    case scan::kF10:
      openPage();
      log(SitterEvent::kParentsCalled);
      callParents();
      break;
    default: return PassEnd::kGoOn; // every other extended key does nothing
    }
    draw();
    return PassEnd::kGoOn;
  }
  switch (c) {
  case 27: {
    state_.currentEvent = SitterEvent::kWrongEscPassword;
    return promptPassword() == PasswordResult::kAccepted ? PassEnd::kLeave : PassEnd::kGoOn;
  }
  case 'A':
    state_.currentEvent = SitterEvent::kNone;
    if (promptPassword() == PasswordResult::kAccepted) {
      selectFormColours(ui_);
      drawFormFrame(ui_);
      showActivityLog(ui_, forms_.kept);
      draw();
    }
    return PassEnd::kGoOn;
  case 'T':
    log(SitterEvent::kFirstAidRead);
    runFirstAidMenu(ui_);
    break;
  case 'F':
  case 'E':
    openPage();
    log(c == 'F' ? SitterEvent::kFriendCalled : SitterEvent::kExtraCalled);
    forms_.numberToDial = forms_.records.secondary.field(field::callField(c == 'F' ? 1 : 2, 2));
    forms_.secondaryMarker = c == 'F' ? 1 : 2;
    callOrShow(drawSecondaryNumbers, true);
    break;
  case 'I':
    openPage();
    log(SitterEvent::kInstructionsViewed);
    showPageUntilKey(drawSpecialMisc);
    break;
  case 'L':
    openPage();
    log(SitterEvent::kSpecialInfoViewed);
    showPageUntilKey(drawMiscInfo);
    break;
  case 'W':
  case 'S':
    openPage();
    log(c == 'W' ? SitterEvent::kWorkCalled : SitterEvent::kSchoolCalled);
    forms_.numberToDial =
        forms_.records.work.field(c == 'W' ? field::kWork1 : field::kElementarySchool);
    callOrShow(drawWorkSchool, true);
    break;
  case 'O':
    log(SitterEvent::kOurAddressRead);
    showOurAddress(forms_);
    break;
  default: return PassEnd::kGoOn; // H, "<", "D" and every other key do nothing
  }
  draw();
  return PassEnd::kGoOn;
}

} // namespace kw
