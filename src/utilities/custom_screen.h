// The custom picture screen the parents make with another tool.
#pragma once

#include <string>

#include "ui/ui.h"

namespace kw {

constexpr const char* kColourPictureFile = "sitter.clr";
constexpr const char* kMonochromePictureFile = "sitter.bw";

// The picture file this display uses.
const char* customScreenFileName(const Ui& ui);
// What became of a picture: shown, or why not (its file and the system's reason).
struct CustomScreenResult {
  bool shown = false;
  std::string reason;
};

// Shows the picture; a missing or unreadable file leaves the screen as it was.
CustomScreenResult showCustomScreen(Ui& ui);

} // namespace kw
