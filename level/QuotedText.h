#pragma once

#include <string>
#include <string_view>

namespace level {

// A text in quotes for a message, safe to show whatever it holds: control
// bytes and broken UTF-8 become '?', and more than 40 characters are cut off
// with an ellipsis, so the message stays one short line.
std::string quoted(std::string_view text);

} // namespace level
