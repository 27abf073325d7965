#pragma once

#include <array>
#include <cstddef>
#include <vector>

// The true peak of a signal (ITU-R BS.1770-4 Annex 2): the largest magnitude
// between its samples, found by oversampling.
//
// The signal is read at 16 points per sample interval, the sample among them,
// through a sinc in a Kaiser window (beta 6) 16 samples long, the same at
// every rate. A steady sine of any phase reads within 0.05 dB of its peak up
// to 0.41 of the rate (16 kHz at 44.1 kHz is 0.363 of it) and within 0.1 dB up
// to 0.45 of it. Points that would read beyond the first or the last sample
// do not count, only the samples there do: a recording cut off in full swing
// would otherwise read the ringing of its cut, which is no part of the
// signal it holds.
//
// Most points are never computed: the points halfway between the samples are
// computed everywhere, and the others only where a bound from the grid points
// and samples around them exceeds the largest value found so far. The results
// are those of computing every point.
namespace dsp {

class TruePeakMeter {
public:
    TruePeakMeter(int channels, int rate);

    // Interleaved frames, continuing those of the earlier calls.
    void add(const float* interleaved, std::size_t frames);
    // The end of the signal: the samples of the last frames, whose points
    // would read past it.
    void finish();

    // The largest magnitude of a channel so far.
    double peak(int channel) const;
    // The largest of all channels over the frames of the last add(), or over
    // the last frames that finish() read. The filter reads 9 frames ahead, so a
    // call's frames are read 9 frames late: the last 9 frames of one call
    // count in the next (the points after a frame belong to it).
    double lastPeak() const;

private:
    // The largest magnitudes of a group of frames: of the grid points their
    // bounds read, and of the samples the rest of their points read.
    struct GroupMaxima {
        float grid = 0.0f;
        float samples = 0.0f;
    };

    // Reads the buffered frames whose 9 frames ahead are there and keeps the
    // frames the next ones need. `chunkPeak`: the largest of this call so far.
    void readBuffered(float& chunkPeak);
    // A channel's halfway points and the maxima of each group; the largest
    // grid point of the frames read.
    float readGrid(std::size_t channel, std::size_t frames);
    // The points between the grid points where the bound exceeds the
    // threshold; the largest of the chunk after them.
    float searchBetween(std::size_t channel, std::size_t frames, float chunkPeak);
    // The largest magnitude of the 7 points between x[0] and its halfway
    // point (segment 0) or between that and x[1] (segment 1).
    float segmentPeak(const float* x, int segment) const;

    int m_channels;
    // The halfway point reads the sums of x[t - 7] and x[8 - t].
    std::array<float, 8> m_halfwayTaps{};
    // The taps of the points of each segment: [segment][tap][point].
    std::vector<float> m_segmentTaps;
    // The bound of the points between neighbouring grid points: near times
    // the larger of them, far times the larger of the grid points beyond
    // them, rest times the largest sample around.
    float m_nearWeight = 0.0f;
    float m_farWeight = 0.0f;
    float m_restWeight = 0.0f;
    // Each channel's samples and halfway points from 8 frames before the
    // first unread one, and its groups' maxima.
    std::vector<float> m_samples;
    std::vector<float> m_halfway;
    std::vector<GroupMaxima> m_groups;
    std::size_t m_buffered;
    // The frames still to read whose points do not count (kUncountedAtStart).
    std::size_t m_uncounted;
    std::vector<float> m_peaks;
    double m_lastPeak = 0.0;
};

} // namespace dsp
