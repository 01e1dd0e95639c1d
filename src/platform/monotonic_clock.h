// Milliseconds on the system's clock that only moves forward, for the terminal backend.
#pragma once

#include <cstdint>

namespace kw {

std::int64_t monotonicNow();

} // namespace kw
