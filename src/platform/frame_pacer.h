// When the terminal backend writes a frame: at most one every 16 ms while it waits, so that a
// burst of changes goes out as one frame; a frame held back goes out when its time comes.
// Pure: the times come in from the caller's clock.
#pragma once

#include <cstdint>

namespace kw {

class FramePacer {
public:
  static constexpr std::int64_t kPeriodMs = 16;

  // Whether a frame may go out at `nowMs` (a forced one always may).
  bool mayWrite(std::int64_t nowMs) const { return nowMs - lastMs_ >= kPeriodMs; }
  // When a frame held back at `nowMs` may go out.
  std::int64_t nextAt() const { return lastMs_ + kPeriodMs; }
  // A frame went out at `nowMs`.
  void wrote(std::int64_t nowMs) { lastMs_ = nowMs; }

private:
  std::int64_t lastMs_ = -1000000; // the first frame goes out at once
};

} // namespace kw
