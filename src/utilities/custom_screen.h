// The custom picture screen the parents make with another tool.
#pragma once

#include "ui/ui.h"

namespace kw {

constexpr const char* kColourPictureFile = "sitter.clr";
constexpr const char* kMonochromePictureFile = "sitter.bw";

// The picture file this display uses.
const char* customScreenFileName(const Ui& ui);
// Shows the picture. Throws FatalError when its file cannot be read.
void showCustomScreen(Ui& ui);

} // namespace kw
