// The program's signal handlers as one unit: which signals are caught, the actions found
// before them (kept to chain to and to put back), and the interrupts ignored on the
// sitter's screen. What a handler does is its owner's (the terminal session).
#pragma once

#include <signal.h>

namespace kw::signals {

struct Handlers {
  void (*fatal)(int sig, siginfo_t* info, void* context); // every signal that ends the program
  void (*stop)(int sig);                                  // SIGTSTP
  void (*resize)(int sig);                                // SIGWINCH
  void (*resume)(int sig);                                // SIGCONT
};

// Installs the handlers (SIGPIPE is ignored); the actions found before are kept the first
// time. Installing again after ignoreInterrupts(true) handles the interrupts again.
void install(const Handlers& handlers);
// Puts back the actions found before, for each signal whose action is still one of ours.
void uninstall();
bool installed();
// The action found before ours, back for one signal; the default where it was ignored, so
// that the signal still ends the program. Async-signal-safe.
void restorePrevious(int sig);
// Interrupt, quit and stop from outside, and the reads and writes of a program put in the
// background, do nothing (true), or are handled again (false).
void ignoreInterrupts(bool ignored);

} // namespace kw::signals
