// The colour selection screen.
#pragma once

#include "ui/ui.h"

namespace kw {

// Lets the user choose the four colours; Enter keeps them, Esc, the right button or F10
// puts the old ones back. Either way the file holds the result and it is read back.
void selectColours(Ui& ui);

} // namespace kw
