// The real platform: a POSIX terminal (termios and ANSI sequences) as the PC's screen,
// keyboard and mouse, the sound system as its speaker, the local clock, and the shell.
#pragma once

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "platform/frame_pacer.h"
#include "platform/input_decoder.h"
#include "platform/monotonic_clock.h"
#include "platform/platform.h"
#include "platform/renderer.h"
#include "platform/serial_port.h"
#include "platform/speaker.h"
#include "platform/terminal_session.h"
#include "platform/wait_sources.h"
#include "platform/wall_clock_watch.h"

namespace kw {

class TerminalPlatform final : public Platform {
public:
  // Takes over the terminal on these descriptors; throws FatalError when they are not a
  // terminal or the terminal cannot be set up.
  // The clock the backend reads (the waits, frame pacing); the system's monotonic clock
  // unless a test hands it another.
  using Clock = std::function<std::int64_t()>;
  TerminalPlatform(int inputFd, int outputFd, Clock clock = monotonicNow);
  ~TerminalPlatform() override;
  TerminalPlatform(const TerminalPlatform&) = delete;
  TerminalPlatform& operator=(const TerminalPlatform&) = delete;

  void pollDevices() override;
  void wait(std::int64_t timeoutMs, WakeOn wakeOn) override;
  std::int64_t monotonicMs() override;
  DateTime now() override;
  bool takeWallClockChange() override { return wallClock_.takeChange(); }
  void tone(int hz, double ticks) override;
  void bell() override;
  bool monochrome() const override { return monochrome_; }
  void runCommand(const std::string& command) override;
  void shutdown() override;
  void guardAgainstInterrupts(bool guarded) override { session_.guardAgainstInterrupts(guarded); }
  SerialLine& serial() override { return serial_; }

  // A descriptor the one wait watches besides the terminal and the signals (the serial
  // line while a call is up), with what to do when it is ready; `ready` answers whether
  // the wait ends, as it does for new input. The source stays while the handle lives.
  [[nodiscard]] WaitSources::Handle addWaitSource(WaitSources::Source source) {
    return sources_.add(std::move(source));
  }
  // How often the one poll() has returned: each is a wake-up of the program.
  long wakeUps() const { return wakeUps_; }

  // How long the first frame waits for the answer to the repeat probe at most.
  static constexpr std::int64_t kRepeatProbeMs = 500;
  static constexpr int kRepeatProbeRow = 2;
  static constexpr int kRepeatProbeColumn = 4;

private:
  // Decoded events kept at most before the terminal is read again.
  static constexpr std::size_t kReadAheadEvents = 64;

  // --- the input pump (input_pump.cpp) ---
  // Blocks in one poll() over the signal pipe, the terminal and the wait sources for at
  // most `timeoutMs`; reads what came. True when the wait should end: input was decoded or
  // a source asked for it.
  bool readInput(int timeoutMs);
  void readTerminal();
  // Hands decoded events to the keyboard and mouse driver in order; a change of the mouse
  // buttons is handed over alone, so that a program that polls sees every press, drag and
  // release even when several reports arrive together. A key that finds the buffer full
  // waits. True when anything was handed over.
  bool deliverPending();
  void deliver(const InputEvent& event);
  bool droppedWhileTooSmall(const InputEvent& event) const;
  void dropUnreadKeys();
  void handleSignals();

  // --- the screen (terminal_platform.cpp) ---
  // Writes the changed cells, at most one frame every 16 ms; true when a frame is still due.
  bool present(bool force = false);
  void flushBells();
  void checkSize();
  // When the next frame may be written: after the pacer's pause, or the repeat probe's answer.
  std::int64_t nextFrameAt() const;
  // A cursor position report: the answer to the repeat probe.
  void takeCursorReport(int row, int column);
  void showTooSmall();

  Clock clock_;
  TerminalSession session_;
  bool monochrome_ = false;
  bool tooSmall_ = false;
  bool smallShown_ = false;
  int columns_ = kScreenColumns;
  int rows_ = kScreenRows;
  int bellsPending_ = 0;
  FramePacer pacer_;
  std::int64_t repeatProbeUntil_ = 0; // the probe's answer awaited until then; 0: not waiting
  Renderer renderer_;
  InputDecoder decoder_;
  std::deque<InputEvent> pending_;
  WaitSources sources_;
  long wakeUps_ = 0;
  Speaker speaker_;
  // While the port is open, the one wait watches it too: an answer from the modem ends it.
  SerialPort serial_{&sources_};
  WallClockWatch wallClock_{sources_};
};

} // namespace kw
