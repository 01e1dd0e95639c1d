// The command that runs while the terminal is handed over (a shell, the guide), leading its
// own process group, and the EXIT command made for it: what a signal that ends the program
// must end and clean up too.
#pragma once

#include <sys/types.h>

#include <string>

namespace kw::commandJob {

// The job's group (0 before it has started), its EXIT command and the terminal it runs on.
void set(pid_t group, const std::string& exitScript, const std::string& exitFolder, int terminal);
void clear();
// Ends a job that still runs (hung up, then killed if it does not go within a second), takes
// the terminal back and removes the EXIT command. Async-signal-safe.
void endFromSignal();
// Makes the program's process group the terminal's foreground again.
void takeForeground(int terminal);

} // namespace kw::commandJob
