// The axis value pictures: any double, any picture of '0', '#' and '.'.
#include "FuzzChecks.h"
#include "level/NumberText.h"

#include <cmath>
#include <cstdint>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // Eight bytes make the double and at least one more the picture, so the picture is never
    // empty; input after the sixteenth picture byte is ignored.
    if (size < 9)
        return 0;
    double value;
    std::memcpy(&value, data, sizeof value);
    std::string picture;
    for (std::size_t i = 8; i < size && picture.size() < 16; ++i)
        picture += "0#."[data[i] % 3];

    const std::string text = level::formatPicture(value, picture, ",");
    FUZZ_CHECK(!text.empty() && text.size() <= 1 + 309 + 1 + 40 + picture.size(), text);
    FUZZ_CHECK(!isNegativeZero(text), text);
    if (!std::isfinite(value))
        return 0;
    // Places after the first point set the precision and later points are skipped: "0.0#.0" counts
    // 3, so the text may differ from the value by 0.0005, plus a relative allowance for large
    // doubles.
    int decimals = 0;
    const std::size_t dot = picture.find('.');
    if (dot != std::string::npos)
        for (std::size_t i = dot + 1; i < picture.size(); ++i)
            decimals += picture[i] == '0' || picture[i] == '#';
    decimals = std::min(decimals, 40);
    const double back = readBack(text, ",");
    const double half = 0.5 * std::pow(10.0, -decimals);
    FUZZ_CHECK(std::fabs(back - value) <= half * (1 + 1e-9) + std::fabs(value) * 1e-15, text);
    return 0;
}
