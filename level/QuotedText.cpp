/*
 * Makes arbitrary bytes presentable in a message. cleaned walks the text one character at a time,
 * letting utf8Length judge the bytes and isControlCharacter the valid characters, and quoted puts
 * the result between quotes.
 */
#include "level/QuotedText.h"

namespace level {

// The caller must keep `at` below text.size(), because the lead byte is read before the bounds are
// checked.
std::size_t utf8Length(std::string_view text, std::size_t at)
{
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[at + i]); };
    const unsigned char lead = byte(0);
    const std::size_t n = lead < 0x80                    ? 1
                          : lead >= 0xC2 && lead <= 0xDF ? 2
                          : (lead >> 4) == 0xE           ? 3
                          : lead >= 0xF0 && lead <= 0xF4 ? 4
                                                         : 0;
    if (n == 0 || at + n > text.size())
        return 0;
    for (std::size_t i = 1; i < n; ++i)
        if ((byte(i) >> 6) != 0x2)
            return 0;
    // These leads need a tighter second byte: E0 A0 starts at U+0800, ED 9F ends before the
    // surrogates, F0 90 starts at U+10000 and F4 8F ends at U+10FFFF.
    if ((lead == 0xE0 && byte(1) < 0xA0) || (lead == 0xED && byte(1) > 0x9F) || (lead == 0xF0 && byte(1) < 0x90) ||
        (lead == 0xF4 && byte(1) > 0x8F))
        return 0;
    return n;
}

bool isControlCharacter(std::string_view text, std::size_t at, std::size_t length)
{
    const auto lead = static_cast<unsigned char>(text[at]);
    if (length == 1)
        return lead < 0x20 || lead == 0x7F;
    // U+0080 to U+009F: 0xC2 followed by 0x80 to 0x9F.
    return length == 2 && lead == 0xC2 && static_cast<unsigned char>(text[at + 1]) <= 0x9F;
}

std::string asciiLower(std::string_view text)
{
    std::string out(text);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return out;
}

std::string quoted(std::string_view text)
{
    return '"' + cleaned(text) + '"';
}

std::string cleaned(std::string_view text)
{
    constexpr std::size_t kMaxShown = 40;
    std::string out;
    std::size_t shown = 0;
    for (std::size_t at = 0; at < text.size();) {
        // Tested before the next character is read, so exactly 40 characters get no ellipsis and
        // 41 do.
        if (shown == kMaxShown) {
            out += "\xE2\x80\xA6"; // an ellipsis
            break;
        }
        const std::size_t n = utf8Length(text, at);
        if (n == 0 || isControlCharacter(text, at, n)) {
            out += '?';
            // A broken byte is skipped alone so that reading can resume at the next one: C3
            // followed by "(" gives "?(".
            at += n == 0 ? 1 : n;
        } else {
            out.append(text.substr(at, n));
            at += n;
        }
        ++shown;
    }
    return out;
}

} // namespace level
