// The sitter's key table as data: screen rows 1 to 24, written in code page 437.
#include "sitter/key_table.h"

#include <array>
#include <string_view>

#include "platform/cp437.h"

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

const std::vector<std::string>& keyTableRows() {
  static const std::vector<std::string> rows = [] {
    std::vector<std::string> out;
    for (std::string_view r : kRows) out.push_back(cp437(r));
    return out;
  }();
  return rows;
}

} // namespace kw
