// The command interpreter: a shell or a command run with the terminal handed over, as its
// own job in the terminal's foreground, and the terminal taken back afterwards.
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <ctime>

#include "platform/command_job.h"
#include "platform/renderer.h"
#include "platform/terminal_platform.h"

namespace kw {

namespace commandJob {
namespace {

// What a signal handler reaches without allocating.
struct Job {
  pid_t group = 0;
  int terminal = -1;
  char exitScript[128] = {};
  char exitFolder[128] = {};
};
Job gJob;

} // namespace

void set(pid_t group, const std::string& exitScript, const std::string& exitFolder, int terminal) {
  std::snprintf(gJob.exitFolder, sizeof gJob.exitFolder, "%s", exitFolder.c_str());
  std::snprintf(gJob.exitScript, sizeof gJob.exitScript, "%s", exitScript.c_str());
  gJob.terminal = terminal;
  gJob.group = group;
}

void clear() {
  gJob.group = 0;
  gJob.exitScript[0] = gJob.exitFolder[0] = '\0';
}

void takeForeground(int terminal) {
  // A background group that sets the foreground is sent SIGTTOU, which would stop the
  // program: it is blocked meanwhile.
  sigset_t block, old;
  sigemptyset(&block);
  sigaddset(&block, SIGTTOU);
  sigprocmask(SIG_BLOCK, &block, &old);
  tcsetpgrp(terminal, getpgrp());
  sigprocmask(SIG_SETMASK, &old, nullptr);
}

void endFromSignal() {
  const pid_t group = gJob.group;
  if (group > 0) {
    gJob.group = 0;
    kill(-group, SIGHUP);
    kill(-group, SIGCONT);
    bool gone = false;
    for (int i = 0; i < 100 && !gone; ++i) {
      gone = waitpid(group, nullptr, WNOHANG) != 0;
      if (!gone) {
        const timespec tenMs{0, 10000000};
        nanosleep(&tenMs, nullptr);
      }
    }
    if (!gone) kill(-group, SIGKILL);
    takeForeground(gJob.terminal);
  }
  if (gJob.exitScript[0]) unlink(gJob.exitScript);
  if (gJob.exitFolder[0]) rmdir(gJob.exitFolder);
  gJob.exitScript[0] = gJob.exitFolder[0] = '\0';
}

} // namespace commandJob

namespace {

// The shell is left with EXIT, as the screen tells the user: a command of that name, found
// first on the path, hangs up the shell that runs it. Answers the folder that holds it.
std::string makeExitCommand() {
  std::string folder = "/tmp/kidswarden-XXXXXX";
  if (!mkdtemp(folder.data())) return "";
  const std::string script = folder + "/EXIT";
  const int fd = ::open(script.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0700);
  if (fd >= 0) {
    const std::string body =
        "#!/bin/sh\n# Leaves the shell that KidsWarden started.\nkill -HUP \"$PPID\"\n";
    [[maybe_unused]] const ssize_t n = ::write(fd, body.data(), body.size());
    ::close(fd);
  }
  return folder;
}

// In the child: its own process group in the terminal's foreground, default signals, then
// the command.
[[noreturn]] void startCommand(int terminal, const std::string& command, const std::string& path) {
  setpgid(0, 0);
  tcsetpgrp(terminal, getpgrp()); // SIGTTOU is still blocked here
  struct sigaction dfl {};
  dfl.sa_handler = SIG_DFL;
  sigemptyset(&dfl.sa_mask);
  for (int sig : {SIGINT, SIGQUIT, SIGTSTP, SIGTERM, SIGHUP, SIGWINCH, SIGCONT, SIGPIPE, SIGSEGV,
                  SIGABRT, SIGBUS, SIGFPE, SIGILL, SIGTTOU, SIGTTIN})
    sigaction(sig, &dfl, nullptr);
  sigset_t none;
  sigemptyset(&none);
  sigprocmask(SIG_SETMASK, &none, nullptr);
  if (!path.empty()) setenv("PATH", path.c_str(), 1);
  if (command.empty()) {
    const char* shell = std::getenv("SHELL");
    if (!shell || !*shell) shell = "/bin/sh";
    execl(shell, shell, static_cast<char*>(nullptr));
    execl("/bin/sh", "sh", static_cast<char*>(nullptr));
  } else {
    execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
  }
  _exit(127);
}

// Waits for the command to end; one that stops itself (a shell's suspend) is the only way
// back, so it is continued in the foreground.
void waitForCommand(int terminal, pid_t pid, const sigset_t& block, const sigset_t& normal) {
  for (;;) {
    int status = 0;
    const pid_t r = waitpid(pid, &status, WUNTRACED);
    if (r < 0 && errno == EINTR) continue;
    if (r == pid && WIFSTOPPED(status)) {
      sigprocmask(SIG_BLOCK, &block, nullptr);
      tcsetpgrp(terminal, pid);
      sigprocmask(SIG_SETMASK, &normal, nullptr);
      kill(-pid, SIGCONT);
      continue;
    }
    return;
  }
}

} // namespace

void TerminalPlatform::runCommand(const std::string& command) {
  present(true);
  // The colours the screen was cleared in, so that what the command writes is one colour
  // with it.
  session_.handOver(sgrForAttribute(screen_.attribute(), renderer_.options()), screen_.cursorRow(),
                    screen_.cursorColumn());

  struct sigaction ignore {
  }, oldInt{}, oldQuit{}, oldTstp{};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  sigaction(SIGINT, &ignore, &oldInt);
  sigaction(SIGQUIT, &ignore, &oldQuit);
  sigaction(SIGTSTP, &ignore, &oldTstp);

  const std::string exitFolder = command.empty() ? makeExitCommand() : "";
  const std::string exitScript = exitFolder.empty() ? "" : exitFolder + "/EXIT";
  const char* path = std::getenv("PATH");
  const std::string newPath =
      exitFolder.empty() ? "" : exitFolder + ":" + (path ? path : "/usr/bin:/bin");
  commandJob::set(0, exitScript, exitFolder, session_.input());

  // Until the command is known to the handlers, a signal that ends the program waits.
  sigset_t block, normal;
  sigemptyset(&block);
  sigaddset(&block, SIGTTOU);
  sigaddset(&block, SIGTERM);
  sigaddset(&block, SIGHUP);
  sigprocmask(SIG_BLOCK, &block, &normal);
  const pid_t pid = fork();
  if (pid == 0) startCommand(session_.input(), command, newPath);
  if (pid > 0) {
    setpgid(pid, pid); // here too: whichever of the two runs first
    tcsetpgrp(session_.input(), pid);
    commandJob::set(pid, exitScript, exitFolder, session_.input());
  }
  sigprocmask(SIG_SETMASK, &normal, nullptr);
  if (pid > 0) waitForCommand(session_.input(), pid, block, normal);
  sigprocmask(SIG_BLOCK, &block, nullptr);
  commandJob::clear();
  commandJob::takeForeground(session_.input());
  sigprocmask(SIG_SETMASK, &normal, nullptr);

  sigaction(SIGINT, &oldInt, nullptr);
  sigaction(SIGQUIT, &oldQuit, nullptr);
  sigaction(SIGTSTP, &oldTstp, nullptr);
  if (!exitFolder.empty()) {
    ::unlink(exitScript.c_str());
    ::rmdir(exitFolder.c_str());
  }
  session_.enter(); // the alternate screen again (a pager may have left it) and every cell redrawn
  renderer_.invalidate();
  checkSize();
  keyboard_.clear();
  pending_.clear();
  present(true);
}

} // namespace kw
