// What the sitter's screen keeps while it runs: the event being logged and its flags, the
// loop's counters, and the periods counted in loop passes.
#pragma once

#include <cstdint>

#include "forms/forms.h"
#include "sitter/pass_counters.h"

namespace kw {

constexpr std::int64_t kPageTimeoutPasses = 225000; // a page of the F8 scroll

// The actions written to the activity log, by their codes.
enum class SitterEvent {
  kNone = 0,
  kWrongEscPassword = 1,
  kFriendCalled = 2,
  kInstructionsViewed = 3,
  kSpecialInfoViewed = 4,
  kWorkCalled = 6,
  kSchoolCalled = 7,
  kExtraCalled = 8,
  kPagesScrolled = 9,
  kParentsCalled = 10,
  kWhereAtViewed = 11,
  kEmergencyCalled = 12,
  kHelpViewed = 13,
  kOurAddressRead = 69,
  kFirstAidRead = 99,
};

struct SitterState {
  SitterEvent currentEvent = SitterEvent::kNone;
  int emergencyIndex = 0; // the scan code of F2 to F7 for an emergency call
  bool wrongPasswordFlag = false;
  bool parentsPhoneMissing = false;
  bool redrawRequested = false;
  // Passes counted by the key loop.
  PassCounters passes;
  // When the screen came up (absolute minutes): alarms fall due from there on.
  std::int64_t startedMinute = -1;
};

} // namespace kw
