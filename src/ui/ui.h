// The user-interface context every screen draws and waits through: the platform, the
// colour scheme, the last polled input, the menu results and the screen slot.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "ui/menu_table.h"
#include "ui/status_line.h"

namespace kw {

// The four colour numbers chosen on the colour screen.
struct ColourScheme {
  int text = 1;
  int background = 7;
  int window = 7;
  int cursor = 1;
  bool operator==(const ColourScheme&) const = default;
};

struct MouseState {
  int column = 1;
  int row = 1;
  int buttons = 0; // bit 0 left, bit 1 right, bit 2 middle
};

// What the last pollInput saw.
struct InputState {
  std::string key; // one character, or empty (no key, or an extended key)
  int scan = 0;    // the scan code of an extended key, else 0
  MouseState mouse;
};

// What the wait and the menu bar keep from one call to the next.
struct WaitState {
  // Clock updates without news, towards the idle pause.
  int idleCount = 0;
  // The menu bar is open: the wait does not open it again.
  bool menuBusy = false;
  // What the menu bar chose: an entry's command, or an Alt+letter no title has.
  MenuCommand pendingCommand = MenuCommand::kNone;
  char pendingShortcut = ' ';
  // The held button the wait last handed back: seen again with nothing new, it is no news,
  // and the wait blocks instead of handing it back again and again.
  MouseState heldSeen;
  bool heldReported = false;
};

// The drawing context every screen works through: the platform, the colours, the last
// polled input, the menus and row 25; and, apart, the wait's own state.
struct Ui {
  explicit Ui(Platform& p) : platform(p), screen(p.screen()) {}

  Platform& platform;
  TextScreen& screen;
  ColourScheme scheme;
  InputState input;
  bool mouseAbsent = false;
  int screenRows = 25;
  std::vector<CellWord> monoSlot; // the screen slot on a monochrome display
  MenuTable menus;
  // Row 25 and its clock.
  StatusLine status;

  WaitState wait;
};

} // namespace kw
