// The boxes of a disk that does not take a write.
#include "sitter/disk_trouble.h"

#include <cctype>
#include <string>
#include <vector>

#include "forms/form_engine.h"
#include "platform/cp437.h"
#include "ui/dialogs.h"
#include "ui/primitives.h"

namespace kw {
namespace {

constexpr int kTop = 8;
constexpr int kLeft = 12;
constexpr std::size_t kInside = 55; // the text width inside the frame

// The text cut into lines of the box's width at blanks.
std::vector<std::string> wrapped(const std::string& text) {
  std::vector<std::string> lines;
  std::string rest = text;
  while (rest.size() > kInside) {
    std::size_t cut = rest.rfind(' ', kInside);
    if (cut == std::string::npos || cut == 0) cut = kInside;
    lines.push_back(rest.substr(0, cut));
    rest.erase(0, cut);
    if (!rest.empty() && rest[0] == ' ') rest.erase(0, 1);
  }
  lines.push_back(rest);
  return lines;
}

// A framed box with a title and lines in form colours, then the press-any-key box, then
// the wait for the key that clears it.
void showBox(Ui& ui, const std::string& title, const std::vector<std::string>& texts) {
  std::vector<std::string> lines;
  for (const std::string& text : texts)
    for (std::string& line : wrapped(text)) lines.push_back(std::move(line));
  selectFormColours(ui);
  const std::string border(kInside + 2, '\xCD');
  printAt(ui, kTop, kLeft, cp437("╔") + border + cp437("╗"));
  printAt(ui, kTop, kLeft + 2, cp437("╡ ") + title + cp437(" ╞"));
  int row = kTop + 1;
  const std::string blank(kInside, ' ');
  printAt(ui, row++, kLeft, cp437("║ ") + blank + cp437(" ║"));
  for (const std::string& line : lines)
    printAt(ui, row++, kLeft,
            cp437("║ ") + line + std::string(kInside - line.size(), ' ') + cp437(" ║"));
  printAt(ui, row++, kLeft, cp437("║ ") + blank + cp437(" ║"));
  printAt(ui, row, kLeft, cp437("╚") + border + cp437("╝"));
  const int width = static_cast<int>(kInside) + 4;
  ui.screen.setBackground(0); // the shadow
  printAt(ui, row + 1, kLeft + 2, std::string(static_cast<std::size_t>(width), ' '));
  for (int r = kTop + 1; r <= row; ++r) printAt(ui, r, kLeft + width, " ");
  selectFormColours(ui);
  drawPressKeyBox(ui, PressKeyBox::kBottom);
  ui.platform.bell();
  KeyWord key;
  waitForKeyWithin(ui, kDiskTroubleMs, key); // the key is taken: it does nothing else
}

} // namespace

bool showWriteProblems(Ui& ui, KeptWrites& kept) {
  // A key already typed (the one that ended a page, say) acts first: the box waits for the
  // next pass rather than take that key for itself.
  ui.platform.pollDevices();
  if (!ui.platform.keyboard().empty()) return false;
  bool shown = false;
  while (const auto problem = kept.takeProblem()) {
    std::string what = problem->reason;
    if (!what.empty())
      what[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(what[0])));
    showBox(ui, "The disk did not take it",
            {what, "", "Everything else goes on. The sitter's screen stays up."});
    shown = true;
  }
  return shown;
}

void showKeptEntries(Ui& ui, std::size_t count) {
  if (count == 0) return;
  const std::string entries = count == 1 ? "1 entry" : std::to_string(count) + " entries";
  showBox(
      ui, "Activity log",
      {entries + " of the activity log " + (count == 1 ? "is" : "are") + " not on the disk yet.",
       "They are kept, and written as soon as the disk takes them."});
}

} // namespace kw
