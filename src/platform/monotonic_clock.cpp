// The system's clock that only moves forward, in milliseconds.
#include "platform/monotonic_clock.h"

#include <time.h>

namespace kw {

std::int64_t monotonicNow() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<std::int64_t>(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

} // namespace kw
