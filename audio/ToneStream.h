#pragma once

#include "dsp/ToneGenerator.h"

#include <QAudioFormat>
#include <QIODevice>

#include <vector>

// The tone as the endless stream of bytes an audio sink pulls: the
// generator's floats in the sink's format. After the generator has faded
// out it goes on giving silence, for the sink to play out what it holds.
namespace audio {

class ToneStream : public QIODevice {
    Q_OBJECT

public:
    ToneStream(const QAudioFormat& format, const dsp::Tone& tone, double rmsDbfs, QObject* parent = nullptr);

    dsp::ToneGenerator& generator() { return m_generator; }

    bool isSequential() const override { return true; }
    qint64 bytesAvailable() const override;

protected:
    qint64 readData(char* data, qint64 maxSize) override;
    qint64 writeData(const char* data, qint64 maxSize) override;

private:
    QAudioFormat m_format;
    dsp::ToneGenerator m_generator;
    std::vector<float> m_samples;
};

} // namespace audio
