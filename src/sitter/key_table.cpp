// The sitter's key table as data: screen rows 1 to 24, written in code page 437.
#include "sitter/key_table.h"

#include <array>
#include <string_view>

#include "platform/cp437.h"
#include "platform/keyboard.h"
#include "storage/records.h"

namespace kw {
namespace {

// clang-format off
constexpr std::array<std::string_view, 24> kRows = {
    "╔════╦══════════╦══════════════════════════════════════════╦════╦══════════════╗", // 1
    "║ F1 ║ Help     ║ Dear sitter,  Please press the key to    ║ F8 ║ Scroll Pages ║", // 2
    "╠════╣          ║ dial the phone number that is needed.    ╠════╣              ║", // 3
    "║ Esc║ Exit (p) ║ Example: To call me, press the <F10> key.║ F9 ║ Where I'm at ║", // 4
    "╠════╬══════════╩══╦════════════════════════════════════╦══╩════╩══════════════╝", // 5
    "║  O ║ Our Address ║                                    ║                       ", // 6
    "╚════╩═════════════╝                                    ║                       ", // 7
    "                                                        ║                       ", // 8
    "  Key       Calls                                       ║    Key     Calls      ", // 9
    "╔════╦══════════════════╗    ╔════╦═══════════════════╗ ║  ╔════╦══════════════╗", // 10
    "║ F2 ║ 911  EMERGENCY   ║    ║  H ║ Hang up the modem ║ ╚═►║ F10║ Call Parents ║", // 11
    "╠════╣      ─────────   ║    ╚════╩═══════════════════╝    ╠════╣              ║", // 12
    "║ F3 ║ Police           ║                                  ║  F ║ Call Friend  ║", // 13
    "╠════╣                  ║     Please press I, and L to     ╚════╩══════════════╝", // 14
    "║ F4 ║ Fire             ║     see special instructions                          ", // 15
    "╠════╣             ▌    ║    ╔════╦═══════════════════╗    ╔════╦══════════════╗", // 16
    "║ F5 ║ Hospital     ▌   ║    ║  A ║ Activity Log (p)  ║    ║  W ║ Work         ║", // 17
    "╠════╣             ▌    ║    ╠════╣                   ║    ╠════╣              ║", // 18
    "║ F6 ║ Doctor           ║    ║  I ║ Instructions      ║    ║  S ║ School       ║", // 19
    "╠════╣                  ║    ╠════╣                   ║    ╠════╣              ║", // 20
    "║ F7 ║ Ambulance        ║    ║  L ║ Special Info.     ║    ║  E ║ Extra #'s    ║", // 21
    "╚════╩══════════════════╝    ╠════╣                   ║    ╚════╩══════════════╝", // 22
    "                             ║  T ║ First Aid Info.   ║                         ", // 23
    "                             ╚════╩═══════════════════╝                         ", // 24
};
// clang-format on

} // namespace

// The rows are built once, on the first call, by passing each of the 24 rows of kRows through
// cp437. Every later call returns a reference to that same function-local static vector, which
// lives until the program ends. Callers get a const reference, so they can only read the rows.
const std::vector<std::string>& keyTableRows() {
  static const std::vector<std::string> rows = [] {
    std::vector<std::string> out;
    // Each row is converted in table order, so out[0] is screen row 1 and out[23] is screen row
    // 24.
    for (std::string_view r : kRows) out.push_back(cp437(r));
    return out;
  }();
  return rows;
}

namespace {
// clang-format off
constexpr EmergencyKey kEmergencyKeys[] = {
    {scan::kF2, 0,                 0, "  911 was called - "},
    {scan::kF3, field::kPolice,    7, "  the Police were called - "},
    {scan::kF4, field::kFire,      8, "  the Fire Dept. was called - "},
    {scan::kF5, field::kHospital,  4, "  the Hospital was called - "},
    {scan::kF6, field::kDoctor,    5, "  the Doctor was called - "},
    {scan::kF7, field::kAmbulance, 6, "  an Ambulance was called - "},
};
// clang-format on
} // namespace

// The span views the static array, so it stays valid for the whole run. It lists the six keys in
// table order, F2 to F7.
std::span<const EmergencyKey> emergencyKeys() { return kEmergencyKeys; }

// This is a linear search over the six entries, and the first matching scan code wins. The result
// points into the static array, so it is never left dangling. Example: the scan of F5 gives the
// entry with field kHospital, emergency-page row 4 and the Hospital log text. F8 and every letter
// give null.
const EmergencyKey* emergencyKey(int scan) {
  for (const EmergencyKey& k : kEmergencyKeys)
    if (k.scan == scan) return &k;
  // Callers such as emergencyCall treat null as "not an emergency key" and do nothing for it.
  return nullptr;
}

} // namespace kw
