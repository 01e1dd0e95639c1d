// The command dispatcher: the table of menu commands and the small steps around each action.
#include "shell/dispatcher.h"

#include <algorithm>
#include <cctype>
#include <iterator>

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

// Each menu command and what it runs; the forms take their screen.
struct Row {
  MenuCommand key;
  void (*run)(Program&, ScreenCode);
  ScreenCode screen = ScreenCode::kPrepare;
};

constexpr Row kCommands[] = {
    {MenuCommand::kWorkSchool, form, ScreenCode::kWorkSchool},
    {MenuCommand::kWhereabouts, form, ScreenCode::kWhereabouts},
    {MenuCommand::kSecondary, form, ScreenCode::kSecondary},
    {MenuCommand::kEmergency, form, ScreenCode::kEmergency},
    {MenuCommand::kAlarms, form, ScreenCode::kAlarms},
    {MenuCommand::kSpecialMisc, form, ScreenCode::kSpecialMisc},
    {MenuCommand::kPasswordModem, form, ScreenCode::kPasswordModem},
    {MenuCommand::kSittersInfo, [](Program& p, ScreenCode) { sittersInfo(p); }},
    {MenuCommand::kMiscInfo, form, ScreenCode::kMiscInfo},
    {MenuCommand::kDescriptions, form, ScreenCode::kDescriptions},
    {MenuCommand::kYourAddress, [](Program& p, ScreenCode) { yourAddress(p); }},
    {MenuCommand::kSittersScreen,
     [](Program& p, ScreenCode) {
       for (bool reEntry = false; sittersScreen(p, reEntry);) {
         reEntry = true;
         hideMouse(p.ui);
       }
     }},
    {MenuCommand::kHelp, [](Program& p, ScreenCode) { help(p); }},
    {MenuCommand::kSelectColours,
     [](Program& p, ScreenCode) {
       saveScreen(p.ui);
       selectColours(p.ui);
       restoreScreen(p.ui);
       loadMenuTable(p.ui);
       drawStatusLine(p.ui);
     }},
    {MenuCommand::kCalendar, [](Program& p, ScreenCode) { showCalendar(p.ui); }},
    {MenuCommand::kWallpaper, [](Program& p, ScreenCode) { wallpaper(p); }},
    {MenuCommand::kCustomScreens, [](Program& p, ScreenCode) { customScreens(p); }},
    {MenuCommand::kDropToDos, [](Program& p, ScreenCode) { dropToDos(p); }},
    {MenuCommand::kQuit,
     [](Program& p, ScreenCode) {
       if (askYesNo(p.ui, kQuitQuestion, 1) == 1 && keptEntriesMayGo(p)) quit(p);
     }},
};

} // namespace

void dispatchCommand(Program& program, MenuChoice choice) {
  Ui& ui = program.ui;
  if (choice.command == MenuCommand::kNone && choice.shortcut != ' ')
    choice.command = shortcutToCommand(ui, choice.shortcut);
  ui.input.key.clear();
  hideMouse(ui);
  // Return to the KidsWarden, and a shortcut of no entry, run nothing.
  const auto row = std::find_if(std::begin(kCommands), std::end(kCommands),
                                [&](const Row& r) { return r.key == choice.command; });
  if (row != std::end(kCommands)) {
    row->run(program, row->screen);
    waitWhileAltHeld(ui);
  }
  showMouse(ui);
}

} // namespace kw
