// The menu table, the title line and the menu loop.
#include "ui/menu_bar.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <iterator>

#include "platform/cp437.h"
#include "ui/menu_texts.h"
#include "ui/primitives.h"
#include "ui/wait_event.h"

namespace kw {

// Builds the menu table from the text definitions, draws row 1 with the titles at computed columns
// and the program title at column 43, and runs a modal menu loop driven by keyboard and mouse.
// runMenuBar creates a MenuLoop that saves the screen, redraws only when the menu, entry or open
// state has changed, and alternates between polling input and applying mouse rules or key handling
// until an action escapes or chooses. A chosen entry's command is stored in
// ui.wait.pendingCommand. altMenuKey handles Alt: released alone, it opens the bar at the first
// menu; held with a key, it maps the scan code to a character and opens the matching title's menu,
// or otherwise leaves the character in pendingShortcut.
const std::string_view kProgramTitle = "KidsWarden  -  the baby-sitter's guide";

namespace {

// Removes the "&" of an item; its following character is the shortcut.
std::string takeShortcut(std::string_view item, char& shortcut) {
  std::string text = cp437(item);
  shortcut = 0;
  // Only the first "&" is taken out. A "&" at the very end has no character after it, so it stays
  // in the text and the shortcut stays 0.
  if (const auto amp = text.find('&'); amp != std::string::npos && amp + 1 < text.size()) {
    shortcut = text[amp + 1];
    text.erase(amp, 1);
  }
  return text;
}

// The cast to unsigned char keeps CP437 bytes above 127 from reaching toupper as negative values,
// which is undefined.
char upper(char c) { return static_cast<char>(std::toupper(static_cast<unsigned char>(c))); }

} // namespace

// Returns one more column than there are menus, so columns[k] can serve as the end of title k. For
// example, a 10-character title at column 1 puts the next title at 13.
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

int titleUnder(const MenuTable& menus, int column) {
  const auto columns = titleColumns(menus);
  // Only the first kTitlesShown titles can be hit. Each range runs from a title's start up to the
  // next title's start, so the two blank columns after a title count as that title.
  const int shown = static_cast<int>(std::min<std::size_t>(menus.size(), kTitlesShown));
  for (int k = 1; k <= shown; ++k)
    if (column >= columns[static_cast<std::size_t>(k - 1)] &&
        column < columns[static_cast<std::size_t>(k)])
      return k;
  return 0;
}

void loadMenuTable(Ui& ui) {
  MenuTable table;
  const auto items = menuDefinitions();
  std::size_t i = 0;
  // Stops at an empty title, at the end of the items, or after kMaxMenus menus. Entries beyond
  // kMaxEntries are still read, so the next menu starts at the right item, but they are dropped.
  while (i < items.size() && !items[i].text.empty() && static_cast<int>(table.size()) < kMaxMenus) {
    Menu menu;
    menu.titleHelp = cp437(items[i].help);
    // The help is read before items[i++] advances i, so title and help come from the same item.
    menu.title = takeShortcut(items[i++].text, menu.titleShortcut);
    while (i < items.size() && !items[i].text.empty()) {
      MenuEntry entry;
      entry.help = cp437(items[i].help);
      entry.command = items[i].command;
      entry.label = takeShortcut(items[i++].text, entry.shortcut);
      if (static_cast<int>(menu.entries.size()) < kMaxEntries) menu.entries.push_back(entry);
    }
    // If the items end without a closing empty item, i passes size() and the loop conditions stop
    // the reading.
    ++i; // the empty item that ends the menu
    table.push_back(std::move(menu));
  }
  ui.menus = std::move(table);
}

void drawTitleLine(Ui& ui, bool highlight) {
  selectNormalColours(ui);
  // Row 1 is blanked across all 80 columns first. The 38-character program title then starts at
  // column 43 and fills the row to its end.
  printAt(ui, 1, 1, std::string(80, ' '));
  printAt(ui, 1, 43, cp437(kProgramTitle));
  const auto columns = titleColumns(ui.menus);
  for (std::size_t k = 0; k < ui.menus.size() && k < kTitlesShown; ++k) {
    const Menu& m = ui.menus[k];
    if (m.title.empty()) break;
    selectNormalColours(ui);
    printAt(ui, 1, columns[k], m.title);
    if (highlight && m.titleShortcut != 0) {
      // When highlighting, the shortcut is re-printed in the bright colour at the first position
      // where that character occurs in the title.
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
  // Scan code 14 yields character 8. Codes 104 to 113 (Alt+F1 to Alt+F10) yield 1 to 10, and 120
  // to 130 yield the digit row. For example, scan 16 gives 'Q' and scan 30 gives 'A'. Any other
  // code yields 0.
  if (scanCode == 14) return 8;
  if (scanCode >= 16 && scanCode <= 26) return row1[scanCode - 16];
  if (scanCode >= 30 && scanCode <= 40) return row2[scanCode - 30];
  if (scanCode >= 43 && scanCode <= 50) return "#ZXCVBNM"[scanCode - 43];
  if (scanCode >= 104 && scanCode <= 113) return static_cast<char>(scanCode - 103);
  if (scanCode >= 120 && scanCode <= 130) return "1234567890-"[scanCode - 120];
  return 0;
}

MenuCommand shortcutToCommand(const Ui& ui, char letter) {
  // Menus are searched from the last, and only the first 12 entries of each. Matching ignores
  // case, and the first hit wins.
  for (auto m = ui.menus.rbegin(); m != ui.menus.rend(); ++m) {
    for (std::size_t e = 0; e < m->entries.size() && e < 12; ++e) {
      const MenuEntry& entry = m->entries[e];
      if (entry.shortcut != 0 && upper(entry.shortcut) == upper(letter)) return entry.command;
    }
  }
  return MenuCommand::kNone;
}

namespace {

constexpr std::uint8_t kSeparatorChar = 196;

bool sameMouse(const MouseState& a, const MouseState& b) {
  return a.column == b.column && a.row == b.row && a.buttons == b.buttons;
}

// The state of one run of the menu loop.
class MenuLoop {
public:
  // menu and isOpen are bound by reference, so the loop's final position goes back to the caller.
  // menu_ is clamped to 1 through menuCount_, or to 1 when no titles are shown.
  MenuLoop(Ui& ui, int& menu, bool& isOpen)
      : ui_(ui), menu_(menu), isOpen_(isOpen), columns_(titleColumns(ui.menus)),
        menuCount_(static_cast<int>(std::min<std::size_t>(ui.menus.size(), kTitlesShown))) {
    menu_ = std::clamp(menu_, 1, std::max(1, menuCount_));
  }

  void run();

private:
  enum class Action { kNone, kEscape, kChoose };

  const Menu& current() const { return ui_.menus[static_cast<std::size_t>(menu_ - 1)]; }
  int entryCount() const { return static_cast<int>(current().entries.size()); }
  int widest() const {
    std::size_t w = 0;
    for (const auto& e : current().entries) w = std::max(w, e.label.size());
    return static_cast<int>(w);
  }
  bool isSeparator(int entry) const {
    return entry >= 1 && entry <= entryCount() &&
           current().entries[static_cast<std::size_t>(entry - 1)].label == "-";
  }
  int titleAt(int column) const { return titleUnder(ui_.menus, column); }
  // The entry under the pointer in the box area of the current menu (0 on the top border),
  // or -1 outside it.
  int entryAt(const MouseState& m) const {
    // Accepts rows 2 through n+2 and the columns strictly inside the box. For example, with the
    // title at column 13 and widest 10, columns 14 to 24 are accepted, and row 3 maps to entry 1.
    const int column = columns_[static_cast<std::size_t>(menu_ - 1)];
    if (m.row < 2 || m.row > entryCount() + 2 || m.column <= column ||
        m.column >= column + widest() + 2)
      return -1;
    return m.row - 2;
  }
  void redraw();
  Action applyMouseRules();
  Action handleKey();

  Ui& ui_;
  int& menu_;
  bool& isOpen_;
  std::vector<int> columns_;
  int menuCount_;
  // 0 stands for the title itself, with no entry highlighted.
  int entry_ = 1;
  // 0 matches no menu, so the first redraw always restores the screen, prints the title and, if
  // the menu is open, draws its box.
  int drawnMenu_ = 0;
  // -1 makes the first redraw's "nothing changed" test fail.
  int lastMenu_ = -1, lastEntry_ = -1;
  bool lastOpen_ = false;
  bool drag_ = false;
  bool rulesChanged_ = true;
  // Buttons -1 never equals a polled state, so the first held button is always passed to the
  // rules.
  MouseState lastApplied_{0, 0, -1};
};

void MenuLoop::redraw() {
  // The drop-down's opening counts as a change too, or Enter on the bar would show nothing.
  if (menu_ == lastMenu_ && entry_ == lastEntry_ && isOpen_ == lastOpen_) return;
  const int column = columns_[static_cast<std::size_t>(menu_ - 1)];
  const int w = widest();
  const int n = entryCount();
  // A separator is stepped over before clamping, so the highlight never rests on one. The clamp to
  // 0..n then covers stepping past the last entry, or a menu switch to a shorter menu.
  if (isSeparator(entry_)) ++entry_;
  entry_ = std::clamp(entry_, 0, n);
  hideMouse(ui_);
  // drawnMenu_ is set only once a box is drawn. A menu shown with the bar closed therefore still
  // gets its box drawn when it is later opened.
  if (menu_ != drawnMenu_) {
    restoreScreen(ui_);
    selectFormColours(ui_);
    printAt(ui_, 1, column, current().title + " ");
    ui_.status.showHelp(ui_, current().titleHelp);
  }
  if (isOpen_) {
    if (menu_ != drawnMenu_) {
      // drawBox takes 0-based cells, so column-1 and row 1 put its top border at 1-based row 2
      // under the title. That is why entry k is printed at row k+2 with printAt, which is 1-based.
      drawBox(ui_, column - 1, 1, w + 2, n, normalAttribute(ui_), " ");
      drawShadow(ui_, column - 1, 1, w + 2, n);
      drawnMenu_ = menu_;
    }
    for (int k = 1; k <= n; ++k) {
      const MenuEntry& e = current().entries[static_cast<std::size_t>(k - 1)];
      const bool separator = e.label == "-";
      if (k == entry_ && !separator) selectCursorColours(ui_);
      else selectNormalColours(ui_);
      if (separator) {
        printAt(ui_, k + 2, column + 1,
                std::string(static_cast<std::size_t>(w + 2), static_cast<char>(kSeparatorChar)));
        continue;
      }
      // The label gets a leading space and is padded to the box's inner width of w+2. This is why
      // the shortcut is re-printed at column+2+pos.
      std::string text = " " + e.label;
      text.resize(static_cast<std::size_t>(w + 2), ' ');
      printAt(ui_, k + 2, column + 1, text);
      if (e.shortcut != 0) {
        if (const auto pos = e.label.find(e.shortcut); pos != std::string::npos) {
          ui_.screen.setForeground(ui_.scheme.text + kBright);
          printAt(ui_, k + 2, column + 2 + static_cast<int>(pos), std::string(1, e.shortcut));
        }
      }
    }
    // Entry 0 shows the title's help.
    ui_.status.showHelp(ui_, entry_ == 0
                                 ? current().titleHelp
                                 : current().entries[static_cast<std::size_t>(entry_ - 1)].help);
  }
  showMouse(ui_);
  lastMenu_ = menu_;
  lastEntry_ = entry_;
  lastOpen_ = isOpen_;
}

MenuLoop::Action MenuLoop::applyMouseRules() {
  const MouseState m = ui_.input.mouse;
  // The bools go into the int snapshot so that a change of menu, entry, drag or open state can be
  // detected afterwards.
  const int before[] = {menu_, entry_, drag_, isOpen_};
  Action action = Action::kNone;
  const bool left = m.buttons & 1;
  // Only the right button held alone counts as Esc.
  if (m.buttons == 2) {
    action = Action::kEscape;
  } else if (left && m.row == 1) {
    if (const int title = titleAt(m.column); title != 0) {
      if (title != drawnMenu_) {
        menu_ = title;
        entry_ = 0;
        drag_ = false;
        isOpen_ = true; // a title clicked opens its menu, from the highlighted bar too
      } else {
        // On the already drawn title, the code waits for the mouse to change. If the button is
        // still held, drag mode starts and the release later chooses. If it was let go, it was a
        // click, and entry 1 is highlighted.
        waitMouseChange(ui_);
        if (ui_.input.mouse.buttons & 1) {
          drag_ = true;
        } else {
          drag_ = false;
          entry_ = 1;
        }
      }
    } else {
      action = Action::kEscape;
      showMouse(ui_);
      waitMouseChange(ui_);
    }
  } else if (const int entry = entryAt(m); left && entry >= 0) {
    // A separator line is not an entry: a click on it neither moves nor chooses.
    if (!isSeparator(entry)) {
      entry_ = entry;
      // A click on the top border sets entry 0 and ends the loop, but run stores commands only for
      // entries 1 and up, so nothing is chosen.
      if (!drag_) action = Action::kChoose;
    }
  } else if (left && !drag_) {
    action = Action::kEscape;
  }
  const int after[] = {menu_, entry_, drag_, isOpen_};
  rulesChanged_ = action != Action::kNone ||
                  !std::equal(std::begin(before), std::end(before), std::begin(after));
  // The mouse is recorded after any waitMouseChange, so run's idle test compares against what the
  // rules actually saw.
  lastApplied_ = ui_.input.mouse;
  return action;
}

MenuLoop::Action MenuLoop::handleKey() {
  const std::string& key = ui_.input.key;
  const int scanCode = ui_.input.scan;
  if (key == "\x1b") return Action::kEscape;
  // A typed letter chooses a matching entry when the menu is open, or opens a matching title's
  // menu when it is closed. An unmatched letter falls through to the navigation keys below.
  if (key.size() == 1 && key[0] != '\r') {
    const char c = upper(key[0]);
    if (isOpen_) {
      for (int k = 1; k <= entryCount(); ++k) {
        const char s = current().entries[static_cast<std::size_t>(k - 1)].shortcut;
        if (s != 0 && upper(s) == c) {
          entry_ = k;
          return Action::kChoose;
        }
      }
    } else {
      for (int k = 1; k <= menuCount_; ++k) {
        const char s = ui_.menus[static_cast<std::size_t>(k - 1)].titleShortcut;
        if (s != 0 && upper(s) == c) {
          menu_ = k;
          isOpen_ = true;
          entry_ = 1;
          return Action::kNone;
        }
      }
    }
  }
  // Enter or Down on the closed bar only opens the menu; they neither choose nor move.
  if (!isOpen_ && (key == "\r" || scanCode == scan::kDown)) {
    isOpen_ = true;
    entry_ = 1;
    return Action::kNone;
  }
  const int n = entryCount();
  if (scanCode == scan::kUp && n > 0) {
    // Up and Down wrap around the entries and keep stepping past separators.
    do entry_ = entry_ <= 1 ? n : entry_ - 1;
    while (isSeparator(entry_));
  } else if (scanCode == scan::kDown && n > 0) {
    do entry_ = entry_ >= n ? 1 : entry_ + 1;
    while (isSeparator(entry_));
  } else if (scanCode == scan::kLeft) {
    // Left and Right wrap among the shown titles and keep entry_ unchanged; redraw clamps it to
    // the new menu's size.
    menu_ = menu_ <= 1 ? menuCount_ : menu_ - 1;
  } else if (scanCode == scan::kRight) {
    menu_ = menu_ >= menuCount_ ? 1 : menu_ + 1;
  }
  return key == "\r" ? Action::kChoose : Action::kNone;
}

void MenuLoop::run() {
  // The screen is saved after the highlighted title line is drawn, so each restoreScreen brings
  // the bar back highlighted without the drop-down.
  drawTitleLine(ui_, true);
  hideMouse(ui_);
  saveScreen(ui_);
  Action action = Action::kNone;
  pollMouse(ui_);
  // A button already down on entry, as when the bar was opened by a click, is handled before
  // anything is drawn.
  if (ui_.input.mouse.buttons != 0) {
    if (ui_.input.mouse.row == 1 && (ui_.input.mouse.buttons & 1) &&
        titleAt(ui_.input.mouse.column) == 0)
      action = Action::kEscape; // a click on row 1 beside the titles
    else action = applyMouseRules();
  }
  while (action == Action::kNone) {
    redraw();
    // Waiting here for Alt to be released keeps the Alt that opened the bar from being read as Esc
    // at once.
    waitWhileAltHeld(ui_);
    bool releasedDrag = false;
    for (;;) {
      pollInput(ui_);
      const MouseState& m = ui_.input.mouse;
      if (drag_ && m.buttons == 0) {
        releasedDrag = true; // the end of a drag chooses, as Enter does
        break;
      }
      if (!ui_.input.key.empty() || ui_.input.scan != 0 || shiftState(ui_, kShiftAlt) != 0) break;
      // A button held still that the rules have already seen changes nothing: wait for more.
      if (m.buttons != 0 && !(sameMouse(m, lastApplied_) && !rulesChanged_)) break;
      // The wait lasts at most 60 s. With a button held it wakes on new input, otherwise on any
      // key.
      ui_.platform.wait(60000,
                        m.buttons != 0 ? Platform::WakeOn::kNewInput : Platform::WakeOn::kAnyKey);
    }
    if (releasedDrag) {
      // Reports can arrive faster than the loop polls: an entry under the pointer at the
      // release is the one the user dragged to.
      if (const int entry = entryAt(ui_.input.mouse); entry >= 1 && !isSeparator(entry))
        entry_ = entry;
      action = Action::kChoose;
    } else if (shiftState(ui_, kShiftAlt) != 0) {
      action = Action::kEscape; // Alt acts as Esc
    } else if (ui_.input.mouse.buttons != 0) {
      action = applyMouseRules();
    } else {
      action = handleKey();
    }
  }
  selectNormalColours(ui_);
  // A command is stored only for a real entry of an open menu; an Esc or a top-border click leaves
  // pendingCommand as it was.
  if (action == Action::kChoose && entry_ >= 1 && entry_ <= entryCount() && isOpen_)
    ui_.wait.pendingCommand = current().entries[static_cast<std::size_t>(entry_ - 1)].command;
  hideMouse(ui_);
  restoreScreen(ui_);
  drawTitleLine(ui_, false);
  ui_.input.key.clear();
  // Waiting for the release keeps the click that closed the menu from reaching the screen
  // underneath.
  waitMouseRelease(ui_);
  showMouse(ui_);
}

} // namespace

void runMenuBar(Ui& ui, int& menu, bool& isOpen) {
  // With no menus, the call returns before menu and isOpen are touched.
  if (ui.menus.empty()) return;
  MenuLoop(ui, menu, isOpen).run();
}

void altMenuKey(Ui& ui) {
  drawTitleLine(ui, true);
  bool extended = false;
  // The titles stay highlighted while Alt is held. An extended key pressed meanwhile ends the
  // wait.
  while (shiftState(ui, kShiftAlt) != 0) {
    waitEvent(ui, kPollOnce);
    if (ui.input.scan != 0) {
      extended = true;
      break;
    }
    if (ui.input.key.empty() && shiftState(ui, kShiftAlt) != 0)
      ui.platform.wait(60000, Platform::WakeOn::kNewInput); // Alt still held: wait for more
  }
  // Alt pressed and released alone opens the bar, closed, on the first menu.
  if (!extended) {
    int menu = 1;
    bool open = false;
    runMenuBar(ui, menu, open);
    return;
  }
  const char c = altKeyChar(ui.input.scan);
  // The character is kept as pendingShortcut and as the input key. It is reset to ' ' only when a
  // title matches and that menu is opened instead.
  ui.wait.pendingShortcut = c;
  ui.input.key.assign(1, c);
  int found = 0;
  for (std::size_t k = 0; k < ui.menus.size() && found == 0; ++k)
    if (c != 0 && ui.menus[k].titleShortcut != 0 && upper(ui.menus[k].titleShortcut) == upper(c))
      found = static_cast<int>(k) + 1;
  if (found != 0) {
    ui.wait.pendingShortcut = ' ';
    bool open = true;
    runMenuBar(ui, found, open);
  } else if (c >= 1 && c <= 10) {
    ui.platform.bell();
  }
  drawTitleLine(ui, false);
}

} // namespace kw
