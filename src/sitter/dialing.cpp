// Dialing, without and with a modem.
#include "sitter/dialing.h"

#include <array>

#include "platform/cp437.h"
#include "platform/errors.h"
#include "ui/primitives.h"

namespace kw {
namespace {

// The large digits, four rows each; "-" is one row, two rows below the top.
// clang-format off
constexpr std::array<std::array<const char*, 4>, 10> kBigDigits = {{
    {"█▀▀█", "█  █", "█  █", "█▄▄█"}, // 0
    {"▀█ ",  " █ ",  " █ ",  "▄█▄"},  // 1
    {"▀▀▀█", "   █", "█▀▀▀", "█▄▄▄"}, // 2
    {"▀▀▀█", "   █", "▀▀▀█", "▄▄▄█"}, // 3
    {"█  █", "█  █", "▀▀▀█", "   █"}, // 4
    {"█▀▀▀", "█   ", "▀▀▀█", "▄▄▄█"}, // 5
    {"█▀▀▀", "█   ", "█▀▀█", "█▄▄█"}, // 6
    {"▀▀▀█", "   █", "   █", "   █"}, // 7
    {"█▀▀█", "█  █", "█▀▀█", "█▄▄█"}, // 8
    {"█▀▀█", "█  █", "▀▀▀█", "   █"}, // 9
}};
// clang-format on
constexpr const char* kBigDash = " ▀▀";

// Without the blanks around it, nor the NUL bytes of a field never written.
std::string trimmed(std::string_view s) {
  constexpr std::string_view kEmpty(" \0", 2);
  const auto first = s.find_first_not_of(kEmpty);
  if (first == std::string_view::npos) return "";
  const auto last = s.find_last_not_of(kEmpty);
  return std::string(s.substr(first, last - first + 1));
}

void boxShadow(Ui& ui, int column) {
  ui.screen.setBackground(0);
  printAt(ui, 23, column + 2, std::string(23, ' '));
  for (int r = 20; r <= 22; ++r) printAt(ui, r, column + 24, " ");
  selectFormColours(ui);
}

} // namespace

void drawHangUpBox(Ui& ui) {
  printAt(ui, 19, 18, cp437("╔═╡ Hang up modem ╞════╗"));
  printAt(ui, 20, 18, cp437("║ When answered, press ║"));
  printAt(ui, 21, 18, cp437("║ <H> to Hang up modem ║"));
  printAt(ui, 22, 18, cp437("╚══════════════════════╝"));
  boxShadow(ui, 18);
}

void drawDialingBox(Forms& forms) {
  Ui& ui = forms.ui;
  selectFormColours(ui);
  printAt(ui, 19, 50, cp437("╔═╡ Dialing Phone ╞════╗"));
  for (int r = 20; r <= 21; ++r) printAt(ui, r, 50, cp437("║                      ║"));
  printAt(ui, 22, 50, cp437("╚══════════════════════╝"));
  forms.numberToDial = trimmed(forms.numberToDial);
  printAt(ui, 21, 52, forms.numberToDial);
  boxShadow(ui, 50);
}

void refusalTones(Ui& ui) {
  ui.platform.tone(2220, 2);
  ui.platform.tone(1500, 1);
}

std::string dialString(std::string_view n) {
  const auto part = [&](std::size_t from, std::size_t count) {
    return std::string(n.substr(from - 1, count));
  };
  if (n == "911") return "911";
  switch (n.size()) {
  case 7: return std::string(n);
  case 8: return part(1, 3) + part(5, 4);
  case 10: {
    std::string last = part(7, 4);
    last.erase(last.find_last_not_of(' ') + 1);
    return part(1, 1) + part(3, 3) + last;
  }
  case 12: return part(1, 3) + part(5, 3) + part(9, 4);
  default:
    return n.size() < 7
               ? std::string(n)
               : part(1, 1) + part(3, 3) + part(7, 3) + std::string(n.substr(n.size() - 4));
  }
}

void showPleaseDial(Ui& ui, std::string_view number) {
  selectFormColours(ui);
  for (int r = 19; r <= 23; ++r) printAt(ui, r, 3, std::string(75, ' '));
  printAt(ui, 18, 3, cp437("╔") + std::string(74, '\xCD') + cp437("╗"));
  printAt(ui, 18, 5, cp437("╡ Please "));
  ui.screen.setForeground(ui.scheme.background + kBlink);
  printAt(ui, 18, 14, "Dial");
  ui.screen.setForeground(ui.scheme.background);
  printAt(ui, 18, 18, cp437(" ╞"));
  for (int r = 19; r <= 23; ++r) {
    printAt(ui, r, 3, cp437("║"));
    printAt(ui, r, 78, cp437("║"));
  }
  printAt(ui, 24, 3, cp437("╚") + std::string(74, '\xCD') + cp437("╝"));
  const std::size_t length = number.find_last_not_of(' ') + 1; // without trailing blanks
  int column = length > 10 ? 2 : length > 8 ? 9 : 17;
  for (std::size_t i = 0; i < number.size() && i < 14; ++i) {
    const char c = number[i];
    if (c == ' ' || c == '\0') break;
    column += 5;
    if (c >= '0' && c <= '9') {
      for (int r = 0; r < 4; ++r)
        printAt(ui, 20 + r, column, cp437(kBigDigits[static_cast<std::size_t>(c - '0')][r]));
    } else if (c == '-') {
      printAt(ui, 22, column, cp437(kBigDash));
    }
  }
  ui.platform.tone(2345, 1);
  ui.platform.tone(6512, 0.6);
}

void showModemReminder(Ui& ui) {
  ui.platform.tone(1543, 2);
  ui.platform.tone(6421, 1);
  printAt(ui, 18, 17, cp437("╡ Reminder ! ╞"));
  printAt(ui, 20, 20, "IF you have a modem, please make sure your");
  printAt(ui, 22, 32, "MODEM is turned on !");
  pauseSeconds(ui, 4);
}

bool modemInUse(Forms& forms) {
  forms.records.modem.read(1);
  return forms.records.modem.field(field::kModemInUse) != "N";
}

void dialNumber(Forms& forms, SitterState& state) {
  if (!modemInUse(forms)) return;
  const std::string& number = forms.numberToDial;
  if (number != "911" && state.parentsPhoneMissing) {
    state.parentsPhoneMissing = false;
    refusalTones(forms.ui);
    return;
  }
  if (number != "911" && number.size() < 7) {
    refusalTones(forms.ui);
    return;
  }
  // The serial line to the modem is the platform's; until it is there, the modem cannot be
  // reached, which the error handler reports as for an unplugged modem.
  throw SerialDeviceError(kErrorDeviceUnavailable, "no serial line to the modem");
}

} // namespace kw
