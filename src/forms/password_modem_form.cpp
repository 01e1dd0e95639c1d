// The password and modem form, the password file and the password-required check.
#include "forms/password_modem_form.h"

#include <cctype>
#include <cerrno>
#include <cstring>

#include "platform/cp437.h"
#include "platform/errors.h"
#include "storage/file_layer.h"
#include "ui/primitives.h"

namespace kw {
namespace {

// The password record is opened through openPrivate, not kept among the shared records: each use
// opens the file, works on it and closes it.
void openPasswordFile(RecordFile& file) { file.openPrivate(layout::kPassword); }

void writeDialMethod(Ui& ui, char method) {
  // Field values "1" and "2" come from enterModemSettings. Any other byte, including a NUL in a
  // never-written record, is shown as Tone.
  printAt(ui, 9, 38, method == '2' ? "(P)ulse T-P   " : "(T)one  T-P   ");
}

void enterPassword(Forms& forms) {
  Ui& ui = forms.ui;
  ui.screen.setCursorVisible(false);
  selectFormColours(ui);
  // Blanks the 8 cells of "PW Saved" from an earlier entry.
  printAt(ui, 4, 50, std::string(8, ' '));
  printAt(ui, 6, 50, "You MUST enter this");
  RecordFile file;
  openPasswordFile(file);
  // The editor sits on the seven "?" that the form line draws. "Enter Password" plus 11 blanks
  // from column 13 puts "(" at 38, and the marks at 40 to 46.
  const FieldEditResult r = editField(forms, 6, 40, 7, '?', EscMode::kEndsField, kPasswordMask);
  if (!r.text.empty()) {
    // The record is read first so that any other bytes of it are written back unchanged; only
    // field 1 is replaced.
    file.read(1);
    file.setField(1, r.text);
    file.write(1);
  }
  file.close();
  ui.screen.setCursorVisible(false);
  selectFormColours(ui);
  // "Re-Enter to change " has the same 19 cells as "You MUST enter this", so it covers that text
  // completely.
  printAt(ui, 6, 50, "Re-Enter to change ");
  printAt(ui, 4, 50, "PW Saved");
}

// Waits for one of `keys` (compared without regard to case) with the cursor at (row, column).
char askKey(Ui& ui, int row, int column, std::string_view keys) {
  for (;;) {
    // The cursor is placed and shown again on each key, so a rejected key leaves it where the
    // answer goes. Only a listed letter ends the wait.
    ui.screen.locate(row, column);
    ui.screen.setCursorVisible(true);
    const KeyWord k = waitForKey(ui);
    const char c = static_cast<char>(std::toupper(k.ch));
    if (k.ch != 0 && keys.find(c) != std::string_view::npos) return c;
  }
}

void enterModemSettings(Forms& forms) {
  Ui& ui = forms.ui;
  RecordFile& modem = forms.records.modem;
  ui.screen.setCursorVisible(false);
  selectFormColours(ui);
  // Blanks the 11 cells of "Modem Saved".
  printAt(ui, 8, 52, std::string(11, ' '));
  const char dial = askKey(ui, 9, 39, "TP");
  printAt(ui, 9, 39, std::string(1, dial));
  // Column 39 is the letter inside "(T)one" or "(P)ulse" drawn from column 38, and column 41 is
  // the rest of the word, so both are rewritten to match the choice.
  printAt(ui, 9, 41, dial == 'T' ? "one " : "ulse");
  const char port = askKey(ui, 11, 39, "12");
  printAt(ui, 11, 39, std::string(1, port));
  const char speed = askKey(ui, 13, 39, "12");
  printAt(ui, 13, 39, std::string(1, speed));
  const char inUse = askKey(ui, 15, 39, "YN");
  printAt(ui, 15, 39, std::string(1, inUse));
  modem.setField(field::kComPort, std::string(1, port));
  modem.setField(field::kBaudRate, std::string(1, speed));
  modem.setField(field::kModemInUse, std::string(1, inUse));
  // Stored as "1" for tone and "2" for pulse, the values that writeDialMethod reads.
  modem.setField(field::kDialMethod, dial == 'T' ? "1" : "2");
  modem.write(1);
  ui.screen.setCursorVisible(false);
  printAt(ui, 8, 52, "Modem Saved");
  // The record is read back from the disk after the synced write, so the in-memory copy matches
  // the file.
  modem.read(1);
}

} // namespace

void securePasswordFile() {
  if (!files::makeOwnerOnlyIfPresent(kPasswordFile))
    throw FatalError(std::string("cannot keep \"") + kPasswordFile +
                     "\" for its owner only: " + std::strerror(errno));
}

PasswordState readStoredPassword() {
  RecordFile file;
  openPasswordFile(file);
  PasswordState state;
  file.read(1);
  // A record never written whole (NUL bytes only) holds no password anyone could type.
  state.passwordMissing =
      file.recordCount() == 0 || file.field(1).find_first_not_of('\0') == std::string::npos;
  state.password = state.passwordMissing ? "" : withoutTrailingBlanks(file.field(1));
  return state;
}

void drawPasswordModemForm(Forms& forms) {
  Ui& ui = forms.ui;
  const RecordFile& modem = forms.records.modem;
  selectNormalColours(ui);
  // Clears 40 cells of the top row in normal colours before the frame is drawn.
  printAt(ui, 1, 1, std::string(40, ' '));
  drawFormFrame(ui);
  drawHelpBox(ui, 19);
  selectFormColours(ui);
  drawFormTitle(ui, 17, "Password & Modem");
  selectNormalColours(ui);
  printAt(ui, 4, 13, " Password ");
  selectFormColours(ui);
  printAt(ui, 6, 13, "Enter Password           ( ??????? ) You MUST enter this");
  selectNormalColours(ui);
  printAt(ui, 8, 13, " Modem ");
  selectFormColours(ui);
  writeDialMethod(ui, modem.field(field::kDialMethod)[0]);
  ui.screen.print("Default=Tone");
  printAt(ui, 11, 13,
          "Enter Com Port 1 or 2    (" + modem.field(field::kComPort) + ")     1-2   Default=1");
  printAt(ui, 13, 13,
          "Baud 1200=1    2400=2    (" + modem.field(field::kBaudRate) +
              ")     1-2   Default=1200");
  printAt(ui, 15, 13,
          "NO Modem, just pop-up #  (" + modem.field(field::kModemInUse) +
              ")     Y-N   Default=Yes Modem");
  printAt(ui, 20, 12, "Enter the password to return to the Configuration Menu");
  printAt(ui, 21, 12, "once you have gone to the KidsWardens Screen.");
  printAt(ui, 23, 12, "Press <P> for password, <M> for Modem, <Esc>=Exit & Save");
  ui.status.showPrompt(ui, "Enter password to return from Sitter Screen and view Activity log");
  selectFormColours(ui);
}

void runPasswordModemForm(Forms& forms) {
  Ui& ui = forms.ui;
  leftButtonPresses(ui);
  KeyWord key;
  while (nextCommandKey(ui, key)) {
    const char c = static_cast<char>(std::toupper(key.ch));
    // Esc is tested on the raw character. P and M are accepted in either case because of the
    // toupper.
    if (key.ch == 27) return;
    if (c == 'P') enterPassword(forms);
    else if (c == 'M') enterModemSettings(forms);
  }
}

bool passwordRequiredCheck(Forms& forms) {
  // The file is read afresh on each call, so a password entered earlier in the same run is
  // counted.
  if (!readStoredPassword().passwordMissing) return true;
  Ui& ui = forms.ui;
  ui.platform.tone(2675, 1);
  ui.platform.tone(5634, 0.5);
  drawHelpBox(ui, 18);
  ui.screen.setCursorVisible(false);
  printAt(ui, 20, 27, "Please  ENTER  a password!");
  pauseSeconds(ui, 3);
  return false;
}

} // namespace kw
