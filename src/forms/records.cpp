// Opening the record files with their field layouts and defaults.
#include "forms/forms.h"

namespace kw {
namespace {

const std::vector<int> kBabyInfo = {22, 5, 5, 22, 20, 14, 22, 5, 5, 22, 20, 14, 22, 5, 5, 22, 20, 14, 5};
const std::vector<int> kSecondary = {22, 14, 22, 22, 22, 14, 22, 22, 22, 14, 22, 22};
const std::vector<int> kEmergency = {14, 14, 14, 14, 14, 14, 14, 14, 14, 14, 12, 12, 12, 12};
const std::vector<int> kDescription = {35, 2, 1, 6, 6, 12, 12, 20, 12, 20};
const std::vector<int> kWork = {14, 14, 14, 14, 14, 14};
const std::vector<int> kAlarms(15, 5);
const std::vector<int> kMisc(13, 33);
const std::vector<int> kMiscInfo(13, 50);
const std::vector<int> kSitters = {22, 10, 22, 10, 22, 5, 22, 10, 22, 10, 22, 5, 22, 10, 22, 10, 22, 5};
const std::vector<int> kModem = {1, 1, 1, 1};

void openAndRead(RecordFile& file, const char* name, std::uint16_t length, const std::vector<int>& widths) {
  file.open(name, length, widths);
  file.read(1);
}

// Opens a file whose fields have defaults. A new file gets them all in one write; a field
// that holds NUL bytes was never written whole (the first start was cut short) and gets its
// default, so that no alarm reads as due and no modem setting as garbage.
void openWithDefaults(RecordFile& file, const char* name, std::uint16_t length, const std::vector<int>& widths,
                      const std::vector<const char*>& defaults) {
  openAndRead(file, name, length, widths);
  const bool fresh = file.recordCount() == 0;
  bool completed = false;
  for (std::size_t k = 0; k < defaults.size(); ++k) {
    const int field = static_cast<int>(k) + 1;
    if (fresh || file.field(field).find('\0') != std::string::npos) {
      file.setField(field, defaults[k]);
      completed = true;
    }
  }
  if (completed) file.write(1);
}

} // namespace

void openRecordFiles(Records& r) {
  openAndRead(r.babyInfo, "babyinfo.nst", 269, kBabyInfo);
  openAndRead(r.secondary, "second.nst", 240, kSecondary);
  openAndRead(r.emergency, "emergen.nst", 188, kEmergency);
  openAndRead(r.descriptions[0], "descrip.nst", 126, kDescription);
  openAndRead(r.descriptions[1], "descrip2.nst", 126, kDescription);
  openAndRead(r.descriptions[2], "descrip3.nst", 126, kDescription);
  openAndRead(r.work, "work.nst", 84, kWork);
  openWithDefaults(r.alarms, "alarms.nst", 75, kAlarms, std::vector<const char*>(15, kUnsetTime));
  openAndRead(r.misc, "misc.nst", 429, kMisc);
  openAndRead(r.miscInfo, "miscinfo.nst", 650, kMiscInfo);
  openAndRead(r.sitters[0], "sitinfo.nst", 273, kSitters);
  openAndRead(r.sitters[1], "sitinfo2.nst", 273, kSitters);
  openAndRead(r.sitters[2], "sitinfo3.nst", 273, kSitters);
  std::vector<const char*> modemDefaults(kModem.size());
  modemDefaults[field::kComPort - 1] = "1";
  modemDefaults[field::kBaudRate - 1] = "1";
  modemDefaults[field::kModemInUse - 1] = "Y";
  modemDefaults[field::kDialMethod - 1] = "1";
  openWithDefaults(r.modem, "modem.nst", 4, kModem, modemDefaults);
}

void closeRecordFiles(Records& r) {
  for (RecordFile* f : {&r.babyInfo, &r.secondary, &r.emergency, &r.work, &r.alarms, &r.misc, &r.miscInfo, &r.modem})
    f->close();
  for (auto& f : r.descriptions) f.close();
  for (auto& f : r.sitters) f.close();
}

} // namespace kw
