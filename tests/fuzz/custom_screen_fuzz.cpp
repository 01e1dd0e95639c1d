// Fuzz target: a custom picture file of any length and content, read as a colour image and
// as lines of text, never writes outside the text buffer nor keeps more than 23 lines.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "utilities/picture.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view file(reinterpret_cast<const char*>(data), size);
  kw::TextScreen screen;
  kw::showColourImage(screen, file);
  const auto lines = kw::monochromeLines(file);
  if (lines.size() > 23) std::abort();
  for (const auto& line : lines)
    if (line.find('\n') != std::string::npos) std::abort();
  return 0;
}
