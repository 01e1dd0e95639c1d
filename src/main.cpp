// KidsWarden: builds the real platform on this terminal and runs the program.
#include <cstdio>
#include <exception>
#include <string>

#include "platform/terminal_platform.h"
#include "shell/startup.h"

int main() {
  std::string farewell;
  int status = 1;
  try {
    kw::TerminalPlatform platform(0, 1);
    kw::Program program(platform);
    status = runProgram(program);
    farewell = program.farewell;
    platform.shutdown();
  } catch (const std::exception& e) {
    std::fprintf(stderr, "kidswarden: %s\n", e.what());
    return 1;
  }
  if (!farewell.empty()) std::fputs(farewell.c_str(), stderr);
  return status;
}
