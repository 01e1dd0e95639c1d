// The help document program and the command shell.
#pragma once

#include <string>

#include "ui/ui.h"

namespace kw {

constexpr const char* kHelpProgram = "KWDN-DOC.EXE";

// The command line that starts the help program: the one in the current folder first,
// then the one on the search path; a missing program is reported by the shell, which then
// waits for Enter so that its words can be read.
std::string helpCommandLine();
// Runs the help document program and selects the normal colours afterwards.
void runHelpDocument(Ui& ui);

} // namespace kw
