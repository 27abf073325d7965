/*
 * Turns the texts of options into values the level library computes with: conversion settings, a
 * quantity in a wanted unit, and a chain with its settings. baseSettings comes first, because
 * quantityIn converts under its result and chainSettings copies it. A chain comes straight from
 * the option or through a file read with a size limit, and both ways end in the same test for an
 * empty chain.
 */
#include "cli/CommandInputs.h"

#include "cli/Program.h"
#include "level/Alignments.h"
#include "level/ChainFile.h"
#include "level/LevelSheet.h"
#include "level/QuotedText.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include <sys/stat.h>

namespace cli {
namespace {

// --fs-ref: a number of dBu, with or without the unit, or an alignment's name.
double fullScaleDbu(const std::string& text, std::string_view separator)
{
    // Names are tried first, so "ebu-r68" never reaches the number parser.
    if (const std::optional<level::Alignment> alignment = level::alignmentNamed(text))
        return alignment->fullScaleDbu;
    level::QuantityResult parsed = level::parseQuantity(text, separator);
    // "18 dBu" passes at the first reading; a bare "18" does not give dBu, so it is read again as
    // "18 dBu". The second result replaces the first, and its failure is what the refusal rests
    // on.
    if (!parsed.ok() || parsed.quantity->unit.kind != level::QuantityKind::dBu)
        parsed = level::parseQuantity(text + " dBu", separator);
    if (!parsed.ok())
        throw Failure{"--fs-ref " + level::quoted(text) +
                      " is no level in dBu nor an alignment: write it as --fs-ref 18, --fs-ref -6.5 or "
                      "--fs-ref ebu-r68 (--fs-ref list names them all)"};
    return parsed.quantity->number;
}

// --load: read as the load of "1 W @ ..." so that "8", "8 ohm" and "4,7 Ω" all pass.
double loadOhms(const std::string& text, std::string_view separator)
{
    const level::QuantityResult parsed = level::parseQuantity("1 W @ " + text, separator);
    if (!parsed.ok() || !parsed.quantity->unit.loadOhms)
        throw Failure{"--load " + level::quoted(text) +
                      " is no number of ohms above zero: write it as --load 600 or --load 8"};
    return *parsed.quantity->unit.loadOhms;
}

// A crest factor takes precedence over a named waveform; with neither, the library's default shape
// stands.
level::Waveform waveformOf(const Options& options)
{
    if (options.crestFactorDb)
        return level::Waveform{level::WaveShape::CrestFactor, *options.crestFactorDb};
    level::Waveform waveform;
    if (options.waveform)
        waveform.shape = *options.waveform;
    return waveform;
}

// The content of a chain file, refused unread when it is larger than a chain file can be.
std::string chainFileContent(const std::string& path)
{
    if (path.empty())
        throw Failure{"--chain @ names no file: write it as --chain @chain.json"};
    // Takes the error number as an argument, so the caller can save errno before other calls
    // change it.
    const auto cannotRead = [&path](int error) {
        return Failure{"cannot read the chain file " + level::quoted(path) + ": " + std::strerror(error)};
    };
    const auto tooLarge = [&path] {
        return Failure{"the chain file " + level::quoted(path) + " is larger than 1 MiB: a chain is a few lines"};
    };
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr)
        throw cannotRead(errno);
    struct stat status {};
    // A regular file tells its size, so one that is too large is refused without reading it. A
    // pipe or a failed fstat gives no size to trust and is left to the limit in the read loop.
    if (fstat(fileno(file), &status) == 0 && S_ISREG(status.st_mode) &&
        static_cast<std::uintmax_t>(status.st_size) > level::kMaxChainFileBytes) {
        std::fclose(file);
        throw tooLarge();
    }
    std::string text;
    char buffer[65536];
    std::size_t n = 0;
    // Reading goes on while the text is at or below the limit, so it can pass the limit by at most
    // one buffer of 65536 bytes. That excess is what the size test after the loop detects; a file
    // of exactly the limit reads to its end and is accepted.
    while (text.size() <= level::kMaxChainFileBytes && (n = std::fread(buffer, 1, sizeof buffer, file)) > 0)
        text.append(buffer, n);
    // Saved before fclose, which may set errno itself.
    const int error = std::ferror(file) ? errno : 0;
    std::fclose(file);
    if (error != 0)
        throw cannotRead(error);
    if (text.size() > level::kMaxChainFileBytes)
        throw tooLarge();
    return text;
}

} // namespace

level::ConversionSettings baseSettings(const Options& options, std::string_view separator)
{
    level::ConversionSettings settings;
    if (options.fsRef)
        settings.fullScaleDbu = fullScaleDbu(*options.fsRef, separator);
    if (options.load)
        settings.defaultLoadOhms = loadOhms(*options.load, separator);
    settings.waveform = waveformOf(options);
    // A finite number of dBu can still overflow as volts: 10000 dBu is 10 to the power 500 times
    // the reference voltage, more than a double holds.
    if (!std::isfinite(level::fullScaleVolts(settings)))
        throw Failure{"--fs-ref " + level::quoted(*options.fsRef) + " is beyond the levels this program computes with"};
    return settings;
}

// Text that cannot be parsed and a quantity that cannot be expressed in `unit` are both refused
// under the same name and quoted text.
double quantityIn(const std::string& text, const level::Unit& unit, const level::ConversionSettings& settings,
                  std::string_view separator, const std::string& what)
{
    const level::QuantityResult parsed = level::parseQuantity(text, separator);
    if (!parsed.ok())
        throw Failure{what + " " + level::quoted(text) + ": " + parsed.error.message};
    const level::Conversion value = level::convert(*parsed.quantity, unit, settings);
    if (!value.ok())
        throw Failure{what + " " + level::quoted(text) + ": " + value.error};
    return *value.value;
}

level::Chain chainOf(const std::string& typed, std::string_view separator)
{
    // "@" alone counts as a file with an empty path, which chainFileContent refuses with its own
    // message.
    const bool fromFile = !typed.empty() && typed[0] == '@';
    level::Chain chain;
    if (fromFile) {
        const std::string path = typed.substr(1);
        level::ChainFileRead read = level::readChainFile(chainFileContent(path), separator);
        if (!read.ok())
            throw Failure{"the chain file " + level::quoted(path) + ": " + printable(read.error)};
        chain = std::move(*read.chain);
    } else {
        // Lines part stages as ";" does.
        std::string text = typed;
        std::replace(text.begin(), text.end(), '\n', ';');
        level::ChainParse parsed = level::parseChain(text, separator);
        if (!parsed.ok())
            throw Failure{"stage " + std::to_string(parsed.error.stage) + " " + level::quoted(parsed.error.stageText) +
                          ": " + printable(parsed.error.message)};
        chain = std::move(*parsed.chain);
    }
    // Tested after both branches, since a chain without stages can be read without an error from
    // either source.
    if (chain.stages.empty())
        throw Failure{(fromFile ? level::quoted(typed.substr(1)) + " holds" : std::string("--chain has")) +
                      " no stage: give one or more, such as --chain 'gain 20; adc ebu-r68'"};
    return chain;
}

level::ChainSettings chainSettings(const Options& options, const level::ConversionSettings& base,
                                   std::string_view separator)
{
    level::ChainSettings settings;
    settings.conversion = base;
    // Names and limits in the numbers of the output: the locale's in text, a point in CSV and JSON.
    settings.decimalSeparator = std::string(separator);
    // --load is the load of the start and of power limits where the chain sets none.
    if (options.load)
        settings.loadOhms = base.defaultLoadOhms;
    return settings;
}

// Counterpart of the parse refusal in chainOf, for a stage that was read but failed when the chain
// was evaluated.
std::string stageFailure(const level::ChainError& error)
{
    return "stage " + std::to_string(error.stage) + " " + level::quoted(error.stageText) + ": " +
           printable(error.message);
}

} // namespace cli
