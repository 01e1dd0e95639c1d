// The fixed texts the sitter reads: help, the must-scroll reminder, first aid.
#pragma once

#include <span>

namespace kw {

// One line of a page: where it goes (1-based) and its text (UTF-8).
struct PageLine {
  int row;
  int column;
  const char* text;
};

// The two help pages (F1), from column 11 inside the form frame.
std::span<const PageLine> helpPage(int page);
// The reminder to scroll the pages or read the help.
std::span<const PageLine> mustScrollReminder();
// The notice shown before the first first-aid page of a visit, and the four pages (1 Cuts,
// 2 Heat stroke, 3 Burns, 4 Bites), each over the whole screen.
std::span<const PageLine> firstAidNotice();
std::span<const PageLine> firstAidPage(int page);

} // namespace kw
