// Terminal input decoding: xterm, rxvt, tmux and Linux-console sequences, SGR mouse
// reports and the kitty keyboard protocol, into PC key words.
#include "platform/input_decoder.h"

#include <algorithm>

#include "platform/cp437.h"

namespace kw {
namespace {

constexpr char kEsc = 0x1B;
constexpr std::size_t kLongestSequence = 64;

InputEvent keyEvent(std::uint8_t ch, std::uint8_t scanCode = 0, bool altByPrefix = false) {
  InputEvent e;
  e.type = InputEvent::Type::kKey;
  e.key = {ch, scanCode};
  e.altByPrefix = altByPrefix;
  return e;
}

InputEvent extended(std::uint8_t scanCode) { return keyEvent(0, scanCode); }

// The key word of an ordinary character typed on the terminal.
std::optional<InputEvent> characterKey(char32_t ch) {
  if (ch == 0x7F || ch == 0x08) return keyEvent(8);
  if (ch == 0x0A) return keyEvent(13); // a terminal that sends LF for Enter
  if (ch < 0x20) return keyEvent(static_cast<std::uint8_t>(ch));
  const int b = unicodeToCp437(ch);
  if (b <= 0) {
    InputEvent refused; // not in the PC character set: the PC has no such key
    refused.type = InputEvent::Type::kRefused;
    return refused;
  }
  return keyEvent(static_cast<std::uint8_t>(b));
}

// Function keys by the number of a "CSI n ~" sequence (xterm, rxvt, tmux, Linux console).
std::uint8_t tildeKeyScan(int n) {
  switch (n) {
  case 1:
  case 7: return scan::kHome;
  case 2: return scan::kInsert;
  case 3: return scan::kDelete;
  case 4:
  case 8: return scan::kEnd;
  case 5: return scan::kPageUp;
  case 6: return scan::kPageDown;
  case 11: return scan::kF1;
  case 12: return scan::kF2;
  case 13: return scan::kF3;
  case 14: return scan::kF4;
  case 15: return scan::kF5;
  case 17: return scan::kF6;
  case 18: return scan::kF7;
  case 19: return scan::kF8;
  case 20: return scan::kF9;
  case 21: return scan::kF10;
  case 23: return scan::kF11;
  case 24: return scan::kF12;
  default: return 0;
  }
}

std::uint8_t letterKeyScan(char final) {
  switch (final) {
  case 'A': return scan::kUp;
  case 'B': return scan::kDown;
  case 'C': return scan::kRight;
  case 'D': return scan::kLeft;
  case 'H': return scan::kHome;
  case 'F': return scan::kEnd;
  case 'P': return scan::kF1;
  case 'Q': return scan::kF2;
  case 'R': return scan::kF3;
  case 'S': return scan::kF4;
  case 'Z': return scan::kShiftTab;
  default: return 0;
  }
}

bool hasAlt(int modifiers) { return modifiers > 1 && ((modifiers - 1) & 2); }

// A function key as the PC gives it: with Alt held, F1 to F10 have scan codes of their own.
InputEvent functionKey(std::uint8_t scanCode, int modifiers, bool kitty) {
  if (hasAlt(modifiers) && scanCode >= scan::kF1 && scanCode <= scan::kF10)
    return keyEvent(0, static_cast<std::uint8_t>(scan::kAltF1 + (scanCode - scan::kF1)), !kitty);
  return extended(scanCode);
}

} // namespace

// A control sequence's parts: ESC [ prefix parameters final. Parameters are separated by ";",
// sub-parameters by ":"; a value not given is -1. Kept in fixed arrays: decoding a key
// allocates nothing.
struct CsiSequence {
  static constexpr int kMaxParams = 8;
  static constexpr int kMaxSub = 4;
  char prefix = 0; // '<', '?', '>' or '=' before the parameters, or 0
  char final = 0;
  int count = 1; // parameters given (the first one may be empty)
  int values[kMaxParams][kMaxSub];

  // Parses the bytes between the introducer and the final byte.
  CsiSequence(std::string_view body, char finalByte) : final(finalByte) {
    for (auto& p : values)
      for (int& v : p) v = -1;
    if (!body.empty() && (body[0] == '<' || body[0] == '?' || body[0] == '>' || body[0] == '=')) {
      prefix = body[0];
      body.remove_prefix(1);
    }
    int p = 0, sub = 0;
    for (char c : body) {
      if (c == ';') {
        ++count;
        p = std::min(p + 1, kMaxParams); // parameters past the last place are not kept
        sub = 0;
      } else if (c == ':') {
        sub = std::min(sub + 1, kMaxSub);
      } else if (c >= '0' && c <= '9' && p < kMaxParams && sub < kMaxSub) {
        int& v = values[p][sub];
        v = v < 0 ? 0 : v;
        if (v < 1000000) v = v * 10 + (c - '0');
      }
    }
  }
  int value(int i, int sub, int dflt) const {
    if (i >= kMaxParams || sub >= kMaxSub || values[i][sub] < 0) return dflt;
    return values[i][sub];
  }
  int modifiers() const { return value(1, 0, 1); }
  int eventType() const { return value(1, 1, 1); } // kitty: 1 press, 2 repeat, 3 release
};

namespace {} // namespace

std::vector<InputEvent> InputDecoder::feed(std::string_view bytes, std::int64_t nowMs) {
  std::vector<InputEvent> out;
  if (bytes.empty()) return out;
  // A string left open that long is over: what comes now is typed.
  if (inString_ && nowMs - stringSeenMs_ > kStringPauseMs) inString_ = false;
  stringSeenMs_ = nowMs;
  pending_.append(bytes);
  decode(out, false);
  // What is left over began in these bytes unless an older partial sequence is still open.
  if (!pending_.empty() && pending_.size() <= bytes.size()) pendingSince_ = nowMs;
  return out;
}

std::vector<InputEvent> InputDecoder::expire(std::int64_t nowMs) {
  std::vector<InputEvent> out;
  if (!pending_.empty() && nowMs >= pendingSince_ + escapeDelay(nowMs)) decode(out, true);
  return out;
}

std::int64_t InputDecoder::escapeDelay(std::int64_t nowMs) const {
  // While a terminal's answer is due, its bytes may come apart by more than a key's do.
  return nowMs < answerDueUntil_ ? std::max(kEscapeDelayMs, answerDueUntil_ - pendingSince_)
                                 : kEscapeDelayMs;
}

std::optional<std::int64_t> InputDecoder::deadline() const {
  if (pending_.empty()) return std::nullopt;
  return pendingSince_ + escapeDelay(pendingSince_);
}

namespace {
// The second byte of ESC P (DCS), ESC ] (OSC), ESC X (SOS), ESC ^ (PM) and ESC _ (APC).
bool opensString(char c) { return c == 'P' || c == ']' || c == 'X' || c == '^' || c == '_'; }
// The same as 8-bit controls: DCS, SOS, OSC, PM and APC.
bool isStringControl(char32_t c) {
  return c == 0x90 || c == 0x98 || c == 0x9D || c == 0x9E || c == 0x9F;
}
constexpr char kStringTerminator = static_cast<char>(0x9C); // ST, alone or in UTF-8 (C2 9C)
} // namespace

bool InputDecoder::skipString(bool flushIncomplete) {
  // Nothing of the string is kept: however long it is, it costs no memory.
  const std::size_t end = pending_.size();
  std::size_t i = 0;
  bool ended = false;
  while (i < end && !ended) {
    const char c = pending_[i++];
    if (c == '\a' || c == 0x18 || c == 0x1A || c == kStringTerminator) {
      ended = true; // BEL or ST end it; CAN and SUB cancel it
    } else if (c == kEsc && i == pending_.size() && !flushIncomplete) {
      --i; // ESC \ may be on its way
      break;
    } else if (c == kEsc && (i == pending_.size() || pending_[i] == '\\')) {
      i = std::min(i + 1, pending_.size()); // ESC \, the string terminator
      ended = true;
    }
  }
  pending_.erase(0, i);
  if (ended) inString_ = false;
  return !inString_;
}

void InputDecoder::decode(std::vector<InputEvent>& out, bool flushIncomplete) {
  while (!pending_.empty()) {
    if (inString_ && !skipString(flushIncomplete)) return;
    if (pending_.empty()) return;
    std::size_t used = 0;
    if (pending_[0] == kEsc && pending_.size() >= 2 && opensString(pending_[1]) &&
        (pending_.size() > 2 || !flushIncomplete)) {
      // A terminal string (a title, a status report, a paste of one) is read whole and
      // dropped; ESC P alone, with nothing after it in time, is Alt+Shift+P.
      if (pending_.size() == 2) return;
      inString_ = true;
      pending_.erase(0, 2);
      continue;
    }
    if (isStringControl(static_cast<unsigned char>(pending_[0]))) {
      inString_ = true; // an 8-bit string control, not UTF-8 (where it cannot stand alone)
      pending_.erase(0, 1);
      continue;
    }
    if (pending_[0] == kEsc) {
      if (pending_.size() >= 2 && pending_[1] == '[') {
        used = decodeCsi(out);
      } else if (pending_.size() >= 2 && pending_[1] == 'O') {
        used = decodeSs3(out);
      } else if (pending_.size() >= 2) {
        used = decodeEscPrefixed(out);
      }
      if (used == 0 && pending_.size() > kLongestSequence) used = pending_.size(); // garbage
      if (used == 0 && flushIncomplete) {
        // Nothing completed the sequence in time: the ESC was the Esc key, the rest is text.
        out.push_back(keyEvent(27));
        pending_.erase(0, 1);
        continue;
      }
    } else {
      char32_t ch;
      used = decodeUtf8(pending_, ch);
      if (used == 0 && flushIncomplete) {
        used = pending_.size(); // a cut UTF-8 character
      } else if (used > 0 && isStringControl(ch)) {
        inString_ = true; // a string control written in UTF-8
      } else if (used > 0) {
        // A plain character comes only without modifiers: a held Alt has been let go.
        if (shift_ != 0) setShift(out, 0);
        if (auto e = characterKey(ch)) out.push_back(*e);
      }
    }
    if (used == 0) return; // wait for the rest
    pending_.erase(0, used);
  }
}

std::size_t InputDecoder::decodeEscPrefixed(std::vector<InputEvent>& out) {
  const auto next = static_cast<unsigned char>(pending_[1]);
  if (next == static_cast<unsigned char>(kEsc)) {
    out.push_back(keyEvent(27)); // ESC ESC: the first one is the Esc key
    return 1;
  }
  if (next == 0x7F || next == 0x08) {
    out.push_back(keyEvent(0, scan::kAltBackspace, true));
    return 2;
  }
  char32_t ch;
  const std::size_t used = decodeUtf8(std::string_view(pending_).substr(1), ch);
  if (used == 0) return 0;
  if (ch < 0x80) {
    if (std::uint8_t s = altScanCode(static_cast<char>(ch))) {
      out.push_back(keyEvent(0, s, true));
      return 1 + used;
    }
  }
  // Esc followed at once by another key: both keys, in order.
  out.push_back(keyEvent(27));
  return 1;
}

std::size_t InputDecoder::decodeSs3(std::vector<InputEvent>& out) {
  if (pending_.size() < 3) return 0;
  const char final = pending_[2];
  if (final == 'M') {
    out.push_back(keyEvent(13)); // keypad Enter
  } else if (std::uint8_t s = letterKeyScan(final); s != 0 && final != 'Z') {
    out.push_back(extended(s));
  }
  return 3;
}

std::size_t InputDecoder::decodeCsi(std::vector<InputEvent>& out) {
  // Linux console F1 to F5: ESC [ [ A .. ESC [ [ E.
  if (pending_.size() >= 3 && pending_[2] == '[') {
    if (pending_.size() < 4) return 0;
    const char c = pending_[3];
    if (c >= 'A' && c <= 'E')
      out.push_back(extended(static_cast<std::uint8_t>(scan::kF1 + (c - 'A'))));
    return 4;
  }
  std::size_t end = 2;
  while (end < pending_.size()) {
    const auto b = static_cast<unsigned char>(pending_[end]);
    if (b >= 0x40 && b <= 0x7E) break;
    if (b < 0x20 || b > 0x7E) return end; // broken sequence: drop what came so far
    ++end;
  }
  if (end >= pending_.size()) return 0;
  const CsiSequence seq(std::string_view(pending_).substr(2, end - 2), pending_[end]);
  if (seq.prefix == '<' && (seq.final == 'M' || seq.final == 'm')) {
    decodeMouse(out, seq);
  } else if (seq.prefix == '?' && seq.final == 'u') {
    InputEvent e;
    e.type = InputEvent::Type::kKittyAnswer;
    e.kittyFlags = seq.value(0, 0, 0);
    out.push_back(e);
    kitty_ = true;
  } else if (seq.prefix != 0) {
    // device answers and the like
  } else if (seq.final == 'R' && seq.count > 1 && seq.value(0, 0, 1) != 1) {
    // A cursor position report (row 1 would be F3 with modifiers: nothing asks for one there).
    InputEvent e;
    e.type = InputEvent::Type::kCursorReport;
    e.row = seq.value(0, 0, 1);
    e.column = seq.value(1, 0, 1);
    out.push_back(e);
  } else if (seq.final == 'u') {
    emitKittyKey(out, seq);
  } else {
    decodeFunctionKey(out, seq);
  }
  return end + 1;
}

void InputDecoder::decodeMouse(std::vector<InputEvent>& out, const CsiSequence& seq) {
  const int b = seq.value(0, 0, 0);
  if (b & 64) return; // wheel
  if (!(b & 32)) {
    // A press or release tells the modifiers held with it: a lost Alt release ends here.
    if (kitty_) {
      int shift = 0;
      if (b & 4) shift |= kShiftLeft;
      if (b & 8) shift |= kShiftAlt;
      if (b & 16) shift |= kShiftCtrl;
      setShift(out, shift);
    }
    static constexpr int kBit[] = {1, 4, 2, 0};
    const int bit = kBit[b & 3];
    if (seq.final == 'M') buttons_ |= bit;
    else buttons_ &= ~bit;
  }
  InputEvent e;
  e.type = InputEvent::Type::kMouse;
  e.column = seq.value(1, 0, 1);
  e.row = seq.value(2, 0, 1);
  e.buttons = buttons_;
  out.push_back(e);
}

// "CSI n ~" and "CSI 1 ; m X" keys of xterm, rxvt, tmux and the Linux console.
void InputDecoder::decodeFunctionKey(std::vector<InputEvent>& out, const CsiSequence& seq) {
  if (seq.count > 1) emitShiftFromModifiers(out, seq.modifiers());
  if (seq.eventType() == 3) return; // a key released
  if (seq.final == '~') {
    if (std::uint8_t s = tildeKeyScan(seq.value(0, 0, 0)))
      out.push_back(functionKey(s, seq.modifiers(), kitty_));
    return;
  }
  if (std::uint8_t s = letterKeyScan(seq.final))
    out.push_back(functionKey(s, seq.modifiers(), kitty_));
}

void InputDecoder::emitShiftFromModifiers(std::vector<InputEvent>& out, int modifiers) {
  if (!kitty_) return;
  const int m = modifiers > 0 ? modifiers - 1 : 0;
  int shift = 0;
  if (m & 1) shift |= kShiftLeft;
  if (m & 2) shift |= kShiftAlt;
  if (m & 4) shift |= kShiftCtrl;
  setShift(out, shift);
}

void InputDecoder::setShift(std::vector<InputEvent>& out, int shift) {
  if (shift == shift_) return;
  shift_ = shift;
  InputEvent e;
  e.type = InputEvent::Type::kShift;
  e.shift = shift;
  out.push_back(e);
}

void InputDecoder::emitKittyKey(std::vector<InputEvent>& out, const CsiSequence& seq) {
  const int code = seq.value(0, 0, 0);
  const int shiftedCode = seq.value(0, 1, -1);
  const int modifiers = seq.modifiers();
  const int eventType = seq.eventType();

  // The modifier keys themselves: kitty numbers the left and right Shift, Ctrl and Alt.
  int modifierBit = 0;
  switch (code) {
  case 57441: modifierBit = kShiftLeft; break;
  case 57447: modifierBit = kShiftRight; break;
  case 57442:
  case 57448: modifierBit = kShiftCtrl; break;
  case 57443:
  case 57449: modifierBit = kShiftAlt; break;
  default: break;
  }
  if (modifierBit != 0) {
    // Only a terminal that answered the protocol query reports releases as well: before
    // that, a press alone would leave the key held for ever.
    if (kitty_) setShift(out, eventType == 3 ? (shift_ & ~modifierBit) : (shift_ | modifierBit));
    return;
  }
  emitShiftFromModifiers(out, modifiers);
  if (eventType == 3 || code >= 57344) return; // releases and keys the PC does not have

  const int m = modifiers > 0 ? modifiers - 1 : 0;
  const bool shift = m & 1, alt = m & 2, ctrl = m & 4;
  switch (code) {
  case 27: out.push_back(keyEvent(27)); return;
  case 13: out.push_back(keyEvent(13)); return;
  case 9: out.push_back(shift ? extended(scan::kShiftTab) : keyEvent(9)); return;
  case 127:
  case 8: out.push_back(alt ? extended(scan::kAltBackspace) : keyEvent(8)); return;
  default: break;
  }
  if (alt && code < 0x80) {
    if (std::uint8_t s = altScanCode(static_cast<char>(code))) {
      out.push_back(extended(s));
      return;
    }
  }
  if (ctrl && code >= 'a' && code <= 'z') {
    out.push_back(keyEvent(static_cast<std::uint8_t>(code & 0x1F)));
    return;
  }
  char32_t ch = static_cast<char32_t>(code);
  if (shift) {
    if (shiftedCode > 0) ch = static_cast<char32_t>(shiftedCode);
    else if (code >= 'a' && code <= 'z') ch = static_cast<char32_t>(code - 32);
  }
  if (auto e = characterKey(ch)) out.push_back(*e);
}

} // namespace kw
