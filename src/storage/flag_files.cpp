// Reading and writing the flag files, each a record of one byte.
#include "storage/flag_files.h"

#include <string>

#include "storage/record_file.h"

namespace kw {
namespace {

void openFlag(RecordFile& file, const char* name) { file.open(name, 1, {1}); }

// Writes one byte as the file's record and reads it back.
char writeFlag(const char* name, char value) {
  RecordFile file;
  openFlag(file, name);
  file.setField(1, std::string(1, value));
  file.write(1);
  file.read(1);
  return file.buffer()[0];
}

} // namespace

char readRebootFlag() {
  RecordFile file;
  openFlag(file, kRebootFlagFile);
  if (file.recordCount() == 0) {
    file.setField(1, std::string(1, kRebootFlagNormal));
    file.write(1);
  }
  file.read(1);
  return file.buffer()[0];
}

void writeRebootFlag(char value) { writeFlag(kRebootFlagFile, value); }

char readWallpaperChoice() {
  RecordFile file;
  openFlag(file, kWallpaperFile);
  file.read(1);
  return file.buffer()[0];
}

char writeWallpaperChoice(char choice) { return writeFlag(kWallpaperFile, choice); }

} // namespace kw
