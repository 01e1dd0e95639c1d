// The menu bar's definitions and table.
#pragma once

#include <string>
#include <vector>

namespace kw {

struct MenuEntry {
  std::string label; // CP437, without the "&"; "-" is a separator
  char shortcut = 0; // as written, 0 for none
  std::string help;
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
