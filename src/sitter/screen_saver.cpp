// The main screen's burn-in pause.
#include "sitter/screen_saver.h"

#include "ui/primitives.h"

namespace kw {

namespace {
constexpr double kPauseSeconds = 9;
constexpr double kSitterPauseSeconds = 12;
} // namespace

void sitterSaverPause(Ui& ui, int row) {
  // The text keeps the colour last selected (the scheme's Background colour); where that is
  // the black of the blanked screen (the monochrome defaults), light grey keeps it readable.
  if (ui.screen.foreground() % 16 == 0) ui.screen.setForeground(7);
  ui.screen.setBackground(0);
  hideMouse(ui);
  ui.screen.clear();
  printAt(ui, row, 7, "Clearing the screen to help prevent screen burn in. Please Wait ....");
  printAt(ui, row + 2, 30, "Press ANY key to return");
  pauseSeconds(ui, kSitterPauseSeconds);
  selectFormColours(ui);
}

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

void clearTheScreen(Ui& ui, int mode) {
  hideMouse(ui);
  if (mode == kWallpaperMode) {
    drawWallpaper(ui);
    return;
  }
  screenSaverPause(ui);
}

} // namespace kw
