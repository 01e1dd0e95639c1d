// The menu bar: its definitions and table, the title line, the Alt-key characters and the
// one waiting loop of the main screen with its clock.
#pragma once

#include <string>
#include <string_view>

#include "ui/ui.h"

namespace kw {

// The program's title at the right of row 1: exactly 38 characters.
extern const std::string_view kProgramTitle;

// waitEvent modes.
constexpr int kPollOnce = -1;
constexpr int kMainLoop = 1;
constexpr int kWaitOnly = 2;

// The clock's place on row 25.
constexpr int kClockRow = 25;
constexpr int kClockColumn = 68;
// Idle clock updates after which the main screen's pause runs.
constexpr int kIdleUpdatesBeforePause = 45;

void loadMenuTable(Ui& ui);
void drawTitleLine(Ui& ui, bool highlight);
// The character of an Alt+key combination, by its scan code.
char altKeyChar(int scanCode);
// The label of the first entry with this shortcut, searching the menus from the last.
std::string shortcutToLabel(const Ui& ui, char letter);
// A fixed-width text up to its first NUL, or without its trailing blanks.
std::string trimFixed(std::string_view text);
// "Time HH:MM:SS" as the clock shows it.
std::string clockText(const DateTime& t);

// The modal menu loop. `menu` (1-based) and `isOpen` say where it starts and are updated.
// On return pendingCommand holds the chosen label, or is unchanged when nothing was chosen.
void runMenuBar(Ui& ui, int& menu, bool& isOpen);
// What the Alt key alone (or Alt with a key) does on the main screen.
void altMenuKey(Ui& ui);

// Waits for the user: shows the clock, runs the idle pause, and returns after a key, a mouse
// button, an extended key or a dispatched command (kPollOnce: after one poll).
void waitEvent(Ui& ui, int mode);

} // namespace kw
