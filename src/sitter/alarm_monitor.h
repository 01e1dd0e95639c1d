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
// An alarm whose minute passed less than this long before the sitter's screen came up is
// due at once; one that passed longer ago waits for its minute.
constexpr std::int64_t kLateAlarmMinutes = 6 * 60;

// Minutes since 1970-01-01 00:00 of a local date and time (seconds dropped).
std::int64_t absoluteMinute(const DateTime& t);
// The first alarm field, in field order, that is due at `now` on a sitter's screen that came
// up at `startedMinute` (absoluteMinute), or 0. A time is due from its minute, across
// midnight, until acknowledged; "25:00" never; a field that is no time is compared as text.
int dueAlarm(const RecordFile& alarms, const DateTime& now, std::int64_t startedMinute);
// One monitor step: shows the first due alarm and waits for its acknowledgement, then
// writes "25:00" in its place and asks for a redraw. Returns at once when nothing is due.
void checkAlarms(Forms& forms, SitterState& state);

} // namespace kw
