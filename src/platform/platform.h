// What the program has of the PC: the text screen, keyboard, mouse driver, speaker, clock
// and command interpreter. A terminal backend and a fake for tests implement it.
#pragma once

#include <cstdint>
#include <string>

#include "platform/keyboard.h"
#include "platform/mouse_driver.h"
#include "platform/serial_line.h"
#include "platform/text_screen.h"

namespace kw {

// The local date and time of day.
struct DateTime {
  int year = 2000, month = 1, day = 1;
  int hour = 0, minute = 0, second = 0, millisecond = 0;
};

class Platform {
public:
  enum class WakeOn {
    kAnyKey,  // return at once while a key waits in the buffer
    kNewInput // return only for input that arrives during the wait
  };

  virtual ~Platform() = default;

  TextScreen& screen() { return screen_; }
  const TextScreen& screen() const { return screen_; }
  Keyboard& keyboard() { return keyboard_; }
  MouseDriver& mouse() { return mouse_; }

  // Takes in whatever input has arrived, without waiting.
  virtual void pollDevices() = 0;
  // Brings the display up to date, then blocks until input arrives or `timeoutMs` passes.
  // The one way the program waits: there is no busy loop anywhere.
  virtual void wait(std::int64_t timeoutMs, WakeOn wakeOn = WakeOn::kAnyKey) = 0;
  // Milliseconds on a clock that only moves forward.
  virtual std::int64_t monotonicMs() = 0;
  // The time of day and the date.
  virtual DateTime now() = 0;
  // True once after the wall clock was set (it jumped): what shows the time is redrawn at
  // once. A change ends the wait it happens in.
  virtual bool takeWallClockChange() { return false; }

  // PC speaker: a tone of `hz` for `ticks` clock ticks (18.2 a second, fractions allowed);
  // returns when it ends.
  virtual void tone(int hz, double ticks) = 0;
  // The console bell.
  virtual void bell() = 0;

  // BIOS equipment byte: is the display a monochrome adapter?
  virtual bool monochrome() const = 0;

  // The serial port (COM1 or COM2) the modem is on.
  virtual SerialLine& serial() = 0;

  // Command interpreter: runs `command` (an interactive shell when empty) with the
  // terminal handed over, and takes the terminal back afterwards.
  virtual void runCommand(const std::string& command) = 0;

  // Leaves the terminal as it was before the program started (the program is ending).
  virtual void shutdown() {}
  // While guarded, interrupt, quit and stop signals from outside do nothing; terminate and
  // hang-up still end the program.
  virtual void guardAgainstInterrupts(bool /*guarded*/) {}

protected:
  TextScreen screen_;
  Keyboard keyboard_;
  MouseDriver mouse_;
};

// Ticks of the PC timer in milliseconds.
constexpr std::int64_t ticksToMs(double ticks) {
  return static_cast<std::int64_t>(ticks * 10000 / 182);
}

} // namespace kw
