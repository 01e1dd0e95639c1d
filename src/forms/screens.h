// runScreen's table: one row for each screen code with how the screen is drawn, the record
// it edits, its slots and saved message, and how it runs.
#pragma once

#include "forms/form_engine.h"

namespace kw {

struct ScreenEntry {
  ScreenCode code;
  // Draws the form before runScreen enters it (the dispatcher calls it); null for none.
  void (*draw)(Forms& forms);
  // The record the screen edits; null for none.
  RecordFile& (*record)(Records& records);
  // The slots, prompt and saved message of a form run by the common command loop; null when
  // the screen runs a loop of its own.
  const FormScreen& (*form)();
  // What runScreen does for this code, with the sitter's screen its caller handed over;
  // null: nothing yet.
  void (*run)(Forms& forms, const ScreenEntry& entry, const SitterScreenRow& sitter);
};

const ScreenEntry& screenEntry(ScreenCode code);

} // namespace kw
