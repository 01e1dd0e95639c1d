// The sitter information pages: nine baby-sitters, three a page in three files; filled in
// with the edit pass, and called through the modem.
#pragma once

#include "forms/form_engine.h"

namespace kw {

// Reads the three sitter files again (what the form changed without saving is dropped).
void readSitterFiles(Forms& forms);
// Page 1 to 3: the frame, the three sitters' labels and values, the page line and prompt.
void drawSitterPage(Forms& forms, int page);
// The form's key help in the tall help box.
void drawSitterHelp(Ui& ui);
// The calling keys' help in the same box.
void showCallingCommands(Ui& ui);

struct SitterChoice {
  bool dial = false;
  int page = 1;
  std::string number; // the chosen sitter's phone without trailing blanks
};
// The highlight bar over the sitters' phones: Enter dials, Esc cancels, PgDn turns the page,
// any other key moves to the next sitter.
SitterChoice chooseSitterToCall(Forms& forms, int page);
// Screen code 8: the form's command loop.
void runSitterInfoForm(Forms& forms);

} // namespace kw
