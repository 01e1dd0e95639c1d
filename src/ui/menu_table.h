// The menu bar's definitions and table.
#pragma once

#include <string>
#include <vector>

namespace kw {

// What a menu entry stands for: the dispatcher acts on this, never on a label's text.
enum class MenuCommand {
  kNone,
  kWorkSchool,
  kWhereabouts,
  kSecondary,
  kEmergency,
  kAlarms,
  kSpecialMisc,
  kPasswordModem,
  kSittersInfo,
  kMiscInfo,
  kDescriptions,
  kYourAddress,
  kSittersScreen,
  kHelp,
  kSelectColours,
  kCalendar,
  kWallpaper,
  kCustomScreens,
  kDropToDos,
  kQuit,
  kReturn, // back to the program: nothing to do
};

// What the menu bar hands back: an entry's command, or a shortcut letter typed with Alt
// that no menu title has (' ' for none).
struct MenuChoice {
  MenuCommand command = MenuCommand::kNone;
  char shortcut = ' ';
  bool chosen() const { return command != MenuCommand::kNone || shortcut != ' '; }
  bool operator==(const MenuChoice&) const = default;
};

struct MenuEntry {
  std::string label; // CP437, without the "&"; "-" is a separator
  char shortcut = 0; // as written, 0 for none
  std::string help;
  MenuCommand command = MenuCommand::kNone;
};

struct Menu {
  std::string title; // CP437, without the "&", ending with character 255
  char titleShortcut = 0;
  std::string titleHelp;
  std::vector<MenuEntry> entries;
};

using MenuTable = std::vector<Menu>;

constexpr int kMaxMenus = 10;
constexpr int kMaxEntries = 14;
constexpr int kTitlesShown = 8;

// The column of each title on row 1: 1, then each the previous plus its length plus 2.
std::vector<int> titleColumns(const MenuTable& menus);
// The title (1-based, among those shown) under a column of row 1; 0 beside the titles.
int titleUnder(const MenuTable& menus, int column);

} // namespace kw
