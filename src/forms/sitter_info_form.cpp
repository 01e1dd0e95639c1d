// The sitter information pages.
#include "forms/sitter_info_form.h"

#include <cstring>

#include "forms/dialing.h"
#include "forms/serial_errors.h"
#include "platform/cp437.h"
#include "platform/errors.h"
#include "ui/primitives.h"

namespace kw {
namespace {

constexpr int kEntryFields = 6;
// Where each of a sitter's six fields stands: label, value, width; `top` is the entry's row.
struct Slot {
  // rowOffset is added to the sitter's entry row: the second sitter's address is at row 8 + 1 = 9,
  // its value at column 23.
  int rowOffset, labelColumn, valueColumn, width;
  bool trimmed; // written without trailing blanks on the page
};
constexpr Slot kSlots[kEntryFields] = {
    {0, 12, 23, 22, false}, // name
    {0, 51, 59, 10, true},  // phone
    {1, 12, 23, 22, false}, // address
    {1, 51, 59, 10, true},  // available
    {2, 12, 23, 22, false}, // city and state
    {2, 49, 59, 5, true},   // home by
};
constexpr int kPhone = 2; // the field dialed

// Sitters 1 to 3 of a page stand four rows apart, at rows 4, 8 and 12.
int entryRow(int sitter) { return 4 + 4 * (sitter - 1); }
// Each sitter owns six consecutive fields of the page's record, numbered 1 to 18: sitter 3's phone
// is 6 × 2 + 2 = 14.
int fieldOf(int sitter, int k) { return kEntryFields * (sitter - 1) + k; }

std::string label(int sitter, int k) {
  switch (k) {
  case 1: return "Sitter   │ ";
  case 2: return "Phone │ ";
  case 3: return "Address  │ ";
  case 4: return sitter == 2 ? "Avial │ " : "Avail │ "; // the second sitter's, as it always was
  case 5: return "City & St│ ";
  default: return "Home by │ ";
  }
}

// page must be 1 to 3, since it picks one of the three sitter files by index page - 1.
RecordFile& pageRecord(Forms& forms, int page) {
  return forms.records.sitters[static_cast<std::size_t>(page - 1)];
}

// The page's labels and values; `fullWidth` writes every value at its full width.
void drawEntries(Forms& forms, int page, bool fullWidth) {
  Ui& ui = forms.ui;
  const RecordFile& rec = pageRecord(forms, page);
  for (int n = 1; n <= 3; ++n) {
    for (int k = 1; k <= kEntryFields; ++k) {
      const Slot& s = kSlots[k - 1];
      const int row = entryRow(n) + s.rowOffset;
      printAt(ui, row, s.labelColumn, cp437(label(n, k)));
      const std::string value = rec.field(fieldOf(n, k));
      // Only the phone, available and home-by values are trimmed, and only when fullWidth is
      // false. The chooser turns pages without redrawing the frame, so it writes full width to
      // cover what the previous page left there.
      printAt(ui, row, s.valueColumn,
              s.trimmed && !fullWidth ? withoutTrailingBlanks(value) : value);
    }
  }
}

// The edit pass of a page: its 18 fields in order, "Saved" at row 16, column 54.
FormScreen pageForm() {
  // Slots are pushed sitter by sitter, each in kSlots order, so the edit pass goes name, phone,
  // address, available, city, home by, then the next sitter.
  FormScreen form{ScreenCode::kSitters, "", false, {}, "Saved", 16, 54, false};
  for (int n = 1; n <= 3; ++n)
    for (int k = 1; k <= kEntryFields; ++k) {
      const Slot& s = kSlots[k - 1];
      form.slots.push_back({entryRow(n) + s.rowOffset, s.valueColumn, s.width, fieldOf(n, k)});
    }
  form.keepsOpenAfterSave = false;
  return form;
}

void highlightPhone(Forms& forms, int page, int sitter, bool on) {
  Ui& ui = forms.ui;
  // A highlighted phone is written in the normal colours, which stand out from the form. The form
  // colours are always selected again afterwards, so later writes are not affected.
  on ? selectNormalColours(ui) : selectFormColours(ui);
  const Slot& s = kSlots[kPhone - 1];
  printAt(ui, entryRow(sitter) + s.rowOffset, s.valueColumn,
          pageRecord(forms, page).field(fieldOf(sitter, kPhone)));
  selectFormColours(ui);
}

} // namespace

// Each file is closed and opened again before record 1 is read, so what is on disk replaces what
// is held in memory.
void readSitterFiles(Forms& forms) {
  for (int i = 0; i < 3; ++i) {
    RecordFile& f = forms.records.sitters[static_cast<std::size_t>(i)];
    f.close();
    f.open(layout::kSitters[i]);
    f.read(1);
  }
}

void drawSitterPage(Forms& forms, int page) {
  Ui& ui = forms.ui;
  selectFormColours(ui);
  drawFormFrame(ui);
  drawFormTitle(ui, 17, "Sitter Info");
  drawEntries(forms, page, false);
  printAt(ui, 16, 12,
          "Use PgDn to view other sitters                    Page " + std::to_string(page));
  ui.status.showPrompt(ui, "Baby sitters name, address, phone number, and when available");
  selectFormColours(ui);
}

void drawSitterHelp(Ui& ui) {
  selectFormColours(ui);
  printAt(ui, 18, 17, cp437("╡ Help ╞════════════"));
  printAt(ui, 19, 12, cp437("<A>          ─  Add an entry to this screen"));
  printAt(ui, 20, 12, cp437("<Enter>      ─  Skip to next line (leave as is)       "));
  printAt(ui, 21, 12, cp437("<C>          ─  Call Sitter"));
  printAt(ui, 22, 12, cp437("<Backspace>  ─  Erase character ") + std::string(25, ' '));
  printAt(ui, 23, 12, cp437("<Esc>        ─  Exit & Save") + std::string(15, ' '));
}

void showCallingCommands(Ui& ui) {
  printAt(ui, 18, 17, cp437("╡ Calling Commands ╞"));
  printAt(ui, 20, 12, cp437("<Enter> ─ Press ENTER to Dial                    "));
  printAt(ui, 19, 12, std::string(49, ' '));
  printAt(ui, 21, 12, "<H>     - Hang up Modem       ");
  printAt(ui, 22, 12, std::string("<\x19\x18>    - Move Hilight Bar     "));
  printAt(ui, 23, 12, cp437("<Esc>   ─ Exit Dialing Mode                   "));
}

SitterChoice chooseSitterToCall(Forms& forms, int page) {
  Ui& ui = forms.ui;
  ui.platform.tone(5678, 2);
  ui.platform.tone(235, 0.5);
  // The files are read again before choosing, so the number dialed is the saved one and not an
  // edit that was never saved.
  readSitterFiles(forms);
  SitterChoice choice;
  choice.page = page;
  int sitter = 1;
  // The bar always starts on the page's first sitter.
  highlightPhone(forms, page, sitter, true);
  for (;;) {
    const KeyWord key = waitForKey(ui);
    if (key.ch == 13) {
      choice.dial = true;
      choice.page = page;
      // The number dialed is the phone field of the highlighted sitter on the page now shown,
      // without its trailing blanks.
      choice.number = withoutTrailingBlanks(pageRecord(forms, page).field(fieldOf(sitter, kPhone)));
      selectFormColours(ui);
      return choice;
    }
    if (key.ch == 27) return choice;
    if (key.ch == 0 && key.scan == scan::kPageDown) {
      // page % 3 + 1 cycles through the pages 1, 2, 3 and back to 1: page 3 gives 3 % 3 + 1 = 1.
      page = page % 3 + 1;
      choice.page = page;
      selectFormColours(ui);
      // The frame is not redrawn here, so the values are written at full width to cover the
      // previous page's text.
      drawEntries(forms, page, true);
      printAt(ui, 16, 62, "Page " + std::to_string(page));
      sitter = 1;
    } else {
      // Any other key, arrows included, clears the bar from the current phone and moves it to the
      // next sitter, wrapping from 3 to 1.
      highlightPhone(forms, page, sitter, false);
      sitter = sitter % 3 + 1;
    }
    // Both branches end here, so the bar is drawn again on the sitter that is now current.
    highlightPhone(forms, page, sitter, true);
  }
}

void runSitterInfoForm(Forms& forms) {
  Ui& ui = forms.ui;
  int page = 1;
  drawHelpBox(ui, 18);
  drawSitterHelp(ui);
  // kModeModemError is set by reportSerialDeviceError after a call that failed.
  if (forms.modeFlag == kModeModemError) {
    // Back after a call that failed: the files again, page 1.
    readSitterFiles(forms);
    drawSitterPage(forms, 1);
    forms.modeFlag = kModeNormal;
  }
  selectFormColours(ui);
  leftButtonPresses(ui);
  KeyWord key;
  while (nextCommandKey(ui, key)) {
    const char c = static_cast<char>(key.ch);
    if (c == 'A' || c == 'a') {
      // The edit pass works on the page now shown; if it ends in any way other than completed, the
      // whole form is left.
      const PassEnd end = runEditPass(forms, pageForm(), pageRecord(forms, page));
      if (end != PassEnd::kCompleted) return;
    } else if (c == 'C' || c == 'c') {
      showCallingCommands(ui);
      const SitterChoice choice = chooseSitterToCall(forms, page);
      if (choice.dial) {
        printAt(ui, 20, 50, "\x10");
        forms.numberToDial = choice.number;
        bool noParentsPlace = false; // a sitter's number
        if (!callNumber(forms, noParentsPlace)) {
          // The message is longer than the help line drawn over it: nothing of it stays.
          selectFormColours(ui);
          printAt(ui, 20, 52, std::string(std::strlen(kModemMessage), ' '));
        }
      }
      // After any call attempt, dialed or cancelled, the files are read again, the help that the
      // calling keys replaced is restored, and the form returns to page 1.
      readSitterFiles(forms);
      drawSitterHelp(ui);
      page = 1;
      drawSitterPage(forms, 1);
    } else if (c == 27) {
      return;
    } else if (key.ch == 0 && key.scan == scan::kPageDown) {
      page = page % 3 + 1;
      drawSitterPage(forms, page);
    }
  }
}

} // namespace kw
