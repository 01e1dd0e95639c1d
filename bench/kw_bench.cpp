// The performance harness: runs the real program in a pseudo-terminal and prints a table
// of start-up time, peak memory, idle CPU, wake-ups and bytes written, and key latency.
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "bytes_per_action.h"
#include "platform/hayes_modem.h"
#include "pty_hayes_modem.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr double kHeldSeconds = 10;
constexpr double kDialSeconds = 20;

double secondsSince(Clock::time_point t) {
  return std::chrono::duration<double>(Clock::now() - t).count();
}

struct Child {
  pid_t pid = -1;
  int master = -1;
  std::string output;
  std::size_t bytes = 0;
  std::size_t answered = 0; // where in `output` the cursor questions have been answered
  int probes = 0;

  // Reads what the program wrote, for up to `ms`; true when anything came.
  bool pump(int ms) {
    pollfd p{master, POLLIN, 0};
    if (poll(&p, 1, ms) <= 0) return false;
    char buf[8192];
    bool any = false;
    for (;;) {
      const ssize_t n = read(master, buf, sizeof buf);
      if (n <= 0) break;
      answered = std::min(answered, output.size()); // the output may have been cleared
      output.append(buf, static_cast<std::size_t>(n));
      // The start-up asks where the cursor is after its repeat probes (rows 2 and 3): the
      // harness answers at once as xterm does, a terminal that repeats.
      for (std::size_t at = output.find("\x1b[6n", answered); at != std::string::npos;
           at = output.find("\x1b[6n", answered)) {
        const std::string answer = "\x1b[" + std::to_string(2 + probes++) + ";4R";
        [[maybe_unused]] ssize_t w = write(master, answer.data(), answer.size());
        answered = at + 4;
      }
      if (output.size() > 65536) {
        output.erase(0, output.size() - 4096);
        answered = 0;
      }
      bytes += static_cast<std::size_t>(n);
      any = true;
    }
    return any;
  }
};

// CPU time (utime + stime, in clock ticks) from /proc/PID/stat.
long long cpuTicks(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  std::string s((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const auto close = s.rfind(')');
  std::istringstream fields(s.substr(close + 2));
  std::string f;
  long long utime = 0, stime = 0;
  for (int i = 3; fields >> f; ++i) {
    if (i == 14) utime = std::stoll(f);
    if (i == 15) {
      stime = std::stoll(f);
      break;
    }
  }
  return utime + stime;
}

long long statusValue(pid_t pid, const std::string& key) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(in, line))
    if (line.rfind(key + ":", 0) == 0) return std::atoll(line.c_str() + key.size() + 1);
  return -1;
}

// The shared libraries the process has mapped.
int librariesMapped(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/maps");
  std::string line;
  std::vector<std::string> seen;
  while (std::getline(in, line)) {
    const auto slash = line.find('/');
    if (slash == std::string::npos || line.find(".so", slash) == std::string::npos) continue;
    const std::string path = line.substr(slash);
    if (std::find(seen.begin(), seen.end(), path) == seen.end()) seen.push_back(path);
  }
  return static_cast<int>(seen.size());
}

// Each time the program goes to sleep and is woken again it makes one voluntary context
// switch; preemptions while it runs (nonvoluntary switches) are not wake-ups.
long long wakeUps(pid_t pid) { return statusValue(pid, "voluntary_ctxt_switches"); }

void row(const char* figure, const std::string& value, const char* target) {
  std::printf("| %-42s | %14s | %-26s |\n", figure, value.c_str(), target);
}

std::string fmt(const char* f, double v) {
  char buf[64];
  std::snprintf(buf, sizeof buf, f, v);
  return buf;
}

} // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr,
                 "usage: %s PROGRAM [--seconds N] [--sitter-seconds N] [--bytes-seconds N] "
                 "[--only bytes|costs]\n",
                 argv[0]);
    return 2;
  }
  const std::string program = std::filesystem::absolute(argv[1]).string();
  int seconds = 60;
  int sitterSeconds = 300;
  int bytesSeconds = 300;
  std::string only;
  for (int i = 2; i + 1 < argc; ++i)
    if (std::string(argv[i]) == "--seconds") seconds = std::max(1, std::atoi(argv[i + 1]));
    else if (std::string(argv[i]) == "--sitter-seconds")
      sitterSeconds = std::max(1, std::atoi(argv[i + 1]));
    else if (std::string(argv[i]) == "--bytes-seconds")
      bytesSeconds = std::max(1, std::atoi(argv[i + 1]));
    else if (std::string(argv[i]) == "--only") only = argv[i + 1];
  if (only != "costs") {
    if (const int status = kwbench::bytesPerAction(program, bytesSeconds); status != 0)
      return status;
    if (only == "bytes") return 0;
  }

  std::string tmpl = (std::filesystem::temp_directory_path() / "kwbench-XXXXXX").string();
  if (!mkdtemp(tmpl.data())) return 1;
  std::ofstream(std::filesystem::path(tmpl) / "AEPW.NST") << "bench  "; // the sitter's screen opens

  Child c;
  winsize ws{};
  ws.ws_row = 25;
  ws.ws_col = 80;
  const auto started = Clock::now();
  // A Hayes modem on a busy line, on a pseudo-terminal named COM1: every dial is answered
  // BUSY after a second, and the program dials again 4 s after each answer.
  kw::HayesModem::Options busyLine;
  for (int i = 0; i < 100; ++i) busyLine.answers.push_back({1000, "BUSY"});
  kw::test::PtyHayesModem modem(busyLine);
  c.pid = forkpty(&c.master, nullptr, nullptr, &ws);
  if (c.pid == 0) {
    if (chdir(tmpl.c_str()) != 0) _exit(126);
    setenv("TERM", "xterm-256color", 1);
    setenv("LANG", "C.UTF-8", 1);
    setenv("KIDSWARDEN_COM1", modem.device().c_str(), 1);
    execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  fcntl(c.master, F_SETFL, fcntl(c.master, F_GETFL) | O_NONBLOCK);

  // Start to the first full screen: the status line and the clock have been written.
  double startMs = -1;
  while (secondsSince(started) < 10) {
    c.pump(20);
    if (c.output.find("Time ") != std::string::npos &&
        c.output.find("Press the F10") != std::string::npos) {
      startMs = secondsSince(started) * 1000;
      break;
    }
  }
  if (startMs < 0) {
    std::fprintf(stderr, "the program did not show its main screen\n");
    kill(c.pid, SIGKILL);
    return 1;
  }
  const long long peakKb = statusValue(c.pid, "VmHWM");
  const int librariesAtStart = librariesMapped(c.pid);

  // Idle on the main screen.
  c.pump(1200); // let the first clock tick pass
  const long hz = sysconf(_SC_CLK_TCK);
  const long long cpu0 = cpuTicks(c.pid), wake0 = wakeUps(c.pid);
  const std::size_t bytes0 = c.bytes;
  const auto idleStart = Clock::now();
  while (secondsSince(idleStart) < seconds) c.pump(250);
  const double idleS = secondsSince(idleStart);
  const double cpuPercent = 100.0 * static_cast<double>(cpuTicks(c.pid) - cpu0) / hz / idleS;
  const double wakePerS = static_cast<double>(wakeUps(c.pid) - wake0) / idleS;
  const double bytesPerS = static_cast<double>(c.bytes - bytes0) / idleS;

  // A mouse button held down for 10 s on the main screen: the program sleeps in its wait
  // like any other wait.
  c.pump(100);
  const long long heldCpu0 = cpuTicks(c.pid), heldWake0 = wakeUps(c.pid);
  [[maybe_unused]] ssize_t w = write(c.master, "\x1b[<0;40;12M", 12);
  const auto heldStart = Clock::now();
  while (secondsSince(heldStart) < kHeldSeconds) c.pump(250);
  const double heldS = secondsSince(heldStart);
  w = write(c.master, "\x1b[<0;40;12m", 12);
  const double heldCpuPercent =
      100.0 * static_cast<double>(cpuTicks(c.pid) - heldCpu0) / hz / heldS;
  const double heldWakePerS = static_cast<double>(wakeUps(c.pid) - heldWake0) / heldS;
  c.pump(100);

  // A key to its frame: F10 opens the Main Menu (its entries appear), Esc closes it.
  std::vector<double> latencies;
  for (int i = 0; i < 20; ++i) {
    c.pump(30);
    c.output.clear();
    const auto sent = Clock::now();
    [[maybe_unused]] ssize_t n = write(c.master, "\x1b[21~", 5);
    while (secondsSince(sent) < 0.5 &&
           c.output.find("econdary numbers to call") == std::string::npos)
      c.pump(5);
    if (c.output.find("econdary numbers to call") != std::string::npos)
      latencies.push_back(secondsSince(sent) * 1000);
    n = write(c.master, "\x1b", 1);
    c.pump(80);
  }
  std::sort(latencies.begin(), latencies.end());

  // The sitter's screen, the reminder switched off with F8: it wakes only when something is
  // due (the clock's minute, the burn-in pause).
  c.pump(100);
  c.output.clear();
  [[maybe_unused]] ssize_t k = write(c.master, "\x1b[21~", 5); // F10, then G
  c.pump(200);
  k = write(c.master, "g", 1);
  const auto enter = Clock::now();
  while (secondsSince(enter) < 10 && c.output.find("Dear sitter") == std::string::npos) c.pump(100);
  // Entering the sitter's screen plays a tone: the sound library is loaded by now.
  c.pump(500);
  const long long sitterPeakKb = statusValue(c.pid, "VmHWM");
  const int librariesAfterTone = librariesMapped(c.pid);
  k = write(c.master, "\x1b[19~", 5); // F8, then Esc ends the scroll
  c.pump(300);
  k = write(c.master, "\x1b", 1);
  c.pump(1000);
  const long long sitterCpu0 = cpuTicks(c.pid), sitterWake0 = wakeUps(c.pid);
  const auto sitterStart = Clock::now();
  while (secondsSince(sitterStart) < sitterSeconds) c.pump(1000);
  const double sitterS = secondsSince(sitterStart);
  const double sitterCpuPercent =
      100.0 * static_cast<double>(cpuTicks(c.pid) - sitterCpu0) / hz / sitterS;
  const double sitterWakePerS = static_cast<double>(wakeUps(c.pid) - sitterWake0) / sitterS;

  // Dialing: F2 on the sitter's screen on a busy line; the program sleeps between answers.
  k = write(c.master, "\x1b[12~", 5);
  const auto dialStart = Clock::now();
  while (secondsSince(dialStart) < 5 && modem.events().size() < 2) c.pump(50);
  const auto dialsSoFar = [&] {
    int n = 0;
    for (const std::string& e : modem.events()) n += e.starts_with("dial ") ? 1 : 0;
    return n;
  };
  const int dials0 = dialsSoFar();
  const long long dialCpu0 = cpuTicks(c.pid), dialWake0 = wakeUps(c.pid);
  const auto dialing = Clock::now();
  while (secondsSince(dialing) < kDialSeconds) c.pump(250);
  const double dialS = secondsSince(dialing);
  const double dialCpuPercent =
      100.0 * static_cast<double>(cpuTicks(c.pid) - dialCpu0) / hz / dialS;
  const double dialWakePerS = static_cast<double>(wakeUps(c.pid) - dialWake0) / dialS;
  const int dials = dialsSoFar() - dials0;
  // The hang-up: its silences around "+++" are waits that keys do not end; keys typed
  // meanwhile (H again, a burst of others) and a button held are taken without spinning.
  const long long hangCpu0 = cpuTicks(c.pid), hangWake0 = wakeUps(c.pid);
  const auto hanging = Clock::now();
  k = write(c.master, "hhxyz\r\x1b[<0;40;12M", 18);
  c.pump(1500);
  k = write(c.master, "h\x1b[<0;40;12m", 13);
  c.pump(2500);
  const double hangS = secondsSince(hanging);
  const double hangCpuPercent =
      100.0 * static_cast<double>(cpuTicks(c.pid) - hangCpu0) / hz / hangS;
  const double hangWakePerS = static_cast<double>(wakeUps(c.pid) - hangWake0) / hangS;
  const bool hungUp = !modem.offHook();

  kill(c.pid, SIGTERM);
  int status;
  waitpid(c.pid, &status, 0);
  std::filesystem::remove_all(tmpl);

  std::printf("KidsWarden benchmark: main screen %d s idle, sitter's screen %d s idle\n\n", seconds,
              sitterSeconds);
  std::printf("| %-42s | %14s | %-26s |\n", "figure", "measured", "target");
  std::printf("|%s|%s|%s|\n", std::string(44, '-').c_str(), std::string(16, '-').c_str(),
              std::string(28, '-').c_str());
  row("start to first full screen", fmt("%.1f ms", startMs), "<= 20 ms");
  row("peak memory (VmHWM), main screen", fmt("%.2f MB", static_cast<double>(peakKb) / 1024),
      "<= 4 MB");
  row("peak memory after a tone, sitter's screen",
      fmt("%.2f MB", static_cast<double>(sitterPeakKb) / 1024), "reported (the sound library)");
  row("shared libraries: start / after a tone",
      std::to_string(librariesAtStart) + " / " + std::to_string(librariesAfterTone), "reported");
  row("CPU while idle", fmt("%.3f %%", cpuPercent), "<= 0.05 % of one core");
  row("wake-ups while idle", fmt("%.2f /s", wakePerS), "<= 1.05 /s (main screen)");
  row("bytes written while idle", fmt("%.1f B/s", bytesPerS), "<= 25 B/s (main screen)");
  row("CPU with a button held 10 s", fmt("%.3f %%", heldCpuPercent), "~ 0, like any other wait");
  row("wake-ups with a button held", fmt("%.2f /s", heldWakePerS), "~ 1 /s (the clock)");
  row("CPU on the sitter's screen", fmt("%.3f %%", sitterCpuPercent), "<= 0.05 % of one core");
  row("wake-ups on the sitter's screen", fmt("%.3f /s", sitterWakePerS),
      "<= 0.1 /s (reminder off)");
  row("CPU while dialing a busy line", fmt("%.3f %%", dialCpuPercent), "~ 0, like any other wait");
  row("wake-ups while dialing a busy line", fmt("%.2f /s", dialWakePerS),
      (std::to_string(dials) + " dials in 20 s (1 per 5 s)").c_str());
  row("CPU hanging up, keys and a button held", fmt("%.3f %%", hangCpuPercent),
      hungUp ? "~ 0; the modem hung up" : "~ 0; THE MODEM DID NOT HANG UP");
  row("wake-ups while hanging up", fmt("%.2f /s", hangWakePerS), "a few a second at most");
  row("a key to its frame (median)",
      latencies.empty() ? "no frame" : fmt("%.2f ms", latencies[latencies.size() / 2]), "<= 2 ms");
  return 0;
}
