// waitEvent: the one waiting loop of the main screen and the dialogs.
#pragma once

#include "ui/ui.h"

namespace kw {

// waitEvent modes.
constexpr int kPollOnce = -1;
constexpr int kMainLoop = 1;
constexpr int kWaitOnly = 2;

// Idle clock updates after which the main screen's pause runs.
constexpr int kIdleUpdatesBeforePause = 45;

// The main screen's idle pause: the screen blanked with its message for 9 s, or until a
// key (left for the caller), then given back exactly as it was.
void screenSaverPause(Ui& ui);

// Waits for the user: shows the clock, runs the idle pause, and returns after a key, a mouse
// button or an extended key (kPollOnce: after one poll), or with what was chosen from the
// menu bar (kMainLoop: for the caller to carry out).
MenuChoice waitEvent(Ui& ui, int mode);

} // namespace kw
