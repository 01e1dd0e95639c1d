// The two one-byte flag files: the re-boot guard and the wallpaper choice.
#pragma once

namespace kw {

constexpr const char* kRebootFlagFile = "edchk.nst";
constexpr const char* kWallpaperFile = "walpr.nst";

// The re-boot guard: "0" while the sitter's screen is in use, "5" otherwise.
constexpr char kRebootFlagSitterScreen = '0';
constexpr char kRebootFlagNormal = '5';

// Holds the data folder for this run alone: a second program started on the same folder
// would clear the re-boot guard under the sitter's screen. Throws FatalError when another
// one holds it. The hold lasts until the program ends.
void holdDataFolder();

// Reads the re-boot guard, first writing "5" into a new (empty) file.
char readRebootFlag();
void writeRebootFlag(char value);

// The wallpaper choice: '2' for the wallpaper, anything else for the custom screen
// ('\0' when never chosen).
char readWallpaperChoice();
// Writes the choice and answers what the file then holds.
char writeWallpaperChoice(char choice);

} // namespace kw
