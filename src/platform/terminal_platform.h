// The real platform: a POSIX terminal (termios and ANSI sequences) as the PC's screen,
// keyboard and mouse, the sound system as its speaker, the local clock, and the shell.
#pragma once

#include <deque>
#include <memory>
#include <string>

#include "platform/input_decoder.h"
#include "platform/platform.h"
#include "platform/renderer.h"
#include "platform/speaker.h"

namespace kw {

class TerminalPlatform final : public Platform {
public:
  // Takes over the terminal on these descriptors; throws when they are not a terminal.
  TerminalPlatform(int inputFd, int outputFd);
  ~TerminalPlatform() override;
  TerminalPlatform(const TerminalPlatform&) = delete;
  TerminalPlatform& operator=(const TerminalPlatform&) = delete;

  void pollDevices() override;
  void wait(std::int64_t timeoutMs, WakeOn wakeOn) override;
  std::int64_t monotonicMs() override;
  DateTime now() override;
  void tone(int hz, double ticks) override;
  void bell() override;
  bool monochrome() const override { return monochrome_; }
  void runCommand(const std::string& command) override;
  void shutdown() override;

private:
  // Decoded events kept at most before the terminal is read again.
  static constexpr std::size_t kReadAheadEvents = 64;

  void enter();
  void leave();
  void handOver();
  // Reads what the terminal sent and the signals that arrived; true when any came.
  bool readInput(int timeoutMs);
  // Hands decoded events to the keyboard and mouse driver in order; a change of the mouse
  // buttons is handed over alone, so that a program that polls sees every press, drag and
  // release even when several reports arrive together. A key that finds the buffer full
  // waits. True when anything was handed over.
  bool deliverPending();
  void deliver(const InputEvent& event);
  bool droppedWhileTooSmall(const InputEvent& event) const;
  void dropUnreadKeys();
  void handleSignals();
  // Writes the changed cells, at most one frame every 16 ms; true when a frame is still due.
  bool present(bool force = false);
  void flushBells();
  void checkSize();
  void showTooSmall();
  void writeAll(const std::string& bytes);

  int in_;
  int out_;
  bool entered_ = false;
  bool kittyPushed_ = false;
  bool monochrome_ = false;
  bool tooSmall_ = false;
  bool smallShown_ = false;
  int columns_ = kScreenColumns;
  int rows_ = kScreenRows;
  int bellsPending_ = 0;
  std::int64_t lastFrameMs_ = -1000;
  Renderer renderer_;
  InputDecoder decoder_;
  std::deque<InputEvent> pending_;
  Speaker speaker_;
};

} // namespace kw
