// What the sitter's screen shows when the disk does not take a write: the file and the
// system's reason in a box, and, when the screen is left, how many log entries still wait.
#pragma once

#include <cstddef>

#include "storage/kept_writes.h"
#include "ui/ui.h"

namespace kw {

// How long a box waits for the key that clears it.
constexpr std::int64_t kDiskTroubleMs = 120000;

// Shows each problem not shown yet, one box each; true when any was shown (the screen
// under it is then to be drawn again). The key that clears a box is consumed; while a key
// typed before is still waiting, nothing is shown yet.
bool showWriteProblems(Ui& ui, KeptWrites& kept);
// "N entries of the activity log are not on the disk yet", when any are kept.
void showKeptEntries(Ui& ui, std::size_t count);

} // namespace kw
