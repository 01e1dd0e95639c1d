// Dialing: the boxes shown while a call is made, the refusal tones, the digits sent to the
// modem, the large-digit display for dialing by hand, and the modem reminder.
#pragma once

#include <string>
#include <string_view>

#include "forms/forms.h"

namespace kw {

// How long a number shown in large digits waits for a key.
constexpr double kNumberShowSeconds = 300;

// "Hang up modem" at rows 19 to 22, column 18, in the current colours, with its shadow.
void drawHangUpBox(Ui& ui);
// "Dialing Phone" at rows 19 to 22, column 50, with the number (trimmed) in it.
void drawDialingBox(Forms& forms);
// Two beeps: the number cannot be dialed.
void refusalTones(Ui& ui);
// The number's dial string by its length (for layouts such as PPP-NNNN and C-AAA-PPP-NNNN);
// a blank fourth character of it refuses the call.
std::string dialString(std::string_view number);
// The number in large digits under "Please Dial", with its tones.
void showPleaseDial(Ui& ui, std::string_view number);
// "Reminder !" in the help box: a modem must be turned on; 4 s or until a key (unread).
void showModemReminder(Ui& ui);
// Whether the parents said there is a modem ("modem.nst", read again).
bool modemInUse(Forms& forms);
// What the modem is sent for a number: its digits and dial modifiers (* # , W P T +) in
// order; separators (blanks, "-", parentheses) and anything else are left out.
std::string dialDigits(std::string_view number);
// How long the steps of a call wait, in milliseconds.
struct ModemTimings {
  int redialWaitMs = 4000; // BUSY, NO ANSWER or NO DIALTONE shown before the next dial
  int probeMs = 2000;      // for any answer to "AT" before the first dial
  int guardMs = 1000;      // the silence before "+++", after it, and after "ATH"
  int drainMs = 1000;      // at most, for what was written to leave the port
};

// One dial attempt for forms.numberToDial: returns at once without a modem, refuses with two
// beeps a number that cannot be dialed, and otherwise makes sure a modem answers, dials
// through the serial line and redials after each BUSY, NO CARRIER or NO DIALTONE, until H,
// Enter or Esc hangs up. Throws SerialDeviceError when the line fails or no modem answers.
// `parentsPhoneMissing`: the number is the parents' and place #1 has none; the call is
// refused and the flag cleared.
void dialNumber(Forms& forms, bool& parentsPhoneMissing, const ModemTimings& timings = {});
// A call from the sitter's screen or the sitter information pages: dialNumber, and a serial
// device that fails is reported ("Please check modem") and the call is over. False when it
// was reported.
bool callNumber(Forms& forms, bool& parentsPhoneMissing);

} // namespace kw
