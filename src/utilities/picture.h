// The two custom picture formats, read from their bytes: a memory image of the colour text
// buffer ("sitter.clr") and lines of text ("sitter.bw").
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/text_screen.h"

namespace kw {

// The image's bytes go into the text buffer from its first cell: 7 header bytes, the length
// at bytes 5 and 6, then character and attribute bytes. A header that promises more than the
// file holds shows what is there; nothing goes past the last cell.
void showColourImage(TextScreen& screen, std::string_view file);
// The first 23 lines of a text file, without their line ends.
std::vector<std::string> monochromeLines(std::string_view file);

} // namespace kw
