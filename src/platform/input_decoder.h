// Turns the bytes a terminal sends into PC key words, mouse reports and shift states.
// Pure: bytes and the time go in, events come out; nothing here touches the terminal.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/keyboard.h"

namespace kw {

struct InputEvent {
  // kRefused: a character the PC keyboard cannot type (outside code page 437); it is
  // refused with a beep like any other refused key.
  // kCursorReport: the terminal's answer to a cursor position query.
  enum class Type { kKey, kMouse, kShift, kKittyAnswer, kRefused, kCursorReport };
  Type type = Type::kKey;
  KeyWord key;              // kKey
  bool altByPrefix = false; // kKey: an ESC-prefixed Alt+key
  int column = 0;           // kMouse: the pointer's cell, 1-based; kCursorReport: the cursor
  int row = 0;
  int buttons = 0;    // kMouse: buttons down after this report (bit 0 left, 1 right, 2 middle)
  int shift = 0;      // kShift: the shift flags now
  int kittyFlags = 0; // kKittyAnswer: the flags the terminal reported
  bool operator==(const InputEvent&) const = default;
};

struct CsiSequence;

class InputDecoder {
public:
  // How long a lone ESC waits for the rest of a sequence before it counts as the Esc key.
  static constexpr std::int64_t kEscapeDelayMs = 25;
  // A terminal string (OSC, DCS, APC, PM, SOS; ESC-prefixed or as 8-bit controls) is read
  // up to its terminator (BEL, ESC \, ST) or to a pause this long, however long it is, and
  // never becomes keys; none of it is kept.
  static constexpr std::int64_t kStringPauseMs = 1000;

  std::vector<InputEvent> feed(std::string_view bytes, std::int64_t nowMs);
  // Emits what has waited too long for its completion (a lone ESC becomes the Esc key).
  std::vector<InputEvent> expire(std::int64_t nowMs);
  // When expire() has something to do, if ever.
  std::optional<std::int64_t> deadline() const;
  // A terminal's answer is due until then: an unfinished sequence waits for its rest until
  // that time instead of the escape delay (a slow line spaces an answer's bytes out).
  void awaitAnswer(std::int64_t untilMs) { answerDueUntil_ = untilMs; }

private:
  void decode(std::vector<InputEvent>& out, bool flushIncomplete);
  // Each returns the bytes used from the front of pending_, or 0 when incomplete.
  std::size_t decodeCsi(std::vector<InputEvent>& out);
  std::size_t decodeSs3(std::vector<InputEvent>& out);
  std::size_t decodeEscPrefixed(std::vector<InputEvent>& out);
  // Drops the bytes of the terminal string under way, up to and with its terminator; false
  // when it waits for more.
  bool skipString(bool flushIncomplete);
  void decodeMouse(std::vector<InputEvent>& out, const CsiSequence& seq);
  void decodeFunctionKey(std::vector<InputEvent>& out, const CsiSequence& seq);
  void emitKittyKey(std::vector<InputEvent>& out, const CsiSequence& seq);
  void emitShiftFromModifiers(std::vector<InputEvent>& out, int modifiers);
  // Reports the shift flags when they differ from the last ones reported.
  void setShift(std::vector<InputEvent>& out, int shift);

  std::int64_t escapeDelay(std::int64_t nowMs) const;

  std::string pending_;
  std::int64_t answerDueUntil_ = 0;
  std::int64_t pendingSince_ = 0;
  int buttons_ = 0;
  int shift_ = 0;
  // The terminal answered the kitty keyboard query: its modifiers are the real shift state.
  // Before that, a modifier in a sequence says only how that one key was pressed.
  bool kitty_ = false;
  bool inString_ = false;
  std::int64_t stringSeenMs_ = 0;
};

} // namespace kw
