// KidsWarden: reads the command line, builds the real platform on this terminal and runs the
// program in its data folder.
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <string>

#include "platform/terminal_platform.h"
#include "shell/startup.h"

namespace {

constexpr const char* kUsage =
    "Usage: kidswarden [FOLDER]\n"
    "The baby-sitter's guide: the parents fill in its forms, the sitter uses its key table.\n"
    "\n"
    "FOLDER holds the data files (created when missing); the default is the current folder.\n"
    "The terminal must be at least 80 columns by 25 rows.\n"
    "\n"
    "  --help     show this help and leave\n"
    "  --version  show the version and leave\n"
    "\n"
    "KIDSWARDEN_COM1 and KIDSWARDEN_COM2 name the devices of COM1 and COM2\n"
    "(default /dev/ttyS0 and /dev/ttyS1).\n";

// Makes `folder` (and the folders above it) when missing, then works in it.
bool enterDataFolder(const std::string& folder) {
  for (std::size_t at = 1; at <= folder.size(); ++at) {
    if (at != folder.size() && folder[at] != '/') continue;
    const std::string part = folder.substr(0, at);
    // The family's data: a folder made here is for its owner only.
    if (mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) return false;
  }
  return chdir(folder.c_str()) == 0;
}

} // namespace

int main(int argc, char** argv) {
  std::string folder;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--help" || arg == "-h") {
      std::fputs(kUsage, stdout);
      return 0;
    }
    if (arg == "--version") {
      std::printf("kidswarden %s\n", KW_VERSION);
      return 0;
    }
    if ((arg.size() > 1 && arg[0] == '-') || !folder.empty()) {
      std::fprintf(stderr, "kidswarden: %s: %s\nTry 'kidswarden --help'.\n",
                   arg[0] == '-' ? "unknown option" : "one data folder only", arg.c_str());
      return 2;
    }
    folder = arg;
  }
  // Without a terminal nothing could be shown: say so before anything is made on disk.
  if (!isatty(0) || !isatty(1)) {
    std::fputs("kidswarden: KidsWarden must be started in a terminal.\n", stderr);
    return 1;
  }
  if (!folder.empty() && !enterDataFolder(folder)) {
    std::fprintf(stderr, "kidswarden: cannot use the data folder \"%s\": %s\n", folder.c_str(),
                 std::strerror(errno));
    return 1;
  }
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
