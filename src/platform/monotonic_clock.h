// Milliseconds on the system's clock that only moves forward: the terminal backend's clock,
// and the harnesses' that drive it from outside.
#pragma once

#include <cstdint>

namespace kw {

std::int64_t monotonicNow();

} // namespace kw
