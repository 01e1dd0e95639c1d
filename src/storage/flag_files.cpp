// Reading and writing the flag files, each a record of one byte.
#include "storage/flag_files.h"

#include <cerrno>
#include <cstring>
#include <string>

#include "platform/errors.h"
#include "storage/file_layer.h"

#include "storage/record_file.h"

namespace kw {
namespace {

// Every flag file is one record of a single one-byte field, created with the default owner-only
// mode when missing.
void openFlag(RecordFile& file, const char* name) { file.open(name, 1, {1}); }

// Writes one byte as the file's record and reads it back.
char writeFlag(const char* name, char value) {
  RecordFile file;
  openFlag(file, name);
  file.setField(1, std::string(1, value));
  file.write(1);
  // Reading back after the synced write makes the answer what the file really holds, not what was
  // asked.
  file.read(1);
  return file.buffer()[0];
}

} // namespace

void holdDataFolder() {
  // The descriptor is kept and never closed, so the lock lasts the whole run; a second call
  // returns at once instead of locking again.
  static int held = -1;
  if (held >= 0) return;
  const int fd = files::lockFile(kRebootFlagFile);
  if (fd >= 0) {
    held = fd;
    return;
  }
  if (errno == EWOULDBLOCK)
    throw FatalError("Another KidsWarden is using this data folder: only one may at a time.");
  throw FatalError(std::string("cannot open \"") + kRebootFlagFile + "\": " + std::strerror(errno));
}

char readRebootFlag() {
  RecordFile file;
  openFlag(file, kRebootFlagFile);
  // An empty file gets the normal value written first; on a disk that cannot be written, that
  // write throws.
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
  // A file never written reads as a NUL byte, since read fills past the file's end with NUL.
  file.read(1);
  return file.buffer()[0];
}

char writeWallpaperChoice(char choice) { return writeFlag(kWallpaperFile, choice); }

} // namespace kw
