// Showing "sitter.clr" (a memory image of the colour text buffer) or "sitter.bw" (text lines).
#include "utilities/custom_screen.h"

#include <cerrno>
#include <cstring>
#include <optional>
#include <string>

#include "storage/file_layer.h"
#include "ui/primitives.h"
#include "utilities/colour_file.h"

namespace kw {
namespace {

constexpr std::size_t kImageHeader = 7;
constexpr std::size_t kLargestImage = 64 * 1024; // the image length is a 16-bit number

// The picture file's bytes, or nothing with the reason in `reason`.
std::optional<std::string> readPicture(const char* name, std::string& reason) {
  auto bytes = files::readPrefix(name, kImageHeader + kLargestImage);
  if (!bytes) reason = std::string("cannot read \"") + name + "\": " + std::strerror(errno);
  return bytes;
}

void showColourPicture(Ui& ui, const std::string& file) {
  if (file.size() < kImageHeader) return; // no image at all: the screen stays as it was
  const auto lo = static_cast<unsigned char>(file[5]);
  const auto hi = static_cast<unsigned char>(file[6]);
  std::size_t length = lo | (hi << 8);
  // A header that promises more than the file holds shows what is there; the text buffer
  // ends after 80 x 25 cells.
  length =
      std::min({length, file.size() - kImageHeader, static_cast<std::size_t>(kScreenCells * 2)});
  for (std::size_t i = 0; i < length; ++i)
    ui.screen.setByte(static_cast<int>(i), static_cast<std::uint8_t>(file[kImageHeader + i]));
}

void showMonochromePicture(Ui& ui, const std::string& file) {
  ui.screen.clear();
  std::size_t at = 0;
  for (int row = 1; row <= 23 && at < file.size(); ++row) {
    std::size_t end = file.find('\n', at);
    if (end == std::string::npos) end = file.size();
    std::string line = file.substr(at, end - at);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    printAt(ui, row, 1, line);
    at = end + 1;
  }
}

} // namespace

const char* customScreenFileName(const Ui& ui) {
  return isMonochromeAdapter(ui) ? kMonochromePictureFile : kColourPictureFile;
}

CustomScreenResult showCustomScreen(Ui& ui) {
  CustomScreenResult result;
  const auto file = readPicture(customScreenFileName(ui), result.reason);
  if (!file) return result;
  hideMouse(ui);
  ui.screen.locate(1, 1);
  if (!isMonochromeAdapter(ui)) showColourPicture(ui, *file);
  else showMonochromePicture(ui, *file);
  showMouse(ui);
  result.shown = true;
  return result;
}

} // namespace kw
