// The sitter's screen: its drawing, the clock line, the parents' number and the password box.
#include "sitter/sitter_screen.h"

#include <algorithm>
#include <cstdio>

#include "forms/contact_forms.h"
#include "forms/form_engine.h"
#include "forms/password_modem_form.h"
#include "platform/cp437.h"
#include "sitter/activity_log.h"
#include "sitter/key_table.h"
#include "ui/primitives.h"

namespace kw {

const char* const kSitterStatusText =
    "Please press <F1> for help.      Or <F8> to Scroll through the different pages. ";

namespace {

constexpr std::uint8_t kFullBlock = 219;

std::string timeText(const DateTime& t) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", t.hour % 100, t.minute % 100, t.second % 100);
  return buf;
}

// A field with nothing in it: blanks, or the NUL bytes of a field never written.
bool blank(const std::string& field) {
  return field.find_first_not_of(std::string(" \0", 2)) == std::string::npos;
}

// clang-format off
const char* const kPasswordBox[] = {
    "╔═╡ Enter Password ╞═══╗",
    "║                      ║",
    "║ Password: *******    ║",
    "╚══════════════════════╝",
};
// clang-format on

} // namespace

void SitterScreen::drawClockLine() {
  selectNormalColours(ui_);
  const std::string now = timeText(ui_.platform.now());
  // Blanks after it cover a longer time drawn before ("Time 12:59" at 13:00), which would
  // otherwise leave a digit behind; the widest is "Time  11:59".
  std::string line = "Time " + formatHour12(now, now);
  line.resize(std::max<std::size_t>(line.size(), 11), ' ');
  printAt(ui_, 24, 69, line);
}

void SitterScreen::draw() {
  state_.currentEvent = SitterEvent::kNone;
  state_.redrawRequested = false;
  forms_.modeFlag = kModeNormal; // the screen is shown: re-boot recovery is over
  hideMouse(ui_);
  selectNormalColours(ui_);
  ui_.screen.locate(1, 1);
  for (const std::string& row : keyTableRows()) ui_.screen.print(row);
  drawClockLine();
  // The red cross over the F5 box.
  int cross = ui_.platform.monochrome() ? 7 : 4;
  if (ui_.scheme.background == 4) cross = 12;
  ui_.screen.setForeground(cross);
  const std::string block(1, static_cast<char>(kFullBlock));
  printAt(ui_, 16, 19, block);
  printAt(ui_, 17, 18, block + block + block);
  printAt(ui_, 18, 19, block);
  ui_.screen.setCursorVisible(false);
  ui_.status.showInFormColours(ui_, kSitterStatusText);
  selectNormalColours(ui_);
}

void SitterScreen::chooseParentsNumber() {
  const RecordFile& rec = forms_.records.babyInfo;
  const auto place = [&](int p, int which) { return rec.field(field::placeField(p, which)); };
  const std::string now = timeText(ui_.platform.now());
  // Times are compared as text: now is at or after T from the minute T on.
  const auto atOrAfter = [&](const std::string& t) { return now >= t; };
  forms_.numberToDial = place(1, field::kPlacePhone);
  state_.parentsPhoneMissing = blank(forms_.numberToDial);
  const std::string arrive1 = place(1, field::kPlaceArrive);
  const std::string arrive2 = place(2, field::kPlaceArrive);
  const std::string leave2 = place(2, field::kPlaceLeave);
  const std::string arrive3 = place(3, field::kPlaceArrive);
  if (blank(arrive1) || !atOrAfter(arrive1)) return;
  if (blank(arrive2)) return;
  if (atOrAfter(arrive2) && !atOrAfter(leave2)) {
    forms_.numberToDial = place(2, field::kPlacePhone);
  } else if (atOrAfter(arrive2) && blank(arrive3)) {
    forms_.numberToDial = place(2, field::kPlacePhone);
  } else if (!blank(arrive3) && atOrAfter(arrive3)) {
    forms_.numberToDial = place(3, field::kPlacePhone);
  }
}

PasswordResult SitterScreen::promptPassword() {
  selectFormColours(ui_);
  for (int i = 0; i < 4; ++i) printAt(ui_, 14 + i, 28, cp437(kPasswordBox[i]));
  ui_.screen.setBackground(0); // the shadow
  printAt(ui_, 18, 30, std::string(23, ' '));
  for (int r = 15; r <= 18; ++r) printAt(ui_, r, 52, " ");
  selectFormColours(ui_);
  const FieldEditResult typed = editField(forms_, 16, 40, 7, '*', EscMode::kDiscards, kPromptMask);
  ui_.screen.setCursorVisible(false);
  if (typed.text.empty()) {
    draw();
    return PasswordResult::kCancelled;
  }
  // Exactly the stored password: the same characters, case and length.
  if (typed.text == readStoredPassword().password) {
    draw();
    return PasswordResult::kAccepted;
  }
  state_.wrongPasswordFlag = true;
  logEvent(forms_, state_);
  draw();
  return PasswordResult::kRefused;
}

} // namespace kw
