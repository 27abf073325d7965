// The number texts: any double, 0 to 40 decimals, three separators.
#include "FuzzChecks.h"
#include "level/NumberText.h"

#include <cmath>
#include <cstdint>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 10)
        return 0;
    double value;
    std::memcpy(&value, data, sizeof value);
    const int decimals = data[8] % 41;
    static const char* const separators[] = {".", ",", "\u066B"};
    const std::string separator = separators[data[9] % 3];

    const std::string text = level::formatFixed(value, decimals, separator);
    FUZZ_CHECK(!text.empty() && text.size() <= 1 + 309 + separator.size() + 40, text);
    FUZZ_CHECK(!isNegativeZero(text), text);
    if (!std::isfinite(value)) {
        FUZZ_CHECK(text == "NaN" || text == "Inf" || text == "-Inf", text);
        return 0;
    }
    // Read back, the text is the value rounded to its decimals...
    const double back = readBack(text, separator);
    const double half = 0.5 * std::pow(10.0, -decimals);
    FUZZ_CHECK(std::fabs(back - value) <= half * (1 + 1e-9) + std::fabs(value) * 1e-15, text);
    // ...and writing that again gives the same text.
    FUZZ_CHECK(level::formatFixed(back, decimals, separator) == text, text);
    return 0;
}
