/*
 * Synthesises a test tone and encodes it through libsndfile into a string in memory. toneFile()
 * first checks the whole recipe, each failure returning its own message before anything is
 * allocated. It then generates blocks of 4096 frames: sum the harmonics at the frame's phase,
 * apply the fade, and store either floats or dithered integer codes. The encoder writes into a
 * MemoryFile, whose bytes are taken only after the encoder is closed. A result has either bytes or
 * an error, and the same recipe and suffix repeat the same dither.
 */
#include "measure/ToneFile.h"

#include "level/NumberText.h"
#include "measure/MemoryFile.h"
#include "dsp/ToneHarmonics.h"
#include "dsp/ToneTiming.h"

#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <random>
#include <vector>

namespace measure {
namespace {

constexpr double kPi = 3.14159265358979323846;

std::string lowerSuffix(std::string_view fileName)
{
    // The directory part is cut off first, so a dot in it is not taken for a suffix: "set.1/tone"
    // gives an empty suffix, and "set.1/Tone.FLAC" gives "flac".
    const std::size_t slash = fileName.find_last_of('/');
    const std::string_view base = slash == std::string_view::npos ? fileName : fileName.substr(slash + 1);
    const std::size_t dot = base.find_last_of('.');
    std::string suffix(dot == std::string_view::npos ? std::string_view() : base.substr(dot + 1));
    for (char& c : suffix)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return suffix;
}

// Either a libsndfile major format or the reason there is none; `major` may be set beside an
// error, so the error is to be tested first.
struct Container {
    int major = 0;
    std::string error;
};

Container containerOf(std::string_view fileName, ToneBits bits)
{
    const std::string suffix = lowerSuffix(fileName);
    Container container;
    if (suffix.empty() || suffix == "wav")
        container.major = SF_FORMAT_WAV;
    else if (suffix == "flac")
        container.major = SF_FORMAT_FLAC;
    else if (suffix == "aif" || suffix == "aiff")
        container.major = SF_FORMAT_AIFF;
    else if (suffix == "w64")
        container.major = SF_FORMAT_W64;
    else if (suffix == "rf64")
        container.major = SF_FORMAT_RF64;
    else
        container.error = "a tone file is written as .wav, .flac, .aiff, .w64 or .rf64";
    if (container.major == SF_FORMAT_FLAC && bits == ToneBits::Float32)
        container.error = "FLAC holds 16 or 24 bits, not 32-bit float";
    return container;
}

int bitsOf(ToneBits bits)
{
    // Meaningful for the integer formats only: Float32 would also give 24, so toneFile() asks only
    // when `integer` is true.
    return bits == ToneBits::Pcm16 ? 16 : 24;
}

std::string dbText(double dB)
{
    return (dB > 0 ? "+" : "") + level::formatFixed(dB, 2, ".");
}

} // namespace

int fileChannels(dsp::ToneChannels channels)
{
    return channels == dsp::ToneChannels::Left ? 1 : 2;
}

ToneFileResult toneFile(const ToneRecipe& recipe, std::string_view fileName)
{
    ToneFileResult result;
    if (!(recipe.rate >= 8000 && recipe.rate <= 384000)) {
        result.error = "the rate must be from 8000 to 384000 Hz";
        return result;
    }
    // Written as a negated range, here and for the length, so that a NaN, which fails every
    // comparison, is refused too.
    if (!(recipe.frequency > 0.0 && recipe.frequency < dsp::kHarmonicLimit * recipe.rate)) {
        result.error = "the frequency must be above 0 Hz and below " +
                       level::formatFixed(dsp::kHarmonicLimit * recipe.rate, 0, ".") + " Hz, 0.45 of the rate";
        return result;
    }
    const int channels = fileChannels(recipe.channels);
    if (!(recipe.seconds >= 2 * dsp::kToneFadeSeconds)) {
        result.error = "a tone lasts at least 0.02 s, for its fades";
        return result;
    }
    const int bytesPerSample = recipe.bits == ToneBits::Pcm16 ? 2 : recipe.bits == ToneBits::Pcm24 ? 3 : 4;
    const double frames = std::round(recipe.seconds * recipe.rate);
    // Compared as a double before any conversion to an integer, so an enormous or infinite length
    // is refused instead of overflowing. The raw samples are counted, so FLAC gets the same limit:
    // 24-bit stereo at 48000 Hz takes 288000 bytes a second and may last about 1864 s.
    if (frames * channels * bytesPerSample > static_cast<double>(kMaxToneBytes)) {
        result.error = "a tone file is at most " + std::to_string(kMaxToneBytes >> 20) + " MB: make it shorter";
        return result;
    }
    const Container container = containerOf(fileName, recipe.bits);
    if (!container.error.empty()) {
        result.error = container.error;
        return result;
    }
    const double peak = dsp::tonePeak(recipe, recipe.rmsDbfs, recipe.rate);
    // A peak of exactly 1 passes; the clamp further down handles the one code that this puts out
    // of range. A peak of 1.1 would be reported as +0.83 dBFS.
    if (peak > 1.0) {
        result.error = "its samples would pass full scale: its peak is " + dbText(20.0 * std::log10(peak)) + " dBFS";
        return result;
    }

    SF_INFO info{};
    info.samplerate = recipe.rate;
    info.channels = channels;
    info.format = container.major | (recipe.bits == ToneBits::Pcm16   ? SF_FORMAT_PCM_16
                                     : recipe.bits == ToneBits::Pcm24 ? SF_FORMAT_PCM_24
                                                                      : SF_FORMAT_FLOAT);
    // The encoder keeps a pointer to this object, so it must stay alive and in place until
    // sf_close().
    MemoryFile out;
    SNDFILE* file = sf_open_virtual(&MemoryFile::io(), SFM_WRITE, &info, &out);
    if (!file) {
        result.error = sf_strerror(nullptr);
        return result;
    }

    const dsp::HarmonicSum sum(dsp::harmonicsOf(recipe.shape, recipe.frequency, recipe.rate, recipe.rmsDbfs));
    // Right alone leaves the left channel silent: no tone and no dither.
    const int silent = recipe.channels == dsp::ToneChannels::Right ? 0 : -1;
    const auto total = static_cast<std::int64_t>(frames);
    const auto fade = static_cast<std::int64_t>(std::round(dsp::kToneFadeSeconds * recipe.rate));
    // Radians per frame: 1000 Hz at 48000 Hz advances about 0.1309, a full turn in 48 frames.
    const double step = 2.0 * kPi * recipe.frequency / recipe.rate;
    std::mt19937 random(1); // the same file every time
    std::uniform_real_distribution<double> uniform(-0.5, 0.5);
    const bool integer = recipe.bits != ToneBits::Float32;
    // The size of full scale in codes, 32768 for 16 bits and 8388608 for 24. The matching shift,
    // 16 or 8, moves a code to the top of a 32-bit int, where libsndfile's int functions expect
    // it.
    const double codes = integer ? std::ldexp(1.0, bitsOf(recipe.bits) - 1) : 1.0;
    const int shift = integer ? 32 - bitsOf(recipe.bits) : 0;
    constexpr std::int64_t kBlock = 4096;
    std::vector<float> floats;
    std::vector<int> ints;
    bool written = true;
    for (std::int64_t first = 0; first < total && written; first += kBlock) {
        const std::int64_t count = std::min(kBlock, total - first);
        // Refilled with zeros each time and cut to size for the last block; a silent channel is
        // skipped below and simply keeps these zeros.
        floats.assign(static_cast<std::size_t>(count * channels), 0.0f);
        ints.assign(static_cast<std::size_t>(count * channels), 0);
        for (std::int64_t i = 0; i < count; ++i) {
            const std::int64_t n = first + i;
            // The phase counted from the start each time, so that a long tone keeps its frequency.
            double value = sum.at(std::fmod(step * static_cast<double>(n), 2.0 * kPi));
            // Counts frames to the nearer end, so one formula makes both fades. The gain is 0 on
            // the first and the last frame, 0.5 halfway through a fade, and reaches 1 where the
            // fade ends.
            const std::int64_t fromEdge = std::min(n, total - 1 - n);
            if (fromEdge < fade)
                value *= 0.5 * (1.0 - std::cos(kPi * static_cast<double>(fromEdge) / static_cast<double>(fade)));
            for (int c = 0; c < channels; ++c) {
                if (c == silent)
                    continue;
                const auto at = static_cast<std::size_t>(i * channels + c);
                if (!integer) {
                    floats[at] = static_cast<float>(value);
                    continue;
                }
                // TPDF dither of 1 LSB each way, then the nearest code.
                const double dithered = value * codes + uniform(random) + uniform(random);
                // Positive codes stop one short of the negative ones: at 16 bits a value of 1.0
                // scales to 32768 and is held to 32767. The clamp also catches dither that pushes
                // a sample near full scale over the edge.
                const double code = std::clamp(std::round(dithered), -codes, codes - 1.0);
                ints[at] = static_cast<int>(code) * (1 << shift);
            }
        }
        const sf_count_t wrote = integer ? sf_writef_int(file, ints.data(), count)
                                         : sf_writef_float(file, floats.data(), count);
        written = wrote == count;
    }
    // The message has to be fetched while the handle is still open; sf_close() below runs after a
    // failed write as well, so the handle is released.
    if (!written)
        result.error = sf_strerror(file);
    if (sf_close(file) != 0 && result.error.empty())
        result.error = "the tone could not be encoded";
    // Closing may still write to the file, such as the final header sizes, so the bytes are
    // complete only from here on.
    if (result.error.empty())
        result.bytes = out.takeWritten();
    return result;
}

} // namespace measure
