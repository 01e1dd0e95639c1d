// Reporting a serial-device error.
#include "forms/serial_errors.h"

#include "platform/errors.h"
#include "ui/primitives.h"

namespace kw {

const char* const kModemMessage = "Please check modem";

namespace {
constexpr int kErrorToneHz = 185;
constexpr int kErrorToneTicks = 3;
constexpr double kMessageSeconds = 4;
} // namespace

// Only the device-timeout, device-fault, device-unavailable and file-already-open codes answer
// true; every other code answers false.
bool isSerialDeviceCode(int code) {
  return code == kErrorDeviceTimeout || code == kErrorDeviceFault ||
         code == kErrorDeviceUnavailable || code == kErrorFileAlreadyOpen;
}

void reportSerialDeviceError(Forms& forms) {
  Ui& ui = forms.ui;
  ui.platform.tone(kErrorToneHz, kErrorToneTicks);
  // The background colour with blink added is used as the foreground, so the message blinks; the
  // plain background colour is set back once the pause is over.
  ui.screen.setForeground(ui.scheme.background + kBlink);
  printAt(ui, 20, 52, kModemMessage);
  pauseSeconds(ui, kMessageSeconds);
  // The port is closed, and modeFlag then tells the sitter form that the call failed, so that form
  // reads its files again and redraws page 1.
  ui.platform.serial().close();
  forms.modeFlag = kModeModemError;
  ui.screen.setForeground(ui.scheme.background);
  initMouse(ui);
  hideMouse(ui);
}

} // namespace kw
