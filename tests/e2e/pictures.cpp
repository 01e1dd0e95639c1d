// kw-pictures: runs the real program in a pseudo-terminal, drives it to the screens the
// README shows, and writes each screen as an SVG picture in its real colours (the VGA
// palette, a monospace font). `make pictures` runs it.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "pty_terminal.h"

namespace {

using kw::test::PtyTerminal;

// "#RRGGBB" is 7 characters plus the terminating zero, which just fits the 8-byte buffer.
std::string hex(const kw::test::CellColour& c) {
  char buf[8];
  std::snprintf(buf, sizeof buf, "#%02X%02X%02X", c.r, c.g, c.b);
  return buf;
}

// Only the three characters that would break text content are escaped; quotes need nothing there.
std::string escaped(const std::string& s) {
  std::string out;
  for (char c : s) {
    if (c == '&') out += "&amp;";
    else if (c == '<') out += "&lt;";
    else if (c == '>') out += "&gt;";
    else out += c;
  }
  return out;
}

// The terminal's 80 x 25 cells as SVG: one rectangle and one text run for each stretch of
// cells of the same colours.
void writeSvg(const PtyTerminal& t, const std::filesystem::path& file) {
  // Each cell is 9 × 18 pixels, so the picture is 720 × 450.
  constexpr int kW = 9, kH = 18;
  std::ofstream out(file);
  out << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << 80 * kW << "\" height=\""
      << 25 * kH << "\" font-family=\"DejaVu Sans Mono, Consolas, monospace\" font-size=\"15\">\n";
  for (int row = 1; row <= 25; ++row) {
    // The column jumps to the end of each run rather than stepping by one.
    for (int column = 1; column <= 80;) {
      const kw::test::ScreenCell first = t.cell(row, column);
      const std::string fg = hex(first.fg), bg = hex(first.bg);
      std::string text;
      int end = column;
      for (; end <= 80; ++end) {
        const kw::test::ScreenCell c = t.cell(row, end);
        // Colours compare by their hex text, so cells whose channels round to the same output join
        // one run.
        if (hex(c.fg) != fg || hex(c.bg) != bg) break;
        text += c.text;
      }
      const int x = (column - 1) * kW, y = (row - 1) * kH;
      out << "<rect x=\"" << x << "\" y=\"" << y << "\" width=\"" << (end - column) * kW
          << "\" height=\"" << kH << "\" fill=\"" << bg << "\"/>";
      // The baseline sits 14 pixels into the 18-pixel row, and textLength stretches each run to
      // exactly its cells so the font's own width cannot shift later columns.
      out << "<text x=\"" << x << "\" y=\"" << y + 14 << "\" fill=\"" << fg << "\" textLength=\""
          << (end - column) * kW << "\" xml:space=\"preserve\">" << escaped(text) << "</text>\n";
      column = end;
    }
  }
  out << "</svg>\n";
}

struct Picture {
  const char* name;
  std::function<bool(PtyTerminal&)> reach; // drives the program to the screen
};

bool mainScreen(PtyTerminal& t) {
  // The clock's "Time " on row 25 means the main screen is up.
  return t.waitFor([&] { return t.rowText(25).find("Time ") != std::string::npos; });
}

bool openMainMenu(PtyTerminal& t) {
  t.send("\x1b[21~"); // F10
  return t.waitForText(3, "Work and School numbers");
}

// Go to Sitters Screen, the modem reminder cut short.
bool toSittersScreen(PtyTerminal& t) {
  if (!openMainMenu(t)) return false;
  t.send("gx");
  return t.waitForText(2, "F1 ║ Help", 8000);
}

} // namespace

// Takes the program and the output folder; exits 2 on a missing argument, 1 if any picture was not
// reached.
int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: %s PROGRAM FOLDER\n", argv[0]);
    return 2;
  }
  const std::string program = std::filesystem::absolute(argv[1]).string();
  const std::filesystem::path folder = std::filesystem::absolute(argv[2]);
  std::filesystem::create_directories(folder);
  const Picture pictures[] = {
      {"main-menu", [](PtyTerminal& t) { return openMainMenu(t); }},
      {"form",
       [](PtyTerminal& t) {
         if (!openMainMenu(t)) return false;
         t.send("\rA555-0101\r555-0102\r\r\r555-0199\r\r");
         return t.waitForText(13, "#'s Saved");
       }},
      {"sitters-screen", [](PtyTerminal& t) { return toSittersScreen(t); }},
      {"large-digits",
       [](PtyTerminal& t) {
         if (!toSittersScreen(t)) return false;
         t.send("\x1b[15~"); // F5: the hospital
         return t.waitForText(18, "Please");
       }},
      {"first-aid",
       [](PtyTerminal& t) {
         if (!toSittersScreen(t)) return false;
         t.send("t3");
         // The result of this wait is not checked: the key is sent either way, and only the last
         // screen decides.
         t.waitForText(25, "Press <Any key> to continue");
         t.send("x");
         return t.waitForText(2, "Burns");
       }},
  };
  int failed = 0;
  for (const Picture& p : pictures) {
    // Each picture gets its own data folder, emptied before and removed after, so no run sees what
    // an earlier one wrote.
    const std::filesystem::path data =
        std::filesystem::temp_directory_path() / ("kw-picture-" + std::string(p.name));
    std::filesystem::remove_all(data);
    std::filesystem::create_directories(data);
    // The files the program reads at start get fixed contents, so each run starts from the same
    // screens.
    std::ofstream(data / "AEPW.NST", std::ios::binary) << "pw     ";
    std::ofstream(data / "modem.nst", std::ios::binary) << "11N1";
    std::string emergency(188, ' ');
    // The emergency record is 188 blanks with a phone number in its first 8 characters.
    emergency.replace(0, 8, "555-0123");
    std::ofstream(data / "emergen.nst", std::ios::binary) << emergency;
    PtyTerminal t(program, data.string(),
                  {{"TERM", "xterm-256color"},
                   {"LANG", "C.UTF-8"},
                   {"COLORTERM", "truecolor"},
                   {"ASAN_OPTIONS", "detect_leaks=0"}});
    // A picture's own steps run only once the main screen has come.
    const bool reached = mainScreen(t) && p.reach(t);
    if (reached) {
      t.settle(150);
      writeSvg(t, folder / (std::string(p.name) + ".svg"));
      std::printf("%s.svg\n", p.name);
    } else {
      std::fprintf(stderr, "%s: the screen did not come\n", p.name);
      ++failed;
    }
    std::filesystem::remove_all(data);
  }
  return failed == 0 ? 0 : 1;
}
