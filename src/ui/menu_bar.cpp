// Menu definitions, the menu table, the title line and waitEvent.
#include "ui/menu_bar.h"

#include <cctype>
#include <cstdio>

#include "platform/cp437.h"
#include "ui/primitives.h"

namespace kw {

const std::string_view kProgramTitle = "KidsWarden  -  the baby-sitter's guide";

namespace {

// The definitions: title, title help, then each entry and its help (a separator has none),
// an empty item ending a menu; an empty title ends the table. Titles end with the no-break
// blank, character 255.
const std::vector<std::string_view>& definitions() {
  static const std::vector<std::string_view> items = {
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
  return items;
}

// Removes the "&" of an item; its following character is the shortcut.
std::string takeShortcut(std::string_view item, char& shortcut) {
  std::string text = cp437(item);
  shortcut = 0;
  if (const auto amp = text.find('&'); amp != std::string::npos && amp + 1 < text.size()) {
    shortcut = text[amp + 1];
    text.erase(amp, 1);
  }
  return text;
}

char upper(char c) { return static_cast<char>(std::toupper(static_cast<unsigned char>(c))); }

} // namespace

std::vector<int> titleColumns(const MenuTable& menus) {
  std::vector<int> columns;
  int column = 1;
  for (const Menu& m : menus) {
    columns.push_back(column);
    column += static_cast<int>(m.title.size()) + 2;
  }
  columns.push_back(column); // the first column after the last title
  return columns;
}

void loadMenuTable(Ui& ui) {
  MenuTable table;
  const auto& items = definitions();
  std::size_t i = 0;
  while (i < items.size() && !items[i].empty() && static_cast<int>(table.size()) < kMaxMenus) {
    Menu menu;
    menu.title = takeShortcut(items[i++], menu.titleShortcut);
    menu.titleHelp = i < items.size() ? cp437(items[i++]) : "";
    while (i < items.size() && !items[i].empty()) {
      MenuEntry entry;
      entry.label = takeShortcut(items[i++], entry.shortcut);
      if (entry.label != "-" && i < items.size()) entry.help = cp437(items[i++]);
      if (static_cast<int>(menu.entries.size()) < kMaxEntries) menu.entries.push_back(entry);
    }
    ++i; // the empty item that ends the menu
    table.push_back(std::move(menu));
  }
  ui.menus = std::move(table);
}

void drawTitleLine(Ui& ui, bool highlight) {
  selectNormalColours(ui);
  printAt(ui, 1, 1, std::string(80, ' '));
  printAt(ui, 1, 43, cp437(kProgramTitle));
  const auto columns = titleColumns(ui.menus);
  for (std::size_t k = 0; k < ui.menus.size() && k < kTitlesShown; ++k) {
    const Menu& m = ui.menus[k];
    if (m.title.empty()) break;
    selectNormalColours(ui);
    printAt(ui, 1, columns[k], m.title);
    if (highlight && m.titleShortcut != 0) {
      const auto pos = m.title.find(m.titleShortcut);
      if (pos != std::string::npos) {
        ui.screen.setForeground(ui.scheme.text + kBright);
        printAt(ui, 1, columns[k] + static_cast<int>(pos), std::string(1, m.titleShortcut));
      }
    }
  }
  selectNormalColours(ui);
}

char altKeyChar(int scanCode) {
  const std::string row1 = cp437("QWERTYUIOPÜ");
  const std::string row2 = cp437("ASDFGHJKLÖÄ");
  if (scanCode == 14) return 8;
  if (scanCode >= 16 && scanCode <= 26) return row1[scanCode - 16];
  if (scanCode >= 30 && scanCode <= 40) return row2[scanCode - 30];
  if (scanCode >= 43 && scanCode <= 50) return "#ZXCVBNM"[scanCode - 43];
  if (scanCode >= 104 && scanCode <= 113) return static_cast<char>(scanCode - 103);
  if (scanCode >= 120 && scanCode <= 130) return "1234567890-"[scanCode - 120];
  return 0;
}

std::string shortcutToLabel(const Ui& ui, char letter) {
  for (auto m = ui.menus.rbegin(); m != ui.menus.rend(); ++m) {
    for (std::size_t e = 0; e < m->entries.size() && e < 12; ++e) {
      const MenuEntry& entry = m->entries[e];
      if (entry.shortcut != 0 && upper(entry.shortcut) == upper(letter)) return entry.label;
    }
  }
  return std::string(1, letter);
}

std::string trimFixed(std::string_view text) {
  if (const auto nul = text.find('\0'); nul != std::string_view::npos) return std::string(text.substr(0, nul));
  const auto last = text.find_last_not_of(' ');
  return last == std::string_view::npos ? std::string() : std::string(text.substr(0, last + 1));
}

std::string clockText(const DateTime& t) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "Time %02d:%02d:%02d", t.hour % 100, t.minute % 100, t.second % 100);
  return buf;
}

void waitEvent(Ui& ui, int mode) {
  ui.pendingShortcut = ' ';
  ui.pendingCommand.assign(20, ' ');
  ui.idleCount = 0;
  const bool showsClock = mode == kMainLoop || mode == kPollOnce;
  for (;;) {
    const DateTime now = ui.platform.now();
    if (showsClock) {
      const std::string text = clockText(now);
      if (text != ui.clockShown) {
        ui.screen.locate(kClockRow, kClockColumn);
        ui.screen.setCursorVisible(false);
        selectNormalColours(ui);
        hideMouse(ui);
        ui.screen.print(text);
        if (ui.idleCount >= kIdleUpdatesBeforePause) {
          ui.idleCount = 0;
          if (ui.screenSaver) ui.screenSaver(ui);
        }
        ++ui.idleCount;
        showMouse(ui);
        ui.clockShown = text;
      }
    }
    pollInput(ui);
    const bool commandChosen = !trimFixed(ui.pendingCommand).empty();
    if (!ui.input.key.empty() || ui.input.mouse.buttons != 0 || mode == kPollOnce ||
        ui.input.scan != 0 || ui.pendingShortcut == '?' || commandChosen)
      return;
    // Nothing yet: sleep until just past the clock's next second, or for input.
    const std::int64_t timeout = showsClock ? 1001 - ui.platform.now().millisecond : 60000;
    ui.platform.wait(timeout);
  }
}

} // namespace kw
