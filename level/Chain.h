#pragma once

#include "level/Quantity.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// A signal chain: a start level and an ordered list of stages (gains, pads,
// converters at their alignments, limits and loads), followed point by point.
// Analog levels count in dBu (0 dBu = the square root of 0.6 V), digital ones
// in dBFS. Limits are written as data sheets write them, as the r.m.s. level
// of a sine that just clips; headroom is counted from the signal's peak, so a
// waveform with a higher crest factor than a sine has less of it.
namespace level {

enum class StepKind {
    Gain,       // gain DB: an amplifier, or a pad with a negative gain
    Unbalanced, // unbal: a balanced output into an unbalanced input, -6.02 dB
    Max,        // max LEVEL: the point clips when the peak exceeds LEVEL
    Adc,        // adc REF: to digital, 0 dBFS = REF dBu
    Dac,        // dac REF: back to analog at REF dBu
    Load,       // load OHMS: the load from this point on, for power
};

// One step of a stage. `value` is the gain in dB, the converter's full scale
// in dBu or the load in ohms; `limit` the level of a `max`.
struct ChainStep {
    StepKind kind = StepKind::Gain;
    double value = 0.0;
    std::optional<Quantity> limit;
    std::string alignment; // the alignment a converter was named by ("ebu-r68"), else empty
};

// A stage: its steps, in order, and the name it may carry.
struct ChainStage {
    std::string name;
    std::vector<ChainStep> steps;
};

struct Chain {
    std::vector<ChainStage> stages;
};

// What cannot be read or followed: the stage (counted from 1; 0 for the
// start), its text and one sentence that says what would be accepted.
struct ChainError {
    std::size_t stage = 0;
    std::string stageText;
    std::string message;
};

struct ChainParse {
    std::optional<Chain> chain;
    ChainError error; // meaningful only without a chain

    bool ok() const { return chain.has_value(); }
};

// "preamp: gain 40, max +24dBu; unbal; adc ebu-r68; gain 6": stages apart by
// ";", steps of a stage by ",", an optional name before ":". Never throws.
ChainParse parseChain(std::string_view text, std::string_view decimalSeparator);

// The chain written back in the form parseChain reads ("." for decimals).
std::string chainText(const Chain& chain);
std::string stageText(const ChainStage& stage);
std::string stepText(const ChainStep& step);

// The step kinds' words as written in a chain: "gain", "unbal", "max"...
std::string_view stepWord(StepKind kind);

enum class Domain { Analog, Digital };

// A point: the start, then the output of each stage.
struct ChainPoint {
    std::string name; // the stage's name, else its text; "input" for the start
    Domain domain = Domain::Analog;
    double level = 0.0;               // dBu while analog, dBFS while digital
    std::optional<double> voltsRms;   // analog only
    std::optional<double> voltsPeak;  // after the waveform
    std::optional<double> loadOhms;   // where a load is set, analog only
    std::optional<double> watts;      // into that load
    std::optional<double> limit;      // the lowest limit at this point, in the point's unit
    std::optional<double> headroomDb; // to that limit, from the peak; none without a limit
    bool clips = false;               // the peak exceeds the limit
};

struct ChainResult {
    std::vector<ChainPoint> points;
    std::optional<ChainError> error; // a step that cannot be followed: points up to it

    bool ok() const { return !error.has_value(); }
    bool clips() const;
    // The point with the least headroom, or -1 where no point has a limit.
    int tightest() const;
};

// Follows the start quantity through the chain. A start in dBFS starts in
// the digital domain at that level; any other level, voltage or power starts
// analog. The settings give the waveform, the load of a start without one
// and the full scale of a start or a limit in dBFS counted in dBu.
ChainResult evaluateChain(const Quantity& start, const Chain& chain, const ConversionSettings& settings);

} // namespace level
