// The form frame, the field editor, the edit pass, the form command loop and runScreen.
#include "forms/form_engine.h"

#include <stdexcept>
#include <string>

#include "forms/screens.h"
#include "platform/cp437.h"
#include "ui/primitives.h"

namespace kw {
namespace {

// ASCII codes of the three keys the field editor and the command loop act on.
constexpr char kEsc = 27, kEnter = 13, kBackspace = 8;
// Cap on each idle wait; the loops that use it look for a key again after every wait.
constexpr std::int64_t kLongWaitMs = 60000;

// With 59 fill characters, a line printed from column 10 has its corners at columns 10 and 70,
// matching the side bars.
std::string frameLine(const char* left, const char* right) { return doubleLine(left, 59, right); }

} // namespace

// Only the two end strings pass through cp437; the middle is the given byte repeated width times.
std::string doubleLine(std::string_view left, int width, std::string_view right) {
  return cp437(left) + std::string(static_cast<std::size_t>(width), '\xCD') + cp437(right);
}

// The interior, rows 3 to 16 and columns 11 to 69, is blanked before the border is drawn, so
// nothing of the previous form shows through.
void drawFormFrame(Ui& ui) {
  selectFormColours(ui);
  ui.screen.setCursorVisible(false);
  for (int r = 3; r <= 16; ++r) printAt(ui, r, 11, std::string(59, ' '));
  printAt(ui, 2, 10, frameLine("╔", "╗"));
  for (int r = 3; r <= 16; ++r) {
    printAt(ui, r, 10, cp437("║"));
    printAt(ui, r, 70, cp437("║"));
  }
  printAt(ui, 17, 10, frameLine("╚", "╝"));
}

void drawFormTitle(Ui& ui, int column, std::string_view title) {
  printAt(ui, 2, column, cp437("╡") + " " + std::string(title) + " " + cp437("╞"));
}

// The bottom border is fixed at row 24 and the blanked interior runs to row 23, so topRow sets
// only the height. With 19 it leaves rows 20 to 23, the rows drawFormKeyHelp writes.
void drawHelpBox(Ui& ui, int topRow) {
  selectFormColours(ui);
  for (int r = topRow + 1; r <= 23; ++r) printAt(ui, r, 11, std::string(59, ' '));
  printAt(ui, topRow, 10, frameLine("╔", "╗"));
  printAt(ui, topRow, 17, cp437("╡ Help ╞"));
  for (int r = topRow + 1; r <= 23; ++r) {
    printAt(ui, r, 10, cp437("║"));
    printAt(ui, r, 70, cp437("║"));
  }
  printAt(ui, 24, 10, frameLine("╚", "╝"));
}

void drawFormKeyHelp(Ui& ui) {
  selectFormColours(ui);
  printAt(ui, 20, 12, cp437("<A>          ─  Add an entry to this screen      "));
  printAt(ui, 21, 12, cp437("<Enter>      ─  Skip to next line (leave as is)"));
  printAt(ui, 22, 12, cp437("<Backspace>  ─  Erase character"));
  printAt(ui, 23, 12, cp437("<Esc>        ─  Exit & Save") + std::string(15, ' '));
}

void printField(Ui& ui, int row, int column, const RecordFile& file, int field) {
  printAt(ui, row, column, file.field(field));
}

// Polls the devices before asking the keyboard, so input that arrived since the last poll is seen;
// it never waits.
bool readKeyNow(Ui& ui, KeyWord& key) {
  ui.platform.pollDevices();
  Keyboard& kb = ui.platform.keyboard();
  if (!kb.keyWaiting()) return false;
  key = kb.readKey();
  return true;
}

KeyWord waitForKey(Ui& ui) {
  KeyWord key;
  while (!readKeyNow(ui, key)) ui.platform.wait(kLongWaitMs);
  return key;
}

// The deadline is on the monotonic clock and each wait lasts only the time left. With ms of 0 or
// less, the keyboard is checked exactly once.
bool waitForKeyWithin(Ui& ui, std::int64_t ms, KeyWord& key) {
  const std::int64_t end = ui.platform.monotonicMs() + ms;
  for (;;) {
    if (readKeyNow(ui, key)) return true;
    const std::int64_t now = ui.platform.monotonicMs();
    if (now >= end) return false;
    ui.platform.wait(end - now);
  }
}

// A left-button press ends the wait with false even when a key was read in the same round, and
// that key is taken and dropped.
bool nextCommandKey(Ui& ui, KeyWord& key) {
  for (;;) {
    const bool got = readKeyNow(ui, key);
    if (leftButtonPresses(ui) >= 1) return false;
    if (got) return true;
    ui.platform.wait(kLongWaitMs);
  }
}

// The buffer starts empty whatever the screen shows, so the result is only what was typed, entered
// from column onward. A non-zero mask is echoed in place of each character while the buffer keeps
// the real one. For example, with width 5, typing "14:30" fills the slot and a sixth character
// only rings the bell.
FieldEditResult editField(Forms& forms, int row, int column, int width, char eraseChar,
                          EscMode escMode, char mask) {
  Ui& ui = forms.ui;
  std::string buffer;
  int cursor = column;
  for (;;) {
    ui.screen.locate(row, cursor);
    ui.screen.setCursorVisible(true);
    const KeyWord key = waitForKey(ui);
    const auto c = static_cast<unsigned char>(key.ch);
    // Zero, codes below 8 and bytes above 127 ring the bell; codes 9 to 31 other than Enter and
    // Esc are kept like printable characters.
    if (c == 0 || c < 8 || c > 127) {
      ui.platform.bell(); // extended keys and characters outside 8..127 are refused
      continue;
    }
    if (c == kBackspace) {
      if (buffer.empty()) {
        ui.platform.bell();
        continue;
      }
      --cursor;
      buffer.pop_back();
      selectFormColours(ui);
      // The cursor has already moved back, so eraseChar blanks the cell of the removed character.
      printAt(ui, row, cursor, std::string(1, eraseChar));
      continue;
    }
    if (c == kEnter) return {buffer, FieldKey::kEnter};
    if (c == kEsc) {
      if (escMode == EscMode::kDiscards) return {"", FieldKey::kEscape};
      return {buffer, FieldKey::kEscape};
    }
    if (static_cast<int>(buffer.size()) == width) {
      ui.platform.bell();
      continue;
    }
    selectFormColours(ui);
    printAt(ui, row, cursor, std::string(1, mask != 0 ? mask : static_cast<char>(c)));
    buffer += static_cast<char>(c);
    ++cursor;
  }
}

// Slots are visited in list order, and a field left with Enter and nothing typed keeps its record
// value. Both ways of finishing with a save write record 1 and show the form's saved message.
PassEnd runEditPass(Forms& forms, const FormScreen& form, RecordFile& record) {
  Ui& ui = forms.ui;
  const auto endOfPass = [&] {
    ui.screen.setCursorVisible(false);
    record.write(1); // "Saved" says it is on the disk: only once it is
    selectFormColours(ui);
    printAt(ui, form.savedRow, form.savedColumn, std::string(form.savedMessage));
    ui.screen.setCursorVisible(false);
  };
  bool typed = false; // a field of this pass holds what was typed
  for (std::size_t i = 0; i < form.slots.size(); ++i) {
    const FieldSlot& slot = form.slots[i];
    const FieldEditResult r =
        editField(forms, slot.row, slot.column, slot.width, ' ', EscMode::kEndsField);
    if (r.key == FieldKey::kEscape) {
      // Esc on an empty field leaves; what was typed in the fields before is in the record
      // already (the sitter's screen shows it), so it goes to the disk too, not lost at the
      // next start.
      if (r.text.empty() && !typed) return PassEnd::kAbandoned;
      if (!r.text.empty()) record.setField(slot.field, r.text);
      endOfPass();
      return PassEnd::kSavedByEsc;
    }
    if (!r.text.empty()) {
      record.setField(slot.field, r.text);
      typed = true;
    }
  }
  endOfPass();
  return PassEnd::kCompleted;
}

// 'A' starts an edit pass and Esc leaves. Other keys are ignored, and a left-button press ends the
// loop through nextCommandKey.
void formCommandLoop(Forms& forms, const FormScreen& form, bool fromPrompt) {
  Ui& ui = forms.ui;
  if (!fromPrompt) {
    selectFormColours(ui);
    drawHelpBox(ui, 19);
    drawFormKeyHelp(ui);
    ui.status.showPrompt(ui, form.prompt, form.clearPromptRow);
  }
  selectFormColours(ui);
  // The press count is read and discarded here, before the first command key is awaited.
  leftButtonPresses(ui);
  RecordFile& record = formRecord(forms, form.screen);
  KeyWord key;
  while (nextCommandKey(ui, key)) {
    if (key.ch == 'A' || key.ch == 'a') {
      if (form.clearSavedMessage) printAt(ui, form.savedRow, form.savedColumn, std::string(9, ' '));
      const PassEnd end = runEditPass(forms, form, record);
      // A pass that ended with Esc leaves the form, unless the form stays open after a save.
      if (end == PassEnd::kAbandoned || (end == PassEnd::kSavedByEsc && !form.keepsOpenAfterSave))
        return;
      continue;
    }
    if (key.ch == kEsc) return;
  }
}

// A screen whose entry has no record function is a programming error, reported with
// std::logic_error instead of returning a reference.
RecordFile& formRecord(Forms& forms, ScreenCode screen) {
  const ScreenEntry& entry = screenEntry(screen);
  if (!entry.record)
    throw std::logic_error("screen " + std::to_string(static_cast<int>(screen)) +
                           " edits no record");
  return entry.record(forms.records);
}

// In re-boot recovery mode, the record files are opened and the sitter row's prepare step, if any,
// runs before the screen. A screen without a run function only has its cursor hidden.
void runScreen(Forms& forms, ScreenCode screen, const SitterScreenRow& sitter) {
  if (forms.modeFlag == kModeRebootRecovery) {
    // Back after a re-boot: the preparation of the start-up was skipped.
    openRecordFiles(forms.records);
    if (sitter.prepare) sitter.prepare(forms);
  }
  const ScreenEntry& entry = screenEntry(screen);
  if (entry.run) entry.run(forms, entry, sitter);
  forms.ui.screen.setCursorVisible(false); // a pass left with Esc leaves the editor's cursor on
}

} // namespace kw
