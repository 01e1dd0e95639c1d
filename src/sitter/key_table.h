// The sitter's key table: the 24 fixed rows drawn over the whole screen.
#pragma once

#include <string>
#include <vector>

namespace kw {

// Rows 1 to 24 of the key table, 80 characters each, in code page 437.
const std::vector<std::string>& keyTableRows();

} // namespace kw
