// The menu bar's texts: titles, entries and their help lines, in the order they are shown.
#pragma once

#include <span>
#include <string_view>

namespace kw {

std::span<const std::string_view> menuDefinitions();

} // namespace kw
