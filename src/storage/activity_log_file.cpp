// Appending to and reading the activity log's file.
#include "storage/activity_log_file.h"

#include <cerrno>
#include <cstring>

#include "platform/errors.h"
#include "storage/file_layer.h"
#include "storage/record_file.h"
#include "storage/records.h"

namespace kw {
namespace {

// The log is the parents' record of the evening: it is opened as a secret is, never through
// a symbolic link, and kept for its owner only.
void openLog(RecordFile& file) { file.openPrivate(layout::kActivityLog); }

} // namespace

void appendLogEntry(std::string_view text) {
  RecordFile file;
  openLog(file);
  // After the last whole record: a record torn by a crash is written over (when less than
  // half of it got to the disk) or kept, but never hides the entries before it.
  const auto number = static_cast<int>(file.recordCount() + 1);
  file.setField(1, text);
  file.write(number);
}

ActivityLogReader::ActivityLogReader() {
  RecordFile file;
  openLog(file);
  count_ = file.recordCount();
}

std::string ActivityLogReader::entry(std::int64_t number) {
  RecordFile file;
  openLog(file);
  file.read(static_cast<int>(number));
  return file.field(1);
}

void clearActivityLog() {
  if (!files::remove(layout::kActivityLog.file))
    throw FatalError(std::string("cannot delete \"") + layout::kActivityLog.file +
                     "\": " + std::strerror(errno));
  RecordFile file;
  openLog(file); // a new, empty log
}

} // namespace kw
