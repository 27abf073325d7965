/*
 * Picks the format a stream is opened in and converts between its raw samples and floats. Both
 * converters go sample by sample without regard to channels and choose the scaling from the sample
 * format alone. They keep no state between calls.
 */
#include "audio/AudioFormats.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace audio {
namespace {

// Copied with memcpy because the address need not be aligned for T; the index counts samples, not
// bytes.
template <typename T>
T sampleAt(const char* bytes, qsizetype index)
{
    T value;
    std::memcpy(&value, bytes + index * qsizetype(sizeof(T)), sizeof(T));
    return value;
}

template <typename T>
void putSample(char* bytes, qsizetype index, T value)
{
    std::memcpy(bytes + index * qsizetype(sizeof(T)), &value, sizeof(T));
}

} // namespace

QAudioFormat streamFormat(const QAudioDevice& device)
{
    QAudioFormat format = device.preferredFormat();
    if (format.sampleRate() <= 0)
        format.setSampleRate(48000);
    // Two is held within the device's limits: a range of 1 to 1 gives 1, and 4 to 8 gives 4. The
    // inner max keeps the upper limit at 1 when the device reports 0.
    format.setChannelCount(std::clamp(2, device.minimumChannelCount(), std::max(1, device.maximumChannelCount())));
    format.setSampleFormat(QAudioFormat::Float);
    if (!device.isFormatSupported(format))
        format.setSampleFormat(QAudioFormat::Int16);
    return format;
}

void toFloats(const QAudioFormat& format, const char* bytes, qsizetype size, std::vector<float>& out)
{
    const int bytesPerSample = std::max(1, format.bytesPerSample());
    // An incomplete last sample is dropped: 10 bytes of 4-byte samples give 2.
    const qsizetype count = size / bytesPerSample;
    out.resize(static_cast<std::size_t>(count));
    for (qsizetype i = 0; i < count; ++i) {
        float value = 0.0F;
        switch (format.sampleFormat()) {
        case QAudioFormat::UInt8:
            // 128 is the silent middle: 0 becomes -1, and 255 about 0.992.
            value = (float(sampleAt<std::uint8_t>(bytes, i)) - 128.0F) / 128.0F;
            break;
        case QAudioFormat::Int16:
            value = float(sampleAt<std::int16_t>(bytes, i)) / 32768.0F;
            break;
        case QAudioFormat::Int32:
            value = float(double(sampleAt<std::int32_t>(bytes, i)) / 2147483648.0);
            break;
        case QAudioFormat::Float:
            value = sampleAt<float>(bytes, i);
            break;
        default:
            break;
        }
        out[static_cast<std::size_t>(i)] = value;
    }
}

void fromFloats(const QAudioFormat& format, const float* samples, qsizetype count, char* bytes)
{
    for (qsizetype i = 0; i < count; ++i) {
        const float value = std::clamp(samples[i], -1.0F, 1.0F);
        switch (format.sampleFormat()) {
        case QAudioFormat::UInt8:
            putSample(bytes, i, static_cast<std::uint8_t>(std::lround(std::min(value * 128.0F + 128.0F, 255.0F))));
            break;
        case QAudioFormat::Int16:
            // At 1.0 the product is 32768, one more than the type holds, hence the cap; -1.0 gives
            // -32768, which fits.
            putSample(bytes, i, static_cast<std::int16_t>(std::lround(std::min(value * 32768.0F, 32767.0F))));
            break;
        case QAudioFormat::Int32:
            // Worked in double: a float cannot hold 2147483647, so the cap would round up to
            // 2147483648 and overflow.
            putSample(bytes, i,
                      static_cast<std::int32_t>(std::llround(std::min(double(value) * 2147483648.0, 2147483647.0))));
            break;
        case QAudioFormat::Float:
            putSample(bytes, i, value);
            break;
        default:
            break;
        }
    }
}

} // namespace audio
