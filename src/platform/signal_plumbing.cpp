// Installing, chaining and restoring the program's signal handlers.
#include "platform/signal_plumbing.h"

#include <initializer_list>

namespace kw::signals {
namespace {

// Signals that end the program: every signal whose default is to end it, and the real-time
// ones. Then stop, continue, resize and a closed pipe, and the background terminal reads and
// writes that the sitter's screen ignores.
constexpr int kFatalSignals[] = {SIGTERM, SIGHUP,  SIGINT,  SIGQUIT, SIGSEGV, SIGABRT,   SIGBUS,
                                 SIGFPE,  SIGILL,  SIGUSR1, SIGUSR2, SIGALRM, SIGVTALRM, SIGPROF,
                                 SIGXCPU, SIGXFSZ, SIGIO,   SIGPWR,  SIGSYS,  SIGSTKFLT};
constexpr int kOtherSignals[] = {SIGWINCH, SIGCONT, SIGTSTP, SIGPIPE};
constexpr int kBackgroundSignals[] = {SIGTTIN, SIGTTOU};

struct State {
  bool installed = false;
  bool saved = false;
  Handlers handlers{};
  struct sigaction previous[NSIG] = {};
};
State gState;

template <typename F> void forEachFatalSignal(F f) {
  for (int sig : kFatalSignals) f(sig);
  for (int sig = SIGRTMIN; sig <= SIGRTMAX; ++sig) f(sig);
}

template <typename F> void forEachSignal(F f) {
  forEachFatalSignal(f);
  for (int sig : kOtherSignals) f(sig);
  for (int sig : kBackgroundSignals) f(sig);
}

// Whether the action in force for `sig` is one this unit installed.
bool isOurs(int sig) {
  struct sigaction now {};
  if (sigaction(sig, nullptr, &now) != 0) return false;
  const Handlers& h = gState.handlers;
  if (now.sa_flags & SA_SIGINFO) return now.sa_sigaction == h.fatal;
  const bool ignoredByUs =
      sig == SIGPIPE || sig == SIGINT || sig == SIGQUIT || sig == SIGTSTP; // (guarded)
  return now.sa_handler == h.stop || now.sa_handler == h.resize || now.sa_handler == h.resume ||
         (now.sa_handler == SIG_IGN && ignoredByUs);
}

} // namespace

void install(const Handlers& handlers) {
  const bool first = !gState.saved;
  gState.saved = true;
  gState.installed = true;
  gState.handlers = handlers;
  struct sigaction fatal {};
  sigemptyset(&fatal.sa_mask);
  fatal.sa_flags = SA_SIGINFO;
  fatal.sa_sigaction = handlers.fatal;
  forEachFatalSignal(
      [&](int sig) { sigaction(sig, &fatal, first ? &gState.previous[sig] : nullptr); });
  struct sigaction other {};
  sigemptyset(&other.sa_mask);
  other.sa_flags = SA_RESTART;
  for (int sig : kOtherSignals) {
    other.sa_handler = sig == SIGWINCH  ? handlers.resize
                       : sig == SIGCONT ? handlers.resume
                       : sig == SIGTSTP ? handlers.stop
                                        : SIG_IGN;
    sigaction(sig, &other, first ? &gState.previous[sig] : nullptr);
  }
  // Kept as they are until the sitter's screen ignores them; handled as before again now.
  for (int sig : kBackgroundSignals) {
    if (first) sigaction(sig, nullptr, &gState.previous[sig]);
    else sigaction(sig, &gState.previous[sig], nullptr);
  }
}

void uninstall() {
  if (!gState.installed) return;
  forEachSignal([](int sig) {
    const bool background = sig == SIGTTIN || sig == SIGTTOU;
    if (isOurs(sig) || background) sigaction(sig, &gState.previous[sig], nullptr);
  });
  gState.installed = false;
}

bool installed() { return gState.installed; }

void restorePrevious(int sig) {
  struct sigaction previous = gState.previous[sig];
  if (previous.sa_handler == SIG_IGN && !(previous.sa_flags & SA_SIGINFO))
    previous.sa_handler = SIG_DFL;
  sigaction(sig, &previous, nullptr);
}

void ignoreInterrupts(bool ignored) {
  if (!gState.installed) return;
  if (!ignored) {
    install(gState.handlers);
    return;
  }
  struct sigaction ignore {};
  sigemptyset(&ignore.sa_mask);
  ignore.sa_handler = SIG_IGN;
  for (int sig : {SIGINT, SIGQUIT, SIGTSTP, SIGTTIN, SIGTTOU}) sigaction(sig, &ignore, nullptr);
}

} // namespace kw::signals
