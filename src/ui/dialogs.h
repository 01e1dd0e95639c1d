// The message box with its Yes/No question, and the press-any-key boxes.
#pragma once

#include <string>
#include <string_view>

#include "ui/ui.h"

namespace kw {

enum class PressKeyBox { kBottom, kRight, kLeft, kLowerLeft };

// A modal box described by "[line|line][button|button]": the number of the chosen button,
// or 0 for Esc. The cells under the box come back afterwards.
int messageBox(Ui& ui, std::string_view description, int current);
// 1 Yes, 2 No, 0 Esc.
int askYesNo(Ui& ui, std::string_view prompt, int current);
// Draws "Press <Any Key> to continue" in one of its places; does not wait.
void drawPressKeyBox(Ui& ui, PressKeyBox placement);

} // namespace kw
