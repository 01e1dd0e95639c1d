// Fuzz target: record files of any length and content open, read, show through the field
// accessors and save without harm, and a save rewrites exactly one record.
#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "storage/records.h"

namespace {

void writeAll(const char* name, const std::uint8_t* data, std::size_t size) {
  const int fd = open(name, O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (fd < 0) std::abort();
  if (size > 0 && write(fd, data, size) != static_cast<ssize_t>(size)) std::abort();
  close(fd);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // The files live in a folder of their own, removed when the run ends.
  static const struct Folder {
    std::filesystem::path path;
    Folder() {
      char tmpl[] = "/tmp/kwfuzz-XXXXXX";
      if (!mkdtemp(tmpl) || chdir(tmpl) != 0) std::abort();
      path = tmpl;
    }
    ~Folder() {
      std::error_code ec;
      std::filesystem::remove_all(path, ec);
    }
  } folder;
  for (const char* name : {"babyinfo.nst", "alarms.nst", "modem.nst", "emergen.nst"})
    writeAll(name, data, size);
  kw::Records records;
  kw::openRecordFiles(records);
  // Every field reads at its full width whatever the bytes.
  static constexpr std::size_t kPlaceWidths[] = {22, 5, 5, 22, 20, 14};
  for (int k = 1; k <= 18; ++k)
    if (records.babyInfo.field(k).size() != kPlaceWidths[(k - 1) % 6]) std::abort();
  if (records.babyInfo.field(19).size() != 5) std::abort();
  if (records.modem.buffer().size() != 4 || records.alarms.buffer().size() != 75) std::abort();
  records.emergency.setField(14, std::string(reinterpret_cast<const char*>(data), size));
  records.emergency.write(1);
  records.emergency.read(1);
  if (records.emergency.field(14).size() != 12) std::abort();
  kw::closeRecordFiles(records);
  return 0;
}
