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

// The most stages a chain may have, and the longest name of a stage in characters.
inline constexpr std::size_t kMaxChainStages = 1000;
inline constexpr std::size_t kMaxStageNameLength = 40;

// What cannot be read or followed: the stage (counted from 1; 0 for the
// start), its text as a message may echo it (control bytes as '?', cut after
// 40 characters) and one sentence that says what would be accepted.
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
// ";", steps of a stage by ",", an optional name before ":". One ";" may end
// the text; an empty stage before it is refused. Numbers are read as a
// quantity's numbers are, with the decimal separator or a point. Never throws;
// stops at the stage after kMaxChainStages.
ChainParse parseChain(std::string_view text, std::string_view decimalSeparator);

struct StageParse {
    std::optional<ChainStage> stage;
    std::string error; // meaningful only without a stage

    bool ok() const { return stage.has_value(); }
};

// One stage from its name (may be empty) and its steps, as a list of stages edits it.
StageParse parseStage(std::string_view name, std::string_view steps, std::string_view decimalSeparator);

// Why a stage cannot carry this name, or nothing when it can: a name is
// printable, at most kMaxStageNameLength characters, without ";", "," or ":".
std::optional<std::string> stageNameProblem(std::string_view name);

// The chain written back in the form parseChain reads, numbers with the
// decimal separator.
std::string chainText(const Chain& chain, std::string_view decimalSeparator);
std::string stageText(const ChainStage& stage, std::string_view decimalSeparator);
std::string stepsText(const ChainStage& stage, std::string_view decimalSeparator);
std::string stepText(const ChainStep& step, std::string_view decimalSeparator);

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
    std::optional<double> loadOhms;   // where a load is known, analog only
    std::optional<double> watts;      // into that load
    std::optional<double> headroomDb; // the least of the stage's steps', from the peak; none without a limit
    std::string limit;                // what set that headroom: "max +24dBu", "adc ebu-r68", "0 dBFS"
    bool clips = false;               // the peak passes that limit
    bool atFullScale = false;         // the peak is at 0 dBFS exactly: the limit reached, not passed
    // The first point that clipped, where an earlier one did (0: the start).
    // The levels here are those of the signal as if it had not clipped.
    std::optional<std::size_t> afterClipAt;
};

struct ChainResult {
    std::vector<ChainPoint> points;
    std::optional<ChainError> error; // a step that cannot be followed: points up to it

    bool ok() const { return !error.has_value(); }
    bool clips() const;
    // The point with the least headroom, or -1 where no point has a limit.
    int tightest() const;
};

// How a chain is followed besides its start.
struct ChainSettings {
    // The waveform, the load of a power without one of its own and the full
    // scale of a start in dBFS.
    ConversionSettings conversion;
    // The load where neither the start nor the chain sets one.
    std::optional<double> loadOhms;
    // Of the points' names and limits.
    std::string decimalSeparator = ".";
};

// Follows the start quantity through the chain, step by step in the order
// written. Each step's output is checked against what limits it there: a
// `max` where it is written, an adc's input against its full scale (REF dBu
// is the r.m.s. level of a full-scale sine), every digital step against
// 0 dBFS and a dac's output against its full scale. A start in dBFS starts
// digital; any other level, voltage or power starts analog, with the load of
// a power or of a level into a load. A power limit counts into the load at
// its point; a level beyond the doubles anywhere stops the chain there.
ChainResult evaluateChain(const Quantity& start, const Chain& chain, const ChainSettings& settings);

// "after a clip at stage 3", "after a clip at the input".
std::string afterClipText(std::size_t stage);

} // namespace level
