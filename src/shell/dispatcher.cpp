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
  const char* key;
  Command command;
  ScreenCode screen = ScreenCode::kPrepare;
};

// Compared in order with the lower-case form of the first 20 characters of the label.
constexpr Row kCommands[] = {
    {"work and school numb", Command::kForm, ScreenCode::kWorkSchool},
    {"where you will be to", Command::kForm, ScreenCode::kWhereabouts},
    {"secondary numbers to", Command::kForm, ScreenCode::kSecondary},
    {"emergency numbers", Command::kForm, ScreenCode::kEmergency},
    {"alarms", Command::kForm, ScreenCode::kAlarms},
    {"special misc", Command::kForm, ScreenCode::kSpecialMisc},
    {"password and modem s", Command::kForm, ScreenCode::kPasswordModem},
    {"info on sitters", Command::kSittersInfo, ScreenCode::kSitters},
    {"misc info", Command::kForm, ScreenCode::kMiscInfo},
    {"childrens descriptio", Command::kForm, ScreenCode::kDescriptions},
    {"your address", Command::kYourAddress},
    {"go to sitters screen", Command::kSittersScreen, ScreenCode::kSitter},
    {"help", Command::kHelp},
    {"select colors", Command::kSelectColours},
    {"calendar", Command::kCalendar},
    {"wallpaper", Command::kWallpaper},
    {"custom screens", Command::kCustomScreens},
    {"drop to dos", Command::kDropToDos},
    {"quit the kidswarden", Command::kQuit},
};

const Row& lookUp(const std::string& command) {
  static constexpr Row kNoMatch = {"", Command::kNone};
  std::string key = trimFixed(command.substr(0, 20));
  std::transform(key.begin(), key.end(), key.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  for (const Row& row : kCommands)
    if (key == row.key) return row;
  return kNoMatch;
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

void dispatchCommand(Program& program, std::string command) {
  Ui& ui = program.ui;
  if (!command.empty() && command[0] == '?') command = shortcutToLabel(ui, command.back());
  ui.input.key.clear();
  ui.pendingCommand = command.substr(0, 20);
  ui.pendingCommand.resize(20, ' ');
  hideMouse(ui);
  const Row& row = lookUp(command);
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
    if (askYesNo(ui, kQuitQuestion, 1) == 1) quit(program);
    break;
  case Command::kNone: ui.pendingShortcut = '?'; break;
  }
  if (ui.pendingShortcut != '?') waitWhileAltHeld(ui);
  showMouse(ui);
}

} // namespace kw
