// The pauses that blank the screen against burn-in.
#pragma once

#include "ui/ui.h"

namespace kw {

constexpr int kWallpaperMode = 2;

// Mode 2 draws the main screen's wallpaper; any other mode is the pause outside the
// sitter's screen, which gives back exactly the screen it covered.
void clearTheScreen(Ui& ui, int mode);
// The sitter's screen's pause: the screen blanked with its message at `row` for 12 s, or
// until a key, which stays for the sitter's key loop.
void sitterSaverPause(Ui& ui, int row);

} // namespace kw
