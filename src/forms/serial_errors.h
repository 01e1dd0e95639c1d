// The serial-device branch of the error handler, below every screen that dials: the modem
// trouble is reported and survived.
#pragma once

#include "forms/forms.h"

namespace kw {

extern const char* const kModemMessage;

// Whether an error code is one of the serial-device conditions.
bool isSerialDeviceCode(int code);
// The 185 Hz tone, "Please check modem" blinking at row 20, column 52, a pause of 4 seconds
// (a key ends it early), then modeFlag set to kModeModemError and the mouse reset.
void reportSerialDeviceError(Forms& forms);

} // namespace kw
