#pragma once

#include <deque>
#include <optional>

// Whether a level read again and again holds steady: it has stayed within a
// band (±0.5 dB by default) for a span of time (300 ms), above a floor
// (-60 dBFS). Fed with readings in time order; a fade or a stop is not
// steady, and what the level was when last steady is left to the caller.
namespace dsp {

struct SteadyRule {
    double seconds = 0.3;     // how long the level must hold
    double withinDb = 0.5;    // each way from the middle of the band
    double floorDbfs = -60.0; // every reading of the span above this
};

class SteadyLevel {
public:
    explicit SteadyLevel(const SteadyRule& rule = {});

    // A reading at `seconds` (any origin, never earlier than the one before;
    // an earlier one starts afresh). The level when it now holds steady: the
    // highest reading of the last `rule.seconds`, so that the first readings
    // of a fade, still within the band, do not lower it; none otherwise.
    std::optional<double> add(double seconds, double levelDbfs);
    void reset();

private:
    struct Reading {
        double seconds;
        double dbfs;
    };

    SteadyRule m_rule;
    // The readings since the level last left the band, back to the last one
    // at or before the span's start.
    std::deque<Reading> m_readings;
};

} // namespace dsp
