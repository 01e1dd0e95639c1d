// The configuration data every form and the sitter's screen share: the open record files
// with their in-memory records, and the program-wide values the forms read and set.
#pragma once

#include <array>
#include <functional>

#include "forms/record_file.h"
#include "ui/ui.h"

namespace kw {

// Field numbers of the records, in stored order.
namespace field {
// "work.nst"
constexpr int kElementarySchool = 1, kMiddleSchool = 2, kHighSchool = 3, kCollege = 4, kWork1 = 5, kWork2 = 6;
// "babyinfo.nst": place p (1..3) has its six fields from 6 * (p - 1) + 1.
constexpr int kPlaceName = 1, kPlaceArrive = 2, kPlaceLeave = 3, kPlaceAddress = 4, kPlaceCityState = 5,
              kPlacePhone = 6, kHomeAt = 19;
constexpr int placeField(int place, int which) { return 6 * (place - 1) + which; }
// "second.nst": person n (1..3) has name, phone, address, city from 4 * (n - 1) + 1.
constexpr int callField(int person, int which) { return 4 * (person - 1) + which; }
// "emergen.nst"
constexpr int kHospital = 1, kDoctor = 2, kAmbulance = 3, kPolice = 4, kFire = 5, kPoisonCenter = 6,
              kMissingChild = 7, kVeterinarian = 8, kPharmacist = 9, kDentist = 10, kDoctorName = 11,
              kVeterinarianName = 12, kPharmacistName = 13, kDentistName = 14;
// "modem.nst"
constexpr int kComPort = 1, kBaudRate = 2, kModemInUse = 3, kDialMethod = 4;
} // namespace field

constexpr const char* kUnsetTime = "25:00";

// What the program is doing, as the start-up, the dispatcher and runScreen see it.
constexpr int kModeNormal = 0;
constexpr int kModeModemError = 1;     // a serial-device error was just reported
constexpr int kModeRebootRecovery = 2; // the last run ended on the sitter's screen

struct Records {
  RecordFile babyInfo, secondary, emergency;
  std::array<RecordFile, 3> descriptions;
  RecordFile work, alarms, misc, miscInfo;
  std::array<RecordFile, 3> sitters;
  RecordFile modem;
};

// Opens every record file (creating missing ones), lays out its fields, reads record 1,
// and gives "alarms.nst" and "modem.nst" their defaults when they hold no record.
void openRecordFiles(Records& records);
void closeRecordFiles(Records& records);

// Where an edit pass stands in each form and prompt (0: no pass running).
enum PassSlot {
  kPassWorkSchool, kPassWhereabouts, kPassSecondary, kPassEmergency, kPassAlarms, kPassSpecialMisc,
  kPassMiscInfo, kPassDescriptions, kPassSitters, kPassPasswordSetting, kPassPasswordPrompt, kPassCount
};

struct Forms {
  explicit Forms(Ui& u) : ui(u) {}

  Ui& ui;
  Records records;
  int modeFlag = kModeNormal;
  int secondaryMarker = 0; // the contact the secondary numbers page marks once (1 or 2)
  std::array<int, kPassCount> passPositions{};

  // Filled in by the sitter's screen: its preparation at start-up and the screen itself.
  std::function<void(Forms&)> prepareSitterScreen;
  std::function<void(Forms&)> sitterScreen;
};

} // namespace kw
