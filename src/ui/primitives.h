// Screen, colour, mouse and keyboard primitives every screen is drawn and waits with.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "ui/ui.h"

namespace kw {

constexpr int kBright = 8;
constexpr int kBlink = 16;

// Colour pairs of the scheme.
void selectNormalColours(Ui& ui); // Text on Background
void selectFormColours(Ui& ui);   // Background on Text
void selectCursorColours(Ui& ui); // Background on Cursor
std::uint8_t normalAttribute(const Ui& ui);
std::uint8_t formAttribute(const Ui& ui);

// The segment of the text buffer: B000h on a monochrome display, else B800h.
int videoSegment(const Ui& ui);

// Text-buffer boxes and rectangles (0-based cells).
void drawBox(Ui& ui, int column, int row, int width, int height, std::uint8_t attribute,
             std::string_view fill);
void drawShadow(Ui& ui, int column, int row, int width, int height);
void saveRect(Ui& ui, int column, int row, int width, int height, std::vector<CellWord>& buffer);
void restoreRect(Ui& ui, int column, int row, int width, int height,
                 const std::vector<CellWord>& buffer);
void saveScreen(Ui& ui);
void restoreScreen(Ui& ui);

// Writes `text` (CP437) at (row, column), or at the cursor when both are 0; the letter after
// each "&" is shown in the bright colour.
void printMarked(Ui& ui, int column, int row, int foreground, int background,
                 std::string_view text);
// The main screen's wallpaper: character 178 over rows 2 to 24 in the normal colours.
void drawWallpaper(Ui& ui);
// Positioned output in the current colour (1-based), the way every screen writes text.
void printAt(Ui& ui, int row, int column, std::string_view cp437Text);

// Mouse driver operations.
void initMouse(Ui& ui);
void showMouse(Ui& ui);
void hideMouse(Ui& ui);
void pollMouse(Ui& ui);
int leftButtonPresses(Ui& ui);
void setMouseRowRange(Ui& ui, int first, int last);
void waitMouseRelease(Ui& ui);
void waitMouseChange(Ui& ui);

// Keyboard.
int shiftState(Ui& ui, int mask);
void pollInput(Ui& ui);
void waitWhileAltHeld(Ui& ui);
// Waits `seconds`; a key press ends the wait early and stays unread.
void pauseSeconds(Ui& ui, double seconds);

} // namespace kw
