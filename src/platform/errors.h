// The program's two kinds of failure: a serial device that failed (reported and survived)
// and everything else (fatal: the program ends with a message saying what failed).
#pragma once

#include <stdexcept>
#include <string>

namespace kw {

// Codes of the serial-device conditions.
constexpr int kErrorDeviceTimeout = 24;
constexpr int kErrorDeviceFault = 25;
constexpr int kErrorFileAlreadyOpen = 55;
constexpr int kErrorDeviceUnavailable = 68;

struct SerialDeviceError : std::runtime_error {
  SerialDeviceError(int errorCode, const std::string& what)
      : std::runtime_error(what), code(errorCode) {}
  int code;
};

struct FatalError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

} // namespace kw
