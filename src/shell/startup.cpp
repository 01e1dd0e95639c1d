// The program's start-up sequence, its endless main loop and its error handler.
#include "shell/startup.h"

#include "forms/dialing.h"
#include "forms/form_engine.h"
#include "forms/password_modem_form.h"
#include "forms/serial_errors.h"
#include "platform/cp437.h"
#include "platform/errors.h"
#include "shell/dispatcher.h"
#include "sitter/screen_saver.h"
#include "sitter/sitter_screen.h"
#include "ui/menu_bar.h"
#include "ui/primitives.h"
#include "ui/wait_event.h"
#include "utilities/colour_file.h"
#include "utilities/custom_screen.h"

namespace kw {

const char* const kStatusText = "Press the F10 key for the Main Menu.";
const char* const kFatalMessage = "Enter  FILES=20  in your CONFIG.SYS file";

namespace {

constexpr int kErrorToneHz = 185;
constexpr int kErrorToneTicks = 3;

// The program's last words on an error: two lines at the top of a cleared light grey on
// black screen, kept to be said again once the terminal is restored.
void showEndMessage(Program& program, const std::string& headline, const std::string& reason) {
  TextScreen& s = program.ui.screen;
  s.setColour(7, 0);
  s.clear();
  s.print(cp437(headline));
  s.newLine();
  s.print(cp437(reason));
  s.newLine();
  program.farewell = headline + "\n" + reason + "\n";
}

} // namespace

void readRebootGuard(Program& program) {
  if (readRebootFlag() == kRebootFlagSitterScreen) program.modeFlag = kModeRebootRecovery;
}

void loadWallpaperChoice(Program& program) { program.wallpaperChoice = readWallpaperChoice(); }

void drawStatusLine(Ui& ui) {
  ui.screenRows = kScreenRows;
  setMouseRowRange(ui, 1, 25);
  selectNormalColours(ui);
  hideMouse(ui);
  drawTitleLine(ui, false);
  ui.status.showStatus(ui, kStatusText);
  showMouse(ui);
}

void startUp(Program& program) {
  Ui& ui = program.ui;
  holdDataFolder();
  securePasswordFile();
  readRebootGuard(program);
  initMouse(ui);
  ui.screenRows = kScreenRows;
  loadColourScheme(ui);
  loadWallpaperChoice(program);
  if (program.wallpaperChoice == '2') {
    clearTheScreen(ui, kWallpaperMode);
  } else {
    // No picture yet (the first run, say): the wallpaper stands in for it.
    if (!showCustomScreen(ui).shown) drawWallpaper(ui);
  }
  loadMenuTable(ui);
  program.errorHandlerInstalled = true;
  drawStatusLine(ui);
  selectNormalColours(ui);
  ui.status.blankFrom(ui, 60);
  ui.screen.locate(25, 1);
  ui.screen.setCursorVisible(false);
  hideMouse(ui);
  // Open the record files (after a re-boot the sitter's screen does this itself).
  if (program.modeFlag != kModeRebootRecovery)
    runScreen(program.forms, ScreenCode::kPrepare, program.sitterScreen);
}

void mainLoop(Program& program) {
  for (;;) {
    try {
      if (program.modeFlag == kModeRebootRecovery)
        program.dispatch(program, {MenuCommand::kSittersScreen});
      // Log entries kept from the sitter's screen go to the disk as soon as it takes them;
      // what fails here is told on the sitter's screen, not on the parents'.
      if (!program.forms.kept.keptEntries().empty()) {
        program.forms.kept.retry();
        program.forms.kept.forgetProblems();
      }
      if (const MenuChoice choice = waitEvent(program.ui, kMainLoop); choice.chosen())
        program.dispatch(program, choice);
    } catch (const SerialDeviceError& e) {
      // A device error that no screen caught: reported and survived; the main screen is
      // whole again and nothing is left to re-enter.
      handleRuntimeError(program, e.code, e.what());
      program.modeFlag = kModeNormal;
      program.ui.wait.menuBusy = false;
      restoreScreen(program.ui);
      loadMenuTable(program.ui);
      drawStatusLine(program.ui);
      showMouse(program.ui);
    }
  }
}

void handleRuntimeError(Program& program, int code, const std::string& reason) {
  if (isSerialDeviceCode(code)) {
    reportSerialDeviceError(program.forms);
    return;
  }
  Ui& ui = program.ui;
  ui.platform.tone(kErrorToneHz, kErrorToneTicks);
  ui.screen.setForeground(ui.scheme.background + kBlink);
  closeRecordFiles(program.forms.records);
  // The old message alone names a setting that cannot help here: say what really failed.
  showEndMessage(program, kFatalMessage, reason);
}

int runProgram(Program& program) {
  try {
    startUp(program);
    mainLoop(program);
  } catch (const ProgramExit& exit) {
    return exit.status;
  } catch (const std::exception& e) {
    if (!program.errorHandlerInstalled) {
      // An error before the handler is in place: the program cannot start, and says why.
      showEndMessage(program, "KidsWarden could not start.", e.what());
      return 1;
    }
    const auto* serial = dynamic_cast<const SerialDeviceError*>(&e);
    handleRuntimeError(program, serial ? serial->code : 0, e.what());
    return 1;
  }
}

} // namespace kw
