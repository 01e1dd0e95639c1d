// The menu bar: its table, the title line, the Alt-key characters and the menu loop.
#pragma once

#include <string>
#include <string_view>

#include "ui/ui.h"

namespace kw {

// The program's title at the right of row 1: exactly 38 characters.
extern const std::string_view kProgramTitle;

void loadMenuTable(Ui& ui);
void drawTitleLine(Ui& ui, bool highlight);
// The character of an Alt+key combination, by its scan code.
char altKeyChar(int scanCode);
// The command of the first entry with this shortcut, searching the menus from the last.
MenuCommand shortcutToCommand(const Ui& ui, char letter);

// The modal menu loop. `menu` (1-based) and `isOpen` say where it starts and are updated.
// On return pendingCommand holds the chosen entry's command, or is unchanged when nothing
// was chosen.
void runMenuBar(Ui& ui, int& menu, bool& isOpen);
// What the Alt key alone (or Alt with a key) does on the main screen.
void altMenuKey(Ui& ui);

} // namespace kw
