// The bytes the program writes for each action, against the fewest an xterm needs.
#pragma once

#include <string>

namespace kwbench {

// Runs the scenario and prints its tables; 0 when it ran.
int bytesPerAction(const std::string& program, int idleSeconds);

} // namespace kwbench
