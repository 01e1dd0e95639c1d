// The Hayes modem of the tests and the benchmark on a pseudo-terminal.
#include "pty_hayes_modem.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <unistd.h>

#include <chrono>
#include <stdexcept>

#include "platform/monotonic_clock.h"

namespace kw::test {

// The device side stays open as line_ so the test can read its modes. The thread is started only
// after every descriptor is set, because run() uses them at once. A failure of openpty or pipe2
// throws std::runtime_error before any thread exists.
PtyHayesModem::PtyHayesModem(HayesModem::Options options) : modem_(std::move(options)) {
  char name[256];
  if (openpty(&master_, &line_, name, nullptr, nullptr) != 0) throw std::runtime_error("openpty");
  // The wake pipe gets run() out of poll when stop_, hold_ or the descriptors change. It is
  // non-blocking, so draining it stops when it is empty and writing to it never stalls.
  if (pipe2(wake_, O_CLOEXEC | O_NONBLOCK) != 0) throw std::runtime_error("pipe");
  // A non-blocking master means run() reads only what poll reported without hanging, and send()
  // never blocks on a full line.
  fcntl(master_, F_SETFL, fcntl(master_, F_GETFL) | O_NONBLOCK);
  fcntl(master_, F_SETFD, FD_CLOEXEC);
  fcntl(line_, F_SETFD, FD_CLOEXEC);
  device_ = name;
  thread_ = std::thread([this] { run(); });
}

// stop_ is set under the lock, then one byte on the wake pipe ends a poll that may be waiting with
// timeout -1. The descriptors are closed only after join, so the thread never touches a closed
// one.
PtyHayesModem::~PtyHayesModem() {
  {
    std::lock_guard lock(mutex_);
    stop_ = true;
  }
  [[maybe_unused]] ssize_t n = write(wake_[1], "x", 1);
  thread_.join();
  if (master_ >= 0) close(master_);
  close(line_);
  close(wake_[0]);
  close(wake_[1]);
}

// Both callers, run() and say(), hold mutex_, so unplug() cannot close master_ in the middle of a
// write. A short or failed write is ignored.
void PtyHayesModem::send(const std::string& bytes) {
  if (!bytes.empty() && master_ >= 0) [[maybe_unused]]
    ssize_t n = write(master_, bytes.data(), bytes.size());
}

// Each pass reads the modem's next due time under the lock and then polls without the lock, so
// other calls are not blocked. It then locks again to feed what was read to the modem, advance its
// timers, send its replies and wake waitFor.
void PtyHayesModem::run() {
  char buf[512];
  for (;;) {
    int timeout = -1;
    bool reading;
    {
      std::lock_guard lock(mutex_);
      if (stop_) return;
      const std::int64_t due = modem_.nextEventMs();
      // The timeout is the time until the modem's next event, clamped at 0 for an overdue one.
      // With no event (-1) poll waits until it is woken. For example, due 1500 and now 1200 gives
      // a 300 ms wait.
      if (due >= 0) timeout = static_cast<int>(std::max<std::int64_t>(0, due - monotonicNow()));
      reading = !hold_ && master_ >= 0;
    }
    // A negative descriptor makes poll ignore that entry, so a held or unplugged line is watched
    // through the wake pipe only.
    pollfd fds[2] = {{wake_[0], POLLIN, 0}, {reading ? master_ : -1, POLLIN, 0}};
    poll(fds, 2, timeout);
    // Every wake byte is drained so that the next poll does not return at once.
    if (fds[0].revents & POLLIN)
      while (read(wake_[0], buf, sizeof buf) > 0) {
      }
    std::lock_guard lock(mutex_);
    if (stop_) return;
    std::string out;
    if (reading && (fds[1].revents & POLLIN)) {
      const ssize_t n = read(master_, buf, sizeof buf);
      if (n > 0) {
        heard_.append(buf, static_cast<std::size_t>(n));
        out += modem_.receive(std::string_view(buf, static_cast<std::size_t>(n)), monotonicNow());
      }
    }
    // advance() runs on every pass, including after a timeout with nothing read; this is how the
    // modem's timed replies go out.
    out += modem_.advance(monotonicNow());
    send(out);
    // Waiters are woken after every pass, whether or not anything changed; their predicate
    // decides.
    changed_.notify_all();
  }
}

std::string PtyHayesModem::heard() {
  std::lock_guard lock(mutex_);
  return heard_;
}

std::vector<std::string> PtyHayesModem::events() {
  std::lock_guard lock(mutex_);
  return modem_.events();
}

bool PtyHayesModem::offHook() {
  std::lock_guard lock(mutex_);
  return modem_.offHook();
}

bool PtyHayesModem::waitFor(
    const std::function<bool(const std::string&, const std::vector<std::string>&)>& done, int ms) {
  std::unique_lock lock(mutex_);
  return changed_.wait_for(lock, std::chrono::milliseconds(ms),
                           [&] { return done(heard_, modem_.events()); });
}

void PtyHayesModem::holdReading(bool hold) {
  {
    std::lock_guard lock(mutex_);
    hold_ = hold;
  }
  [[maybe_unused]] ssize_t n = write(wake_[1], "x", 1);
}

// Both ends of the line are closed. line_ is pointed at /dev/null so that line() and the
// destructor's close still have a valid descriptor.
void PtyHayesModem::unplug() {
  {
    std::lock_guard lock(mutex_);
    close(master_);
    master_ = -1;
    close(line_); // no side of the line is left: the program's reads fail
    line_ = open("/dev/null", O_RDONLY | O_CLOEXEC);
  }
  [[maybe_unused]] ssize_t n = write(wake_[1], "x", 1);
}

void PtyHayesModem::say(const std::string& bytes) {
  std::lock_guard lock(mutex_);
  send(bytes);
}

} // namespace kw::test
