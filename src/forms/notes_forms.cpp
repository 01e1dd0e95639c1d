// Drawing and running the descriptions, special misc and misc info forms.
#include "forms/notes_forms.h"

#include "platform/cp437.h"
#include "ui/primitives.h"

namespace kw {
namespace {

// The command loop compares this against `key.scan` for extended keys and against `key.ch`
// otherwise, so a typed upper-case Q also turns the page.
constexpr int kPageDown = 81; // PgDn's scan code, and also the code of a typed "Q"

// The slots mirror the rows that drawDescriptions uses: fields 1 to 9 on rows 4 to 12 and field 10
// on row 14, with row 13 left empty. Each width matches the record layout of the description
// files.
const FormScreen kDescriptions = {ScreenCode::kDescriptions,
                                  "Enter the childrens descriptions.",
                                  true,
                                  {{4, 34, 35, 1},
                                   {5, 34, 2, 2},
                                   {6, 34, 1, 3},
                                   {7, 34, 6, 4},
                                   {8, 34, 6, 5},
                                   {9, 34, 12, 6},
                                   {10, 34, 12, 7},
                                   {11, 34, 20, 8},
                                   {12, 34, 12, 9},
                                   {14, 34, 20, 10}},
                                  "Descriptions saved",
                                  15,
                                  51,
                                  false};

// Gives 13 slots of one column and width, with field k on row 2 + k, so fields 1 to 13 fill rows 3
// to 15 inside the frame.
std::vector<FieldSlot> lineSlots(int column, int width) {
  std::vector<FieldSlot> slots;
  for (int k = 1; k <= 13; ++k) slots.push_back({2 + k, column, width, k});
  return slots;
}

// Column 31 is where the field text starts after the "│ " that drawSpecialMisc puts at column 29.
// The width of 33 matches the record's 13 fields of 33.
const FormScreen kSpecialMisc = {ScreenCode::kSpecialMisc,
                                 "Enter any special requirements needed for your child",
                                 true,
                                 lineSlots(31, 33),
                                 "Saved",
                                 16,
                                 54,
                                 false};
// Column 12 and width 50 match drawMiscInfo, which prints the 13 fields of 50 at the same places.
const FormScreen kMiscInfo = {ScreenCode::kMiscInfo,
                              "Enter any information not already covered by the KidsWarden",
                              true,
                              lineSlots(12, 50),
                              "Saved",
                              16,
                              54,
                              false};

constexpr int kDescriptionToneHz1 = 6457, kDescriptionToneHz2 = 647;

} // namespace

const FormScreen& specialMiscForm() { return kSpecialMisc; }
const FormScreen& miscInfoForm() { return kMiscInfo; }
const FormScreen& descriptionsForm() { return kDescriptions; }

void drawDescriptions(Forms& forms, int child) {
  Ui& ui = forms.ui;
  // Any page outside 1 to 3 falls back to the first child, so the array index below stays within
  // the three description records.
  child = child < 1 || child > 3 ? 1 : child;
  const RecordFile& rec = forms.records.descriptions[static_cast<std::size_t>(child - 1)];
  drawFormFrame(ui);
  drawFormTitle(ui, 17, "Descriptions");
  // "Child #" is 7 cells wide, so the "1" sits at column 64. For pages 2 and 3 the digit is
  // overwritten there further down.
  printAt(ui, 3, 57, "Child #1");
  static constexpr const char* kLabels[] = {
      "Name ............. ", "Age............... ", "Sex............... ", "Height............ ",
      "Weight............ ", "Color of eyes..... ", "Color of hair..... ", "Scars, Birthmark.. ",
      "Complexion........ ", "Nick name......... "};
  // Each label ends with a blank, and the field is printed right after it at the cursor. For
  // example, "Name ............. " is 19 cells from column 15, so field 1 starts at column 34, the
  // slot column.
  for (int k = 1; k <= 10; ++k) {
    printAt(ui, k == 10 ? 14 : 3 + k, 15, kLabels[k - 1]);
    ui.screen.print(rec.field(k));
  }
  if (child > 1) printAt(ui, 3, 64, std::to_string(child));
  printAt(ui, 16, 12,
          "Use PgDn to view other descriptions               Page " + std::to_string(child) + " ");
  ui.platform.tone(kDescriptionToneHz1, 2);
  ui.platform.tone(kDescriptionToneHz2, 0.7);
}

void drawSpecialMisc(Forms& forms) {
  Ui& ui = forms.ui;
  const RecordFile& rec = forms.records.misc;
  drawFormFrame(ui);
  drawFormTitle(ui, 17, "Misc.");
  // The label is converted to CP437 so that "│" comes out as the box-drawing cell, and then the
  // field follows at the cursor.
  const auto line = [&](int row, int column, const char* label, int fieldNumber) {
    printAt(ui, row, column, cp437(label));
    ui.screen.print(rec.field(fieldNumber));
  };
  line(3, 13, " Allergies      │ ", 1);
  line(4, 13, " Not allowed    │ ", 2);
  line(5, 29, "│ ", 3);
  line(6, 13, " Activities     │ ", 4);
  for (int k = 5; k <= 7; ++k) line(k + 2, 29, "│ ", k);
  line(10, 13, "Special Recipe  │ ", 8);
  for (int k = 9; k <= 13; ++k) line(k + 2, 29, "│ ", k);
}

void drawMiscInfo(Forms& forms) {
  Ui& ui = forms.ui;
  drawFormFrame(ui);
  drawFormTitle(ui, 17, "Misc. Info.");
  for (int k = 1; k <= 13; ++k) printField(ui, 2 + k, 12, forms.records.miscInfo, k);
}

void runDescriptionsForm(Forms& forms) {
  Ui& ui = forms.ui;
  selectFormColours(ui);
  drawHelpBox(ui, 19);
  drawFormKeyHelp(ui);
  // Page 1 matches drawFirstChild, which the screen table gives as this form's drawing routine.
  // The page chooses which description record an edit pass works on.
  int page = 1;
  ui.status.showPrompt(ui, kDescriptions.prompt);
  selectFormColours(ui);
  leftButtonPresses(ui);
  KeyWord key;
  while (nextCommandKey(ui, key)) {
    if (key.ch == 'A' || key.ch == 'a') {
      const PassEnd end = runEditPass(
          forms, kDescriptions, forms.records.descriptions[static_cast<std::size_t>(page - 1)]);
      // A pass that Esc ended, whether it saved or not, leaves the form; only a completed pass
      // returns to waiting.
      if (end != PassEnd::kCompleted) return;
      continue;
    }
    if (key.ch == 27) return;
    // The code of the key's last character: a scan code for an extended key.
    const int code = key.ch == 0 ? key.scan : key.ch;
    if (code == kPageDown) {
      // Cycles the pages 1 → 2 → 3 → 1. For example, from 3: 3 % 3 + 1 = 1.
      page = page % 3 + 1;
      drawDescriptions(forms, page);
    }
  }
}

} // namespace kw
