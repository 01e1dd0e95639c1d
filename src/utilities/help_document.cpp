// Starting the help document program through the command interpreter.
#include "utilities/help_document.h"

#include "storage/file_layer.h"
#include "ui/primitives.h"

namespace kw {

namespace {

// A path as one word for the shell, whatever it holds.
std::string quoted(const std::string& path) {
  std::string out = "'";
  for (char c : path) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

} // namespace

std::string helpCommandLine() {
  // The current folder, then beside the program, then where it is installed, then the path.
  const std::string local = std::string("./") + kHelpProgram;
  if (files::isExecutable(local)) return local;
  const std::string own = files::ownExecutableFolder();
  for (const std::string& folder :
       {own, own + "/../" KW_LIBEXEC_SUBDIR, std::string(KW_LIBEXEC_DIR)}) {
    const std::string path = folder + "/" + kHelpProgram;
    if (!folder.empty() && folder[0] == '/' && files::isExecutable(path)) return quoted(path);
  }
  return std::string(kHelpProgram) + " || { [ $? -eq 127 ] && printf '\\nPress Enter to return to "
                                     "the KidsWarden. ' && read reply; }";
}

void runHelpDocument(Ui& ui) {
  ui.platform.runCommand(helpCommandLine());
  selectNormalColours(ui);
}

} // namespace kw
