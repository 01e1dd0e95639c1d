// The alarm monitor: the parents' alarm times compared with the clock while the sitter's
// screen is up; a due alarm rings until a key acknowledges it, and is then switched off.
#pragma once

#include "forms/forms.h"
#include "sitter/sitter_state.h"

namespace kw {

// Seconds between the repeats of an alarm's two tones.
constexpr double kAlarmRepeatSeconds = 7;

// The text shown for each of the fifteen alarm fields, by field number (from 1).
const char* alarmName(int field);
// Whether any alarm is due at `now` ("HH:MM..."): the first field, in field order, whose text
// is at or before now, or 0.
int dueAlarm(const RecordFile& alarms, const DateTime& now);
// One monitor step: shows the first due alarm and waits for its acknowledgement, then
// writes "25:00" in its place and asks for a redraw. Returns at once when nothing is due.
void checkAlarms(Forms& forms, SitterState& state);

} // namespace kw
