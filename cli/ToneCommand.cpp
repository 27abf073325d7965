/*
 * Builds a tone recipe from the parsed options, has measure::toneFile() make the bytes, writes
 * them to the given path and reports one line on `out` or `errors`. The recipe's own defaults fill
 * in what the options leave unset, and the same recipe feeds the report. The conversion settings
 * serve both ends: they turn the typed quantity into dBFS and supply the full-scale level for the
 * report's dBu figure.
 */
#include "cli/ToneCommand.h"

#include "cli/CommandInputs.h"
#include "cli/Program.h"
#include "file/WholeFile.h"
#include "level/Alignments.h"
#include "level/LevelSheet.h"
#include "level/NumberText.h"
#include "measure/ToneFile.h"

namespace cli {
namespace {

std::string bitsText(measure::ToneBits bits)
{
    switch (bits) {
    case measure::ToneBits::Pcm16:
        return "16-bit";
    case measure::ToneBits::Pcm24:
        return "24-bit";
    case measure::ToneBits::Float32:
        return "32-bit float";
    }
    // Reached only by a value outside the enumerators, which gives an empty text.
    return {};
}

// "Wrote tone.wav: 997 Hz sine, -20.00 dBFS (+4.00 dBu at SMPTE RP155), 10 s, 48000 Hz, 24-bit, 2 channels"
std::string wroteLine(const std::string& path, const measure::ToneRecipe& recipe, double fullScaleDbu,
                      std::string_view separator)
{
    const int channels = measure::fileChannels(recipe.channels);
    // The dBu figure is the dBFS level plus the full-scale level: -20 dBFS with full scale at +24
    // dBu gives +4 dBu.
    return "Wrote " + printable(path) + ": " + level::plainNumber(recipe.frequency, separator) + " Hz " +
           std::string(level::waveformName(recipe.shape)) + ", " + level::signedFixed(recipe.rmsDbfs, 2, separator) +
           " dBFS (" + level::signedFixed(recipe.rmsDbfs + fullScaleDbu, 2, separator) + " dBu at " +
           level::alignmentText(fullScaleDbu, separator) + "), " + level::plainNumber(recipe.seconds, separator) +
           " s, " + std::to_string(recipe.rate) + " Hz, " + bitsText(recipe.bits) + ", " + std::to_string(channels) +
           (channels == 1 ? " channel" : " channels") + "\n";
}

} // namespace

int runWriteTone(const Options& options, const TextStyle& style, Sink& out, Sink& errors)
{
    const std::string_view separator = style.decimalSeparator;
    const level::ConversionSettings settings = baseSettings(options, separator);
    measure::ToneRecipe recipe;
    recipe.rmsDbfs = quantityIn(options.quantity, level::plainUnit(level::QuantityKind::dBFS), settings, separator,
                                "the tone's level");
    recipe.shape = settings.waveform.shape;
    recipe.frequency = options.frequency.value_or(recipe.frequency);
    recipe.seconds = options.duration.value_or(recipe.seconds);
    recipe.rate = options.rate.value_or(recipe.rate);
    recipe.bits = options.bits.value_or(recipe.bits);
    recipe.channels = options.channels.value_or(recipe.channels);

    // Dereferenced unchecked, so the caller must have writeTone set.
    const std::string& path = *options.writeTone;
    const measure::ToneFileResult tone = measure::toneFile(recipe, path);
    // A refused tone skips the write, so the path is not touched; an empty error text means
    // success.
    std::string error = tone.ok() ? file::writeWholeFile(path, tone.bytes) : tone.error;
    if (!error.empty()) {
        errors.write(fileErrorLine(path, error) + "\n");
        return 2;
    }
    out.write(wroteLine(path, recipe, settings.fullScaleDbu, separator));
    return 0;
}

} // namespace cli
