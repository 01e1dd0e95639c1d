// Start-up, the main loop, the error handler and the two flag files.
#pragma once

#include <string>

#include "forms/serial_errors.h"
#include "shell/program.h"

namespace kw {

extern const char* const kStatusText;
extern const char* const kFatalMessage;

// Start-up steps 1 and 5: the re-boot guard (a "0" starts re-boot recovery) and the
// wallpaper choice.
void readRebootGuard(Program& program);
void loadWallpaperChoice(Program& program);
void drawStatusLine(Ui& ui);

// The start-up sequence, steps 1 to 12.
void startUp(Program& program);
// The main loop; never returns (it ends by ProgramExit or an exception).
[[noreturn]] void mainLoop(Program& program);
// Start-up and the main loop, with every failure handled: returns the exit status.
int runProgram(Program& program);

// The program-wide error handler. A serial-device code is reported and survived; any other
// ends the program: `reason` says what really failed. Returns for serial codes only.
void handleRuntimeError(Program& program, int code, const std::string& reason);

} // namespace kw
