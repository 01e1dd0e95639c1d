// The pauses that blank the screen against burn-in.
#pragma once

#include "ui/ui.h"

namespace kw {

constexpr int kWallpaperMode = 2;

// Mode 2 draws the main screen's wallpaper; any other mode is the pause outside the
// sitter's screen, which gives back exactly the screen it covered.
void clearTheScreen(Ui& ui, int mode);
void screenSaverPause(Ui& ui);

} // namespace kw
