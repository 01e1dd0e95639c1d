// The menu bar's texts: titles, entries and their help lines, in the order they are shown.
#pragma once

#include <span>
#include <string_view>

#include "ui/menu_table.h"

namespace kw {

struct MenuItem {
  std::string_view text; // "&" marks the shortcut; "-" a separator; "" ends a menu
  std::string_view help;
  MenuCommand command;
};

std::span<const MenuItem> menuDefinitions();

} // namespace kw
