// The terminal session: raw mode and the terminal modes the program sets, each paired with
// its undo, and the signal handlers that put the terminal back whatever ends the program.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <string>

namespace kw {

class TerminalSession {
public:
  // Takes the terminal's settings and installs the signal handlers; throws FatalError when
  // the descriptors are not a terminal.
  TerminalSession(int inputFd, int outputFd);
  ~TerminalSession();
  TerminalSession(const TerminalSession&) = delete;
  TerminalSession& operator=(const TerminalSession&) = delete;

  // Raw mode, the alternate screen, no cursor, no wrap, mouse reports, and the keyboard
  // protocol once the terminal has confirmed it. Throws FatalError when the terminal
  // refuses raw mode.
  void enter();
  // Every mode undone, in reverse order, and the terminal's own settings back.
  void leave();
  // For a command on the program's screen: cooked mode, the cursor shown at (row, column),
  // mouse reports off, `colours` (an SGR sequence) in force; the alternate screen stays.
  void handOver(const std::string& colours, int row, int column);
  // The keyboard protocol: asked for at the start, switched on once the terminal answers.
  void enableKeyboardProtocol();
  // While guarded, SIGINT, SIGQUIT and SIGTSTP are ignored (the sitter's screen).
  void guardAgainstInterrupts(bool guarded);
  // The handlers that were there before, back (the program has left the terminal).
  void uninstallHandlers();

  // The read end of the pipe the signal handlers write to.
  int signalPipe() const;
  struct Signals {
    bool resized = false;
    bool continued = false; // back from a stop: the terminal must be taken again
  };
  // What the handlers noted since the last call.
  Signals takeSignals();

  // The terminal has gone (its window closed): ends the program as a hang-up does.
  [[noreturn]] void endAsHangUp();

  void write(const std::string& bytes) const;
  int input() const { return in_; }

private:
  // Pushes the steps of the set-up up to `depth`, in order.
  void pushTo(std::size_t depth);

  int in_;
  int out_;
};

} // namespace kw
