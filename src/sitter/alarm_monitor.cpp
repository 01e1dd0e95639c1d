// The alarm monitor.
#include "sitter/alarm_monitor.h"

#include <cstdio>

#include "platform/cp437.h"
#include "ui/dialogs.h"
#include "ui/primitives.h"

namespace kw {
namespace {

constexpr const char* kAlarmNames[] = {
    "Time for Homework", "Time for Chores",   "Time to come in",   "Time to start Dinner",
    "Time to clean up",  "Time for Medicine", "Time to feed Baby", "Time to feed Baby",
    "Time to feed Baby", "Time to feed Baby", "Time for a Bath",   "Movie Time",
    "Sitter Call Home",  "Bed Time!",         "Pick up Child",
};
constexpr int kAlarmCount = 15;

void ring(Ui& ui) {
  ui.platform.tone(2500, 4);
  ui.platform.tone(3745, 3);
}

void showAlarm(Ui& ui, const char* text) {
  ring(ui);
  drawPressKeyBox(ui, PressKeyBox::kLowerLeft);
  selectFormColours(ui);
  printAt(ui, 10, 28, cp437("╔══╡ "));
  ui.screen.setForeground(ui.scheme.background + kBlink);
  printAt(ui, 10, 33, "Alarm");
  ui.screen.setForeground(ui.scheme.background);
  printAt(ui, 10, 38, cp437(" ╞════════════╗"));
  for (int r = 11; r <= 12; ++r) printAt(ui, r, 28, cp437("║                       ║"));
  printAt(ui, 13, 28, cp437("╚═══════════════════════╝"));
  printAt(ui, 11, 30, std::string(19, ' '));
  printAt(ui, 12, 30, text);
  ui.screen.setBackground(0); // the shadow
  printAt(ui, 14, 30, std::string(24, ' '));
  for (int r = 11; r <= 13; ++r) printAt(ui, r, 53, " ");
  selectFormColours(ui);
  // Rings again every few seconds until a key, which the alarm takes.
  Keyboard& kb = ui.platform.keyboard();
  for (;;) {
    ui.platform.pollDevices();
    if (kb.keyWaiting()) {
      kb.readKey();
      return;
    }
    ring(ui);
    pauseSeconds(ui, kAlarmRepeatSeconds);
  }
}

} // namespace

const char* alarmName(int field) {
  return field >= 1 && field <= kAlarmCount ? kAlarmNames[field - 1] : "";
}

int dueAlarm(const RecordFile& alarms, const DateTime& now) {
  char hhmm[8];
  std::snprintf(hhmm, sizeof hhmm, "%02d:%02d", now.hour % 100, now.minute % 100);
  // Compared as text: "25:00" is never due, anything that sorts below now is due at once.
  for (int k = 1; k <= kAlarmCount; ++k)
    if (std::string(hhmm) >= alarms.field(k)) return k;
  return 0;
}

void checkAlarms(Forms& forms, SitterState& state) {
  Ui& ui = forms.ui;
  selectFormColours(ui);
  RecordFile& alarms = forms.records.alarms;
  bool allUnset = true;
  for (int k = 1; k <= kAlarmCount && allUnset; ++k) allUnset = alarms.field(k) == kUnsetTime;
  if (allUnset) return;
  const int due = dueAlarm(alarms, ui.platform.now());
  if (due == 0) return;
  showAlarm(ui, alarmName(due));
  alarms.setField(due, kUnsetTime);
  // Acknowledged whether or not the disk takes it: the alarm is off in memory.
  forms.kept.attempt(alarms.name(), [&] { alarms.write(1); });
  state.redrawRequested = true;
}

} // namespace kw
