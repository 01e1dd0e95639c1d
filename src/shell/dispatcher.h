// Turns a chosen menu entry (or an Alt+letter shortcut) into its action.
#pragma once

#include <string>

#include "shell/program.h"

namespace kw {

extern const char* const kQuitQuestion;
extern const char* const kDropToDosQuestion;
extern const char* const kWallpaperQuestion;
extern const char* const kShellBanner;

// Runs the action of a menu choice (a shortcut letter stands for its entry's command) and
// returns when it is over. Quit answered Yes ends the program by throwing ProgramExit.
void dispatchCommand(Program& program, MenuChoice choice);

} // namespace kw
