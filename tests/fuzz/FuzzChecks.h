#pragma once

// Property checks shared by the fuzz targets: a failed check aborts, which
// libFuzzer reports with the input that caused it.
#include <cstdio>
#include <cstdlib>
#include <string>

#define FUZZ_CHECK(condition, text)                                                                                    \
    do {                                                                                                               \
        if (!(condition)) {                                                                                            \
            std::fprintf(stderr, "check failed: %s, text \"%s\"\n", #condition, std::string(text).c_str());            \
            std::abort();                                                                                              \
        }                                                                                                              \
    } while (false)

// A written number is never a negative zero: a leading minus needs a digit other than 0.
inline bool isNegativeZero(const std::string& text)
{
    return !text.empty() && text[0] == '-' && text.find_first_of("123456789") == std::string::npos && text != "-Inf";
}

// The text with the given separator turned back into a point, read as a double.
inline double readBack(std::string text, const std::string& separator)
{
    if (separator != ".") {
        const std::size_t at = text.find(separator);
        if (at != std::string::npos)
            text.replace(at, separator.size(), ".");
    }
    return std::strtod(text.c_str(), nullptr);
}
