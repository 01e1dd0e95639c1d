// The configuration record files: their layouts (fixed by the stored files), field numbers,
// defaults, and the set of open files with their in-memory records.
#pragma once

#include <array>

#include "storage/record_file.h"

namespace kw {

// Field widths of each record, in stored order. Their sums are the record lengths.
namespace widths {
inline constexpr std::array<int, 19> kBabyInfo = {22, 5,  5,  22, 20, 14, 22, 5,  5, 22,
                                                  20, 14, 22, 5,  5,  22, 20, 14, 5};
inline constexpr std::array<int, 12> kSecondary = {22, 14, 22, 22, 22, 14, 22, 22, 22, 14, 22, 22};
inline constexpr std::array<int, 14> kEmergency = {14, 14, 14, 14, 14, 14, 14,
                                                   14, 14, 14, 12, 12, 12, 12};
inline constexpr std::array<int, 10> kDescription = {35, 2, 1, 6, 6, 12, 12, 20, 12, 20};
inline constexpr std::array<int, 6> kWork = {14, 14, 14, 14, 14, 14};
inline constexpr std::array<int, 15> kAlarms = {5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5};
inline constexpr std::array<int, 13> kMisc = {33, 33, 33, 33, 33, 33, 33, 33, 33, 33, 33, 33, 33};
inline constexpr std::array<int, 13> kMiscInfo = {50, 50, 50, 50, 50, 50, 50,
                                                  50, 50, 50, 50, 50, 50};
inline constexpr std::array<int, 18> kSitters = {22, 10, 22, 10, 22, 5,  22, 10, 22,
                                                 10, 22, 5,  22, 10, 22, 10, 22, 5};
inline constexpr std::array<int, 4> kModem = {1, 1, 1, 1};
inline constexpr std::array<int, 5> kAddress = {35, 35, 20, 10, 8};
inline constexpr std::array<int, 4> kColours = {10, 10, 10, 10};
inline constexpr std::array<int, 1> kPassword = {7};
inline constexpr std::array<int, 1> kActivityLog = {55};
} // namespace widths

namespace layout {
inline constexpr RecordLayout kBabyInfo{"babyinfo.nst", 269, widths::kBabyInfo};
inline constexpr RecordLayout kSecondary{"second.nst", 240, widths::kSecondary};
inline constexpr RecordLayout kEmergency{"emergen.nst", 188, widths::kEmergency};
inline constexpr RecordLayout kDescriptions[3] = {{"descrip.nst", 126, widths::kDescription},
                                                  {"descrip2.nst", 126, widths::kDescription},
                                                  {"descrip3.nst", 126, widths::kDescription}};
inline constexpr RecordLayout kWork{"work.nst", 84, widths::kWork};
inline constexpr RecordLayout kAlarms{"alarms.nst", 75, widths::kAlarms};
inline constexpr RecordLayout kMisc{"misc.nst", 429, widths::kMisc};
inline constexpr RecordLayout kMiscInfo{"miscinfo.nst", 650, widths::kMiscInfo};
inline constexpr RecordLayout kSitters[3] = {{"sitinfo.nst", 273, widths::kSitters},
                                             {"sitinfo2.nst", 273, widths::kSitters},
                                             {"sitinfo3.nst", 273, widths::kSitters}};
inline constexpr RecordLayout kModem{"modem.nst", 4, widths::kModem};
inline constexpr RecordLayout kAddress{"youradd.nst", 108, widths::kAddress};
inline constexpr RecordLayout kColours{"colors.nst", 40, widths::kColours};
inline constexpr RecordLayout kPassword{"AEPW.NST", 7, widths::kPassword};
// The activity log: one 55-character entry a record, the oldest first.
inline constexpr RecordLayout kActivityLog{"activity.nst", 55, widths::kActivityLog};

// Every layout's fields fill its record exactly.
inline constexpr RecordLayout kAll[] = {kBabyInfo, kSecondary, kEmergency, kDescriptions[0], kWork,
                                        kAlarms,   kMisc,      kMiscInfo,  kSitters[0],      kModem,
                                        kAddress,  kColours,   kPassword,  kActivityLog};
constexpr bool everyLayoutFillsItsRecord() {
  for (const RecordLayout& l : kAll)
    if (totalWidth(l.widths) != l.length) return false;
  return true;
}
static_assert(everyLayoutFillsItsRecord());
} // namespace layout

// Field numbers of the records, in stored order.
namespace field {
// "work.nst"
constexpr int kElementarySchool = 1, kMiddleSchool = 2, kHighSchool = 3, kCollege = 4, kWork1 = 5,
              kWork2 = 6;
// "babyinfo.nst": place p (1..3) has its six fields from 6 * (p - 1) + 1.
constexpr int kPlaceName = 1, kPlaceArrive = 2, kPlaceLeave = 3, kPlaceAddress = 4,
              kPlaceCityState = 5, kPlacePhone = 6, kHomeAt = 19;
constexpr int placeField(int place, int which) { return 6 * (place - 1) + which; }
// "second.nst": person n (1..3) has name, phone, address, city from 4 * (n - 1) + 1.
constexpr int callField(int person, int which) { return 4 * (person - 1) + which; }
// "emergen.nst"
constexpr int kHospital = 1, kDoctor = 2, kAmbulance = 3, kPolice = 4, kFire = 5, kPoisonCenter = 6,
              kMissingChild = 7, kVeterinarian = 8, kPharmacist = 9, kDentist = 10,
              kDoctorName = 11, kVeterinarianName = 12, kPharmacistName = 13, kDentistName = 14;
// "modem.nst"
constexpr int kComPort = 1, kBaudRate = 2, kModemInUse = 3, kDialMethod = 4;
} // namespace field

constexpr const char* kUnsetTime = "25:00";

struct Records {
  RecordFile babyInfo, secondary, emergency;
  std::array<RecordFile, 3> descriptions;
  RecordFile work, alarms, misc, miscInfo;
  std::array<RecordFile, 3> sitters;
  RecordFile modem;
};

// Opens every record file (creating missing ones), lays out its fields, reads record 1,
// and gives "alarms.nst" and "modem.nst" their defaults where they have none.
void openRecordFiles(Records& records);
void closeRecordFiles(Records& records);

} // namespace kw
