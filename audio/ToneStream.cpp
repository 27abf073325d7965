/*
 * Makes the tone's bytes as they are read: the generator renders whole frames into a float buffer
 * kept between reads, which is then converted into the caller's memory.
 */
#include "audio/ToneStream.h"

#include "audio/AudioFormats.h"

namespace audio {

ToneStream::ToneStream(const QAudioFormat& format, const dsp::Tone& tone, double rmsDbfs, QObject* parent)
    : QIODevice(parent), m_format(format), m_generator(tone, format.sampleRate(), format.channelCount())
{
    m_generator.setLevel(rmsDbfs);
}

qint64 ToneStream::bytesAvailable() const
{
    // Endless: as much as a second at a time.
    return m_format.bytesForDuration(1000000) + QIODevice::bytesAvailable();
}

qint64 ToneStream::readData(char* data, qint64 maxSize)
{
    // Rounds down to whole frames: at 4 bytes a frame, 1023 bytes give 255 frames and a return of
    // 1020. The floor of 1 avoids dividing by zero for a format without a sample size.
    const qint64 frames = maxSize / std::max(1, m_format.bytesPerFrame());
    const qsizetype count = frames * m_format.channelCount();
    m_samples.resize(static_cast<std::size_t>(count));
    m_generator.render(m_samples.data(), static_cast<std::size_t>(frames));
    fromFloats(m_format, m_samples.data(), count, data);
    return frames * m_format.bytesPerFrame();
}

qint64 ToneStream::writeData(const char* /*data*/, qint64 /*maxSize*/)
{
    return -1;
}

} // namespace audio
