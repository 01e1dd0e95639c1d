// Reading the custom picture formats.
#include "utilities/picture.h"

#include <algorithm>

namespace kw {
namespace {
constexpr std::size_t kImageHeader = 7;
constexpr int kPictureRows = 23;
} // namespace

void showColourImage(TextScreen& screen, std::string_view file) {
  if (file.size() < kImageHeader) return; // no image at all: the screen stays as it was
  // The length is little-endian: low byte 160, high byte 15 give 160 + 15 × 256 = 4000.
  const auto lo = static_cast<unsigned char>(file[5]);
  const auto hi = static_cast<unsigned char>(file[6]);
  // The length is capped three ways: by the header, by the bytes after it, and by the screen's two
  // bytes per cell.
  const std::size_t length =
      std::min({static_cast<std::size_t>(lo | (hi << 8)), file.size() - kImageHeader,
                static_cast<std::size_t>(kScreenCells * 2)});
  for (std::size_t i = 0; i < length; ++i)
    screen.setByte(static_cast<int>(i), static_cast<std::uint8_t>(file[kImageHeader + i]));
}

std::vector<std::string> monochromeLines(std::string_view file) {
  std::vector<std::string> lines;
  std::size_t at = 0;
  // A file that ends in a line end gives no empty last line, since the position then reaches the
  // file's size.
  while (static_cast<int>(lines.size()) < kPictureRows && at < file.size()) {
    std::size_t end = file.find('\n', at);
    if (end == std::string_view::npos) end = file.size();
    std::string line(file.substr(at, end - at));
    // Line ends written as carriage return and line feed lose both characters.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(std::move(line));
    at = end + 1;
  }
  return lines;
}

} // namespace kw
