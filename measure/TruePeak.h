#pragma once

#include <cstddef>
#include <vector>

// The true peak of a signal (ITU-R BS.1770-4 Annex 2): the largest magnitude
// between its samples, found by oversampling.
namespace measure {

class TruePeakMeter {
public:
    TruePeakMeter(int channels, int rate);

    // Interleaved frames, continuing those of the earlier calls.
    void add(const float* interleaved, std::size_t frames);
    // The end of the signal: the filter's tail, as if silence followed.
    void finish();

    // The largest magnitude of a channel so far.
    double peak(int channel) const;
    // The largest of all channels over the frames of the last add().
    double lastPeak() const;

private:
    int m_channels;
    std::vector<double> m_peaks;
    double m_lastPeak = 0.0;
};

} // namespace measure
