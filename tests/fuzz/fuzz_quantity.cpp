// The quantity parser and the conversions on any bytes. Four bytes pick the
// decimal separator, the waveform, the full scale and how texts are written;
// the rest is the typed text. The parser never fails to answer, an error
// points inside the text, a voltage or power is never negative, and a
// quantity written back (number, unit and load) reads as the same quantity.
// A level turned into volts and back comes out within 1e-9 dB, and in its own
// unit exactly as typed. Every conversion that succeeds is a finite number,
// and its text never throws and holds no control character.
#include "FuzzChecks.h"
#include "level/NumberText.h"
#include "level/Quantity.h"
#include "level/QuantityText.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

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

bool hasControl(const std::string& text)
{
    for (char c : text)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F)
            return true;
    return false;
}

// The text of a value in a unit: written without an exception, no control character in it.
void checkText(double value, const level::Unit& unit, const level::TextRule& rule, const std::string& input)
{
    std::string text;
    try {
        text = level::quantityText(value, unit, rule);
    } catch (...) {
        FUZZ_CHECK(!"quantityText threw", input + " -> " + shortest(value, ".") + " " + level::unitSymbol(unit));
    }
    FUZZ_CHECK(!text.empty() && !hasControl(text), input + " -> " + text);
}

// Bytes 0-3: the separator, the waveform, the micro sign, the digits and the full scale.
struct Setup {
    std::string separator;
    level::ConversionSettings settings;
    level::TextRule rule;
};

Setup setupOf(const std::uint8_t* data)
{
    static const std::string separators[] = {".", ",", "\xD9\xAB"};
    Setup setup;
    setup.separator = separators[data[0] % 3];
    level::Waveform& waveform = setup.settings.waveform;
    waveform.shape = static_cast<level::WaveShape>(data[0] / 3 % 4);
    if (waveform.shape == level::WaveShape::CrestFactor)
        waveform.crestFactorDb = data[1] * (100.0 / 255.0); // 0 (a square) to 100 dB
    setup.settings.fullScaleDbu = static_cast<std::int8_t>(data[2]) / 4.0;
    setup.rule.decimalSeparator = setup.separator;
    setup.rule.micro = data[0] / 12 % 2 ? "u" : "\xC2\xB5";
    if (data[3] % 19 < 18)
        setup.rule.digits = data[3] % 19; // 0 to 17, or the defaults
    return setup;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 4)
        return 0;
    const Setup setup = setupOf(data);
    const std::string& separator = setup.separator;
    const level::ConversionSettings& settings = setup.settings;
    const std::string text(reinterpret_cast<const char*>(data + 4), size - 4);

    const level::QuantityResult parsed = level::parseQuantity(text, separator);
    if (!parsed.ok()) {
        FUZZ_CHECK(parsed.error.offset + parsed.error.length <= text.size(), text);
        FUZZ_CHECK(!parsed.error.message.empty(), text);
        return 0;
    }
    const level::Quantity& q = *parsed.quantity;
    const bool isLevel = level::isLevel(q.unit.kind);
    FUZZ_CHECK(std::isfinite(q.number), text);
    FUZZ_CHECK(isLevel || !(q.number < 0.0), text);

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

    checkText(q.number, q.unit, setup.rule, text);
    checkText(-q.number, q.unit, setup.rule, text);

    const level::SignalResult signal = level::toSignal(q, settings);
    if (!signal.ok())
        return 0;
    const double volts = signal.signal->volts;
    FUZZ_CHECK(std::isfinite(volts) && volts >= 0.0, text);

    if (isLevel) {
        // In its own unit, exactly as typed...
        const level::Conversion own = level::fromSignal(*signal.signal, q.unit, settings);
        FUZZ_CHECK(own.ok() && *own.value == q.value(), text);
        // ...and through the voltage alone within 1e-9 dB.
        const level::Conversion back = level::fromVoltsRms(volts, q.unit, settings);
        if (back.ok())
            FUZZ_CHECK(std::fabs(*back.value - q.value()) <= 1e-9, text);
    }

    // Into every unit, with every prefix it takes and with a load of its own where it takes one.
    for (const level::UnitInfo& info : level::unitTable()) {
        std::vector<double> scales = {1.0};
        for (const level::PrefixInfo& prefix : level::prefixTable())
            if (info.prefixes & prefix.flag)
                scales.push_back(prefix.scale);
        for (double scale : scales) {
            level::Unit unit{info.kind, scale, std::nullopt, std::nullopt};
            for (int loaded = 0; loaded < (info.takesLoad ? 2 : 1); ++loaded) {
                if (loaded)
                    unit.loadOhms = 8.0;
                const level::Conversion value = level::fromSignal(*signal.signal, unit, settings);
                if (!value.ok())
                    continue;
                FUZZ_CHECK(std::isfinite(*value.value), text + " in " + level::unitSymbol(unit));
                checkText(*value.value, unit, setup.rule, text);
            }
        }
    }
    return 0;
}
