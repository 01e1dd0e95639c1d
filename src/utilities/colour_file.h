// The colour file "colors.nst": the scheme kept from one run to the next.
#pragma once

#include <string>
#include <string_view>

#include "storage/records.h"
#include "ui/ui.h"

namespace kw {

constexpr const char* kColourFileName = layout::kColours.file;

bool isMonochromeAdapter(const Ui& ui);
ColourScheme defaultColourScheme(bool monochrome);

// A number as a field holds it: a blank (or "-") for the sign, then the digits.
std::string formatColourNumber(int value);
// The number at the start of a field; 0 when there is none.
int parseColourNumber(std::string_view field);

// Reads the scheme; a file with no record first gets the defaults.
void loadColourScheme(Ui& ui);
// Writes the scheme as record 1.
void saveColourScheme(Ui& ui);

} // namespace kw
