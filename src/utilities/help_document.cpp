// Starting the help document program through the command interpreter.
#include "utilities/help_document.h"

#include "storage/file_layer.h"
#include "ui/primitives.h"

namespace kw {

std::string helpCommandLine() {
  const std::string local = std::string("./") + kHelpProgram;
  if (files::isExecutable(local)) return local;
  return std::string(kHelpProgram) + " || { [ $? -eq 127 ] && printf '\\nPress Enter to return to "
                                     "the KidsWarden. ' && read reply; }";
}

void runHelpDocument(Ui& ui) {
  ui.platform.runCommand(helpCommandLine());
  selectNormalColours(ui);
}

} // namespace kw
