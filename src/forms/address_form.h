// The parents' address: their form, and the sitter's read-only "Our Address" box.
#pragma once

#include "forms/forms.h"

namespace kw {

constexpr const char* kAddressFile = layout::kAddress.file;
// How long the "Our Address" box stays up without a key, in loop passes: long enough for a
// sitter to read the address out to an emergency operator.
constexpr std::int64_t kAddressTimeoutPasses = 250000;

void runAddressForm(Forms& forms);
void showOurAddress(Forms& forms);

} // namespace kw
