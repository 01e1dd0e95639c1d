// The form engine: runScreen, the frame and help box, the field editor, the edit pass and
// the command loop every configuration form runs.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "forms/forms.h"
#include "platform/keyboard.h"

namespace kw {

// Screen codes of runScreen: 0 the preparation at start-up, 1 to 10 the forms, 11 the
// sitter's screen.
enum class ScreenCode {
  kPrepare = 0,
  kWorkSchool = 1,
  kWhereabouts = 2,
  kSecondary = 3,
  kEmergency = 4,
  kAlarms = 5,
  kSpecialMisc = 6,
  kPasswordModem = 7,
  kSitters = 8,
  kMiscInfo = 9,
  kDescriptions = 10,
  kSitter = 11,
};

struct FieldSlot {
  int row, column, width;
  int field; // field number in the record
};

struct FormScreen {
  ScreenCode screen;
  std::string_view prompt;
  bool clearPromptRow;
  std::vector<FieldSlot> slots;
  std::string_view savedMessage;
  int savedRow, savedColumn;
  bool clearSavedMessage; // "A" first blanks nine cells at the message's place
  // The form keeps waiting after a pass that Esc ended with a saved text (the alarm form).
  bool keepsOpenAfterSave = false;
};

enum class FieldKey { kEnter, kEscape };
enum class EscMode { kEndsField, kDiscards };

struct FieldEditResult {
  std::string text; // CP437, as typed
  FieldKey key;
};

// How an edit pass ended.
enum class PassEnd {
  kCompleted,  // Enter on the last slot: record written, message shown
  kSavedByEsc, // Esc with a text: stored, record written, message shown
  kAbandoned   // Esc with nothing typed: nothing written
};

// A line of a double-line box: `left`, `width` times "═", `right`.
std::string doubleLine(std::string_view left, int width, std::string_view right);
// The frame (rows 2 to 17, columns 10 to 70) and a form's title on its top line.
void drawFormFrame(Ui& ui);
void drawFormTitle(Ui& ui, int column, std::string_view title);
void drawHelpBox(Ui& ui, int topRow);
void drawFormKeyHelp(Ui& ui);

// Reads one key without waiting; false when none is there.
bool readKeyNow(Ui& ui, KeyWord& key);
// Waits for a key (the platform's blocking wait between polls).
KeyWord waitForKey(Ui& ui);
// Waits at most `ms` for a key and takes it; false when the time ran out.
bool waitForKeyWithin(Ui& ui, std::int64_t ms, KeyWord& key);
// The wait of a form's command loop: true with the next key, false when a press of the left
// button leaves the form (a key read in the same turn is dropped).
bool nextCommandKey(Ui& ui, KeyWord& key);

// The single-line editor. `mask`, when not 0, is shown for each typed character instead
// of the character (passwords).
FieldEditResult editField(Forms& forms, int row, int column, int width, char eraseChar,
                          EscMode escMode, char mask = 0);

// One run through a form's slots on `record`.
PassEnd runEditPass(Forms& forms, const FormScreen& form, RecordFile& record);
// The record that a form edits.
RecordFile& formRecord(Forms& forms, ScreenCode screen);
// The waiting loop of a form whose drawing routine has run. `fromPrompt`: the help box and
// the prompt are already on the screen (the where-you-will-be form).
void formCommandLoop(Forms& forms, const FormScreen& form, bool fromPrompt = false);

// The sitter's screen as its caller hands it to runScreen: the preparation of screen code 0
// (and of a return after a re-boot), and code 11 itself. Either may be null: nothing then.
struct SitterScreenRow {
  void (*prepare)(Forms& forms) = nullptr;
  void (*run)(Forms& forms) = nullptr;
};

// The one entry into every form and the sitter's screen.
void runScreen(Forms& forms, ScreenCode screen, const SitterScreenRow& sitter = {});

// Writes a record field at a place as stored: full width, NUL bytes as blank cells.
void printField(Ui& ui, int row, int column, const RecordFile& file, int field);

} // namespace kw
