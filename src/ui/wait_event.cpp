// waitEvent: the one waiting loop of the main screen and the dialogs, with the clock, the
// idle pause and the menu bar's keys.
#include "ui/wait_event.h"

#include <algorithm>

#include "ui/menu_bar.h"
#include "ui/primitives.h"

namespace kw {

namespace {
constexpr double kPauseSeconds = 9;
} // namespace

void screenSaverPause(Ui& ui) {
  saveScreen(ui);
  ui.screen.setBackground(0);
  hideMouse(ui);
  ui.screen.clear();
  printAt(ui, 6, 11, "Clearing the screen to prevent screen burn-in. Please wait...");
  printAt(ui, 8, 29, "Press ANY key to return!");
  pauseSeconds(ui, kPauseSeconds);
  restoreScreen(ui);
}

namespace {

// The clock of the main screen, and the idle pause after 45 updates without news.
void tickClock(Ui& ui, const DateTime& now) {
  hideMouse(ui);
  ui.status.showClock(ui, now);
  if (ui.wait.idleCount >= kIdleUpdatesBeforePause) {
    ui.wait.idleCount = 0;
    screenSaverPause(ui);
    // The clock is right the moment the screen is back; that update counts like any other.
    hideMouse(ui);
    ui.status.showClock(ui, ui.platform.now());
  }
  ++ui.wait.idleCount;
  showMouse(ui);
}

// The menu bar opened from the wait (Alt, F10 or a click on row 1), and the chosen command
// or shortcut handed to the dispatcher.
MenuChoice openMenu(Ui& ui, bool leftOnRowOne) {
  ui.wait.menuBusy = true;
  if (ui.input.scan == scan::kF10) {
    int menu = 1;
    bool open = true;
    runMenuBar(ui, menu, open);
  } else if (leftOnRowOne) {
    int menu = std::max(1, titleUnder(ui.menus, ui.input.mouse.column));
    bool open = true;
    runMenuBar(ui, menu, open);
  } else {
    altMenuKey(ui);
  }
  ui.wait.menuBusy = false;
  ui.wait.idleCount = 0; // the idle pause counts from the last key, button or command
  MenuChoice choice{ui.wait.pendingCommand, ui.wait.pendingShortcut};
  // A shortcut that names an entry is that entry's command.
  if (choice.command == MenuCommand::kNone && choice.shortcut != ' ')
    if (const MenuCommand c = shortcutToCommand(ui, choice.shortcut); c != MenuCommand::kNone)
      choice = {c, ' '};
  if (!choice.chosen()) waitWhileAltHeld(ui);
  return choice;
}

// Whether the last poll brought news: a key, or a button that was not already held at the
// same place when the wait last handed it back (a held button is news once).
bool pollBroughtNews(Ui& ui) {
  const MouseState& m = ui.input.mouse;
  const bool heldAsBefore = ui.wait.heldReported && m.buttons == ui.wait.heldSeen.buttons &&
                            m.column == ui.wait.heldSeen.column && m.row == ui.wait.heldSeen.row;
  ui.wait.heldReported = m.buttons != 0;
  ui.wait.heldSeen = m;
  return !ui.input.key.empty() || ui.input.scan != 0 || (m.buttons != 0 && !heldAsBefore);
}

} // namespace

MenuChoice waitEvent(Ui& ui, int mode) {
  ui.wait.pendingShortcut = ' ';
  ui.wait.pendingCommand = MenuCommand::kNone;
  ui.wait.idleCount = 0;
  const bool showsClock = mode == kMainLoop || mode == kPollOnce;
  for (;;) {
    const DateTime now = ui.platform.now();
    if (showsClock && ui.status.clockChanged(now)) tickClock(ui, now);
    pollInput(ui);
    const bool canOpenMenu = !ui.wait.menuBusy && (mode == kMainLoop || mode == kPollOnce);
    const bool leftOnRowOne = (ui.input.mouse.buttons & 1) && ui.input.mouse.row == 1;
    if (canOpenMenu &&
        (shiftState(ui, 15) == kShiftAlt || ui.input.scan == scan::kF10 || leftOnRowOne)) {
      // A choice goes back to the caller, which carries it out.
      if (const MenuChoice choice = openMenu(ui, leftOnRowOne); choice.chosen()) return choice;
    }
    const bool news = pollBroughtNews(ui);
    if (news || mode == kPollOnce) return {};
    // Nothing yet: sleep until just past the clock's next second, or for input.
    const std::int64_t timeout = showsClock ? 1001 - ui.platform.now().millisecond : 60000;
    ui.platform.wait(timeout);
  }
}

} // namespace kw
