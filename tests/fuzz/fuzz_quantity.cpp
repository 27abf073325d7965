// The quantity parser on any bytes, with three decimal separators: it never
// fails to answer, an error points inside the text, and a quantity written
// back (number, unit and load) reads as the same quantity. A level turned
// into volts and back comes out within 1e-9 dB.
#include "FuzzChecks.h"
#include "level/NumberText.h"
#include "level/Quantity.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <string>

namespace {

// The shortest text that reads back as `value`, with the given separator.
std::string shortest(double value, const std::string& separator)
{
    char buf[64];
    std::string text(buf, std::to_chars(buf, buf + sizeof buf, value).ptr);
    const std::size_t point = text.find('.');
    if (point != std::string::npos)
        text.replace(point, 1, separator);
    return text;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 1)
        return 0;
    static const std::string separators[] = {".", ",", "\xD9\xAB"};
    const std::string& separator = separators[data[0] % 3];
    const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);

    const level::QuantityResult parsed = level::parseQuantity(text, separator);
    if (!parsed.ok()) {
        FUZZ_CHECK(parsed.error.offset + parsed.error.length <= text.size(), text);
        FUZZ_CHECK(!parsed.error.message.empty(), text);
        return 0;
    }
    const level::Quantity& q = *parsed.quantity;
    FUZZ_CHECK(std::isfinite(q.number), text);

    // Written back, it reads the same.
    std::string written = shortest(q.number, separator) + " " + level::unitSymbol(q.unit);
    if (q.unit.loadOhms)
        written += " @ " + shortest(*q.unit.loadOhms, separator) + " ohm";
    const level::QuantityResult again = level::parseQuantity(written, separator);
    FUZZ_CHECK(again.ok(), written);
    FUZZ_CHECK(again.quantity->number == q.number, written);
    FUZZ_CHECK(again.quantity->unit.kind == q.unit.kind, written);
    FUZZ_CHECK(again.quantity->unit.scale == q.unit.scale, written);
    FUZZ_CHECK(again.quantity->unit.loadOhms == q.unit.loadOhms, written);

    // Rounded to six decimals, it reads as the rounded number.
    const std::string fixed = level::formatFixed(q.number, 6, separator) + level::unitSymbol(q.unit);
    const level::QuantityResult rounded = level::parseQuantity(fixed, separator);
    FUZZ_CHECK(rounded.ok(), fixed);
    FUZZ_CHECK(std::fabs(rounded.quantity->number - q.number) <= 5e-7 + std::fabs(q.number) * 1e-15, fixed);

    // A level through volts and back.
    const level::ConversionSettings settings;
    const level::Conversion volts = level::toVoltsRms(q, settings);
    if (volts.ok() && level::isLevel(q.unit.kind)) {
        const level::Conversion back = level::fromVoltsRms(*volts.value, q.unit, settings);
        if (back.ok())
            FUZZ_CHECK(std::fabs(*back.value - q.value()) <= 1e-9, text);
    }
    return 0;
}
