// Drawing and running the four contact forms.
#include "forms/contact_forms.h"

#include <cctype>
#include <cstdlib>

#include "platform/cp437.h"
#include "ui/primitives.h"

namespace kw {
namespace {

// Six 14-wide slots at column 54, rows 6 to 11. drawWorkSchool reads the same fields as
// kElementarySchool + i for i = 0 to 5, so its captions and these slots agree only while the six
// field numbers run consecutively in this order.
const FormScreen kWorkSchool = {ScreenCode::kWorkSchool,
                                "Enter the phone numbers of your work and the kids school",
                                true,
                                {{6, 54, 14, field::kElementarySchool},
                                 {7, 54, 14, field::kMiddleSchool},
                                 {8, 54, 14, field::kHighSchool},
                                 {9, 54, 14, field::kCollege},
                                 {10, 54, 14, field::kWork1},
                                 {11, 54, 14, field::kWork2}},
                                "#'s Saved",
                                13,
                                54,
                                true};

// Three places, five rows apart (rows 3, 8 and 13). Each gives six slots: name, arrival and
// leaving time on its first row, then address, city and phone on the next three. For p = 2, r = 8
// and the phone slot lands on row 11.
std::vector<FieldSlot> whereaboutsSlots() {
  std::vector<FieldSlot> slots;
  for (int p = 1; p <= 3; ++p) {
    const int r = 3 + 5 * (p - 1);
    slots.push_back({r, 25, 22, field::placeField(p, field::kPlaceName)});
    slots.push_back({r, 51, 5, field::placeField(p, field::kPlaceArrive)});
    slots.push_back({r, 62, 5, field::placeField(p, field::kPlaceLeave)});
    slots.push_back({r + 1, 25, 22, field::placeField(p, field::kPlaceAddress)});
    slots.push_back({r + 2, 25, 20, field::placeField(p, field::kPlaceCityState)});
    slots.push_back({r + 3, 25, 14, field::placeField(p, field::kPlacePhone)});
  }
  slots.push_back({16, 63, 5, field::kHomeAt});
  return slots;
}

const FormScreen kWhereabouts = {
    ScreenCode::kWhereabouts,
    "Enter the name, address and times of where you will be going tonight            ",
    false,
    whereaboutsSlots(),
    "Saved",
    15,
    54,
    false};

// Three people at rows 4, 8 and 12. callField(n, 2) is the phone, on the person's first row at
// column 56 after the "Phone " caption; parts 1, 3 and 4 stack in column 24 on the first three
// rows.
std::vector<FieldSlot> secondarySlots() {
  std::vector<FieldSlot> slots;
  for (int n = 1; n <= 3; ++n) {
    const int r = 4 + 4 * (n - 1);
    slots.push_back({r, 24, 22, field::callField(n, 1)});
    slots.push_back({r, 56, 14, field::callField(n, 2)});
    slots.push_back({r + 1, 24, 22, field::callField(n, 3)});
    slots.push_back({r + 2, 24, 22, field::callField(n, 4)});
  }
  return slots;
}

const FormScreen kSecondary = {ScreenCode::kSecondary,
                               "Enter phone #'s of who to call in case you can't be reached",
                               true,
                               secondarySlots(),
                               "Saved",
                               15,
                               54,
                               false};

// All ten numbers come first (kHospital + 0 to 9 on rows 4 to 13). The four names follow in column
// 17 on rows 5, 11, 12 and 13, the rows of the Doctor, Veterinarian, Pharmacist and Dentist
// numbers. An edit pass therefore fills every number before any name.
std::vector<FieldSlot> emergencySlots() {
  std::vector<FieldSlot> slots;
  for (int k = 0; k < 10; ++k) slots.push_back({4 + k, 54, 14, field::kHospital + k});
  slots.push_back({5, 17, 12, field::kDoctorName});
  slots.push_back({11, 17, 12, field::kVeterinarianName});
  slots.push_back({12, 17, 12, field::kPharmacistName});
  slots.push_back({13, 17, 12, field::kDentistName});
  return slots;
}

const FormScreen kEmergency = {ScreenCode::kEmergency,
                               "Enter all the emergency phone numbers.",
                               true,
                               emergencySlots(),
                               "#'s Saved",
                               15,
                               54,
                               true};

// The number at the start of a text, as BASIC's VAL reads it: leading blanks skipped,
// digits up to the first character that cannot continue the number.
long leadingNumber(std::string_view text) {
  // For example, "12:30" gives 12, " -5x" gives -5, and an empty or non-numeric text gives 0.
  // Reading stops once the value reaches 100000000, so at most one more digit is added and the
  // result stays below 1000000000, inside a long.
  std::size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
  long value = 0;
  for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])) && value < 100000000;
       ++i)
    value = value * 10 + (text[i] - '0');
  return negative ? -value : value;
}

} // namespace

const FormScreen& workSchoolForm() { return kWorkSchool; }
const FormScreen& whereaboutsForm() { return kWhereabouts; }
const FormScreen& secondaryForm() { return kSecondary; }
const FormScreen& emergencyForm() { return kEmergency; }

// Traced for "14:30": firstTwo is "14", h = 14 and out is " 14". The whole time reads as 14 and
// "14" lies in "13" to "23", so out becomes "2". Characters 3 to 5 of field then add ":30", giving
// "2:30". Likewise "09:15" gives " 9:15", "00:45" gives "12:45", and "12:05" gives "12:05".
std::string formatHour12(std::string_view time, std::string_view field) {
  const std::string_view firstTwo = time.substr(0, 2);
  const long h = leadingNumber(firstTwo);
  // Non-negative hours start with a blank (" 9"). The replacements below carry none, as in "2" for
  // 14.
  std::string out = (h < 0 ? "" : " ") + std::to_string(h);
  if (firstTwo == "00") out = "12";
  if (leadingNumber(time) >= 12) {
    if (firstTwo >= "13" && firstTwo <= "23" && firstTwo.size() == 2 &&
        std::isdigit(static_cast<unsigned char>(firstTwo[1])))
      out = std::to_string(h - 12);
    else if (firstTwo == "12") out = "12";
  }
  if (field.size() > 2) out += std::string(field.substr(2, 3));
  return out;
}

// Each caption is 36 characters long from column 18, so it ends at column 54, where the slots sit,
// and print continues from the cursor to show the stored number there.
void drawWorkSchool(Forms& forms) {
  Ui& ui = forms.ui;
  const RecordFile& rec = forms.records.work;
  drawFormFrame(ui);
  drawFormTitle(ui, 17, "Work & School");
  static constexpr const char* kLabels[] = {
      "School #1 Elementary............... ", "School #2 Middle (Jr High)......... ",
      "School #3 High School.............. ", "School #4 College.................. ",
      "Work #1............................ ", "Work #2............................ "};
  for (int i = 0; i < 6; ++i) {
    printAt(ui, 6 + i, 18, kLabels[i]);
    ui.screen.print(rec.field(field::kElementarySchool + i));
  }
}

// Captions such as "Place #1  │ " are 12 characters long from column 13 and end at the slot column
// 25. The bar at column 58 lines up with the bar of the header printed from column 48 and divides
// the arrival slot (51) from the leaving slot (62).
void drawWhereabouts(Forms& forms) {
  Ui& ui = forms.ui;
  drawFormFrame(ui);
  drawFormTitle(ui, 17, "I'll be at");
  printAt(ui, 2, 48, cp437("╡ Arrive  │  Leave ╞"));
  for (int p = 1; p <= 3; ++p) {
    const int r = 3 + 5 * (p - 1);
    printAt(ui, r, 13, cp437("Place #" + std::to_string(p) + "  │ "));
    printAt(ui, r + 1, 13, cp437("Address   │ "));
    printAt(ui, r + 2, 13, cp437("City & St │ "));
    printAt(ui, r + 3, 13, cp437("Phone     │ "));
    printAt(ui, r, 58, cp437("│"));
  }
  selectNormalColours(ui);
  printAt(ui, 16, 43, " I will be Home at:      ");
  selectFormColours(ui);
}

// Reads the babyInfo record. Each time is passed to formatHour12 as both arguments, so "14:30"
// appears as "2:30" in the arrival and leaving columns.
void showWhereabouts(Forms& forms, bool displayOnly) {
  Ui& ui = forms.ui;
  const RecordFile& rec = forms.records.babyInfo;
  selectNormalColours(ui);
  if (!displayOnly) {
    drawHelpBox(ui, 19);
    drawFormKeyHelp(ui);
  }
  selectFormColours(ui);
  for (int p = 1; p <= 3; ++p) {
    const int r = 3 + 5 * (p - 1);
    printField(ui, r, 25, rec, field::placeField(p, field::kPlaceName));
    const std::string arrive = rec.field(field::placeField(p, field::kPlaceArrive));
    const std::string leave = rec.field(field::placeField(p, field::kPlaceLeave));
    printAt(ui, r, 51, formatHour12(arrive, arrive));
    printAt(ui, r, 62, formatHour12(leave, leave));
    printField(ui, r + 1, 25, rec, field::placeField(p, field::kPlaceAddress));
    printField(ui, r + 2, 25, rec, field::placeField(p, field::kPlaceCityState));
    printField(ui, r + 3, 25, rec, field::placeField(p, field::kPlacePhone));
  }
  selectNormalColours(ui);
  const std::string home = rec.field(field::kHomeAt);
  printAt(ui, 16, 64, formatHour12(home, home));
  // The home time was printed in normal colours, so form colours are restored before the read-only
  // return.
  if (displayOnly) {
    selectFormColours(ui);
    return;
  }
  ui.status.showPrompt(ui, kWhereabouts.prompt, false);
  formCommandLoop(forms, kWhereabouts, true);
}

// The 12-character captions at column 12 end at column 24, and "Phone " at column 50 ends at 56;
// these are the slot columns. Names, addresses and cities follow their captions through print,
// while the phones are placed by printField.
void drawSecondaryNumbers(Forms& forms) {
  Ui& ui = forms.ui;
  const RecordFile& rec = forms.records.secondary;
  drawFormFrame(ui);
  drawFormTitle(ui, 17, "Secondary #'s");
  static constexpr const char* kFirst[] = {"Call 1st  │ ", "Call 2nd  │ ", "Call 3rd  │ "};
  for (int n = 1; n <= 3; ++n) {
    const int r = 4 + 4 * (n - 1);
    printAt(ui, r, 12, cp437(kFirst[n - 1]));
    ui.screen.print(rec.field(field::callField(n, 1)));
    printAt(ui, r + 1, 12, cp437("Address   │ "));
    ui.screen.print(rec.field(field::callField(n, 3)));
    printAt(ui, r + 2, 12, cp437("City & St │ "));
    ui.screen.print(rec.field(field::callField(n, 4)));
    printAt(ui, r, 50, "Phone ");
  }
  for (int n = 1; n <= 3; ++n) printField(ui, 4 + 4 * (n - 1), 56, rec, field::callField(n, 2));
  // Only markers 1 and 2 are drawn, at column 21, the blank before the caption's bar. The marker
  // is reset after every draw, so it shows on just the first redraw after it is set.
  if (forms.secondaryMarker == 1 || forms.secondaryMarker == 2)
    printAt(ui, 4 + 4 * (forms.secondaryMarker - 1), 21, "\x10");
  forms.secondaryMarker = 0;
}

// Captions are 17 characters long from column 37 and end at the slot column 54. Rows 5, 11, 12 and
// 13 also get a name line from column 12, and the name overwrites the dots from column 17. The
// name is trimmed and followed by one blank, so the dots after it stay visible.
void drawEmergencyNumbers(Forms& forms) {
  Ui& ui = forms.ui;
  const RecordFile& rec = forms.records.emergency;
  drawFormFrame(ui);
  drawFormTitle(ui, 17, "Emergency #'s");
  static constexpr const char* kLabels[] = {
      "Hospital........ ", "Doctor.......... ", "Ambulance....... ", "Police.......... ",
      "Fire............ ", "Poison Center... ", "Missing Child... ", "Veterinarian.... ",
      "Pharmacist...... ", "Dentist......... "};
  for (int k = 0; k < 10; ++k) {
    const int row = 4 + k;
    printAt(ui, row, 37, kLabels[k]);
    ui.screen.print(rec.field(field::kHospital + k));
    int nameField = 0;
    if (row == 5) nameField = field::kDoctorName;
    if (row == 11) nameField = field::kVeterinarianName;
    if (row == 12) nameField = field::kPharmacistName;
    if (row == 13) nameField = field::kDentistName;
    // A zero nameField marks a row without a name, which holds only while no name field is
    // numbered 0.
    if (nameField != 0) {
      printAt(ui, row, 12, "Name:.................. ");
      printAt(ui, row, 17, withoutTrailingBlanks(rec.field(nameField)) + " ");
    }
  }
}

} // namespace kw
