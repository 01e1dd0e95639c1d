// The sitter's key actions, as a table: each key's log entry, whether it opens a page, when
// it is logged, and what it does; the emergency keys in a table of their own.
#include <cctype>
#include <functional>

#include "forms/address_form.h"
#include "forms/contact_forms.h"
#include "forms/dialing.h"
#include "forms/form_engine.h"
#include "forms/notes_forms.h"
#include "platform/cp437.h"
#include "sitter/activity_log.h"
#include "sitter/key_table.h"
#include "sitter/sitter_help.h"
#include "sitter/sitter_screen.h"
#include "ui/dialogs.h"
#include "ui/primitives.h"

namespace kw {
namespace {

// Draws the whereabouts form and then fills it in. Its signature is a plain void(Forms&), so it
// can go anywhere a page drawer is expected: callOrShow, showPageUntilKey and the scroll list.
void drawWhereaboutsPage(Forms& forms) {
  drawWhereabouts(forms);
  showWhereabouts(forms, true);
}

// This says when act logs a row's event. kNever logs nothing from act, so Esc and A set
// currentEvent themselves. kBefore logs before the action runs. kAfter logs once the action has
// returned, which for F8 is after the whole scroll.
enum class LogWhen { kNever, kBefore, kAfter };

// One row of kActions. A typed key matches on letter and an extended key (ch 0) matches on scan.
struct KeyAction {
  char letter;       // upper case; 0 for an extended key
  std::uint8_t scan; // the extended key's scan code; 0 for a letter or Esc
  SitterEvent event;
  bool opensPage; // form colours and the page frame first
  LogWhen log;
  // act calls this member function on the current SitterScreen, and its PassEnd is what act
  // returns.
  SitterScreen::PassEnd (SitterScreen::*action)();
  // Only Esc and A leave this false. viewLog redraws the screen itself, and only when the password
  // is accepted.
  bool drawsTable; // the key table is drawn again afterwards
};

using S = SitterScreen;
using E = SitterEvent;
// Marks the letter rows and Esc. F2 to F7 share emergencyCall, which tells them apart by the scan
// code that act stores in emergencyIndex.
constexpr std::uint8_t kNoScan = 0;
// clang-format off
const KeyAction kActions[] = {
    {27,  kNoScan,     E::kNone,               false, LogWhen::kNever,  &S::leaveWithPassword, false},
    {'A', kNoScan,     E::kNone,               false, LogWhen::kNever,  &S::viewLog,           false},
    {'T', kNoScan,     E::kFirstAidRead,       false, LogWhen::kBefore, &S::firstAid,          true},
    {'F', kNoScan,     E::kFriendCalled,       true,  LogWhen::kBefore, &S::callFriend,        true},
    {'E', kNoScan,     E::kExtraCalled,        true,  LogWhen::kBefore, &S::callExtra,         true},
    {'I', kNoScan,     E::kInstructionsViewed, true,  LogWhen::kBefore, &S::showInstructions,  true},
    {'L', kNoScan,     E::kSpecialInfoViewed,  true,  LogWhen::kBefore, &S::showSpecialInfo,   true},
    {'W', kNoScan,     E::kWorkCalled,         true,  LogWhen::kBefore, &S::callWork,          true},
    {'S', kNoScan,     E::kSchoolCalled,       true,  LogWhen::kBefore, &S::callSchool,        true},
    {'O', kNoScan,     E::kOurAddressRead,     false, LogWhen::kBefore, &S::showAddress,       true},
    {0,   scan::kF8,   E::kPagesScrolled,      true,  LogWhen::kAfter,  &S::scrollPages,       true},
    {0,   scan::kF10,  E::kParentsCalled,      true,  LogWhen::kBefore, &S::callParents,       true},
    {0,   scan::kF9,   E::kWhereAtViewed,      true,  LogWhen::kBefore, &S::showWhereabouts,   true},
    {0,   scan::kF2,   E::kEmergencyCalled,    false, LogWhen::kBefore, &S::emergencyCall,     true},
    {0,   scan::kF3,   E::kEmergencyCalled,    false, LogWhen::kBefore, &S::emergencyCall,     true},
    {0,   scan::kF4,   E::kEmergencyCalled,    false, LogWhen::kBefore, &S::emergencyCall,     true},
    {0,   scan::kF5,   E::kEmergencyCalled,    false, LogWhen::kBefore, &S::emergencyCall,     true},
    {0,   scan::kF6,   E::kEmergencyCalled,    false, LogWhen::kBefore, &S::emergencyCall,     true},
    {0,   scan::kF7,   E::kEmergencyCalled,    false, LogWhen::kBefore, &S::emergencyCall,     true},
    {0,   scan::kF1,   E::kHelpViewed,         true,  LogWhen::kBefore, &S::showHelp,          true},
};
// clang-format on

const KeyAction* actionFor(KeyWord key) {
  // A typed key is upper-cased, so 'f' and 'F' both find the Friend row.
  const char letter = key.ch == 0 ? 0 : static_cast<char>(std::toupper(key.ch));
  for (const KeyAction& a : kActions)
    if (key.ch == 0 ? a.letter == 0 && a.scan == key.scan : a.letter == letter) return &a;
  return nullptr; // H, "<", "D" and every other key do nothing
}

} // namespace

// Used before logging and before the action, so the page frame is already on screen when the
// action draws into it.
void SitterScreen::openPage() {
  selectFormColours(ui_);
  drawFormFrame(ui_);
}

// logEvent reads the event from state_, so it must be stored there first.
void SitterScreen::log(SitterEvent event) {
  state_.currentEvent = event;
  logEvent(forms_, state_);
}

// The press-key box is drawn first, then the page in form colours on top of the frame. Any key
// ends the wait.
void SitterScreen::showPageUntilKey(void (*drawPage)(Forms&)) {
  drawPressKeyBox(ui_, PressKeyBox::kBottom);
  selectFormColours(ui_);
  drawPage(forms_);
  waitForKey(ui_);
}

// rightHand puts the press-key box on the right rather than the left.
void SitterScreen::showNumberToDial(bool rightHand) {
  showPleaseDial(ui_, forms_.numberToDial);
  drawPressKeyBox(ui_, rightHand ? PressKeyBox::kRight : PressKeyBox::kLeft);
  pauseSeconds(ui_, kNumberShowSeconds); // the key that ends it acts as a command
}

void SitterScreen::dial() { callNumber(forms_, state_.parentsPhoneMissing); }

// The caller must set forms_.numberToDial first. With a modem: the hang-up and dialing boxes, then
// the page, the optional mark, then dial(). Without a modem: the page, the mark, then the number
// is shown for kNumberShowSeconds. The mark is drawn after the page so the page does not cover it.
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

// emergencyIndex holds the scan code that act stored. Any scan not found returns without dialing.
// Example: F4 dials the emergency record's kFire field and draws the arrow at row 8, column 35. F2
// dials "911" and draws no arrow, because its row is 0.
SitterScreen::PassEnd SitterScreen::emergencyCall() {
  const EmergencyKey* k = emergencyKey(state_.emergencyIndex);
  if (!k) return PassEnd::kGoOn;
  forms_.numberToDial = k->field == 0 ? "911" : forms_.records.emergency.field(k->field);
  callOrShow(drawEmergencyNumbers, true, [&](bool modem) {
    // This text appears only for F2 and only when a modem dials.
    if (k->field == 0 && modem) printAt(ui_, 15, 27, "Dialing 911");
    if (k->row > 0) printAt(ui_, k->row, 35, "\x10"); // the arrow at the number called
  });
  return PassEnd::kGoOn;
}

SitterScreen::PassEnd SitterScreen::callParents() {
  chooseParentsNumber();
  // Passes false, so when no modem is in use the press-key box sits on the left.
  callOrShow(drawWhereaboutsPage, false);
  return PassEnd::kGoOn;
}

// Turns the must-scroll reminder off for the rest of the screen's life, then shows six fixed
// pages. Esc on any of them ends the scroll, and any other key moves to the next page. After the
// six pages, the description pages follow.
SitterScreen::PassEnd SitterScreen::scrollPages() {
  state_.passes.reminderOff = true;
  // One time-out for the whole scroll: a page ends after what is left of it.
  std::int64_t passes = 0;
  const auto nextKey = [&](KeyWord& key) {
    const std::int64_t start = ui_.platform.monotonicMs();
    if (waitForKeyWithin(ui_, (kPageTimeoutPasses - passes) * kPassPeriodMs, key)) {
      // Elapsed time is rounded down to whole pass periods. Example: a key after 3.5 periods adds
      // 3, so the next page gets kPageTimeoutPasses − 3 periods.
      passes += (ui_.platform.monotonicMs() - start) / kPassPeriodMs;
      return true;
    }
    // A time-out resets the budget, so the page after it gets a full one.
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
    // On a time-out the && skips the check on the stale key and goes to the next page.
    if (nextKey(key) && key.ch == 27) return PassEnd::kGoOn;
  }
  // The child goes 1, 2, 3, 1 (child % 3 + 1) for as long as PageDown is pressed. Any other key or
  // a time-out ends the scroll.
  for (int child = 1;; child = child % 3 + 1) {
    selectFormColours(ui_);
    drawDescriptions(forms_, child);
    if (!nextKey(key) || !(key.ch == 0 && key.scan == scan::kPageDown)) return PassEnd::kGoOn;
  }
}

// Pressing help also turns the must-scroll reminder off.
SitterScreen::PassEnd SitterScreen::showHelp() {
  showSitterHelp(ui_);
  drawPressKeyBox(ui_, PressKeyBox::kBottom);
  state_.passes.reminderOff = true;
  return PassEnd::kGoOn;
}

SitterScreen::PassEnd SitterScreen::showWhereabouts() {
  showPageUntilKey(drawWhereaboutsPage);
  return PassEnd::kGoOn;
}

SitterScreen::PassEnd SitterScreen::showInstructions() {
  showPageUntilKey(drawSpecialMisc);
  return PassEnd::kGoOn;
}

SitterScreen::PassEnd SitterScreen::showSpecialInfo() {
  showPageUntilKey(drawMiscInfo);
  return PassEnd::kGoOn;
}

SitterScreen::PassEnd SitterScreen::showAddress() {
  showOurAddress(forms_);
  return PassEnd::kGoOn;
}

SitterScreen::PassEnd SitterScreen::firstAid() {
  runFirstAidMenu(ui_);
  return PassEnd::kGoOn;
}

SitterScreen::PassEnd SitterScreen::callSecondary(int which) {
  forms_.numberToDial = forms_.records.secondary.field(field::callField(which, 2));
  forms_.secondaryMarker = which;
  callOrShow(drawSecondaryNumbers, true);
  return PassEnd::kGoOn;
}

SitterScreen::PassEnd SitterScreen::callFriend() { return callSecondary(1); }
SitterScreen::PassEnd SitterScreen::callExtra() { return callSecondary(2); }

SitterScreen::PassEnd SitterScreen::callWork() {
  forms_.numberToDial = forms_.records.work.field(field::kWork1);
  callOrShow(drawWorkSchool, true);
  return PassEnd::kGoOn;
}

SitterScreen::PassEnd SitterScreen::callSchool() {
  forms_.numberToDial = forms_.records.work.field(field::kElementarySchool);
  callOrShow(drawWorkSchool, true);
  return PassEnd::kGoOn;
}

// The event is set before the prompt. Esc's row is kNever, so act itself logs nothing. Only an
// accepted password returns kLeave.
SitterScreen::PassEnd SitterScreen::leaveWithPassword() {
  state_.currentEvent = SitterEvent::kWrongEscPassword; // logged only when it is wrong
  return promptPassword() == PasswordResult::kAccepted ? PassEnd::kLeave : PassEnd::kGoOn;
}

SitterScreen::PassEnd SitterScreen::viewLog() {
  // kNone, so this key leaves no wrong-password event behind.
  state_.currentEvent = SitterEvent::kNone;
  if (promptPassword() == PasswordResult::kAccepted) {
    selectFormColours(ui_);
    drawFormFrame(ui_);
    showActivityLog(ui_, forms_.kept);
    draw();
  }
  return PassEnd::kGoOn;
}

// The order is: store the emergency scan, open the page, log before, run the action, log after,
// redraw the table. A key with no row does nothing and the pass goes on.
SitterScreen::PassEnd SitterScreen::act(KeyWord key) {
  const KeyAction* a = actionFor(key);
  if (!a) return PassEnd::kGoOn;
  if (a->event == SitterEvent::kEmergencyCalled) state_.emergencyIndex = key.scan;
  if (a->opensPage) openPage();
  if (a->log == LogWhen::kBefore) log(a->event);
  const PassEnd end = (this->*(a->action))();
  if (a->log == LogWhen::kAfter) log(a->event);
  if (a->drawsTable) draw();
  return end;
}

} // namespace kw
