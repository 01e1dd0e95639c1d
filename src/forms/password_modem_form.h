// The password and modem settings form, the password file and the check that a password
// is stored before the sitter's screen opens.
#pragma once

#include <string>

#include "forms/form_engine.h"

namespace kw {

constexpr const char* kPasswordFile = layout::kPassword.file;
// Shown for each typed password character: a password is never shown in the clear.
constexpr char kPasswordMask = '*';

struct PasswordState {
  std::string password; // without trailing blanks
  bool passwordMissing = true;
};

PasswordState readStoredPassword();
// Makes an existing password file readable by its owner only (a file copied in, or kept
// from an older version); throws FatalError naming the file when that cannot be done.
void securePasswordFile();
void drawPasswordModemForm(Forms& forms);
void runPasswordModemForm(Forms& forms);
// True when a password is stored; otherwise the refusal (two tones, "Please  ENTER  a
// password!", 3 seconds) and false.
bool passwordRequiredCheck(Forms& forms);

} // namespace kw
