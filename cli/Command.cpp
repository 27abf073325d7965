#include "cli/Command.h"

#include "cli/Cells.h"
#include "level/LevelSheet.h"
#include "level/Quantity.h"
#include "cli/Report.h"
#include "cli/TableRange.h"

#include <cmath>

namespace cli {
namespace {

constexpr const char* kProgram = "veltara-level: ";

struct Failure {
    std::string message;
};

// --fs-ref: a number of dBu, with or without the unit.
double fullScaleDbu(const std::string& text, std::string_view separator)
{
    level::QuantityResult parsed = level::parseQuantity(text, separator);
    if (!parsed.ok() || parsed.quantity->unit.kind != level::QuantityKind::dBu)
        parsed = level::parseQuantity(text + " dBu", separator);
    if (!parsed.ok())
        throw Failure{"--fs-ref \"" + text + "\" is no level in dBu: write it as --fs-ref 20 or --fs-ref -6.5"};
    return parsed.quantity->number;
}

// --load: read as the load of "1 W @ ..." so that "8", "8 ohm" and "4,7 Ω" all pass.
double loadOhms(const std::string& text, std::string_view separator)
{
    const level::QuantityResult parsed = level::parseQuantity("1 W @ " + text, separator);
    if (!parsed.ok() || !parsed.quantity->unit.loadOhms)
        throw Failure{"--load \"" + text + "\" is no number of ohms above zero: write it as --load 600 or --load 8"};
    return *parsed.quantity->unit.loadOhms;
}

level::ConversionSettings settingsFor(const Options& options, const level::Unit& typed, std::string_view separator)
{
    level::ConversionSettings settings;
    if (options.fsRef)
        settings.fullScaleDbu = fullScaleDbu(*options.fsRef, separator);
    if (options.load)
        settings.defaultLoadOhms = loadOhms(*options.load, separator);
    else if (typed.loadOhms)
        settings.defaultLoadOhms = *typed.loadOhms; // "1 W @ 8" shows dBm and power into 8 ohms as well
    if (!std::isfinite(level::fullScaleVolts(settings)))
        throw Failure{"--fs-ref \"" + *options.fsRef + "\" is beyond the levels this program computes with"};
    return settings;
}

level::Unit unitOf(const std::string& text, std::string_view separator, const char* what)
{
    const level::UnitResult parsed = level::parseUnit(text, separator);
    if (!parsed.ok())
        throw Failure{std::string(what) + " \"" + text + "\": " + parsed.error.message};
    return *parsed.unit;
}

int runTable(const Options& options, const TextStyle& style, Sink& out)
{
    const std::string_view separator = style.decimalSeparator;
    TableRangeResult range = parseTableRange(*options.tableRange, separator);
    if (!range.range)
        throw Failure{range.error};
    const level::Unit unit = unitOf(options.tableUnit, separator, "--table unit");
    const level::LevelSheet sheet(settingsFor(options, unit, separator));
    const TableReport report{options.tableUnit, unit, *range.range, sheet,
                             options.digits.value_or(kDefaultLevelDigits)};
    switch (options.format) {
    case OutputFormat::Text:
        writeTableText(report, style, out);
        break;
    case OutputFormat::Csv:
        writeTableCsv(report, out);
        break;
    case OutputFormat::Json:
        writeTableJson(report, out);
        break;
    }
    return 0;
}

int runQuantity(const Options& options, const TextStyle& style, Sink& out)
{
    const std::string_view separator = style.decimalSeparator;
    const level::QuantityResult parsed = level::parseQuantity(options.quantity, separator);
    if (!parsed.ok())
        throw Failure{parsed.error.message};
    const level::Quantity& quantity = *parsed.quantity;
    const level::ConversionSettings settings = settingsFor(options, quantity.unit, separator);
    const level::Conversion volts = level::toVoltsRms(quantity, settings);
    if (!volts.ok())
        throw Failure{"\"" + options.quantity + "\": " + volts.error};

    std::string text;
    if (options.to) {
        const level::Unit unit = unitOf(*options.to, separator, "--to");
        const level::Conversion value = level::fromVoltsRms(*volts.value, unit, settings);
        if (!value.ok())
            throw Failure{"\"" + options.quantity + "\" in " + *options.to + ": " + value.error};
        const ValueReport report{options.quantity, *options.to, unit, *value.value, options.digits};
        text = options.format == OutputFormat::Text  ? valueText(report, style)
               : options.format == OutputFormat::Csv ? valueCsv(report)
                                                     : valueJson(report);
    } else {
        const level::LevelSheet sheet(settings);
        std::vector<level::Conversion> values;
        sheet.values(*volts.value, values);
        const SheetReport report{options.quantity, sheet, values, options.digits.value_or(kDefaultLevelDigits)};
        text = options.format == OutputFormat::Text  ? sheetText(report, style)
               : options.format == OutputFormat::Csv ? sheetCsv(report)
                                                     : sheetJson(report);
    }
    out.write(text);
    return 0;
}

} // namespace

int runCommand(const Options& options, const TextStyle& style, Sink& out, std::string& error)
{
    try {
        return options.tableRange ? runTable(options, style, out) : runQuantity(options, style, out);
    } catch (const Failure& failure) {
        error = kProgram + failure.message;
        return 2;
    }
}

} // namespace cli
