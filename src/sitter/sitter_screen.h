// The sitter's screen: the key table, its clock line, the parents' number, the password box
// and the key loop.
#pragma once

#include <functional>
#include <string>

#include "forms/forms.h"
#include "platform/keyboard.h"
#include "sitter/sitter_state.h"

namespace kw {

// The sitter's help line on row 25.
extern const char* const kSitterStatusText;
// Shown for each character typed into the password box, over its asterisks.
constexpr char kPromptMask = '\xFE';

enum class PasswordResult { kAccepted, kRefused, kCancelled };

// Screen code 0 (and the re-boot entry): the key table is built; after a re-boot in sitter
// mode, "the computer was re-booted" is logged.
void prepareSitterScreen(Forms& forms);
// Screen code 11 once a password is stored: the sitter's screen until Esc and the password.
void runSitterScreen(Forms& forms);

class SitterScreen {
public:
  explicit SitterScreen(Forms& forms) : forms_(forms), ui_(forms.ui) {}

  // Rows 1 to 25: the key table, the clock line, the red cross and the help line; the
  // per-drawing state is reset and re-boot recovery ends.
  void draw();
  // "Time " and the hour in 12-hour numbering with the minutes, at row 24, column 69.
  void drawClockLine();
  // The number F10 calls: the place where the parents should be now.
  void chooseParentsNumber();
  // The password box; a wrong password is logged.
  PasswordResult promptPassword();
  // The whole run: the re-boot flag "0", the first drawing, the key loop until Esc and the
  // parents' password.
  void run();
  SitterState& state() { return state_; }

  enum class PassEnd { kGoOn, kLeave };
  // The key actions, one a row of the action table (sitter_actions.cpp).
  PassEnd leaveWithPassword(); // Esc
  PassEnd viewLog();           // A
  PassEnd firstAid();          // T
  PassEnd callFriend();        // F
  PassEnd callExtra();         // E
  PassEnd showInstructions();  // I
  PassEnd showSpecialInfo();   // L
  PassEnd callWork();          // W
  PassEnd callSchool();        // S
  PassEnd showAddress();       // O
  PassEnd scrollPages();       // F8: the seven pages
  PassEnd callParents();       // F10
  PassEnd showWhereabouts();   // F9
  PassEnd emergencyCall();     // F2 to F7, by the emergency keys' table
  PassEnd showHelp();          // F1

private:
  // One pass of the key loop; `keyMayAct`: a key waiting is read and acted on.
  PassEnd pass(bool keyMayAct);
  // `count` passes in which no key acts: plain stretches are counted at once, the passes
  // that have a step to run are run one by one.
  void quietPasses(std::int64_t count);
  // Passes until the next pass that has something to show, for the loop's sleep.
  std::int64_t passesToNextStep();
  PassEnd act(KeyWord key);
  // act(), with a file error shown after the action instead of ending the program.
  PassEnd actSafely(KeyWord key);
  // The boxes of the writes that failed since the last ones were shown; the key table is
  // drawn again after them when `redraw`.
  void showProblems(bool redraw = true);
  void openPage();
  void log(SitterEvent event);
  // A page shown under the press-key box; the key that ends it is taken.
  void showPageUntilKey(void (*draw)(Forms&));
  // A number key's call: the boxes (with a modem), the page and what marks it, then the
  // number dialed or shown in large digits.
  void callOrShow(void (*draw)(Forms&), bool rightHand,
                  const std::function<void(bool modem)>& markPage = {});
  PassEnd callSecondary(int which);
  // No modem: the number in large digits, then a key that acts as a command, or 300 s.
  void showNumberToDial(bool rightHand);
  void dial();

  Forms& forms_;
  Ui& ui_;
  SitterState state_;
};

} // namespace kw
