// Drawing and running the alarm times form.
#include "forms/alarm_form.h"

#include "platform/cp437.h"
#include "ui/primitives.h"

namespace kw {
namespace {

// Fifteen five-character slots, wide enough for an "HH:MM" time. An edit pass visits them in this
// order: rows 4 to 9, then the four feeding times across row 10 from column 34 to 58, then rows 11
// to 15. Each row-10 slot sits two columns right of one of the numbers 1 to 4 that
// drawAlarmTimesForm prints at columns 32, 40, 48 and 56.
const FormScreen kAlarms = {ScreenCode::kAlarms,
                            "Enter the time you want the Alarms to go off  -  Use computer time",
                            true,
                            {{4, 42, 5, 1},
                             {5, 42, 5, 2},
                             {6, 42, 5, 3},
                             {7, 42, 5, 4},
                             {8, 42, 5, 5},
                             {9, 42, 5, 6},
                             {10, 34, 5, 7},
                             {10, 42, 5, 8},
                             {10, 50, 5, 9},
                             {10, 58, 5, 10},
                             {11, 42, 5, 11},
                             {12, 42, 5, 12},
                             {13, 42, 5, 13},
                             {14, 42, 5, 14},
                             {15, 42, 5, 15}},
                            "Times Saved",
                            16,
                            54,
                            false,
                            true};

// One caption of the alarm list, printed at column 18 of its row.
struct Label {
  int row;
  const char* text;
};
// Twelve captions for fifteen slots: row 10's caption is the only one without dots, because the
// four numbered feeding slots follow it on that row.
constexpr Label kLabels[] = {{4, "Home Work.............. "},  {5, "Time to do chores...... "},
                             {6, "Time to come in........ "},  {7, "Dinner................. "},
                             {8, "Clean-up............... "},  {9, "Time for Medicine...... "},
                             {10, "Feeding (Baby)"},           {11, "Bath Time.............. "},
                             {12, "Educational Movie...... "}, {13, "KidsWarden call Home... "},
                             {14, "Bed Time............... "}, {15, "Pick-up child at....... "}};

} // namespace

const FormScreen& alarmsForm() { return kAlarms; }

// A box 13 cells wide at column 66, rows 3 to 16, listing the twelve afternoon and midnight hours
// in the 24-hour form the slots take.
void drawHourChart(Ui& ui) {
  selectFormColours(ui);
  printAt(ui, 3, 66, cp437("╔═╡ Chart ╞═╗"));
  static constexpr const char* kHours[] = {"13 = 1pm ", "14 = 2pm ", "15 = 3pm ", "16 = 4pm ",
                                           "17 = 5pm ", "18 = 6pm ", "19 = 7pm ", "20 = 8pm ",
                                           "21 = 9pm ", "22 = 10pm", "23 = 11pm", "00 = 12am"};
  // Each row is "║ ", a nine-character entry and " ║", which makes 2 + 9 + 2 = 13 cells, the width
  // of the top and bottom borders.
  for (int i = 0; i < 12; ++i) printAt(ui, 4 + i, 66, cp437(std::string("║ ") + kHours[i] + " ║"));
  printAt(ui, 16, 66, cp437("╚═══════════╝"));
}

void drawAlarmTimesForm(Forms& forms) {
  Ui& ui = forms.ui;
  selectNormalColours(ui);
  // Row 1 is blanked across all 80 columns first, so no text of the previous screen stays beside
  // the format hint and the clock.
  printAt(ui, 1, 1, std::string(80, ' '));
  printAt(ui, 1, 1, "Format = 02:30 for 2:30am,     14:30 for 2:30pm");
  printAt(ui, 1, 66, clockText(ui.platform.now()));
  drawFormFrame(ui);
  drawHelpBox(ui, 19);
  drawHourChart(ui);
  selectFormColours(ui);
  drawFormTitle(ui, 17, "Alarms");
  drawFormTitle(ui, 40, "Time");
  for (const Label& l : kLabels) printAt(ui, l.row, 18, l.text);
  selectNormalColours(ui);
  for (int n = 1; n <= 4; ++n) printAt(ui, 10, 24 + 8 * n, std::to_string(n));
  // The prompt is written here, so runAlarmTimesForm enters the command loop with fromPrompt set.
  ui.status.showPrompt(ui, kAlarms.prompt);
  selectFormColours(ui);
}

void runAlarmTimesForm(Forms& forms) {
  Ui& ui = forms.ui;
  const RecordFile& rec = forms.records.alarms;
  selectFormColours(ui);
  drawHelpBox(ui, 19);
  drawFormKeyHelp(ui);
  for (const FieldSlot& slot : kAlarms.slots) {
    const std::string value = rec.field(slot.field);
    // A slot whose stored value is kUnsetTime stays blank rather than showing that marker.
    if (value != kUnsetTime) printAt(ui, slot.row, slot.column, value);
  }
  formCommandLoop(forms, kAlarms, true); // the prompt is already on row 25
}

} // namespace kw
