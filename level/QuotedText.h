#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace level {

// A text in quotes for a message, safe to show whatever it holds: control
// characters and broken UTF-8 become '?', and more than 40 characters are cut off
// with an ellipsis, so the message stays one short line.
std::string quoted(std::string_view text);

// The same text without the quotes: what a message echoes of what was typed.
std::string cleaned(std::string_view text);

// The length in bytes of a well-formed UTF-8 character at `at` (no overlong
// form, no surrogate, nothing above U+10FFFF), or 0.
std::size_t utf8Length(std::string_view text, std::size_t at);

// Whether the well-formed character of `length` bytes at `at` is a control
// character: C0 (below U+0020), DEL (U+007F) or C1 (U+0080 to U+009F, which
// a terminal may read as the start of an escape).
bool isControlCharacter(std::string_view text, std::size_t at, std::size_t length);

// The text with A to Z made small, every other byte as it is.
std::string asciiLower(std::string_view text);

} // namespace level
