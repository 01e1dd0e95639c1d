// The address form with its own line input, and the "Our Address" box.
#include "forms/address_form.h"

#include <array>
#include <string>

#include "forms/form_engine.h"
#include "platform/cp437.h"
#include "ui/dialogs.h"
#include "ui/primitives.h"

namespace kw {
namespace {

constexpr int kValueColumn = 34;

void openAddressFile(RecordFile& file) {
  file.open(layout::kAddress);
  file.read(1);
}

// One line typed at (row, column), echoed where it is typed; Backspace removes the last
// character, Enter ends the line. The screen ends the line at column 80; other keys beep.
std::string readLine(Ui& ui, int row, int column) {
  std::string line;
  const std::size_t room = static_cast<std::size_t>(kScreenColumns - column + 1);
  for (;;) {
    ui.screen.locate(row, column + static_cast<int>(line.size()));
    ui.screen.setCursorVisible(true);
    const KeyWord k = waitForKey(ui);
    const auto c = static_cast<unsigned char>(k.ch);
    if (c == 13) return line;
    if (c == 8) {
      if (line.empty()) {
        ui.platform.bell();
        continue;
      }
      line.pop_back();
      printAt(ui, row, column + static_cast<int>(line.size()), " ");
      continue;
    }
    if (c < 32 || c == 127 || line.size() >= room) {
      ui.platform.bell();
      continue;
    }
    printAt(ui, row, column + static_cast<int>(line.size()), std::string(1, static_cast<char>(c)));
    line += static_cast<char>(c);
  }
}

void addressEntry(Ui& ui, RecordFile& file) {
  std::array<std::string, 5> lines;
  selectFormColours(ui);
  for (int k = 0; k < 5; ++k)
    lines[static_cast<std::size_t>(k)] = readLine(ui, 7 + k, kValueColumn);
  ui.screen.setCursorVisible(false);
  bool changed = false;
  for (int k = 0; k < 5; ++k) {
    const std::string& line = lines[static_cast<std::size_t>(k)];
    if (line.empty()) continue;
    file.setField(k + 1, line);
    changed = true;
  }
  if (changed) file.write(1); // the whole address at once: never a new name with an old street
  printAt(ui, 13, kValueColumn, "Saved");
}

} // namespace

void runAddressForm(Forms& forms) {
  Ui& ui = forms.ui;
  RecordFile file;
  openAddressFile(file);
  drawFormFrame(ui);
  drawFormTitle(ui, 17, "Your Address");
  static constexpr const char* kLabels[] = {"Your Name....... ", "Address......... ",
                                            "City, State..... ", "Zip............. ",
                                            "Phone........... "};
  for (int k = 0; k < 5; ++k)
    printAt(ui, 7 + k, 17, kLabels[k] + withoutTrailingBlanks(file.field(k + 1)));
  drawHelpBox(ui, 19);
  drawFormKeyHelp(ui);
  ui.status.showPrompt(ui, "Enter your address in case the sitter has to give it out");
  selectFormColours(ui);
  leftButtonPresses(ui);
  KeyWord key;
  while (nextCommandKey(ui, key)) {
    if (key.ch == 'A' || key.ch == 'a') addressEntry(ui, file);
    else if (key.ch == 27) return;
  }
}

void showOurAddress(Forms& forms) {
  Ui& ui = forms.ui;
  RecordFile file;
  openAddressFile(file);
  selectFormColours(ui);
  for (int r = 11; r <= 15; ++r) printAt(ui, r, 3, std::string(75, ' '));
  printAt(ui, 10, 3, doubleLine("╔", 74, "╗"));
  for (int r = 11; r <= 15; ++r) {
    printAt(ui, r, 3, cp437("║"));
    printAt(ui, r, 78, cp437("║"));
  }
  printAt(ui, 16, 3, doubleLine("╚", 74, "╝"));
  printAt(ui, 10, 5, std::string(25, '\xCD'));
  printAt(ui, 10, 6, cp437("╡ Our Address ╞"));
  static constexpr const char* kLabels[] = {"Our Name.......  ", "Address Here...  ",
                                            "City, State....  ", "Zip............  ",
                                            "Phone..........  "};
  for (int k = 0; k < 5; ++k)
    printAt(ui, 11 + k, 24, kLabels[k] + withoutTrailingBlanks(file.field(k + 1)));
  file.close();
  drawPressKeyBox(ui, PressKeyBox::kBottom);
  KeyWord key; // or, with no key for a while, the box closes by itself
  waitForKeyWithin(ui, kAddressTimeoutPasses * kPassPeriodMs, key);
}

} // namespace kw
