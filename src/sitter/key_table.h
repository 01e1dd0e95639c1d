// The sitter's key table: the 24 fixed rows drawn over the whole screen.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace kw {

// Rows 1 to 24 of the key table, 80 characters each, in code page 437.
const std::vector<std::string>& keyTableRows();

// The emergency keys F2 to F7: the number each calls (a field of the emergency numbers, or
// 0 for 911), the row of that number on the emergency page (0: none) and its log text.
struct EmergencyKey {
  std::uint8_t scan;
  int field;
  int row;
  const char* logText;
};
std::span<const EmergencyKey> emergencyKeys();
// The row of an emergency key by its scan code; null for any other key.
const EmergencyKey* emergencyKey(int scan);

} // namespace kw
