// The command dispatcher: the table of menu commands and the small steps around each action.
#include "shell/dispatcher.h"

#include <algorithm>
#include <cctype>

#include "forms/record_file.h"
#include "platform/errors.h"
#include "shell/startup.h"
#include "ui/dialogs.h"
#include "ui/menu_bar.h"
#include "ui/primitives.h"
#include "utilities/calendar.h"
#include "utilities/colour_selection.h"
#include "utilities/custom_screen.h"
#include "utilities/help_document.h"

namespace kw {

const char* const kQuitQuestion = "Would you like to Quit ?";
const char* const kDropToDosQuestion = "Drop to DOS ?";
const char* const kWallpaperQuestion = "Save Wallpaper for Start-up ?";
const char* const kShellBanner = "Type EXIT to return to the KidsWarden";

namespace {

enum class Command { kNone, kHelp, kSelectColours, kCalendar, kWallpaper, kCustomScreens, kDropToDos, kQuit };

struct Row {
  const char* key;
  Command command;
};

// Compared in order with the lower-case form of the first 20 characters of the label.
constexpr Row kCommands[] = {
    {"help", Command::kHelp},
    {"select colors", Command::kSelectColours},
    {"calendar", Command::kCalendar},
    {"wallpaper", Command::kWallpaper},
    {"custom screens", Command::kCustomScreens},
    {"drop to dos", Command::kDropToDos},
    {"quit the kidswarden", Command::kQuit},
};

Command lookUp(const std::string& command) {
  std::string key = trimFixed(command.substr(0, 20));
  std::transform(key.begin(), key.end(), key.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  for (const Row& row : kCommands)
    if (key == row.key) return row.command;
  return Command::kNone;
}

void writeWallpaperChoice(Program& program) {
  RecordFile file;
  file.open(kWallpaperFile, 1, {1});
  file.setField(1, std::string(1, program.wallpaperChoice));
  file.write(1);
  file.read(1);
  program.wallpaperChoice = file.buffer()[0];
}

void wallpaper(Program& program) {
  Ui& ui = program.ui;
  drawWallpaper(ui);
  showMouse(ui);
  switch (askYesNo(ui, kWallpaperQuestion, 1)) {
  case 1: program.wallpaperChoice = '2'; break;
  case 2: program.wallpaperChoice = '0'; break;
  default: break; // Esc: the choice stays as it was, and is written again
  }
  writeWallpaperChoice(program);
}

void customScreens(Program& program) {
  Ui& ui = program.ui;
  try {
    showCustomScreen(ui);
  } catch (const FatalError& e) {
    // No picture to show is no reason to end the program: say so and carry on.
    showMouse(ui);
    messageBox(ui, std::string("[There is no custom screen to show:|") + e.what() +
                       "|Make one as the user's guide explains.][ &OK ]", 1);
    return;
  }
  loadMenuTable(ui);
  drawStatusLine(ui);
}

void dropToDos(Program& program) {
  Ui& ui = program.ui;
  if (askYesNo(ui, kDropToDosQuestion, 1) != 1) return;
  hideMouse(ui);
  saveScreen(ui);
  ui.screenRows = kScreenRows;
  ui.screen.clear(); // in the colours the question left selected
  printAt(ui, 2, 23, kShellBanner);
  ui.screen.newLine();
  ui.platform.runCommand("");
  restoreScreen(ui);
  showMouse(ui);
}

[[noreturn]] void quit(Program& program) {
  Ui& ui = program.ui;
  hideMouse(ui);
  ui.screenRows = kScreenRows;
  RecordFile file;
  file.open(kRebootFlagFile, 1, {1});
  file.setField(1, "5");
  file.write(1);
  file.read(1);
  file.close();
  ui.screen.setColour(7, 0);
  ui.screen.clear();
  throw ProgramExit{0};
}

void help(Program& program) {
  Ui& ui = program.ui;
  saveScreen(ui);
  ui.screen.setBackground(0);
  ui.screen.clear();
  runHelpDocument(ui);
  restoreScreen(ui);
}

} // namespace

void dispatchCommand(Program& program, std::string command) {
  Ui& ui = program.ui;
  if (!command.empty() && command[0] == '?') command = shortcutToLabel(ui, command.back());
  ui.input.key.clear();
  ui.pendingCommand = command.substr(0, 20);
  ui.pendingCommand.resize(20, ' ');
  hideMouse(ui);
  switch (lookUp(command)) {
  case Command::kHelp:
    help(program);
    break;
  case Command::kSelectColours:
    saveScreen(ui);
    selectColours(ui);
    restoreScreen(ui);
    loadMenuTable(ui);
    drawStatusLine(ui);
    break;
  case Command::kCalendar:
    showCalendar(ui);
    break;
  case Command::kWallpaper:
    wallpaper(program);
    break;
  case Command::kCustomScreens:
    customScreens(program);
    break;
  case Command::kDropToDos:
    dropToDos(program);
    break;
  case Command::kQuit:
    if (askYesNo(ui, kQuitQuestion, 1) == 1) quit(program);
    break;
  case Command::kNone:
    ui.pendingShortcut = '?';
    break;
  }
  if (ui.pendingShortcut != '?') waitWhileAltHeld(ui);
  showMouse(ui);
}

} // namespace kw
