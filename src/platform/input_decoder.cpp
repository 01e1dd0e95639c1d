// Terminal input decoding: xterm, rxvt, tmux and Linux-console sequences, SGR mouse
// reports and the kitty keyboard protocol, into PC key words.
#include "platform/input_decoder.h"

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
  case 1: case 7: return scan::kHome;
  case 2: return scan::kInsert;
  case 3: return scan::kDelete;
  case 4: case 8: return scan::kEnd;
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

int param(const std::vector<std::vector<int>>& p, std::size_t i, std::size_t sub, int dflt) {
  if (i >= p.size() || sub >= p[i].size() || p[i][sub] < 0) return dflt;
  return p[i][sub];
}

} // namespace

std::vector<InputEvent> InputDecoder::feed(std::string_view bytes, std::int64_t nowMs) {
  std::vector<InputEvent> out;
  if (bytes.empty()) return out;
  pending_.append(bytes);
  decode(out, false);
  // What is left over began in these bytes unless an older partial sequence is still open.
  if (!pending_.empty() && pending_.size() <= bytes.size()) pendingSince_ = nowMs;
  return out;
}

std::vector<InputEvent> InputDecoder::expire(std::int64_t nowMs) {
  std::vector<InputEvent> out;
  if (!pending_.empty() && nowMs - pendingSince_ >= kEscapeDelayMs) decode(out, true);
  return out;
}

std::optional<std::int64_t> InputDecoder::deadline() const {
  if (pending_.empty()) return std::nullopt;
  return pendingSince_ + kEscapeDelayMs;
}

void InputDecoder::decode(std::vector<InputEvent>& out, bool flushIncomplete) {
  while (!pending_.empty()) {
    std::size_t used = 0;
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
      if (used == 0 && flushIncomplete) used = pending_.size(); // a cut UTF-8 character
      else if (used > 0) {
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
    if (c >= 'A' && c <= 'E') out.push_back(extended(static_cast<std::uint8_t>(scan::kF1 + (c - 'A'))));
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
  const char final = pending_[end];
  std::string_view body = std::string_view(pending_).substr(2, end - 2);
  char prefix = 0;
  if (!body.empty() && (body[0] == '<' || body[0] == '?' || body[0] == '>' || body[0] == '=')) {
    prefix = body[0];
    body.remove_prefix(1);
  }
  std::vector<std::vector<int>> params(1);
  for (char c : body) {
    if (c == ';') {
      params.emplace_back();
    } else if (c == ':') {
      if (params.back().empty()) params.back().push_back(-1);
      params.back().push_back(-1);
    } else if (c >= '0' && c <= '9') {
      if (params.back().empty()) params.back().push_back(-1);
      int& v = params.back().back();
      v = (v < 0 ? 0 : v);
      if (v < 1000000) v = v * 10 + (c - '0');
    }
  }
  const std::size_t used = end + 1;
  const int modifiers = param(params, 1, 0, 1);
  const int eventType = param(params, 1, 1, 1); // kitty: 1 press, 2 repeat, 3 release

  if (prefix == '<' && (final == 'M' || final == 'm')) {
    const int b = param(params, 0, 0, 0);
    const int column = param(params, 1, 0, 1);
    const int row = param(params, 2, 0, 1);
    if (b & 64) return used; // wheel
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
      if (final == 'M') buttons_ |= bit;
      else buttons_ &= ~bit;
    }
    InputEvent e;
    e.type = InputEvent::Type::kMouse;
    e.column = column;
    e.row = row;
    e.buttons = buttons_;
    out.push_back(e);
    return used;
  }
  if (prefix == '?' && final == 'u') {
    InputEvent e;
    e.type = InputEvent::Type::kKittyAnswer;
    e.kittyFlags = param(params, 0, 0, 0);
    out.push_back(e);
    kitty_ = true;
    return used;
  }
  if (prefix != 0) return used; // device answers and the like
  if (final == 'u') {
    emitKittyKey(out, params);
    return used;
  }
  if (params.size() > 1) emitShiftFromModifiers(out, modifiers);
  if (eventType == 3) return used; // a key released
  if (final == '~') {
    if (std::uint8_t s = tildeKeyScan(param(params, 0, 0, 0)))
      out.push_back(functionKey(s, modifiers, kitty_));
    return used;
  }
  if (final == 'R' && params.size() > 1 && param(params, 0, 0, 1) != 1)
    return used; // a cursor position report, not F3
  if (std::uint8_t s = letterKeyScan(final)) out.push_back(functionKey(s, modifiers, kitty_));
  return used;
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

void InputDecoder::emitKittyKey(std::vector<InputEvent>& out,
                                const std::vector<std::vector<int>>& params) {
  const int code = param(params, 0, 0, 0);
  const int shiftedCode = param(params, 0, 1, -1);
  const int modifiers = param(params, 1, 0, 1);
  const int eventType = param(params, 1, 1, 1);

  // The modifier keys themselves: kitty numbers the left and right Shift, Ctrl and Alt.
  int modifierBit = 0;
  switch (code) {
  case 57441: modifierBit = kShiftLeft; break;
  case 57447: modifierBit = kShiftRight; break;
  case 57442: case 57448: modifierBit = kShiftCtrl; break;
  case 57443: case 57449: modifierBit = kShiftAlt; break;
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
  case 127: case 8: out.push_back(alt ? extended(scan::kAltBackspace) : keyEvent(8)); return;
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
