#include "cli/ToneCommand.h"

#include "cli/CommandInputs.h"
#include "cli/Program.h"
#include "cli/SafeWrite.h"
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
    return {};
}

std::string signedFixed(double value, std::string_view separator)
{
    const std::string text = level::formatFixed(value, 2, separator);
    return text.front() == '-' || text == level::formatFixed(0.0, 2, separator) ? text : "+" + text;
}

// "Wrote tone.wav: 997 Hz sine, -20.00 dBFS (+4.00 dBu at SMPTE RP155), 10 s, 48000 Hz, 24-bit, 2 channels"
std::string wroteLine(const std::string& path, const measure::ToneSpec& spec, double fullScaleDbu,
                      std::string_view separator)
{
    return "Wrote " + printable(path) + ": " + level::plainNumber(spec.frequency, separator) + " Hz " +
           std::string(level::waveformName(spec.shape)) + ", " + signedFixed(spec.rmsDbfs, separator) + " dBFS (" +
           signedFixed(spec.rmsDbfs + fullScaleDbu, separator) + " dBu at " + alignmentText(fullScaleDbu, separator) +
           "), " + level::plainNumber(spec.seconds, separator) + " s, " + std::to_string(spec.rate) + " Hz, " +
           bitsText(spec.bits) + ", " + std::to_string(spec.channels) +
           (spec.channels == 1 ? " channel" : " channels") + "\n";
}

} // namespace

int runWriteTone(const Options& options, const TextStyle& style, Sink& out, Sink& errors)
{
    const std::string_view separator = style.decimalSeparator;
    const level::ConversionSettings settings = baseSettings(options, separator);
    measure::ToneSpec spec;
    spec.rmsDbfs = quantityIn(options.quantity, level::plainUnit(level::QuantityKind::dBFS), settings, separator,
                              "the tone's level");
    spec.shape = settings.waveform.shape;
    spec.frequency = options.frequency.value_or(spec.frequency);
    spec.seconds = options.duration.value_or(spec.seconds);
    spec.rate = options.rate.value_or(spec.rate);
    spec.bits = options.bits.value_or(spec.bits);
    spec.channels = options.channels.value_or(spec.channels);

    const std::string& path = *options.writeTone;
    const measure::ToneFileResult tone = measure::toneFile(spec, path);
    std::string error = tone.ok() ? writeWholeFile(path, tone.bytes) : tone.error;
    if (!error.empty()) {
        errors.write(fileErrorLine(path, error) + "\n");
        return 2;
    }
    out.write(wroteLine(path, spec, settings.fullScaleDbu, separator));
    return 0;
}

} // namespace cli
