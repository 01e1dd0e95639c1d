// The parents' address: their form, and the sitter's read-only "Our Address" box.
#pragma once

#include "forms/forms.h"

namespace kw {

constexpr const char* kAddressFile = layout::kAddress.file;
// How long the "Our Address" box stays up without a key.
constexpr std::int64_t kAddressTimeoutMs = 30000;

void runAddressForm(Forms& forms);
void showOurAddress(Forms& forms);

} // namespace kw
