// Dialing, without and with a modem.
#include "sitter/dialing.h"

#include <array>

#include "forms/form_engine.h"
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

std::string onlyDialCharacters(std::string_view digits) {
  static constexpr std::string_view kDial = "0123456789 -()*#,WPT+";
  std::string out;
  for (char c : digits)
    if (kDial.find(c) != std::string_view::npos) out += c;
  return out;
}

namespace {

constexpr double kResponseSeconds = 4;
constexpr double kHangUpSeconds = 1;

// What the dialing box shows for a modem's answer that makes the call start again.
const char* redialText(const std::string& response) {
  if (response == "BUSY") return "BUSY       ";
  if (response == "NO CARRIER") return "NO ANSWER";
  if (response == "NO DIALTONE") return "NO DIALTONE";
  return nullptr;
}

bool hangsUp(KeyWord key) { return key.ch == 13 || key.ch == 27 || key.ch == 'H' || key.ch == 'h'; }

} // namespace

void dialNumber(Forms& forms, SitterState& state) {
  Ui& ui = forms.ui;
  if (!modemInUse(forms)) return;
  const RecordFile& modem = forms.records.modem;
  const int port = modem.field(field::kComPort) == "2" ? 2 : 1;
  const int baud = modem.field(field::kBaudRate) == "2" ? 2400 : 1200;
  const bool pulse = modem.field(field::kDialMethod) == "2";
  const std::string number = forms.numberToDial;
  if (number != "911" && state.parentsPhoneMissing) {
    state.parentsPhoneMissing = false;
    refusalTones(ui);
    return;
  }
  if (number != "911" && number.size() < 7) {
    refusalTones(ui);
    return;
  }
  SerialLine& line = ui.platform.serial();
  line.close();
  line.open(port, baud);
  const std::string digits = dialString(number);
  if (digits.size() >= 4 && digits[3] == ' ') {
    refusalTones(ui);
    line.close(); // the line is never left open after an attempt
    return;
  }
  // Only what a dial string may hold reaches the modem: a ";" or a letter a parent typed
  // into a phone field cannot become a command.
  const std::string command =
      std::string(pulse ? "ATDP" : "ATDT") + onlyDialCharacters(digits) + "\r";
  std::string response; // the last answer stays the current one until another comes
  const auto hangUp = [&] {
    line.write("+++\r");
    pauseSeconds(ui, kHangUpSeconds);
    line.write("ATH\r\r");
    pauseSeconds(ui, kHangUpSeconds);
    line.close();
    forms.numberToDial.clear();
  };
  for (;;) {
    if (!pulse) printAt(ui, 20, 52, "Dialing #  ");
    line.write(command);
    for (;;) {
      KeyWord key;
      if (readKeyNow(ui, key) && hangsUp(key)) return hangUp();
      if (auto item = line.readItem()) response = *item;
      if (const char* shown = redialText(response)) {
        printAt(ui, 20, 52, shown);
        pauseSeconds(ui, kResponseSeconds); // a key ends it early
        // H pressed meanwhile hangs up at once rather than after one more dial.
        if (readKeyNow(ui, key) && hangsUp(key)) return hangUp();
        break; // the same number again
      }
      ui.platform.wait(60000); // a key or the modem's next answer
    }
  }
}

} // namespace kw
