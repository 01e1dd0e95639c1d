// The menu bar's texts, as data: each menu's title and title help, then each entry and its
// help (a separator has none), an empty item ending a menu; an empty title ends the table.
// Titles end with the no-break blank, character 255. A "&" marks the shortcut letter.
#include "ui/menu_texts.h"

#include <array>

namespace kw {
namespace {

// One line per item and its help, as the menus show them.
// clang-format off
constexpr std::string_view kItems[] = {
    "&Main Menu\u00A0", "Configuration MENU",
    "&Work and School numbers", "Enter your work & childrens school number",
    "W&here you will be tonight", "Enter where you will be going tonight",
    "&Secondary numbers to call", "Enter friends number & address",
    "&Emergency numbers", "Enter all emergency numbers",
    "&Alarms", "Enter times for the alarms to go off",
    "Spe&cial Misc", "Allergies, Activities, Recipe",
    "&Password and Modem settings", "Enter your Password & Modem settings",
    "&Info on Sitters", "Enter, call, or Read information on your sitters",
    "&Misc Info", "Anything that does not fit anywhere else",
    "Childrens &Descriptions", "Enter the descriptions of your children",
    "&Your Address", "Enter your address for the sitter",
    "-",
    "&Go to Sitters Screen", "This is the one the <Sitter> views",
    "",
    "&Help-Utilities\u00A0", "Sitter Utilities",
    "&Help", "Help with setting up the configuration Menu",
    "-",
    "&Select Colors", "Select screen colors",
    "-",
    "&Calendar", "View current Calendar",
    "-",
    "&Wallpaper", "Background Wallpaper",
    "-",
    "Cus&tom Screens", "Enter your own custom screen here, see doc's",
    "-",
    "&Drop to DOS", "Drop to DOS, perform a task, then type EXIT to return",
    "",
    "&Quit\u00A0", "Return to DOS",
    "&Quit the KidsWarden", "Leave the KidsWarden and return to DOS",
    "-",
    "&Return to the KidsWarden", "Return to the KidsWarden",
    "",
    "",
};
// clang-format on

} // namespace

std::span<const std::string_view> menuDefinitions() { return kItems; }

} // namespace kw
