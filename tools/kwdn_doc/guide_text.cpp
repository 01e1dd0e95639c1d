// The KidsWarden user's guide, for the parents.
#include "guide_text.h"

// The raw string begins with the newline after its opening delimiter, so splitting it on '\n' in
// guideLines gives an empty first line, which guideLines drops. The trailing newline before the
// closing delimiter gives an empty last line, which it drops as well. Each line is converted with
// kw::cp437 and cut to kScreenColumns before it is drawn, so text past that width is not shown in
// the pager. When output is not a terminal, the lines are printed unchanged.
const char* const kGuideText = R"GUIDE(
                         KidsWarden - the user's guide
                         =============================

  Up/Down: a line. PgUp/PgDn, Space: a page. Home/End: the ends. q, Esc: leave.


WHAT KIDSWARDEN DOES
--------------------
KidsWarden keeps everything a baby-sitter may need while you are out: where you
are tonight and how to reach you, the numbers of friends, neighbours and
emergency services, your children's descriptions, allergies and instructions,
and alarms that remind the sitter of bed time, medicine or feeding times.

Before you leave, fill in the forms of the Main Menu. Then choose "Go to
Sitters Screen". The sitter now sees one table of keys: one key shows a page
or calls a number. Every key the sitter presses is written, with its time and
date, to an activity log that only your password opens. Leaving the sitter's
screen needs your password too.


STARTING THE PROGRAM
--------------------
Start "kidswarden" in the folder that holds its data files (the program keeps
everything in the current folder). The terminal window must be at least 80
columns wide and 25 rows high; a smaller window is told so, and the program goes
on as soon as the window is large enough.

If the computer is switched off or the program is killed while the sitter's
screen is open, the next start goes straight back to the sitter's screen and
the activity log records the re-start. Only "Quit the KidsWarden" ends this.

To have KidsWarden start when the computer starts, let your session start a
terminal that runs it, for example an autostart entry or a line in your login
script such as:

    cd /home/family/kidswarden && kidswarden

The program takes no options.


THE MAIN SCREEN AND ITS MENUS
-----------------------------
Row 1 holds the menu titles, row 25 a help line and the clock. Open the menus
with F10, with the Alt key alone (where your terminal reports it), with Alt and
the highlighted letter of a title (Alt+M, Alt+H, Alt+Q), or with the mouse.

In an open menu: Up and Down choose an entry, Left and Right move to the next
menu, Enter or the highlighted letter starts the entry, Esc closes the menu.
With the mouse, click a title and then an entry, or press on a title, drag to
the entry and let go. A click outside the menu closes it.

Alt with the highlighted letter of an entry starts that entry straight from
the main screen (for example Alt+W for Wallpaper, Alt+P for the password).

After 45 seconds without a key the screen is blanked against burn-in; any key
brings it back.


MAIN MENU
---------
Work and School numbers
    Your two work numbers and the numbers of the children's schools
    (elementary, middle, high school, college).

Where you will be tonight
    Up to three places with the time you arrive and leave, address, city and
    phone, and the time you will be home. When the sitter calls you, the
    program picks the place where you should be at that time.

Secondary numbers to call
    Three people to call, in order, when you cannot be reached: name, phone,
    address, city.

Emergency numbers
    Hospital, doctor, ambulance, police, fire, poison centre, missing child,
    veterinarian, pharmacist and dentist, with names where they help.

Alarms
    Fifteen times of day (homework, chores, come in, dinner, clean-up,
    medicine, four feeding times, bath, educational movie, call home, bed
    time, pick up the child). At each time a box pops up on the sitter's
    screen until the sitter acknowledges it. 25:00 means "no alarm".

Special Misc
    Allergies, things not allowed, activities and a special recipe.

Password and Modem settings
    Your password (up to seven characters; it is never shown while you type),
    and the modem: COM1 or COM2, 1200 or 2400 baud, whether a modem is used,
    tone or pulse dialling. The sitter's screen cannot be opened until a
    password is set.

Info on Sitters
    Up to nine sitters with their details; a sitter can be called from here.

Misc Info
    Anything that fits nowhere else: thirteen free lines.

Childrens Descriptions
    Name, age, sex, height, weight, eye and hair colour, scars or birthmarks,
    complexion and nickname of up to three children - what the police would
    ask for.

Your Address
    Your own address, which the sitter sees with the O key.

Go to Sitters Screen
    Starts the sitter's screen (see below).

In every form: press A to start entering, type each field and press Enter to
go on; the form is saved at the end and says so. Esc on an empty field stops
without saving. A mouse click leaves the form.


HELP-UTILITIES MENU
-------------------
Help             This guide.
Select Colors    Choose the colours for text, background, windows and the
                 menu cursor with the arrow keys or the mouse; Enter keeps
                 them, Esc puts the old ones back. They are kept for the next
                 start in colors.nst.
Calendar         Last month, this month (today blinks) and the four after.
                 Any key closes it.
Wallpaper        Fills the screen with the wallpaper and asks whether to
                 show it at every start (otherwise your custom screen is shown).
Custom Screens   Shows your own picture (see CUSTOM SCREENS).
Drop to DOS      Opens a command shell. Type EXIT (or exit) to come back to
                 KidsWarden; the screen is restored as it was.


QUIT MENU
---------
Quit the KidsWarden        Ends the program after asking. This also tells the
                           program that the evening is over: the next start
                           shows the main screen, not the sitter's screen.
Return to the KidsWarden   Closes the menu.


THE SITTER'S SCREEN
-------------------
The sitter sees one table of keys:

    F1   Help for the sitter          F8   Scroll through all pages
    F2   Call 911                     F9   Where the parents are now
    F3   Police     F4  Fire          F10  Call the parents
    F5   Hospital   F6  Doctor        F    Call a friend (secondary numbers)
    F7   Ambulance                    W    Work      S  School
    O    Your address                 E    Extra numbers
    I    Instructions                 L    Special information
    T    First-aid pages              H    Hang up the modem
    A    Activity log (password)      Esc  Leave (password)

With a modem, a call key dials the number and shows what the modem answers;
it redials when the line is busy. H, Enter or Esc hangs up. Without a modem the
number is shown in large digits for the sitter to dial by hand.

Leaving the sitter's screen needs your password. A wrong password is written
to the activity log.


THE MODEM
---------
A Hayes-compatible modem or a phone that understands "AT" commands, on COM1 or
COM2. On this computer COM1 is /dev/ttyS0 and COM2 is /dev/ttyS1. To use another
device (a USB modem, a phone on /dev/ttyACM0, a Bluetooth /dev/rfcomm0), set
KIDSWARDEN_COM1 or KIDSWARDEN_COM2 to its name before starting the program.
Only dialling characters are sent to the modem; anything else typed into a
phone field is left out when dialling. If the modem does not answer, "Please
check modem" blinks and the sitter's screen carries on.


THE DATA FILES
--------------
All files are in the folder the program starts in:

    babyinfo.nst   where you will be tonight      second.nst    secondary numbers
    emergen.nst    emergency numbers              work.nst      work and schools
    descrip.nst, descrip2.nst, descrip3.nst       the three children
    alarms.nst     alarm times                    misc.nst      special misc
    miscinfo.nst   misc info                      modem.nst     modem settings
    sitinfo.nst, sitinfo2.nst, sitinfo3.nst       the sitters
    youradd.nst    your address                   AEPW.NST      your password
    activity.nst   the activity log               colors.nst    the colours
    edchk.nst      whether the sitter's screen was in use
    walpr.nst      wallpaper (2) or custom screen at start-up

Copy the folder to keep a backup. Each file holds one record of fixed-width
fields; a file that is missing is made empty again.


CUSTOM SCREENS
--------------
At start-up KidsWarden shows your own picture unless you chose the wallpaper.

On a colour display the picture is "sitter.clr": a memory image of the PC text
screen. It starts with 7 header bytes (the byte FDh, a segment and an offset
of two bytes each, and the image length L in two bytes, low byte first),
followed by L bytes: for each cell of the 80 x 25 screen, row after row, the
character (code page 437) and its colour attribute (background x 16 +
foreground). A full screen is 4000 bytes. Rows 1 and 25 are covered by the menu
titles and the status line.

On a monochrome display the picture is "sitter.bw": plain text lines ending
with CR LF; the first 23 lines are shown.

Without a picture file the wallpaper is shown at start-up, and the Custom
Screens entry says that there is no picture.
)GUIDE";
