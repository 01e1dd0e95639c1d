// The keyboard buffer and shift flags.
#include "platform/keyboard.h"

#include <cctype>
#include <cstring>

namespace kw {

// The letter rows run as on the PC keyboard, so each row's scan code counts up from its first key:
// 'w' becomes 'W', which sits at offset 1 in the first row, giving 16 + 1 = 17.
std::uint8_t altScanCode(char key) {
  static constexpr const char* kRows[] = {"QWERTYUIOP", "ASDFGHJKL", "ZXCVBNM"};
  static constexpr std::uint8_t kFirst[] = {16, 30, 44};
  const char upper = static_cast<char>(std::toupper(static_cast<unsigned char>(key)));
  for (int r = 0; r < 3; ++r) {
    // The '\0' test is needed because strchr finds the terminator when asked for '\0', which would
    // otherwise give a NUL key a scan code.
    if (const char* p = std::strchr(kRows[r], upper); p && upper != '\0')
      return static_cast<std::uint8_t>(kFirst[r] + (p - kRows[r]));
  }
  // '1' through '9' take consecutive codes from kAlt1, and '0' comes right after '9', as on the
  // keyboard's top row.
  if (key >= '1' && key <= '9') return static_cast<std::uint8_t>(scan::kAlt1 + (key - '1'));
  if (key == '0') return scan::kAlt1 + 9;
  if (key == '-') return scan::kAltMinus;
  return 0;
}

bool Keyboard::push(KeyWord key, bool altByPrefix) {
  if (full()) return false;
  queue_.push_back({key, altByPrefix});
  return true;
}

bool Keyboard::keyWaiting() {
  if (phase_ == AltPhase::kRead || phase_ == AltPhase::kReleasing) phase_ = AltPhase::kNone;
  if (queue_.empty()) return false;
  // The first poll that sees a prefixed Alt+key reports only Alt held, with no key yet, and moves
  // to kReady. The next poll then reports the key.
  if (queue_.front().altByPrefix && (phase_ == AltPhase::kNone || phase_ == AltPhase::kAnnounced)) {
    phase_ = AltPhase::kReady; // this poll sees Alt held and no key yet
    return false;
  }
  return true;
}

KeyWord Keyboard::readKey() {
  if (queue_.empty()) return {};
  Entry e = queue_.front();
  queue_.pop_front();
  // After a prefixed key is read, shiftFlags() reports Alt once more (kRead, then kReleasing)
  // before it clears.
  phase_ = e.altByPrefix ? AltPhase::kRead : AltPhase::kNone;
  return e.key;
}

int Keyboard::shiftFlags() {
  int flags = reportedShift_;
  if (phase_ == AltPhase::kReleasing) phase_ = AltPhase::kNone;
  switch (phase_) {
  case AltPhase::kNone:
    if (!queue_.empty() && queue_.front().altByPrefix) {
      phase_ = AltPhase::kAnnounced;
      flags |= kShiftAlt;
    }
    break;
  case AltPhase::kAnnounced:
  case AltPhase::kReady: flags |= kShiftAlt; break;
  case AltPhase::kRead:
    flags |= kShiftAlt; // held once more after the key was read, then released
    phase_ = AltPhase::kReleasing;
    break;
  case AltPhase::kReleasing: break;
  }
  return flags;
}

bool Keyboard::onWait(bool forNewInputOnly) {
  // A wait ends an announced Alt, and an unread ready one when only new input is awaited. The key
  // then counts as plain, so it is not announced again.
  if (phase_ == AltPhase::kAnnounced || (forNewInputOnly && phase_ == AltPhase::kReady)) {
    if (!queue_.empty()) queue_.front().altByPrefix = false;
    phase_ = AltPhase::kNone;
    return true;
  }
  if (phase_ == AltPhase::kRead || phase_ == AltPhase::kReleasing) {
    phase_ = AltPhase::kNone;
    return true; // a wait for Alt to go up ends at once
  }
  return false;
}

void Keyboard::clear() {
  queue_.clear();
  phase_ = AltPhase::kNone;
}

} // namespace kw
