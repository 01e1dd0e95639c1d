// Showing "sitter.clr" (a memory image of the colour text buffer) or "sitter.bw" (text lines).
#include "utilities/custom_screen.h"

#include <cerrno>
#include <cstring>
#include <optional>
#include <string>

#include "storage/file_layer.h"
#include "ui/primitives.h"
#include "utilities/colour_file.h"
#include "utilities/picture.h"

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

} // namespace

const char* customScreenFileName(const Ui& ui) {
  return isMonochromeAdapter(ui) ? kMonochromePictureFile : kColourPictureFile;
}

CustomScreenResult showCustomScreen(Ui& ui) {
  CustomScreenResult result;
  const char* name = customScreenFileName(ui);
  const auto file = readPicture(name, result.reason);
  if (!file) return result;
  if (!isMonochromeAdapter(ui) && file->size() < kImageHeader) {
    // Cut off before its picture even begins: as good as no picture at all.
    result.reason = std::string("\"") + name + "\" is cut short: " + std::to_string(file->size()) +
                    " bytes, less than its " + std::to_string(kImageHeader) + "-byte header";
    return result;
  }
  hideMouse(ui);
  ui.screen.locate(1, 1);
  if (!isMonochromeAdapter(ui)) {
    showColourImage(ui.screen, *file);
  } else {
    ui.screen.clear();
    int row = 1;
    for (const std::string& line : monochromeLines(*file)) printAt(ui, row++, 1, line);
  }
  showMouse(ui);
  result.shown = true;
  return result;
}

} // namespace kw
