// The fixed texts of the sitter's help pages, the must-scroll reminder, and the first-aid
// notice and pages, as data (UTF-8; code page 437 on the screen).
#include "sitter/sitter_texts.h"

namespace kw {
namespace {

// clang-format off
const PageLine kHelpPage1[] = {
    {4, 11, " Dear Sitter,"},
    {5, 11, " All you have to do is press one of the FUNCTION keys"},
    {6, 11, " or the letter that is next to the phone number that"},
    {7, 11, " you need to call. If you press <F10>, you will call me."},
    {9, 11, " The FUNCTION keys are  ---→  F1 thru F10"},
    {10, 11, " On most keyboards today, they run across the TOP"},
    {11, 11, " of the keyboard, some have them on the LEFT"},
    {12, 11, " side of the keyboard."},
    {14, 11, " To shut off an ALARM, press <ENTER>."},
    {16, 11, " = More Help Follows ="},
};

// The second help page, at the same column 11 as the first so both sit inside the form frame. Only
// rows that carry text are listed; where the row numbers skip (10, 13), a blank line separates the
// paragraphs.
const PageLine kHelpPage2[] = {
    {4, 11, " If you can not reach me, then please try calling my"},
    {5, 11, " friends in the order they are in .. Friend #1, if you"},
    {6, 11, " don't get an answer, call friend #2, etc."},
    {7, 11, " You can view their phone number and address by pressing"},
    {8, 11, " <F8>, scroll the pages, or call friend #1 directly with"},
    {9, 11, " <F>, or friend #2 with <E> for extra #'s."},
    {11, 11, " Extra EMERGENCY numbers are listed by scrolling the"},
    {12, 11, " pages.. <F8>."},
    {14, 11, " PLEASE read the complete screen and get familier with it."},
    {15, 11, " And please press <I> and <L> to read the special instruc-"},
    {16, 11, " tions.        Thank you!  Have a good time, & be careful!"},
};

// "DEAR" and "SITTER!" in block letters, one entry per row of the art, with the words beside them
// in the same string. Columns count screen cells, one per block character. The rows only line up
// because each entry's column and leading text are matched. For example, "Please READ the" plus
// three blanks from column 17 puts the S at column 35, and "Thank you!" plus six blanks from
// column 19 also lands at 35.
const PageLine kReminder[] = {
    {4, 12, "█▀▀▄  █▀▀▀ ▄█▀█▄ █▀▀▀█    You MUST scroll the pages"},
    {5, 12, "█   █ █    █   █ █   █    or read the help screen"},
    {6, 12, "█   █ █▀▀  █▀▀▀█ █▀▀█▀    to shut off this reminder"},
    {7, 12, "█▄▄▀  █▄▄▄ █   █ █  █     screen."},
    {11, 17, "Please READ the   █▀▀▀ █ ▀▀█▀▀ ▀▀█▀▀ █▀▀▀ █▀▀▀█  █"},
    {12, 17, "complete screen   █▄▄▄ █   █     █   █    █   █  █"},
    {13, 17, "                     █ █   █     █   █▀▀  █▀▀█▀  █"},
    {14, 19, "Thank you!      ▄▄▄█ █   █     █   █▄▄▄ █  █   ▄"},
};

// The notice shown before the first first-aid page of a visit, written over the whole screen from
// column 1. Two leading blanks give the margin, and the title is centred only by the blanks in
// front of it, so changing its words moves it off centre.
const PageLine kNotice[] = {
    {2, 1, "                         »»  Please read this first  ««"},
    {5, 1, "  Try to remain calm in all emergency situations with children!"},
    {7, 1, "  Never hesitate to call for help!"},
    {9, 1, "  By reading all of the information given to you by the parents in the"},
    {10, 1, "  KidsWarden program you will have a head start on all situations that"},
    {11, 1, "  may arise."},
    {13, 1, "  This information is for reference only, before using any of the"},
    {14, 1, "  treatments described, read all of the parents instructions first."},
    {16, 1, "  Call the 911 number in all extreme situations and ask for help, remain"},
    {17, 1, "  calm, and give them your name, the parents name, and the address."},
    {19, 1, "  You can view our address by pressing  O  from the Main Screen."},
    {21, 1, "  Listen to all the instructions that are given to you by the operator."},
};

// The first first-aid page. Its title sits on row 2 between shaded bars and its text runs from row
// 5 to row 22, with the blank rows between paragraphs left out of the table.
const PageLine kCuts[] = {
    {2, 1, "                           ▓▒░░░░░░  Cuts  ░░░░░░▒▓"},
    {5, 1, "  The first thing to do for a cut or scrap, is to stop the bleeding."},
    {7, 1, "  For a cut, first apply pressure until the bleeding has stopped, using a"},
    {8, 1, "  clean cloth to do this. If the bleeding does not stop, then call the"},
    {9, 1, "  emergency number listed by the childs parents. Keep applying pressure to"},
    {10, 1, "  the cut until help arrives."},
    {12, 1, "  After the bleeding has stopped, make sure you clean the cut with a"},
    {13, 1, "  recommended product that the parents have available."},
    {15, 1, "  Apply a bandage to the cut to keep the wound clean. Remember to put the"},
    {16, 1, "  bandage on with a small amount of tightness but watch for any signs of the"},
    {17, 1, "  bandage being to tight."},
    {19, 1, "  For scraps, first clean the wound very carefully with a clean cloth, then"},
    {20, 1, "  apply a gauze bandage loosly."},
    {22, 1, "  Do NOT attempt to clean a deep wound, call for help!"},
};

// The second page starts on row 1 and ends on row 23, one row higher and lower than the other
// pages, so that its sixteen lines and the gaps between them fit on the screen.
const PageLine kHeatStroke[] = {
    {1, 1, "                        ▓▒░░░░░░  Heat stroke  ░░░░░░▒▓"},
    {3, 1, "  Call the phone number specified by the parents in the emergency number"},
    {4, 1, "  listing immediately."},
    {6, 1, "  A severe illness caused by over exposure to heat. It should be treated"},
    {7, 1, "  with immediate attention."},
    {9, 1, "  Symptoms of heat stroke are, child is very red with a high fever, and the"},
    {10, 1, "  pupils become small."},
    {12, 1, "  Cool the child down with a cold bath or wrap with wet towels."},
    {14, 1, "  A milder form of heat stroke is Heat Exhaustion, it requires prompt"},
    {15, 1, "  attention as well.       "},
    {17, 1, "  Symptoms of heat exhaustion are, very pale, flushed, headaches, dizziness,"},
    {18, 1, "  vomiting and sweating."},
    {20, 1, "  Have the child lie down with feet raised, apply cold packs and give small"},
    {21, 1, "  sips of cool water."},
    {22, 1, "  Heat stroke can be caused by children playing to long or hard in the sun."},
    {23, 1, "  If it is a hot day, remember to give the children plenty of liquids."},
};

// The three "Degree Burn" headings are centred by 32 leading blanks from column 1. A longer
// heading needs fewer blanks to stay in the middle.
const PageLine kBurns[] = {
    {2, 1, "                           ▓▒░░░░░░  Burns  ░░░░░░▒▓"},
    {4, 1, "  A burn on a child is very serious, so pay close attention to the kind of"},
    {5, 1, "  burn it is."},
    {6, 1, "                                1st Degree Burn"},
    {8, 1, "  A First Degree burn is red and swollen. Treat with cool water and bandage"},
    {9, 1, "  with a moist, loosely fitting bandage."},
    {11, 1, "                                2nd  Degree Burn"},
    {13, 1, "  A Second Degree burn is red and blistered. Treat with a dry bandage"},
    {14, 1, "  applied loosely. If the parents have a burn product, apply it, and let it"},
    {15, 1, "  dry before applying the bandage."},
    {17, 1, "                                3rd Degree Burn"},
    {19, 1, "  A Third Degree burn is extremely dangerous... "},
    {20, 1, "  Call the phone number specified by the parents in the emergency number"},
    {21, 1, "  listing  IMMEDIATELY!!!  They are characterized by being white or"},
    {22, 1, "  burned through the skin completely."},
};

// The fourth page, rows 2 to 18. It is also what any page number other than 1 to 3 returns.
const PageLine kBites[] = {
    {2, 1, "                           ▓▒░░░░░░  Bites  ░░░░░░▒▓"},
    {5, 1, "  Insect bites and bee stings can be very dangerous to children if they"},
    {6, 1, "  are allergic to them. Watch for any of the following signs.. pain, redness,"},
    {7, 1, "  throat swollen or difficulty breathing. Remember to read all of the parents"},
    {8, 1, "  instructions so you will be aware of any allgeries the children may have."},
    {10, 1, "  For a Bee sting, wash the bite with a clean cloth, warm water and soap."},
    {11, 1, "  Remove the stinger if it is still in the skin. Apply a bandage."},
    {13, 1, "  For a bite by an animal, IMMEDIATELY..call the emergency number listed by"},
    {14, 1, "  the parents. Wash the wound with a clean cloth and warm soapy water."},
    {15, 1, "  Keep the wound covered until help arrives."},
    {17, 1, "  Bites of any kind can be very serious, so keep a very close eye on the"},
    {18, 1, "  child for any reaction at all."},
};
// clang-format on

} // namespace

// Only 1 selects the first page; any other number gives the second. For example, helpPage(2),
// helpPage(0) and helpPage(7) all return kHelpPage2.
std::span<const PageLine> helpPage(int page) {
  if (page == 1) return kHelpPage1;
  return kHelpPage2;
}
// The arrays have static storage, so the spans made from them, each carrying its array's length,
// stay valid for the whole run.
std::span<const PageLine> mustScrollReminder() { return kReminder; }
std::span<const PageLine> firstAidNotice() { return kNotice; }
// Cases 1 to 3 pick their pages; the default covers 4 and every other value, so firstAidPage(0)
// and firstAidPage(5) both return the bites page.
std::span<const PageLine> firstAidPage(int page) {
  switch (page) {
  case 1: return kCuts;
  case 2: return kHeatStroke;
  case 3: return kBurns;
  default: return kBites;
  }
}

} // namespace kw
