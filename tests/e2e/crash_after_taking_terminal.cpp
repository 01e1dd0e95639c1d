// Takes the terminal as the program does, shows a screen, then writes to an address that
// is not mapped: a real segmentation fault.
#include <cstdint>

#include "platform/terminal_platform.h"

int main() {
  kw::TerminalPlatform platform(0, 1);
  platform.screen().print("about to crash");
  platform.wait(50, kw::Platform::WakeOn::kAnyKey);
  volatile int* unmapped = reinterpret_cast<volatile int*>(std::uintptr_t{16});
  *unmapped = 1;
  return 0;
}
