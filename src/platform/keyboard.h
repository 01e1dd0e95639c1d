// The BIOS keyboard: a buffer of key words and the shift flags, with the PC's Alt timing
// reproduced for terminals that report Alt+key only as one ESC-prefixed key.
#pragma once

#include <cstdint>
#include <deque>

namespace kw {

// Scan codes of the PC keyboard that the program reads.
namespace scan {
constexpr std::uint8_t kAltBackspace = 14, kShiftTab = 15;
constexpr std::uint8_t kF1 = 59, kF2 = 60, kF3 = 61, kF4 = 62, kF5 = 63, kF6 = 64, kF7 = 65,
                       kF8 = 66, kF9 = 67, kF10 = 68, kF11 = 133, kF12 = 134;
constexpr std::uint8_t kHome = 71, kUp = 72, kPageUp = 73, kLeft = 75, kRight = 77, kEnd = 79,
                       kDown = 80, kPageDown = 81, kInsert = 82, kDelete = 83;
constexpr std::uint8_t kAltF1 = 104, kAlt1 = 120, kAltMinus = 130;
} // namespace scan

// Shift-flag bits (BIOS keyboard service 2).
constexpr int kShiftRight = 1, kShiftLeft = 2, kShiftCtrl = 4, kShiftAlt = 8;

// A key word: an ordinary key is its character with scan 0; an extended key is
// character 0 with its scan code.
struct KeyWord {
  std::uint8_t ch = 0;
  std::uint8_t scan = 0;
  bool operator==(const KeyWord&) const = default;
};

// The Alt+key scan code of a letter, digit or '-', or 0 when the key has none.
std::uint8_t altScanCode(char key);

class Keyboard {
public:
  // How many keys the buffer holds; what the program has not taken in yet waits with the
  // terminal.
  static constexpr std::size_t kCapacity = 64;

  // Puts a key into the buffer; false (the key is not taken) when the buffer is full.
  // `altByPrefix` marks an Alt+key that the terminal sent without a separate Alt press:
  // the buffer then plays the PC's order of events.
  bool push(KeyWord key, bool altByPrefix = false);
  bool full() const { return queue_.size() >= kCapacity; }

  // Keyboard service 1: is a key waiting?
  bool keyWaiting();
  // Keyboard service 0: takes the next key (only after keyWaiting() said yes).
  KeyWord readKey();
  // Keyboard service 2: the shift flags.
  int shiftFlags();

  // Shift flags as the terminal reports them (kitty keyboard protocol).
  void setReportedShift(int flags) { reportedShift_ = flags; }

  // Called when the program waits: a prefixed Alt that was seen held while the program
  // only watched the shift flags counts as released, as the user's finger would be by
  // then; so does one whose key is ready but unread when the program waits for new input
  // only (it is not reading keys then). Returns true when that changed what the next poll
  // sees.
  bool onWait(bool forNewInputOnly = false);
  bool empty() const { return queue_.empty(); }
  void clear();
  std::size_t size() const { return queue_.size(); }

private:
  struct Entry {
    KeyWord key;
    bool altByPrefix;
  };
  // Where a prefixed Alt+key stands: Alt seen held with no key waiting, the key ready, the
  // key read with Alt still held, Alt seen held once more and now being released.
  enum class AltPhase { kNone, kAnnounced, kReady, kRead, kReleasing };

  std::deque<Entry> queue_;
  AltPhase phase_ = AltPhase::kNone;
  int reportedShift_ = 0;
};

} // namespace kw
