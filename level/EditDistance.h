#pragma once

#include <cstddef>
#include <string_view>

namespace level {

// How many characters to insert, delete or replace to turn one text into
// the other, for "did you mean" in messages.
std::size_t editDistance(std::string_view a, std::string_view b);

} // namespace level
