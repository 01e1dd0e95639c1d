// The configuration data every form and the sitter's screen share: the open record files
// with their in-memory records, and the program-wide values the forms read and set.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "storage/kept_writes.h"
#include "storage/records.h"
#include "ui/ui.h"

namespace kw {

// Where the program counts loop passes (the sitter's screen and the pages it opens), one
// pass stands for this much wall time.
constexpr std::int64_t kPassPeriodMs = 1;

// What the program is doing, as the start-up, the dispatcher and runScreen see it.
constexpr int kModeNormal = 0;
constexpr int kModeModemError = 1;     // a serial-device error was just reported
constexpr int kModeRebootRecovery = 2; // the last run ended on the sitter's screen

struct Forms {
  explicit Forms(Ui& u) : ui(u) {}

  Ui& ui;
  Records records;
  // Log entries and the re-boot flag the disk has not taken yet (the sitter's screen).
  KeptWrites kept;
  int modeFlag = kModeNormal;
  // The re-boot of this run is in the log: it is written once, when first seen.
  bool rebootLogged = false;
  int secondaryMarker = 0;  // the contact the secondary numbers page marks once (1 or 2)
  std::string numberToDial; // the number of the next call or large-digit display
};

} // namespace kw
