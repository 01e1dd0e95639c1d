// The command dispatcher: the table of menu commands and the small steps around each action.
#include "shell/dispatcher.h"

#include <algorithm>
#include <cctype>

#include "forms/address_form.h"
#include "forms/alarm_form.h"
#include "forms/contact_forms.h"
#include "forms/dialing.h"
#include "forms/form_engine.h"
#include "forms/notes_forms.h"
#include "forms/password_modem_form.h"
#include "forms/screens.h"
#include "forms/serial_errors.h"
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

enum class Command {
  kNone,
  kForm,
  kSittersInfo,
  kYourAddress,
  kSittersScreen,
  kHelp,
  kSelectColours,
  kCalendar,
  kWallpaper,
  kCustomScreens,
  kDropToDos,
  kQuit
};

struct Row {
  MenuCommand key;
  Command command;
  ScreenCode screen = ScreenCode::kPrepare;
};

constexpr Row kCommands[] = {
    {MenuCommand::kWorkSchool, Command::kForm, ScreenCode::kWorkSchool},
    {MenuCommand::kWhereabouts, Command::kForm, ScreenCode::kWhereabouts},
    {MenuCommand::kSecondary, Command::kForm, ScreenCode::kSecondary},
    {MenuCommand::kEmergency, Command::kForm, ScreenCode::kEmergency},
    {MenuCommand::kAlarms, Command::kForm, ScreenCode::kAlarms},
    {MenuCommand::kSpecialMisc, Command::kForm, ScreenCode::kSpecialMisc},
    {MenuCommand::kPasswordModem, Command::kForm, ScreenCode::kPasswordModem},
    {MenuCommand::kSittersInfo, Command::kSittersInfo, ScreenCode::kSitters},
    {MenuCommand::kMiscInfo, Command::kForm, ScreenCode::kMiscInfo},
    {MenuCommand::kDescriptions, Command::kForm, ScreenCode::kDescriptions},
    {MenuCommand::kYourAddress, Command::kYourAddress},
    {MenuCommand::kSittersScreen, Command::kSittersScreen, ScreenCode::kSitter},
    {MenuCommand::kHelp, Command::kHelp},
    {MenuCommand::kSelectColours, Command::kSelectColours},
    {MenuCommand::kCalendar, Command::kCalendar},
    {MenuCommand::kWallpaper, Command::kWallpaper},
    {MenuCommand::kCustomScreens, Command::kCustomScreens},
    {MenuCommand::kDropToDos, Command::kDropToDos},
    {MenuCommand::kQuit, Command::kQuit},
};

const Row& lookUp(MenuCommand command) {
  static constexpr Row kNoMatch = {MenuCommand::kNone, Command::kNone};
  for (const Row& row : kCommands)
    if (command == row.key) return row;
  return kNoMatch; // Return to the KidsWarden, a shortcut of no entry
}

// Hides the mouse, saves the screen and clears the menu titles off row 1.
void beginForm(Ui& ui) {
  hideMouse(ui);
  saveScreen(ui);
  selectNormalColours(ui);
  printAt(ui, 1, 1, std::string(40, ' '));
}

void form(Program& program, ScreenCode screen) {
  beginForm(program.ui);
  if (const auto draw = screenEntry(screen).draw) draw(program.forms);
  runScreen(program.forms, screen, program.sitterScreen);
  restoreScreen(program.ui);
}

// The sitter information pages; entered again, without saving or drawing, while a failed
// call leaves the modem error set.
void sittersInfo(Program& program) {
  Ui& ui = program.ui;
  beginForm(ui);
  if (const auto draw = screenEntry(ScreenCode::kSitters).draw) draw(program.forms);
  runScreen(program.forms, ScreenCode::kSitters, program.sitterScreen);
  while (program.modeFlag == kModeModemError) {
    hideMouse(ui);
    runScreen(program.forms, ScreenCode::kSitters, program.sitterScreen);
  }
  restoreScreen(ui);
}

void yourAddress(Program& program) {
  beginForm(program.ui);
  runAddressForm(program.forms);
  restoreScreen(program.ui);
}

// Returns true when the sitter's screen came back after a serial-device error and must be
// entered again.
bool sittersScreen(Program& program, bool reEntry) {
  Ui& ui = program.ui;
  if (reEntry || program.modeFlag == kModeModemError) {
    program.modeFlag = kModeNormal;
  } else {
    saveScreen(ui);
    drawHelpBox(ui, 18);
    showModemReminder(ui);
  }
  try {
    runScreen(program.forms, ScreenCode::kSitter, program.sitterScreen);
  } catch (const SerialDeviceError&) {
    // A device error that the screen did not catch itself: reported, then the screen is
    // entered again, as after one it reported.
    reportSerialDeviceError(program.forms);
  }
  if (program.modeFlag == kModeModemError) return true;
  restoreScreen(ui);
  loadMenuTable(ui);
  drawStatusLine(ui);
  return false;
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
  program.wallpaperChoice = writeWallpaperChoice(program.wallpaperChoice);
}

void customScreens(Program& program) {
  Ui& ui = program.ui;
  const CustomScreenResult picture = showCustomScreen(ui);
  if (!picture.shown) {
    // No picture to show is no reason to end the program: say so and carry on.
    showMouse(ui);
    messageBox(ui,
               "[There is no custom screen to show:|" + picture.reason +
                   "|Make one as the user's guide explains.][ &OK ]",
               1);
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

// Log entries the disk did not take are tried once more; any still waiting would end with
// the program: the parents say whether to quit all the same.
bool keptEntriesMayGo(Program& program) {
  KeptWrites& kept = program.forms.kept;
  kept.retry();
  kept.forgetProblems();
  const std::size_t n = kept.keptEntries().size();
  if (n == 0) return true;
  const std::string entries = n == 1 ? "1 entry" : std::to_string(n) + " entries";
  return messageBox(program.ui,
                    "[" + entries + " of the activity log " + (n == 1 ? "is" : "are") +
                        " not on the disk:|the disk does not take " + (n == 1 ? "it" : "them") +
                        ", and " + (n == 1 ? "it is" : "they are") +
                        " lost if the program ends.|Quit all the same?][ &Yes | &No ]",
                    2) == 1;
}

[[noreturn]] void quit(Program& program) {
  Ui& ui = program.ui;
  hideMouse(ui);
  ui.screenRows = kScreenRows;
  closeRecordFiles(program.forms.records);
  writeRebootFlag(kRebootFlagNormal);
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

void dispatchCommand(Program& program, MenuChoice choice) {
  Ui& ui = program.ui;
  if (choice.command == MenuCommand::kNone && choice.shortcut != ' ')
    choice.command = shortcutToCommand(ui, choice.shortcut);
  ui.input.key.clear();
  hideMouse(ui);
  const Row& row = lookUp(choice.command);
  switch (row.command) {
  case Command::kForm: form(program, row.screen); break;
  case Command::kSittersInfo: sittersInfo(program); break;
  case Command::kYourAddress: yourAddress(program); break;
  case Command::kSittersScreen:
    for (bool reEntry = false; sittersScreen(program, reEntry);) {
      reEntry = true;
      hideMouse(ui);
    }
    break;
  case Command::kHelp: help(program); break;
  case Command::kSelectColours:
    saveScreen(ui);
    selectColours(ui);
    restoreScreen(ui);
    loadMenuTable(ui);
    drawStatusLine(ui);
    break;
  case Command::kCalendar: showCalendar(ui); break;
  case Command::kWallpaper: wallpaper(program); break;
  case Command::kCustomScreens: customScreens(program); break;
  case Command::kDropToDos: dropToDos(program); break;
  case Command::kQuit:
    if (askYesNo(ui, kQuitQuestion, 1) == 1 && keptEntriesMayGo(program)) quit(program);
    break;
  case Command::kNone: break;
  }
  if (row.command != Command::kNone) waitWhileAltHeld(ui);
  showMouse(ui);
}

} // namespace kw
