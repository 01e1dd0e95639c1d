// The sitter's key loop: passes counted while it sleeps, the steps that fall due, a key's
// action, and what a failing disk leaves to show.
#include <algorithm>

#include "forms/form_engine.h"
#include "platform/errors.h"
#include "sitter/activity_log.h"
#include "sitter/alarm_monitor.h"
#include "sitter/disk_trouble.h"
#include "sitter/key_table.h"
#include "sitter/screen_saver.h"
#include "sitter/sitter_help.h"
#include "sitter/sitter_screen.h"
#include "storage/flag_files.h"
#include "ui/primitives.h"

namespace kw {
namespace {

// A wait that ends this much later than asked was no wait: the program was stopped.
constexpr std::int64_t kStopToleranceMs = 1000;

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

} // namespace kw
