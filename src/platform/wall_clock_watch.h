// Learns at once when the wall clock is set (a time server's correction, a resume, the date
// set by hand) instead of finding out at the next minute: a real-time timer that the kernel
// cancels when the clock is set, watched by the one wait.
#pragma once

#include "platform/wait_sources.h"

namespace kw {

class WallClockWatch {
public:
  explicit WallClockWatch(WaitSources& sources);
  ~WallClockWatch();
  WallClockWatch(const WallClockWatch&) = delete;
  WallClockWatch& operator=(const WallClockWatch&) = delete;

  // True once after each change of the wall clock.
  bool takeChange();

private:
  void arm();
  bool onReady();

  int fd_ = -1;
  bool changed_ = false;
  WaitSources::Handle source_;
};

} // namespace kw
