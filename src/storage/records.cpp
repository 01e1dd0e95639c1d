// Opening the record files with their field layouts and defaults.
#include "storage/records.h"

#include <string>
#include <vector>

namespace kw {
namespace {

void openAndRead(RecordFile& file, const RecordLayout& layout) {
  file.open(layout);
  file.read(1);
}

// Opens a file whose fields have defaults. A new file gets them all in one write; a field
// that holds NUL bytes was never written whole (the first start was cut short) and gets its
// default, so that no alarm reads as due and no modem setting as garbage.
void openWithDefaults(RecordFile& file, const RecordLayout& layout,
                      const std::vector<const char*>& defaults) {
  openAndRead(file, layout);
  const bool fresh = file.recordCount() == 0;
  bool completed = false;
  for (std::size_t k = 0; k < defaults.size(); ++k) {
    const int field = static_cast<int>(k) + 1;
    if (fresh || file.field(field).find('\0') != std::string::npos) {
      file.setField(field, defaults[k]);
      completed = true;
    }
  }
  // On a disk that will not take them now, the defaults hold in memory; a later start
  // writes them.
  if (completed && file.writable()) file.write(1);
}

} // namespace

void openRecordFiles(Records& r) {
  openAndRead(r.babyInfo, layout::kBabyInfo);
  openAndRead(r.secondary, layout::kSecondary);
  openAndRead(r.emergency, layout::kEmergency);
  for (int i = 0; i < 3; ++i) openAndRead(r.descriptions[i], layout::kDescriptions[i]);
  openAndRead(r.work, layout::kWork);
  openWithDefaults(r.alarms, layout::kAlarms,
                   std::vector<const char*>(widths::kAlarms.size(), kUnsetTime));
  openAndRead(r.misc, layout::kMisc);
  openAndRead(r.miscInfo, layout::kMiscInfo);
  for (int i = 0; i < 3; ++i) openAndRead(r.sitters[i], layout::kSitters[i]);
  std::vector<const char*> modemDefaults(widths::kModem.size());
  modemDefaults[field::kComPort - 1] = "1";
  modemDefaults[field::kBaudRate - 1] = "1";
  modemDefaults[field::kModemInUse - 1] = "Y";
  modemDefaults[field::kDialMethod - 1] = "1";
  openWithDefaults(r.modem, layout::kModem, modemDefaults);
}

void closeRecordFiles(Records& r) {
  for (RecordFile* f : {&r.babyInfo, &r.secondary, &r.emergency, &r.work, &r.alarms, &r.misc,
                        &r.miscInfo, &r.modem})
    f->close();
  for (auto& f : r.descriptions) f.close();
  for (auto& f : r.sitters) f.close();
}

} // namespace kw
