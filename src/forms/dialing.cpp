// Dialing, without and with a modem.
#include "forms/dialing.h"

#include <array>
#include <cstdint>

#include "forms/form_engine.h"
#include "forms/serial_errors.h"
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
  // A blank inside the number ("(212) 555-0123") leaves an empty cell like a parenthesis:
  // the sitter dials from this by hand, and it must show the whole number.
  for (std::size_t i = 0; i < length && i < 14; ++i) {
    const char c = number[i];
    if (c == '\0') break;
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

std::string dialDigits(std::string_view number) {
  static constexpr std::string_view kDialed = "0123456789*#,WPT+";
  std::string out;
  for (char c : number)
    if (kDialed.find(c) != std::string_view::npos) out += c;
  return out;
}

namespace {

// What the modem's answers do to a call: the three that end a dial show their text and dial
// the same number again; CONNECT (with or without the speed after it) means the call was
// answered. Every other item (the echo, OK, RING) changes nothing.
struct AnswerRule {
  std::string_view text;
  const char* shown; // at row 20, column 52; nullptr: nothing is shown
  bool redial;
};
constexpr std::array<AnswerRule, 4> kAnswerRules = {{
    {"BUSY", "BUSY       ", true},
    {"NO CARRIER", "NO ANSWER", true},
    {"NO DIALTONE", "NO DIALTONE", true},
    {"CONNECT", nullptr, false},
}};

const AnswerRule* ruleFor(std::string_view item) {
  for (const AnswerRule& rule : kAnswerRules)
    if (item == rule.text || (!rule.redial && item.starts_with(std::string(rule.text) + " ")))
      return &rule;
  return nullptr;
}

// Added to each silence of the hang-up, beyond the modem's guard time.
constexpr int kGuardMarginMs = 100;

// The longest a call sleeps without a key or an answer; it then looks again.
constexpr std::int64_t kAnswerWaitMs = 60000;

bool hangsUp(KeyWord key) { return key.ch == 13 || key.ch == 27 || key.ch == 'H' || key.ch == 'h'; }

// A character a modem dials: a number holding none of them is nothing to call.
bool hasDialDigit(std::string_view dial) {
  return dial.find_first_of("0123456789*#") != std::string_view::npos;
}

// One call through a Hayes modem, from the first dial command to the hang-up.
class ModemCall {
public:
  enum class State { kDialing, kAnswered, kWaitingToRedial, kHangingUp };

  ModemCall(Forms& forms, const ModemTimings& timings, std::string command, bool pulse, int baud)
      : forms_(forms), ui_(forms.ui), line_(forms.ui.platform.serial()), timings_(timings),
        command_(std::move(command)), pulse_(pulse), baud_(static_cast<std::size_t>(baud)) {}

  void run() {
    probe();
    State state = dial();
    for (;;) {
      switch (state) {
      case State::kDialing:
      case State::kAnswered: state = awaitAnswer(state); break;
      case State::kWaitingToRedial: state = waitToRedial(); break;
      case State::kHangingUp: return hangUp();
      }
    }
  }

private:
  // Is there a modem at all? "AT" must bring some answer within the probe time; what it
  // brought (the echo, OK) is no answer to the call.
  void probe() {
    send("AT\r");
    Platform& p = ui_.platform;
    const std::int64_t end = p.monotonicMs() + timings_.probeMs;
    bool heard = false;
    for (;;) {
      while (const auto item = line_.readItem()) {
        heard = true;
        if (*item != "AT") return discardAnswers(); // the result, not only the echo
      }
      const std::int64_t now = p.monotonicMs();
      if (now >= end) break;
      p.wait(end - now, Platform::WakeOn::kNewInput); // keys wait for the call
    }
    if (!heard) throw SerialDeviceError(kErrorDeviceTimeout, "the modem does not answer");
    discardAnswers();
  }

  void discardAnswers() {
    while (line_.readItem()) {
    }
  }

  // Sends the dial command; whatever the modem said before it answers the last dial.
  State dial() {
    discardAnswers();
    if (!pulse_) printAt(ui_, 20, 52, "Dialing #  ");
    send(command_);
    return State::kDialing;
  }

  // Until the modem's answer changes the state or the sitter hangs up; every answer
  // already received is acted on before the wait.
  State awaitAnswer(State state) {
    for (;;) {
      KeyWord key;
      if (readKeyNow(ui_, key) && hangsUp(key)) return State::kHangingUp;
      while (const auto item = line_.readItem()) {
        const AnswerRule* rule = ruleFor(*item);
        if (!rule) continue;
        if (rule->shown) printAt(ui_, 20, 52, rule->shown);
        const State next = rule->redial ? State::kWaitingToRedial : State::kAnswered;
        if (next != state) return next;
      }
      ui_.platform.wait(kAnswerWaitMs); // a key or the modem's next answer
    }
  }

  // The answer stays in view; a key ends the wait early, and H, Enter or Esc hang up.
  State waitToRedial() {
    pauseSeconds(ui_, timings_.redialWaitMs / 1000.0);
    KeyWord key;
    if (readKeyNow(ui_, key) && hangsUp(key)) return State::kHangingUp;
    return dial();
  }

  // A modem that is online hears "+++" as an escape only with a guard time of silence
  // before and after it; "ATH" then hangs up. While it still dials, the first "+" ends the
  // dial and "ATH" finds it in command mode. Each silence starts when the bytes before it
  // have left the port (a UART still sends what its buffer holds). The sequence runs whole:
  // keys typed meanwhile are taken and dropped, so that none cuts a silence short.
  void hangUp() {
    keepSilence();
    send("+++");
    keepSilence();
    send("ATH\r");
    keepSilence();
    line_.close();
    forms_.numberToDial.clear();
  }

  void send(std::string_view bytes) {
    line_.write(bytes);
    lastSent_ = bytes.size();
  }

  void keepSilence() {
    line_.drain(timings_.drainMs);
    // 10 bits a byte on the line, rounded up, and a margin: a modem times its guard in
    // steps of 20 ms, and a silence a hair too short keeps the call up.
    const auto lineMs = static_cast<int>((lastSent_ * 10000 + baud_ - 1) / baud_);
    sleepTakingKeys(timings_.guardMs + lineMs + kGuardMarginMs);
  }

  void sleepTakingKeys(int ms) {
    Platform& p = ui_.platform;
    const std::int64_t end = p.monotonicMs() + ms;
    for (;;) {
      p.pollDevices();
      while (p.keyboard().keyWaiting()) p.keyboard().readKey();
      const std::int64_t now = p.monotonicMs();
      if (now >= end) return;
      p.wait(end - now, Platform::WakeOn::kNewInput);
    }
  }

  Forms& forms_;
  Ui& ui_;
  SerialLine& line_;
  const ModemTimings& timings_;
  const std::string command_;
  const bool pulse_;
  const std::size_t baud_;
  std::size_t lastSent_ = 0; // bytes of the last write
};

} // namespace

void dialNumber(Forms& forms, bool& parentsPhoneMissing, const ModemTimings& timings) {
  Ui& ui = forms.ui;
  if (!modemInUse(forms)) return;
  const RecordFile& modem = forms.records.modem;
  const int port = modem.field(field::kComPort) == "2" ? 2 : 1;
  const int baud = modem.field(field::kBaudRate) == "2" ? 2400 : 1200;
  const bool pulse = modem.field(field::kDialMethod) == "2";
  const std::string number = forms.numberToDial;
  if (number != "911" && parentsPhoneMissing) {
    parentsPhoneMissing = false;
    refusalTones(ui);
    return;
  }
  const std::string digits = dialString(number);
  // The modem dials every digit of the number as typed, whatever its layout: the positions
  // the layout rules drop are separators only in the layouts they were made for ("2125550123"
  // would lose its second digit). Only what a dial string may hold reaches the modem: a ";"
  // or a letter typed into a phone field cannot become a command. A field never written
  // holds no digit at all, and "ATDT" alone would take the line with nothing dialed.
  const std::string dial = dialDigits(number);
  if (number != "911" && (number.size() < 7 || !hasDialDigit(dial))) {
    refusalTones(ui);
    return;
  }
  SerialLine& line = ui.platform.serial();
  line.close();
  line.open(port, baud);
  if (digits.size() >= 4 && digits[3] == ' ') {
    refusalTones(ui);
    line.close(); // the line is never left open after an attempt
    return;
  }
  ModemCall(forms, timings, std::string(pulse ? "ATDP" : "ATDT") + dial + "\r", pulse, baud).run();
}

bool callNumber(Forms& forms, bool& parentsPhoneMissing) {
  try {
    dialNumber(forms, parentsPhoneMissing);
    return true;
  } catch (const SerialDeviceError&) {
    // The attempt is over; the caller draws its screen again and goes on.
    reportSerialDeviceError(forms);
    return false;
  }
}

} // namespace kw
