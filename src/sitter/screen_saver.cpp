// The main screen's burn-in pause.
#include "sitter/screen_saver.h"

#include "ui/primitives.h"
#include "ui/wait_event.h"

namespace kw {

namespace {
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

void clearTheScreen(Ui& ui, int mode) {
  hideMouse(ui);
  if (mode == kWallpaperMode) {
    drawWallpaper(ui);
    return;
  }
  screenSaverPause(ui);
}

} // namespace kw
