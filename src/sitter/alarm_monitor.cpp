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

std::int64_t absoluteMinute(const DateTime& t) {
  // Days since 1970-01-01 of a date of the Gregorian calendar (the era of 400 years).
  const int y = t.year - (t.month <= 2 ? 1 : 0);
  const int era = (y >= 0 ? y : y - 399) / 400;
  const int yearOfEra = y - era * 400;
  const int dayOfYear = (153 * (t.month + (t.month > 2 ? -3 : 9)) + 2) / 5 + t.day - 1;
  const int dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
  const std::int64_t days = static_cast<std::int64_t>(era) * 146097 + dayOfEra - 719468;
  return days * 1440 + t.hour * 60 + t.minute;
}

namespace {

// The minute of the day of a field "HH:MM" (00:00 to 23:59), or -1 for anything else.
int minuteOfDay(const std::string& field) {
  const auto digit = [&](std::size_t i) { return field[i] >= '0' && field[i] <= '9'; };
  if (field.size() < 5 || !digit(0) || !digit(1) || field[2] != ':' || !digit(3) || !digit(4))
    return -1;
  const int hour = (field[0] - '0') * 10 + (field[1] - '0');
  const int minute = (field[3] - '0') * 10 + (field[4] - '0');
  return hour < 24 && minute < 60 ? hour * 60 + minute : -1;
}

// When an alarm at minute-of-day `alarm` falls due on a screen that came up at `started`:
// at its minute on the day the screen came up when that was at most six hours before (a
// time set a little late still rings at once), else at its next minute.
std::int64_t dueFrom(int alarm, std::int64_t started) {
  std::int64_t last = started - ((started % 1440) + 1440) % 1440 + alarm;
  if (last > started) last -= 1440;
  return started - last < kLateAlarmMinutes ? last : last + 1440;
}

} // namespace

int dueAlarm(const RecordFile& alarms, const DateTime& now, std::int64_t startedMinute) {
  char hhmm[8];
  std::snprintf(hhmm, sizeof hhmm, "%02d:%02d", now.hour % 100, now.minute % 100);
  const std::int64_t at = absoluteMinute(now);
  for (int k = 1; k <= kAlarmCount; ++k) {
    const std::string field = alarms.field(k);
    if (field == kUnsetTime) continue;
    const int alarm = minuteOfDay(field);
    // A time counts from its minute, across midnight too, until it is acknowledged; a field
    // that is no time is compared as text, as it always was (blanks are due at once).
    const bool due = alarm >= 0 ? at >= dueFrom(alarm, startedMinute) : std::string(hhmm) >= field;
    if (due) return k;
  }
  return 0;
}

void checkAlarms(Forms& forms, SitterState& state) {
  Ui& ui = forms.ui;
  selectFormColours(ui);
  RecordFile& alarms = forms.records.alarms;
  bool allUnset = true;
  for (int k = 1; k <= kAlarmCount && allUnset; ++k) allUnset = alarms.field(k) == kUnsetTime;
  if (allUnset) return;
  if (state.startedMinute < 0) state.startedMinute = absoluteMinute(ui.platform.now());
  const int due = dueAlarm(alarms, ui.platform.now(), state.startedMinute);
  if (due == 0) return;
  showAlarm(ui, alarmName(due));
  alarms.setField(due, kUnsetTime);
  // Acknowledged whether or not the disk takes it: the alarm is off in memory.
  forms.kept.attempt(alarms.name(), [&] { alarms.write(1); });
  state.redrawRequested = true;
}

} // namespace kw
