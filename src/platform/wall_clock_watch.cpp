// The wall clock watched with a timerfd cancelled on set.
#include "platform/wall_clock_watch.h"

#include <sys/timerfd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>

namespace kw {

WallClockWatch::WallClockWatch(WaitSources& sources) {
  fd_ = timerfd_create(CLOCK_REALTIME, TFD_NONBLOCK | TFD_CLOEXEC);
  if (fd_ < 0) return; // no such timer: the clock is then found right at the next minute
  arm();
  source_ = sources.add({fd_, [this] { return onReady(); }, {}});
}

WallClockWatch::~WallClockWatch() {
  source_.reset();
  if (fd_ >= 0) close(fd_);
}

void WallClockWatch::arm() {
  // An expiry far away: only the cancel on a set of the clock ever makes it readable.
  itimerspec timer{};
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  timer.it_value.tv_sec = now.tv_sec + 365L * 24 * 3600;
  timerfd_settime(fd_, TFD_TIMER_ABSTIME | TFD_TIMER_CANCEL_ON_SET, &timer, nullptr);
}

bool WallClockWatch::onReady() {
  std::uint64_t expirations = 0;
  const ssize_t n = read(fd_, &expirations, sizeof expirations);
  if (n < 0 && errno == EAGAIN) return false;
  changed_ = true; // ECANCELED: the clock was set (a year-long expiry counts the same)
  arm();
  return true;
}

bool WallClockWatch::takeChange() {
  const bool changed = changed_;
  changed_ = false;
  return changed;
}

} // namespace kw
