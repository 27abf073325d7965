#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

// A level meter over an interleaved stream of float samples (full scale 1),
// per channel: the r.m.s. by the AES17 rule (a sine reads its peak, so a
// full-scale sine reads 0 dBFS) over the last 300 ms, the level under the
// chosen ballistics, the sample peak with a 2 s hold, and a clip mark.
// The ballistics run sample by sample; a reading gives the highest level and
// peak since the reading before and starts a new period, so that a reader at
// any pace misses no peak between two readings.
// The windows move in steps of 10 ms blocks (the r.m.s.: the last 30 blocks
// and the one being filled), so the readings are the same however the frames
// are cut into calls. One thread feeds and reads it; another must lock.
namespace dsp {

enum class Ballistics {
    Fast,     // the r.m.s. over a 300 ms window
    PpmType1, // quasi-peak: a 5 ms burst reads 2 dB low; falls 20 dB in 1.7 s
    Vu        // averaging: 99 % of a step in 300 ms, 1 to 1.5 % overshoot
};

struct ChannelLevel {
    double rmsDbfs;      // AES17, the last 300 ms; -infinity in silence
    double levelDbfs;    // the highest under the ballistics since the last reading, calibrated so that a
                         // steady sine reads as rmsDbfs
    double peakDbfs;     // the sample peak (largest magnitude) of the last 100 ms and since the last reading
    double peakHoldDbfs; // the largest peak, held 2 s, then following peakDbfs
    bool clipped;        // a sample reached 32767/32768 (full scale) since the last resetClip()
};

class LevelMeter {
public:
    LevelMeter(int rate, int channels, Ballistics ballistics = Ballistics::Fast);

    // Another ballistics starts from rest; the other readings go on.
    void setBallistics(Ballistics ballistics);
    Ballistics ballistics() const;
    int channels() const;

    // Feeds `frames` frames; the meter's time advances by frames / rate.
    void add(const float* interleaved, std::size_t frames);
    void resetClip();

    // The readings, and a new period for the highest levels and peaks: the
    // next reading's starts from where the ballistics stand now.
    std::vector<ChannelLevel> levels();

private:
    struct Channel {
        double blockSum = 0.0;  // squares of the block being filled
        float blockMax = 0.0f;  // largest magnitude in it
        double windowSum = 0.0; // of the complete blocks in the r.m.s. window
        float windowMax = 0.0f; // of the complete blocks in the peak window
        float hold = 0.0f;
        std::int64_t holdSince = 0; // complete blocks when the hold was taken
        bool clipped = false;
        double ppm = 0.0;     // the quasi-peak rectifier's output
        double vu = 0.0;      // the averaging filter's output
        double vuSlope = 0.0; // and its rate of change, per second
        // The highest of the reading's period.
        double ppmHighest = 0.0;
        double vuHighest = 0.0;
        float peakHighest = 0.0f;
    };

    // Frames within the block being filled.
    void addWithinBlock(const float* interleaved, std::size_t frames);
    void completeBlock();
    void resetBallistics();

    int m_rate;
    int m_channels;
    Ballistics m_ballistics;
    std::size_t m_blockFrames;
    std::size_t m_filled = 0;  // frames of the block being filled
    std::int64_t m_blocks = 0; // complete blocks
    std::vector<Channel> m_channel;
    std::vector<double> m_blockSums;  // the r.m.s. window's blocks, oldest overwritten first, channels side by side
    std::vector<float> m_blockMaxima; // the peak window's blocks, likewise

    double m_ppmAttack;
    double m_ppmRelease;
    // The averaging filter sampled exactly: its output and slope after a frame
    // from those before it and the frame's rectified sample.
    std::array<double, 6> m_vuStep{};
};

} // namespace dsp
