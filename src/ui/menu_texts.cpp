// The menu bar's texts, as data: each menu's title and title help, then each entry with its
// help and command (a separator has neither), an empty item ending a menu; an empty title
// ends the table.
// Titles end with the no-break blank, character 255. A "&" marks the shortcut letter.
#include "ui/menu_texts.h"

#include <array>

namespace kw {
namespace {

// One line per item: its text, its help and its command, as the menus show them.
// clang-format off
constexpr MenuItem kItems[] = {
    {"&Main Menu\u00A0", "Configuration MENU", MenuCommand::kNone},
    {"&Work and School numbers", "Enter your work & childrens school number", MenuCommand::kWorkSchool},
    {"W&here you will be tonight", "Enter where you will be going tonight", MenuCommand::kWhereabouts},
    {"&Secondary numbers to call", "Enter friends number & address", MenuCommand::kSecondary},
    {"&Emergency numbers", "Enter all emergency numbers", MenuCommand::kEmergency},
    {"&Alarms", "Enter times for the alarms to go off", MenuCommand::kAlarms},
    {"Spe&cial Misc", "Allergies, Activities, Recipe", MenuCommand::kSpecialMisc},
    {"&Password and Modem settings", "Enter your Password & Modem settings", MenuCommand::kPasswordModem},
    {"&Info on Sitters", "Enter, call, or Read information on your sitters", MenuCommand::kSittersInfo},
    {"&Misc Info", "Anything that does not fit anywhere else", MenuCommand::kMiscInfo},
    {"Childrens &Descriptions", "Enter the descriptions of your children", MenuCommand::kDescriptions},
    {"&Your Address", "Enter your address for the sitter", MenuCommand::kYourAddress},
    {"-", "", MenuCommand::kNone},
    {"&Go to Sitters Screen", "This is the one the <Sitter> views", MenuCommand::kSittersScreen},
    {"", "", MenuCommand::kNone},
    {"&Help-Utilities\u00A0", "Sitter Utilities", MenuCommand::kNone},
    {"&Help", "Help with setting up the configuration Menu", MenuCommand::kHelp},
    {"-", "", MenuCommand::kNone},
    {"&Select Colors", "Select screen colors", MenuCommand::kSelectColours},
    {"-", "", MenuCommand::kNone},
    {"&Calendar", "View current Calendar", MenuCommand::kCalendar},
    {"-", "", MenuCommand::kNone},
    {"&Wallpaper", "Background Wallpaper", MenuCommand::kWallpaper},
    {"-", "", MenuCommand::kNone},
    {"Cus&tom Screens", "Enter your own custom screen here, see doc's", MenuCommand::kCustomScreens},
    {"-", "", MenuCommand::kNone},
    {"&Drop to DOS", "Drop to DOS, perform a task, then type EXIT to return", MenuCommand::kDropToDos},
    {"", "", MenuCommand::kNone},
    {"&Quit\u00A0", "Return to DOS", MenuCommand::kNone},
    {"&Quit the KidsWarden", "Leave the KidsWarden and return to DOS", MenuCommand::kQuit},
    {"-", "", MenuCommand::kNone},
    {"&Return to the KidsWarden", "Return to the KidsWarden", MenuCommand::kReturn},
    {"", "", MenuCommand::kNone},
    {"", "", MenuCommand::kNone},
};
// clang-format on

} // namespace

std::span<const MenuItem> menuDefinitions() { return kItems; }

} // namespace kw
