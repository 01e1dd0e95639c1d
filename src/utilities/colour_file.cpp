// Reading and writing "colors.nst": one record of four 10-character number fields.
#include "utilities/colour_file.h"

#include <cmath>
#include <cstdlib>

#include "storage/records.h"

namespace kw {
namespace {

void openColourFile(RecordFile& file) { file.open(layout::kColours); }

void readScheme(Ui& ui, RecordFile& file) {
  file.read(1);
  ui.scheme.text = parseColourNumber(file.field(1));
  ui.scheme.background = parseColourNumber(file.field(2));
  ui.scheme.window = parseColourNumber(file.field(3));
  ui.scheme.cursor = parseColourNumber(file.field(4));
}

// A scheme read from a file that the colour screen did not write may be unreadable: a
// number outside the screen's 0 to 7 takes its default, and text never stays the colour
// of the background or the window (the colour screen's own rule).
ColourScheme readableScheme(ColourScheme s, bool monochrome) {
  const ColourScheme d = defaultColourScheme(monochrome);
  const auto inRange = [](int v) { return v >= 0 && v <= 7; };
  if (!inRange(s.text)) s.text = d.text;
  if (!inRange(s.background)) s.background = d.background;
  if (!inRange(s.window)) s.window = d.window;
  if (!inRange(s.cursor)) s.cursor = d.cursor;
  while (s.background == s.text || s.window == s.text) s.text = (s.text + 1) % 8;
  return s;
}

void writeScheme(const Ui& ui, RecordFile& file) {
  file.setField(1, formatColourNumber(ui.scheme.text));
  file.setField(2, formatColourNumber(ui.scheme.background));
  file.setField(3, formatColourNumber(ui.scheme.window));
  file.setField(4, formatColourNumber(ui.scheme.cursor));
  file.write(1);
}

} // namespace

bool isMonochromeAdapter(const Ui& ui) { return ui.platform.monochrome(); }

ColourScheme defaultColourScheme(bool monochrome) {
  return monochrome ? ColourScheme{7, 0, 0, 7} : ColourScheme{1, 7, 7, 1};
}

std::string formatColourNumber(int value) {
  std::string text = std::to_string(value);
  if (value >= 0) text.insert(text.begin(), ' '); // the sign's place
  return text;
}

int parseColourNumber(std::string_view field) {
  std::size_t i = 0;
  while (i < field.size() && field[i] == ' ') ++i;
  std::size_t end = i;
  while (end < field.size() && field[end] != ' ' && field[end] != '\0') ++end;
  const std::string number(field.substr(i, end - i));
  if (number.empty()) return 0;
  char* stop = nullptr;
  const double value = std::strtod(number.c_str(), &stop);
  if (stop == number.c_str() || !std::isfinite(value)) return 0;
  // Colours are small numbers; anything far outside is not a colour at all.
  if (value < -32768 || value > 32767) return 0;
  return static_cast<int>(std::nearbyint(value));
}

void loadColourScheme(Ui& ui) {
  RecordFile file;
  openColourFile(file);
  if (file.recordCount() == 0) {
    ui.scheme = defaultColourScheme(isMonochromeAdapter(ui));
    writeScheme(ui, file);
  }
  readScheme(ui, file);
  ui.scheme = readableScheme(ui.scheme, isMonochromeAdapter(ui));
}

void saveColourScheme(Ui& ui) {
  RecordFile file;
  openColourFile(file);
  file.read(1);
  writeScheme(ui, file);
}

} // namespace kw
