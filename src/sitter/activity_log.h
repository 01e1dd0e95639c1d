// The activity log: what the sitter did, one line with its time and date an action, and the
// viewer the parents open with their password.
#pragma once

#include <string>

#include "forms/forms.h"
#include "platform/platform.h"
#include "sitter/sitter_state.h"
#include "ui/ui.h"

namespace kw {

// The entry for the state's event and flags at `now`: "At  HH:MM:SS" + the event's text +
// "MM-DD". Clears the wrong-password flag when it used it.
std::string logEntryText(SitterState& state, int modeFlag, const DateTime& now);
// Builds the entry and appends it to "activity.nst", synced before it returns; an entry the
// disk does not take waits in `forms.kept`, after those already waiting.
void logEvent(Forms& forms, SitterState& state);
// The viewer, drawn in the form frame: ten entries a page, the entries still kept in memory
// after those on the disk; returns when the sitter leaves.
void showActivityLog(Ui& ui, KeptWrites& kept);

} // namespace kw
