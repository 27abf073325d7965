#pragma once

#include "dsp/Tone.h"
#include "level/Waveform.h"
#include "measure/ToneFile.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The command line of veltara-level, read with CLI11.
namespace cli {

enum class OutputFormat { Text, Csv, Json };

struct Options {
    std::string quantity;                     // the positional words joined by blanks; empty with --table or batch
    bool batch = false;                       // one quantity per line of standard input
    std::optional<std::string> to;            // --to UNIT
    std::optional<std::string> fsRef;         // --fs-ref DBU or an alignment's name, as typed
    bool alignments = false;                  // --alignments
    std::optional<level::WaveShape> waveform; // --waveform
    std::optional<double> crestFactorDb;      // --crest-factor DB
    std::optional<std::string> load;          // --load OHMS, as typed
    std::optional<int> digits;                // --digits N
    std::optional<std::string> tableRange;    // --table FROM:TO:STEP UNIT
    std::string tableUnit;
    std::optional<std::string> chain; // --chain CHAIN or @FILE, as typed
    bool failOnClip = false;          // --fail-on-clip
    OutputFormat format = OutputFormat::Text;
    std::vector<std::string> measure;     // --measure FILE...
    std::optional<std::string> calibrate; // --calibrate FILE
    std::optional<std::string> tone;      // --tone LEVEL, as typed
    std::optional<std::string> writeTone; // --write-tone FILE
    bool play = false;                    // --play
    // The tone of --write-tone and --play; unset fields keep the defaults.
    std::optional<double> frequency; // --frequency HZ
    std::optional<double> duration;  // --duration S; with --play none plays until it is stopped
    std::optional<int> rate;         // --rate HZ
    std::optional<measure::ToneBits> bits;
    std::optional<dsp::ToneChannels> channels;     // --channels 1|2 of --write-tone: Left (one channel) or Both
    std::optional<dsp::ToneChannels> playChannels; // --side left|right|both of --play (or --channels, its older name)
};

// What the command line asks for: options to run, or a text to print and an
// exit status (help, version and the alignment list on standard output with
// 0; a usage error as one line for standard error with 2).
struct CommandLine {
    std::optional<Options> options;
    std::string text;
    int exitCode = 0;
};

// `stdinIsTerminal`: without a quantity, a standard input that is no
// terminal is read line by line. `decimalSeparator`: the locale's, read in
// numbers beside the point.
CommandLine parseCommandLine(const std::vector<std::string>& args, bool stdinIsTerminal,
                             std::string_view decimalSeparator = ".");

// The largest --digits.
inline constexpr int kMaxDigits = 17;

// The frequencies --play plays, in Hz: the audio band.
inline constexpr double kMinPlayHz = 20.0;
inline constexpr double kMaxPlayHz = 20000.0;

} // namespace cli
