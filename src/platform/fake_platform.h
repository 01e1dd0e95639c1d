// A platform for tests: keys and mouse events from a script, a virtual clock that moves
// only while the program waits, recorded tones and bells, and screen dumps.
#pragma once

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/hayes_modem.h"
#include "platform/platform.h"

namespace kw {

// Thrown when the program waits past the end of its script: ends a test of an endless loop.
// Deliberately not a std::exception, so that no error handler of the program catches it.
struct ScriptExhausted {};
// Thrown when the program polls the devices over and over without ever waiting: a busy
// loop, which the real program must never run.
struct BusyLoop {};

struct RecordedTone {
  int hz;
  double ticks;
  bool operator==(const RecordedTone&) const = default;
};

// A serial line whose far end is the test's script or a Hayes modem on the virtual clock:
// what the program sends is recorded with its time, answers arrive as script steps or from
// the modem, and opening can be made to fail.
class FakeSerialLine final : public SerialLine {
public:
  struct Write {
    std::int64_t ms; // on the virtual clock
    std::string bytes;
    bool operator==(const Write&) const = default;
  };

  explicit FakeSerialLine(const std::int64_t& nowMs) : nowMs_(nowMs) {}
  void open(int port, int baud) override;
  bool isOpen() const override { return open_; }
  void write(std::string_view bytes) override;
  std::optional<std::string> readItem() override { return reader_.next(); }
  void drain(int timeoutMs) override;
  void close() override;

  // The next open fails with this serial-device code (0: it succeeds).
  void failOpen(int code) { failCode_ = code; }
  void receive(std::string_view bytes) { reader_.feed(bytes); }
  // A Hayes modem answers on the line from now on.
  void connect(HayesModem::Options options) { modem_.emplace(std::move(options)); }
  HayesModem* modem() { return modem_ ? &*modem_ : nullptr; }
  // Lets the modem act on what has fallen due by now; false when nothing has.
  bool advanceModem();

  const std::string& sent() const { return sent_; }
  const std::vector<Write>& writes() const { return writes_; }
  // Each drain: when it began and how long it might wait.
  const std::vector<Write>& drains() const { return drains_; }
  int opens() const { return opens_; }
  int closes() const { return closes_; }
  int lastPort() const { return port_; }
  int lastBaud() const { return baud_; }

private:
  const std::int64_t& nowMs_;
  ResponseReader reader_;
  std::optional<HayesModem> modem_;
  std::string sent_;
  std::vector<Write> writes_, drains_;
  bool open_ = false;
  int failCode_ = 0;
  int opens_ = 0, closes_ = 0, port_ = 0, baud_ = 0;
};

class FakePlatform final : public Platform {
public:
  FakePlatform();

  // Script steps, delivered one per wait in order.
  // Keys by name: "F10", "Alt+H", "Enter", "Esc", "Tab", "Up", "Backspace", "Ctrl+C",
  // or a single character.
  FakePlatform& key(const std::string& name);
  // Every character of `text` as a key.
  FakePlatform& type(const std::string& text);
  // The mouse at a cell with these buttons down (bit 0 left, 1 right).
  FakePlatform& mouse(int column, int row, int buttons);
  // Press and release of the left button at a cell.
  FakePlatform& click(int column, int row);
  // The shift flags the terminal reports change (kitty keyboard protocol): shift(8) is Alt
  // pressed alone, shift(0) its release.
  FakePlatform& shift(int flags);
  // Runs `check` when the program next waits for input at this point of the script: the
  // screen then shows what the user would see at that moment.
  FakePlatform& at(std::function<void()> check);
  // Virtual time passes before the next step.
  FakePlatform& pause(std::int64_t ms);
  // The program is stopped during its next wait: the wait returns `ms` after its deadline.
  FakePlatform& stopFor(std::int64_t ms);
  // The wall clock is set `ms` forward (or back): the wait ends, and the change is told.
  FakePlatform& setClockBy(std::int64_t ms);
  // Bytes arrive from the modem on the serial line.
  FakePlatform& modem(const std::string& bytes);
  // A Hayes modem on the serial line answers what the program sends, on the virtual clock.
  FakePlatform& hayesModem(HayesModem::Options options);

  // The virtual clock starts at this local date and time.
  void setDateTime(int year, int month, int day, int hour, int minute, int second);
  void setMonochrome(bool mono) { monochrome_ = mono; }
  // How far past the end of the script the program may wait before ScriptExhausted.
  void setIdleLimitMs(std::int64_t ms) { idleLimitMs_ = ms; }
  bool scriptDone() const { return script_.empty(); }

  // What the program did.
  const std::vector<RecordedTone>& tones() const { return tones_; }
  int bells() const { return bells_; }
  const std::vector<std::string>& commands() const { return commands_; }
  // The screen (text, then attributes) as each command was handed the terminal.
  const std::vector<std::string>& commandScreens() const { return commandScreens_; }
  int waits() const { return waits_; }

  // The screen as 25 lines of UTF-8 text, and as 25 lines of 80 attribute bytes in hex.
  std::string screenText() const;
  std::string attributeGrid() const;
  // One row (1-based) as UTF-8 text, and `length` cells of it from `column`.
  std::string rowText(int row) const;
  std::string textAt(int row, int column, int length) const;
  std::uint8_t attributeAt(int row, int column) const;

  void pollDevices() override;
  void wait(std::int64_t timeoutMs, WakeOn wakeOn) override;
  std::int64_t monotonicMs() override { return nowMs_; }
  DateTime now() override;
  bool takeWallClockChange() override {
    const bool changed = clockChanged_;
    clockChanged_ = false;
    return changed;
  }
  void tone(int hz, double ticks) override;
  void bell() override { ++bells_; }
  bool monochrome() const override { return monochrome_; }
  SerialLine& serial() override { return serial_; }
  FakeSerialLine& fakeSerial() { return serial_; }
  void runCommand(const std::string& command) override {
    commands_.push_back(command);
    commandScreens_.push_back(screenText() + attributeGrid());
  }

private:
  struct Step {
    enum class Kind { kKey, kMouse, kShift, kCheck, kPause, kSerial, kStop, kClockSet };
    Kind kind = Kind::kKey;
    KeyWord key{};
    bool alt = false;
    int column = 0, row = 0, buttons = 0;
    std::int64_t ms = 0;
    std::function<void()> check;
    std::string bytes;
  };
  void deliverNext();
  FakePlatform& timedStep(Step::Kind kind, std::int64_t ms);

  std::deque<Step> script_;
  std::int64_t nowMs_ = 0;
  std::int64_t startDay_ = 0; // days since 1970-01-01 of the starting date
  std::int64_t startMsOfDay_ = 0;
  std::int64_t idleLimitMs_ = 120000;
  std::int64_t idleSinceMs_ = -1;
  bool monochrome_ = false;
  bool clockChanged_ = false;
  std::int64_t wallOffsetMs_ = 0;
  int bells_ = 0;
  int waits_ = 0;
  int pollsSinceWait_ = 0;
  std::vector<RecordedTone> tones_;
  std::vector<std::string> commands_;
  std::vector<std::string> commandScreens_;
  FakeSerialLine serial_{nowMs_};
};

} // namespace kw
