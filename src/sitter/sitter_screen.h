// The sitter's screen: the key table, its clock line, the parents' number, the password box
// and the key loop.
#pragma once

#include <string>

#include "forms/forms.h"
#include "sitter/sitter_state.h"

namespace kw {

// The sitter's help line on row 25.
extern const char* const kSitterStatusText;
// Shown for each character typed into the password box, over its asterisks.
constexpr char kPromptMask = '\xFE';

enum class PasswordResult { kAccepted, kRefused, kCancelled };

class SitterScreen {
public:
  explicit SitterScreen(Forms& forms) : forms_(forms), ui_(forms.ui) {}

  // Rows 1 to 25: the key table, the clock line, the red cross and the help line; the
  // per-drawing state is reset and re-boot recovery ends.
  void draw();
  // "Time " and the hour in 12-hour numbering with the minutes, at row 24, column 69.
  void drawClockLine();
  // The number F10 calls: the place where the parents should be now.
  void chooseParentsNumber();
  // The password box; a wrong password is logged.
  PasswordResult promptPassword();

  SitterState& state() { return state_; }

private:
  Forms& forms_;
  Ui& ui_;
  SitterState state_;
};

} // namespace kw
