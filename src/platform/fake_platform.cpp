// The scripted platform used by the unit tests.
#include "platform/fake_platform.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <stdexcept>

#include "platform/cp437.h"
#include "platform/errors.h"

namespace kw {
namespace {

// Days since 1970-01-01 of a civil date, and back (proleptic Gregorian calendar).
std::int64_t daysFromCivil(int y, int m, int d) {
  // Counting starts from March, so that a leap day falls at the end of the year. Traced for
  // 1970-01-01: y = 1969, era = 4, yoe = 369, doy = 306, doe = 135080, and 4 × 146097 + 135080 -
  // 719468 = 0.
  y -= m <= 2;
  // 146097 is the number of days in 400 Gregorian years; for negative years, subtracting 399 makes
  // the division round down.
  const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
  const int yoe = static_cast<int>(y - era * 400);
  // Months are counted from March (m - 3, or m + 9 for January and February): January 1 gives (153
  // × 10 + 2) / 5 + 0 = 306.
  const int doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const int doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  // 719468 is the day count of 1970-01-01 from the start of the era, as the trace above shows, so
  // the result is 0 on that date.
  return era * 146097 + doe - 719468;
}

// This is the inverse of daysFromCivil: z = 0 gives back 1970, 1, 1.
void civilFromDays(std::int64_t z, int& y, int& m, int& d) {
  z += 719468;
  const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const int doe = static_cast<int>(z - era * 146097);
  // The three divisions take out the leap days of the era, so that dividing by 365 gives the year
  // of the era.
  const int yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const int mp = (5 * doy + 2) / 153;
  d = doy - (153 * mp + 2) / 5 + 1;
  // mp values 10 and 11 are January and February, which belong to the following civil year, hence
  // the year is raised by one for them.
  m = mp + (mp < 10 ? 3 : -9);
  y = static_cast<int>(yoe + era * 400) + (m <= 2);
}

const std::map<std::string, KeyWord>& namedKeys() {
  // The table is built on first use and then shared by every key() call.
  static const std::map<std::string, KeyWord> keys = {
      {"Enter", {13, 0}},
      {"Esc", {27, 0}},
      {"Tab", {9, 0}},
      {"Backspace", {8, 0}},
      {"Space", {' ', 0}},
      {"Shift+Tab", {0, scan::kShiftTab}},
      {"Up", {0, scan::kUp}},
      {"Down", {0, scan::kDown}},
      {"Left", {0, scan::kLeft}},
      {"Right", {0, scan::kRight}},
      {"Home", {0, scan::kHome}},
      {"End", {0, scan::kEnd}},
      {"PgUp", {0, scan::kPageUp}},
      {"PgDn", {0, scan::kPageDown}},
      {"Ins", {0, scan::kInsert}},
      {"Del", {0, scan::kDelete}},
      {"F11", {0, scan::kF11}},
      {"F12", {0, scan::kF12}},
      {"Alt+Backspace", {0, scan::kAltBackspace}},
  };
  return keys;
}

} // namespace

// Every fake starts at the same date and time, so tests see the same clock.
FakePlatform::FakePlatform() { setDateTime(2026, 12, 12, 13, 30, 0); }

void FakePlatform::setDateTime(int year, int month, int day, int hour, int minute, int second) {
  startDay_ = daysFromCivil(year, month, day);
  // nowMs_ is subtracted so that now() at the present fake time reads exactly the time set: if
  // nowMs_ is 5000, the start is put 5 s earlier.
  startMsOfDay_ = ((hour * 60 + minute) * 60 + second) * 1000LL - nowMs_;
}

DateTime FakePlatform::now() {
  std::int64_t total = startMsOfDay_ + nowMs_ + wallOffsetMs_;
  // Whole days carry into the date: a total of 90,000,000 ms gives the next day at 3,600,000 ms,
  // which is 01:00:00.000.
  std::int64_t day = startDay_ + total / 86400000;
  std::int64_t ms = total % 86400000;
  DateTime t;
  civilFromDays(day, t.year, t.month, t.day);
  t.hour = static_cast<int>(ms / 3600000);
  t.minute = static_cast<int>(ms / 60000 % 60);
  t.second = static_cast<int>(ms / 1000 % 60);
  t.millisecond = static_cast<int>(ms % 1000);
  return t;
}

FakePlatform& FakePlatform::key(const std::string& name) {
  Step s;
  s.kind = Step::Kind::kKey;
  // Names are tried in this order: named keys, F<n>, Alt+F<n>, Alt+<char>, Ctrl+<char>, then one
  // CP437 character. "F" alone has a size below 2, so it is the letter F.
  if (auto it = namedKeys().find(name); it != namedKeys().end()) {
    s.key = it->second;
  } else if (name.size() >= 2 && name[0] == 'F' &&
             name.find_first_not_of("0123456789", 1) == std::string::npos) {
    const int n = std::stoi(name.substr(1));
    // F<n> counts from kF1: "F5" gives kF1 + 4.
    s.key = {0, static_cast<std::uint8_t>(scan::kF1 + n - 1)};
  } else if (name.starts_with("Alt+F")) {
    const int n = std::stoi(name.substr(5));
    s.key = {0, static_cast<std::uint8_t>(scan::kAltF1 + n - 1)};
  } else if (name.starts_with("Alt+") && name.size() == 5) {
    // The Alt flag travels with the step to the keyboard push.
    s.key = {0, altScanCode(name[4])};
    s.alt = true;
  } else if (name.starts_with("Ctrl+") && name.size() == 6) {
    // Masking with 0x1F gives the control code: "Ctrl+C" is 'C' & 0x1F = 3.
    s.key = {static_cast<std::uint8_t>(name[5] & 0x1F), 0};
  } else {
    const std::string b = cp437(name);
    // A name that matches nothing above and is not exactly one CP437 byte throws instead of
    // queuing a key.
    if (b.size() != 1) throw std::invalid_argument("unknown key name: " + name);
    s.key = {static_cast<std::uint8_t>(b[0]), 0};
  }
  script_.push_back(s);
  return *this;
}

FakePlatform& FakePlatform::type(const std::string& text) {
  // Each CP437 byte of the text becomes its own key step with scan code 0.
  for (char c : cp437(text)) {
    Step s;
    s.kind = Step::Kind::kKey;
    s.key = {static_cast<std::uint8_t>(c), 0};
    script_.push_back(s);
  }
  return *this;
}

FakePlatform& FakePlatform::mouse(int column, int row, int buttons) {
  Step s;
  s.kind = Step::Kind::kMouse;
  s.column = column;
  s.row = row;
  s.buttons = buttons;
  script_.push_back(s);
  return *this;
}

FakePlatform& FakePlatform::click(int column, int row) {
  // A click is a press with button 1 followed by a release at the same cell.
  return mouse(column, row, 1).mouse(column, row, 0);
}

FakePlatform& FakePlatform::shift(int flags) {
  Step s;
  s.kind = Step::Kind::kShift;
  s.buttons = flags;
  script_.push_back(s);
  return *this;
}

FakePlatform& FakePlatform::at(std::function<void()> check) {
  Step s;
  s.kind = Step::Kind::kCheck;
  s.check = std::move(check);
  script_.push_back(s);
  return *this;
}

FakePlatform& FakePlatform::hayesModem(HayesModem::Options options) {
  // The connected modem answers the line's writes and, at its due times, the waits.
  serial_.connect(std::move(options));
  return *this;
}

FakePlatform& FakePlatform::modem(const std::string& bytes) {
  Step s;
  s.kind = Step::Kind::kSerial;
  s.bytes = bytes;
  script_.push_back(s);
  return *this;
}

void FakeSerialLine::open(int port, int baud) {
  if (open_) close();
  ++opens_;
  port_ = port;
  baud_ = baud;
  // A set failure code fails only the next open and is then cleared, so the open after it
  // succeeds; the failed open still counts in opens_.
  if (failCode_ != 0) {
    const int code = failCode_;
    failCode_ = 0;
    throw SerialDeviceError(code, "the test's modem is not there");
  }
  open_ = true;
  // The reader is emptied on every successful open, so no bytes from an earlier session remain.
  reader_.clear();
}

void FakeSerialLine::write(std::string_view bytes) {
  if (!open_) throw SerialDeviceError(kErrorDeviceFault, "write to a closed port");
  sent_ += bytes;
  writes_.push_back({nowMs_, std::string(bytes)});
  // The modem's immediate answer to the bytes is fed to the reader at the current fake time.
  if (modem_) reader_.feed(modem_->receive(bytes, nowMs_));
}

void FakeSerialLine::drain(int timeoutMs) {
  // A drain is recorded only while the line is open, with its timeout stored as text.
  if (open_) drains_.push_back({nowMs_, std::to_string(timeoutMs)});
}

bool FakeSerialLine::advanceModem() {
  if (!modem_ || !open_) return false;
  const std::int64_t due = modem_->nextEventMs();
  // A negative due time means the modem has nothing pending; an event is run only once the fake
  // time has reached it.
  if (due < 0 || due > nowMs_) return false;
  reader_.feed(modem_->advance(nowMs_));
  return true;
}

void FakeSerialLine::close() {
  // Closing a line that is already closed is not counted.
  if (!open_) return;
  open_ = false;
  ++closes_;
}

FakePlatform& FakePlatform::timedStep(Step::Kind kind, std::int64_t ms) {
  Step s;
  s.kind = kind;
  s.ms = ms;
  script_.push_back(s);
  return *this;
}

FakePlatform& FakePlatform::stopFor(std::int64_t ms) { return timedStep(Step::Kind::kStop, ms); }

FakePlatform& FakePlatform::setClockBy(std::int64_t ms) {
  return timedStep(Step::Kind::kClockSet, ms);
}

FakePlatform& FakePlatform::pause(std::int64_t ms) { return timedStep(Step::Kind::kPause, ms); }

void FakePlatform::deliverNext() {
  // The step is copied before it is popped, because pop_front destroys the front element.
  Step s = script_.front();
  script_.pop_front();
  switch (s.kind) {
  case Step::Kind::kKey: keyboard_.push(s.key, s.alt); break;
  case Step::Kind::kMouse: mouse_.report(s.column, s.row, s.buttons); break;
  case Step::Kind::kShift: keyboard_.setReportedShift(s.buttons); break;
  case Step::Kind::kCheck: s.check(); break;
  case Step::Kind::kPause:
  case Step::Kind::kStop: break;
  case Step::Kind::kClockSet:
    wallOffsetMs_ += s.ms;
    clockChanged_ = true;
    break;
  case Step::Kind::kSerial:
    // Serial bytes that arrive while the port is closed are dropped.
    if (serial_.isOpen()) serial_.receive(s.bytes);
    break;
  }
}

void FakePlatform::pollDevices() {
  // No screen polls this often between two waits unless it spins.
  constexpr int kBusyPolls = 100000;
  // The counter is reset by every wait and every tone, so only polling with neither in between can
  // pass the limit.
  if (++pollsSinceWait_ > kBusyPolls) throw BusyLoop();
}

void FakePlatform::wait(std::int64_t timeoutMs, WakeOn wakeOn) {
  ++waits_;
  pollsSinceWait_ = 0;
  if (timeoutMs < 0) timeoutMs = 0;
  if (keyboard_.onWait(wakeOn == WakeOn::kNewInput)) return;
  if (wakeOn == WakeOn::kAnyKey && !keyboard_.empty()) return;
  // A modem event that is already due is delivered without moving the clock.
  if (serial_.advanceModem()) return; // the modem's answer fell due while the program ran
  // The modem on the line acts at its own times, between the script's steps.
  const std::int64_t modemDue =
      serial_.isOpen() && serial_.modem() ? serial_.modem()->nextEventMs() : -1;
  const auto modemFirst = [&](std::int64_t stepMs) {
    // The modem goes first only when its event is due within both the step's time and the timeout:
    // at now = 1000, with the event due at 1200, a step of 500 and a timeout of 300, 200 ≤ 300, so
    // the clock jumps to 1200.
    if (modemDue < 0 || modemDue - nowMs_ > std::min(stepMs, timeoutMs)) return false;
    nowMs_ = modemDue;
    serial_.advanceModem();
    return true;
  };
  if (!script_.empty()) {
    idleSinceMs_ = -1;
    Step& s = script_.front();
    if (s.kind == Step::Kind::kStop) {
      // A stop step uses up the whole timeout plus its own ms in a single wait, and is removed.
      nowMs_ += timeoutMs + s.ms;
      script_.pop_front();
      return;
    }
    if (s.kind == Step::Kind::kPause) {
      const std::int64_t from = nowMs_;
      if (modemFirst(s.ms)) {
        // The pause is shortened by the time the modem took, and it stays at the front for the
        // next wait.
        s.ms -= nowMs_ - from;
        return;
      }
      // A pause longer than the timeout is spread over several waits: a pause of 1000 with a
      // timeout of 300 leaves 700 and moves the clock by 300.
      if (s.ms > timeoutMs) {
        s.ms -= timeoutMs;
        nowMs_ += timeoutMs;
        return;
      }
      nowMs_ += s.ms;
      script_.pop_front();
      return;
    }
    // Any other step is delivered with no time passing, one step per wait.
    deliverNext();
    return;
  }
  // The idle start is recorded at the first wait that finds the script empty; any wait that finds
  // steps left resets it.
  if (idleSinceMs_ < 0) idleSinceMs_ = nowMs_;
  if (modemFirst(timeoutMs)) return;
  nowMs_ += timeoutMs;
  // Once the script has been empty for longer than idleLimitMs_, the program is taken to be
  // waiting for input that will never come.
  if (nowMs_ - idleSinceMs_ > idleLimitMs_) throw ScriptExhausted();
}

void FakePlatform::tone(int hz, double ticks) {
  tones_.push_back({hz, ticks});
  pollsSinceWait_ = 0;
  // A tone moves the fake clock by its length, converted from ticks.
  nowMs_ += ticksToMs(ticks);
}

std::string FakePlatform::rowText(int row) const { return textAt(row, 1, kScreenColumns); }

std::string FakePlatform::textAt(int row, int column, int length) const {
  std::string text;
  // Rows and columns are 1-based here; a length that runs past the last column stops at the
  // screen's edge.
  for (int c = column - 1; c < column - 1 + length && c < kScreenColumns; ++c)
    appendUtf8(text, cp437ToUnicode(cellChar(screen_.word(row - 1, c))));
  return text;
}

std::string FakePlatform::screenText() const {
  std::string out;
  for (int r = 1; r <= kScreenRows; ++r) out += rowText(r) + "\n";
  return out;
}

std::string FakePlatform::attributeGrid() const {
  std::string out;
  char hex[3];
  for (int r = 0; r < kScreenRows; ++r) {
    for (int c = 0; c < kScreenColumns; ++c) {
      // Each cell's attribute is written as two upper-case hex digits, one row of the screen per
      // line.
      std::snprintf(hex, sizeof hex, "%02X", cellAttribute(screen_.word(r, c)));
      out += hex;
    }
    out += '\n';
  }
  return out;
}

std::uint8_t FakePlatform::attributeAt(int row, int column) const {
  // Takes the same 1-based row and column as textAt.
  return cellAttribute(screen_.word(row - 1, column - 1));
}

} // namespace kw
