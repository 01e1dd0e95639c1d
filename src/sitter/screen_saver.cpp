// The main screen's burn-in pause.
#include "sitter/screen_saver.h"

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

void clearTheScreen(Ui& ui, int mode) {
  hideMouse(ui);
  if (mode == kWallpaperMode) {
    drawWallpaper(ui);
    return;
  }
  screenSaverPause(ui);
}

} // namespace kw
