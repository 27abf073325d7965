/*
 * Turns the words of a command line into an Options value, or into a text and an exit status when
 * there is nothing to run. CLI11 does the first pass: configure() registers the options with a
 * RawArgs as their target, and relateOptions() says which of them exclude or need each other.
 * parseCommandLine() then rewords what CLI11 refuses, sorts the words no option took into files
 * and quantity, and copies into Options what was really given. Last come the rules that depend on
 * those words, such as a missing level or file. The order matters: relations and option shapes can
 * be set up only once the options exist, and the checks of a task end before those of a plain
 * conversion begin.
 */
#include "cli/Options.h"

#include "app/Version.h"
#include "cli/OptionFaults.h"
#include "cli/Program.h"
#include "cli/TaskWords.h"
#include "level/Alignments.h"
#include "level/LevelSheet.h"
#include "level/Quantity.h"
#include "level/QuotedText.h"
#include "level/Waveform.h"

#include <CLI/CLI.hpp>

#include <cctype>
#include <charconv>
#include <functional>
#include <map>
#include <sstream>
#include <stdexcept>

namespace cli {
namespace {

std::string asciiLower(std::string text)
{
    // Through unsigned char, because std::tolower is undefined for a negative char, which a byte
    // of UTF-8 can be.
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// A word as typed: a line from a file written on Windows ends in a carriage return.
std::string typedWord(std::string text)
{
    // Takes off one carriage return at the end and leaves all other characters alone.
    if (!text.empty() && text.back() == '\r')
        text.pop_back();
    return text;
}

// A refusal of one of CLI11's checks as a whole line of this program's own.
// CLI11 lets it through its parse as it is; it is caught in parseCommandLine.
class OwnRefusal : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// `check` of CLI11, its refusal said in this program's words: `words` makes
// the message from the value refused.
CLI::Validator inOwnWords(const CLI::Validator& check, std::function<std::string(const std::string&)> words)
{
    return CLI::Validator(
        [check, words = std::move(words)](std::string& value) {
            // Kept before the check runs, as a transformer rewrites `value` in place and the
            // message has to quote what was typed.
            const std::string typed = value;
            // Throws instead of returning the text: a returned text becomes CLI11's own error,
            // with its wording around it. On success the value stays as `check` left it, so a
            // transformer wrapped here still transforms.
            if (!check(value).empty())
                throw OwnRefusal(words(typed));
            return std::string();
        },
        ""); // the help says what the option takes in its own words
}

std::string withHelp(const std::string& message)
{
    // For refusals where the help has more to say; messages that already list every choice use
    // errorLine alone.
    return errorLine(message + " (see --help)");
}

// The value as typed (typedWord). CLI11 runs transforms from the last added
// to the first, before the checks: this one is added last.
CLI::Validator asTyped()
{
    return CLI::Validator(
        [](std::string& value) {
            value = typedWord(value);
            return std::string();
        },
        "");
}

// A whole number as std::from_chars reads it: an optional minus and digits.
CLI::Validator wholeNumber()
{
    return CLI::Validator(
        [](std::string& value) {
            // Skips one minus. "-5" is therefore a whole number here and is refused by the range
            // check that follows, while "-", "+5", "5.0" and an empty value fail at this point.
            const std::size_t digits = !value.empty() && value[0] == '-' ? 1 : 0;
            const bool whole = value.size() > digits &&
                               value.find_first_not_of("0123456789", digits) == std::string::npos;
            return whole ? std::string() : std::string("no whole number");
        },
        "");
}

std::string digitsFault(const std::string& typed, const char* what)
{
    return withHelp("--digits " + level::quoted(typed) + " " + what + ": give a whole number from 0 to " +
                    std::to_string(kMaxDigits));
}

// --crest-factor: a number of dB in the locale's way or with a point, as the
// plain number CLI11 reads.
CLI::Validator crestFactorNumber(std::string separator)
{
    return CLI::Validator(
        [separator = std::move(separator)](std::string& value) {
            // Borrows the quantity parser for its number formats: a unit is added so that the text
            // is complete, and only the number is used. With a comma as separator "12,5" is read
            // as 12.5.
            const level::QuantityResult parsed = level::parseQuantity(value + " dBV", separator);
            if (!parsed.ok())
                return std::string("no number");
            char buffer[64];
            // std::to_chars writes a point in any locale and as few digits as read back the same.
            // That form is what CLI::Range and the std::from_chars in parseCommandLine expect; 64
            // characters are ample for a double.
            const auto written = std::to_chars(buffer, buffer + sizeof buffer, parsed.quantity->number);
            value.assign(buffer, written.ptr);
            return std::string();
        },
        "");
}

// --measure, --calibrate and --write-tone: switches whose files are words of their own.
bool takesFiles(const CLI::Option* option)
{
    // Besides the help, shapesOf() relies on this to tell these three, which can take =FILE, from
    // plain switches.
    const std::string& name = option->get_name();
    return name == "--measure" || name == "--calibrate" || name == "--write-tone";
}

constexpr const char* kQuantityHelp =
    "A number and its unit: 1.228V, 775 mV, 2.83 Vpp, +4dBu, -10dBV, 0 dBm600, 0 dBW @ 50, -18 dBFS, 60 dBuV, "
    "0 dBmV, 1 W @ 8, 1 kW @ 50. Voltages are r.m.s. unless written Vpk (Vp), Vpp or Vavg; prefixes n, u (or the "
    "micro sign), m, k, and M for watts. Any letter case that names one unit is taken (+4 dbu). A load for dBm, dBW "
    "and power: dBm50, dBm75, dBm600, or @ ohms after the unit.";

// CLI11's help, with the two values of --table named as one, each option's
// value named without the lists of the options it needs or excludes, and the words
// of QUANTITY, which CLI11 leaves to the program (allow_extras: a quantity
// such as -.5dBV or -inf dBV is no option to it).
class Formatter : public CLI::Formatter {
public:
    std::string make_usage(const CLI::App* /*app*/, std::string name) const override
    {
        // Written out because QUANTITY isn't registered as a positional, so CLI11 has no word of
        // it to put in the usage line.
        return get_label("Usage") + ": " + name + " [" + get_label("OPTIONS") + "] [QUANTITY...]\n";
    }
    std::string make_positionals(const CLI::App* /*app*/) const override
    {
        std::ostringstream out;
        out << "\n" << get_label("Positionals") << ":\n";
        CLI::detail::format_help(out, "QUANTITY TEXT ...", kQuantityHelp, get_column_width());
        return out.str();
    }
    // The "{}" of the tasks that take files (no file of their own when given alone) is left out.
    std::string make_option_name(const CLI::Option* option, bool positional) const override
    {
        if (!positional && takesFiles(option))
            return option->get_name();
        return CLI::Formatter::make_option_name(option, positional);
    }
    std::string make_option_opts(const CLI::Option* option) const override
    {
        // The options with a form of their own are tested first. --measure in particular has to
        // come before takesFiles(), which is true for it too and would name a single FILE.
        if (option->get_name() == "--table")
            return " FROM:TO:STEP UNIT";
        if (option->get_name() == "--chain")
            return " CHAIN|@FILE";
        if (option->get_name() == "--measure")
            return " FILE...";
        if (takesFiles(option))
            return " FILE";
        // The value's name alone: what goes with what the descriptions say in words.
        if (option->get_type_size() == 0 || option->get_type_name().empty())
            return {};
        return " " + option->get_type_name();
    }
};

// The names of --waveform: those of the named shapes.
std::vector<std::string> waveformNames()
{
    std::vector<std::string> names;
    // The crest factor shape isn't in the list: it means nothing without a number, and
    // --crest-factor gives that.
    for (level::WaveShape shape : {level::WaveShape::Sine, level::WaveShape::Square, level::WaveShape::Triangle})
        names.emplace_back(level::waveformName(shape));
    return names;
}

std::map<std::string, OutputFormat> formatNames()
{
    // The transformer built on this map puts the enum's number in place of the typed name, which
    // CLI11 then converts into raw.format.
    return {{"text", OutputFormat::Text}, {"csv", OutputFormat::Csv}, {"json", OutputFormat::Json}};
}

// What CLI11 fills in, before it becomes Options.
struct RawArgs {
    // Empty without --table, else the range and the unit as two words.
    std::vector<std::string> table;
    std::string to;
    std::string fsRef;
    std::string waveform;
    std::string crestFactor; // the number alone, with a point
    std::string load;
    // 0 is a valid choice, so the value can't tell whether --digits was given; parseCommandLine
    // asks app.count() for this and for the other options with a default.
    int digits = 0;
    std::string chain;
    bool alignments = false;
    bool failOnClip = false;
    OutputFormat format = OutputFormat::Text;
    // One entry for each --measure, empty where no =FILE came with it. That the vector has an
    // entry is what marks the task as given.
    std::vector<std::string> measure;
    std::string calibrate;
    std::string tone;
    std::string writeTone;
    bool play = false;
    std::string frequency; // the number alone, with a point
    std::string duration;  // the same
    int rate = 0;
    measure::ToneBits bits = measure::ToneBits::Pcm24;
    std::string channels; // as typed: a number for --write-tone, or --side's older name with --play
    std::string side;
};

std::map<std::string, measure::ToneBits> bitsNames()
{
    return {{"16", measure::ToneBits::Pcm16}, {"24", measure::ToneBits::Pcm24}, {"32f", measure::ToneBits::Float32}};
}

// --frequency and --duration: a number above zero in the locale's way or with
// a point, as the plain number CLI11 reads.
CLI::Validator positiveNumber(std::string separator)
{
    return CLI::Validator(
        [separator = std::move(separator)](std::string& value) {
            const std::optional<double> number = level::readNumber(value, separator);
            // Written as a negated comparison so that a NaN is refused as well: it isn't greater
            // than 0, but it isn't at most 0 either.
            if (!number || !(*number > 0.0))
                return std::string("no number above zero");
            char buffer[64];
            const auto written = std::to_chars(buffer, buffer + sizeof buffer, *number);
            value.assign(buffer, written.ptr);
            return std::string();
        },
        "");
}

double numberOf(const std::string& text)
{
    // Meant for texts positiveNumber has already rewritten, so the result of from_chars isn't
    // tested; any other text would give 0.
    double number = 0.0;
    std::from_chars(text.data(), text.data() + text.size(), number);
    return number;
}

std::string alignmentsHelp()
{
    std::string out;
    for (const level::Alignment& a : level::alignmentTable()) {
        out += "  " + std::string(a.id);
        // Pads the id to a column of 14: "ebu-r68" has 7 characters and gets 7 spaces. The
        // subtraction is unsigned, so an id in the table must not be longer than 14.
        out.append(14 - a.id.size(), ' ');
        // The alignment level in dBu is the full scale plus a level in dBFS: a full scale of +18
        // dBu and an alignment level of -18 dBFS give 0 dBu.
        out += "0 dBFS = " + level::signedDbu(a.fullScaleDbu) + " dBu; alignment level " +
               level::plainNumber(a.alignmentDbfs) + " dBFS = " + level::signedDbu(a.fullScaleDbu + a.alignmentDbfs) +
               " dBu (" + std::string(a.standard) + ")\n";
    }
    return out;
}

std::string examplesHelp()
{
    const std::string program(kProgramName);
    std::string out;
    for (const char* example :
         {"+4dBu", "1.228V --to dBu --digits 1", "-18dBFS --fs-ref ebu-r68 --to dBu", "'1 W @ 8' --to V",
          "1V --waveform square --to Vpk", "--table -60:24:6 dBu --format csv",
          "--chain 'preamp: gain 40, max +24dBu; adc ebu-r68; dac ebu-r68; load 8' -- -50dBu"})
        out += "  " + program + " " + example + "\n";
    // Stands apart from the loops because they put the program's name at the start of each
    // example, and this one starts with printf. The doubled backslashes print as \n for the shell
    // command.
    out += "  printf '4dBu\\n-10dBV\\n' | " + program + " --to V --format csv\n";
    for (const char* example :
         {"--measure take1.wav take2.flac --fs-ref ebu-r68", "--measure mix.wav --format csv --fail-on-clip",
          "--measure mix.wav --chain 'dac ebu-r68; amp: gain 26; load 8'", "--calibrate tone.wav --tone 0dBu",
          "--write-tone tone.wav --fs-ref smpte-rp155 -- +4dBu", "--play --fs-ref ebu-r68 --duration 30 -- 0dBu"})
        out += "  " + program + " " + example + "\n";
    return out;
}

void configure(CLI::App& app, RawArgs& raw, const std::string& decimalSeparator)
{
    // CLI11 keeps references to the members of `raw` and fills them while it parses, so `raw` has
    // to outlive the app. The options are registered in the order the help lists them, which is
    // also the order misfitOf() looks through them.
    app.name(std::string(kProgramName));
    app.formatter(std::make_shared<Formatter>());
    app.description("Converts a voltage, level or power into every other level: dBu, dBV, dBm, dBW, dBFS, dBuV,\n"
                    "dBmV, volts r.m.s., peak, peak-to-peak and average, and power.\n"
                    "With the quantity \"-\", or with none while standard input is no terminal, every line of\n"
                    "standard input is one quantity. It measures recordings (--measure), finds a converter's\n"
                    "alignment from a recorded tone (--calibrate), writes test tones (--write-tone) and plays\n"
                    "them (--play).");
    // The flag makes the parse throw CLI::CallForVersion with this text, which parseCommandLine
    // turns into the output.
    app.set_version_flag("--version", std::string(kProgramName) + " " + ::app::kVersion, "Print the version and exit");
    // The words no option takes (QUANTITY, the files of a task) come back in
    // the order typed from remaining(); CLI11 takes a word that starts with
    // '-' and a digit as one of them, and with allow_extras every other
    // word it does not know as well: "-.5dBV", "-inf", an unknown option.
    app.allow_extras();
    // Taken as plain text: no check is attached here, so a unit that doesn't exist passes this
    // parse.
    app.add_option("--to", raw.to, "Print only the number in UNIT (for example dBu, mV, Vpp, dBm@8, mW).")
        ->type_name("UNIT");
    app.add_option("--fs-ref", raw.fsRef,
                   "The dBu level of 0 dBFS (default 20; decimals allowed), or the name of an alignment: " +
                       level::alignmentIds() + ". \"--fs-ref list\" lists them.")
        ->type_name("DBU|NAME");
    app.add_flag("--alignments", raw.alignments, "Add one dBFS row per named alignment.");
    // The check lets through the three names exactly as spelled, so waveShapeNamed() in
    // parseCommandLine is given nothing else.
    app.add_option("--waveform", raw.waveform,
                   "sine (the default), square or triangle: what peak, peak-to-peak and average mean.")
        ->type_name("WAVEFORM")
        ->transform(asTyped())
        ->check(inOwnWords(CLI::IsMember(waveformNames()), [](const std::string& typed) {
            return errorLine("--waveform " + level::quoted(typed) +
                             " is no waveform: use sine, square or triangle, or give --crest-factor");
        }));
    // The transforms run from the bottom up: first the carriage return goes, then the number is
    // rewritten with a point, and then the range is tested on that plain number. The two joined by
    // & work on the same string in that order, so with a comma locale "12,5" reaches the range as
    // "12.5".
    app.add_option("--crest-factor", raw.crestFactor,
                   "The peak over the r.m.s. value in dB instead of a waveform (sine 3.01, square 0, "
                   "triangle 4.77).")
        ->type_name("DB")
        ->transform(inOwnWords(
            crestFactorNumber(decimalSeparator) & CLI::Range(level::kMinCrestFactorDb, level::kMaxCrestFactorDb),
            [](const std::string& typed) {
                return errorLine("--crest-factor " + level::quoted(typed) +
                                 " is no crest factor: give the peak over the r.m.s. value in dB, from 0 (a "
                                 "square) to 100, as in --crest-factor 12");
            }))
        ->transform(asTyped());
    app.add_option("--load", raw.load,
                   "The load in ohms for dBm, dBW and power without a load of their own (default 600; a load "
                   "typed with the quantity, as in 0dBm50 or 1 W @ 8, becomes the default, or adds its own rows "
                   "beside --load).")
        ->type_name("OHMS");
    // Two checks, run in this order, so that each fault has its own message: "two" is not a
    // number, "18" is out of range. A joint check couldn't tell them apart.
    app.add_option("--digits", raw.digits,
                   "Decimals of levels and significant digits of voltages and powers (0 to 17; default: "
                   "2 and 4 in text, every digit of the double in CSV and JSON).")
        ->type_name("N")
        ->transform(asTyped())
        ->check(
            inOwnWords(wholeNumber(), [](const std::string& typed) { return digitsFault(typed, "is not a number"); }))
        ->check(inOwnWords(CLI::Range(0, kMaxDigits),
                           [](const std::string& typed) { return digitsFault(typed, "is out of range"); }));
    // Takes exactly two words. Without allow_extra_args(false) a word after the unit could be
    // drawn into the option instead of being left over and refused as a QUANTITY.
    app.add_option("--table", raw.table,
                   "One row per step from FROM to TO (both included), each level as a column; "
                   "for example --table -60:24:6 dBu.")
        ->type_name("FROM:TO:STEP UNIT")
        ->expected(2)
        ->allow_extra_args(false);
    // Stored as typed, whether it is the chain itself or @FILE; nothing is read or checked during
    // the parse.
    app.add_option("--chain", raw.chain,
                   "Follow QUANTITY through a signal chain, one row per point: level (dBu, or dBFS after an adc), "
                   "voltage r.m.s. and peak, power into a load, headroom from the peak and the step that limits "
                   "it. Stages apart by ';', steps of a stage by ',', a name before ':': gain DB, unbal, "
                   "max LEVEL, adc REF, dac REF, load OHMS (REF: dBu or an alignment). Every step is checked "
                   "where it stands: a max, an adc's input and a dac's output against their full scale, every "
                   "digital step against 0 dBFS; a power limit counts into the chain's load, else --load. The "
                   "points after one that clips are marked, and their levels are those of the signal as if it "
                   "had not clipped. @FILE reads a chain file (JSON, as the window saves it) or the chain's "
                   "text, one stage a line.")
        ->type_name("CHAIN|@FILE");
    app.add_flag("--fail-on-clip", raw.failOnClip,
                 "With --chain: exit with status 3 when a point clips, after writing the points; with --measure "
                 "also when a recording clips (clipped samples, or a true peak above 0 dBTP).");
    // The names are transformed into enum values, so an unknown name is refused here and
    // raw.format keeps its default of text if the option is missing.
    app.add_option("--format", raw.format,
                   "text (the default; numbers in your locale), csv or json (always '.'; one JSON object per "
                   "line when reading standard input).")
        ->type_name("FORMAT")
        ->transform(inOwnWords(CLI::CheckedTransformer(formatNames()),
                               [](const std::string& typed) {
                                   return withHelp("--format " + level::quoted(typed) +
                                                   " is no output format: use text, csv or json");
                               }))
        ->transform(asTyped());
    // A switch, so that the files after it stay words in the order typed;
    // --measure=FILE gives one as its value.
    app.add_flag("--measure{}", raw.measure,
                 "Measure audio files (WAV, FLAC, AIFF, Ogg, MP3 and more), two at a time, written in the order "
                 "given: per channel and for the file the sample and true peak, the r.m.s. level (AES17), crest "
                 "factor, DC offset and clipped samples; the loudness (EBU R128); and at the alignment of --fs-ref "
                 "the r.m.s. and peaks in dBu and volts. With --chain each recording is followed through the chain; "
                 "with --fail-on-clip the status is 3 when one clips.")
        ->type_name("FILE");
    // Switches as --measure, given once: their file is one of the words, or their value (--calibrate=FILE).
    app.add_flag("--calibrate{}", raw.calibrate,
                 "Find a converter's alignment from a recording of a steady sine of a known analog level "
                 "(--tone): the dBu level of 0 dBFS, and how far it lies from each named alignment.")
        ->type_name("FILE")
        ->multi_option_policy(CLI::MultiOptionPolicy::Throw);
    // Kept as text because converting it needs the settings, which come from other options;
    // runCalibrate does that.
    app.add_option("--tone", raw.tone,
                   "With --calibrate: the analog level of the recorded tone, as a quantity (0dBu, +4dBu, 1.228V).")
        ->type_name("LEVEL");
    app.add_flag("--write-tone{}", raw.writeTone,
                 "Write a test tone at QUANTITY (any level or voltage, in dBFS at --fs-ref) to FILE, whole or "
                 "not at all; --waveform sine, square or triangle gives its shape, the file name's suffix its "
                 "container: .wav, .flac, .aiff, .w64 or .rf64.")
        ->type_name("FILE")
        ->multi_option_policy(CLI::MultiOptionPolicy::Throw);
    app.add_flag("--play", raw.play,
                 "Play the tone of QUANTITY (any level or voltage, in dBFS at --fs-ref) on the default audio "
                 "output until --duration ends or Ctrl+C stops it, with a 10 ms fade out; --waveform sine, square or "
                 "triangle gives its shape, --frequency (20 to 20000 Hz) and --side the rest.");
    // Any number above 0 passes here. The narrower limits of --play are tested in taskProblem(),
    // once it is known which task the frequency is for.
    app.add_option("--frequency", raw.frequency, "With --write-tone or --play: the frequency in Hz (default 997).")
        ->type_name("HZ")
        ->transform(inOwnWords(positiveNumber(decimalSeparator),
                               [](const std::string& typed) {
                                   return withHelp(
                                       "--frequency " + level::quoted(typed) +
                                       " is no frequency: give a number of Hz above 0, as in --frequency 1000");
                               }))
        ->transform(asTyped());
    // No default is stored: the two tasks have different ones, so Options leaves the duration
    // unset when it isn't typed.
    app.add_option("--duration", raw.duration,
                   "With --write-tone: the length in seconds (default 10); with --play: how long it plays "
                   "(default: until Ctrl+C).")
        ->type_name("S")
        ->transform(inOwnWords(positiveNumber(decimalSeparator),
                               [](const std::string& typed) {
                                   return withHelp(
                                       "--duration " + level::quoted(typed) +
                                       " is no duration: give a number of seconds above 0, as in --duration 30");
                               }))
        ->transform(asTyped());
    // Both checks share one message, as the same advice fits "44.1k", which is no whole number,
    // and "4000", which is too low.
    app.add_option("--rate", raw.rate, "With --write-tone: the sample rate in Hz, 8000 to 384000 (default 48000).")
        ->type_name("HZ")
        ->transform(asTyped())
        ->check(inOwnWords(wholeNumber() & CLI::Range(8000, 384000), [](const std::string& typed) {
            return withHelp("--rate " + level::quoted(typed) +
                            " is no sample rate: give a whole number of Hz from 8000 to 384000, as in --rate 44100");
        }));
    // "32f" is no number, so the samples are chosen by name through bitsNames() and not read as an
    // integer.
    app.add_option("--bits", raw.bits, "With --write-tone: 16, 24 (the default) or 32f (32-bit float) samples.")
        ->type_name("BITS")
        ->transform(inOwnWords(CLI::CheckedTransformer(bitsNames()),
                               [](const std::string& typed) {
                                   return withHelp("--bits " + level::quoted(typed) +
                                                   " is no sample format: use 16, 24 or 32f");
                               }))
        ->transform(asTyped());
    // Read once the task is known (readChannels).
    CLI::Option* channels =
        app.add_option("--channels", raw.channels,
                       "With --write-tone: the number of channels, 1 or 2 (the default). (With --play it is the "
                       "older name of --side, and 1 stands for left, 2 for both.)")
            ->type_name("1|2")
            ->transform(asTyped());
    // Its relations are set here and not in relateOptions(), with the pointer kept from
    // --channels. Both that option and --play have to be registered above, since needs() looks the
    // name up at once.
    app.add_option("--side", raw.side, "With --play: the side it plays on: left, right or both (the default).")
        ->type_name("SIDE")
        ->transform(asTyped())
        ->needs("--play")
        ->excludes(channels);
    app.footer("References: 0 dBu = 0.7746 V (the square root of 0.6: 1 mW into 600 ohms, so 0 dBu = 0 dBm "
               "into 600 ohms),\n"
               "0 dBV = 1 V, 0 dBm = 1 mW and 0 dBW = 1 W into the load, 0 dBuV = 1 uV, 0 dBmV = 1 mV.\n"
               "dBFS follows AES17: a sine whose peak reaches full scale reads 0 dBFS; 0 dBFS = the --fs-ref level.\n"
               "dBFS peak is the peak against full scale: a full-scale square reads +3.01 dBFS and 0.00 dBFS peak.\n"
               "\n"
               "Examples:\n" +
               examplesHelp() +
               "\n"
               "Alignments:\n" +
               alignmentsHelp() +
               "\n"
               "Waveforms: peak = crest factor x r.m.s.; the rectified average is a fixed share of the r.m.s.:\n"
               "  sine      crest factor 3.01 dB (1.414), average 0.9003 x r.m.s.\n"
               "  square    crest factor 0 dB (1),        average 1 x r.m.s.\n"
               "  triangle  crest factor 4.77 dB (1.732), average 0.8660 x r.m.s.\n"
               "\n"
               "Exit status: 0 on success, 2 when the command line, a quantity or a chain is not understood\n"
               "(reading standard input: at the end, after every other line was converted), when a file cannot\n"
               "be measured (at the end, after every other file was measured and written) or a tone cannot be\n"
               "written or played; 3 when a point of the chain or a recording clips and --fail-on-clip is given,\n"
               "or when --calibrate finds no steady sine and so no alignment; 1 when the output cannot be\n"
               "written or the audio output fails while a tone plays.");
}

// Which options go together, for CLI11 to check and word: a task at a time,
// and the options that ask for what a task does not do. What depends on the
// words typed (a quantity, the files) is checked once they are read.
void relateOptions(CLI::App& app)
{
    // get_option throws for a name that isn't registered, so this must run after configure(), and
    // an option renamed there has to be renamed here too.
    const auto option = [&app](const char* name) { return app.get_option(name); };
    CLI::Option* const measure = option("--measure");
    CLI::Option* const calibrate = option("--calibrate");
    CLI::Option* const writeTone = option("--write-tone");
    CLI::Option* const play = option("--play");
    // An exclusion counts in both directions, so each later task lists just the ones not yet
    // paired with it: 3 + 2 + 1 cover the six pairs.
    measure->excludes(calibrate, writeTone, play);
    calibrate->excludes(writeTone, play);
    writeTone->excludes(play);
    // Each task writes its own figures or none: no one level, table or alignment rows.
    for (CLI::Option* task : {measure, calibrate, writeTone, play})
        task->excludes(option("--to"), option("--table"), option("--alignments"));
    // A recording has its own crest factor; a tone file has a named shape.
    measure->excludes(option("--waveform"), option("--crest-factor"));
    calibrate->excludes(option("--waveform"), option("--crest-factor"), option("--chain"), option("--fail-on-clip"));
    writeTone->excludes(option("--chain"), option("--fail-on-clip"), option("--crest-factor"));
    // Playing writes no figures, so there is nothing for --format or --digits to shape.
    play->excludes(option("--chain"), option("--fail-on-clip"), option("--format"), option("--digits"));
    // Both say what peak means; a table writes every level, a chain every point.
    option("--waveform")->excludes(option("--crest-factor"));
    option("--table")->excludes(option("--to"), option("--chain"));
    option("--chain")->excludes(option("--to"), option("--alignments"));
    // A need runs one way: --tone without --calibrate is refused by CLI11, while --calibrate
    // without --tone is found in taskProblem(), which can show an example.
    option("--tone")->needs(calibrate);
    option("--rate")->needs(writeTone);
    option("--bits")->needs(writeTone);
}

bool isTask(const CLI::Option* option)
{
    // Differs from takesFiles() in that --play belongs here too: it is a task, but one without a
    // file.
    const std::string& name = option->get_name();
    return name == "--measure" || name == "--calibrate" || name == "--write-tone" || name == "--play";
}

// The options given that CLI11 refused together (relateOptions), found as
// it finds them, in this program's words.
std::string misfitOf(const CLI::App& app)
{
    // The refused parse leaves its counts in the app, so the clash can be looked up again. The
    // options are searched in the order they were registered, and the first clash found is the one
    // reported.
    for (const CLI::Option* option : app.get_options()) {
        if (option->count() == 0)
            continue;
        // Gives, for example, "--tone goes with --calibrate".
        for (const CLI::Option* needed : option->get_needs())
            if (needed->count() == 0)
                return option->get_name() + " goes with " + needed->get_name();
        for (const CLI::Option* other : option->get_excludes()) {
            if (other->count() == 0)
                continue;
            // Two tasks are tested first, since the next case would word them as one task that
            // takes no other.
            if (isTask(option) && isTask(other))
                return "--measure, --calibrate, --write-tone and --play are four tasks; give one of them";
            if (isTask(option) || isTask(other)) {
                // Exclusions are stored on both sides, so the task may turn up as either of the
                // two. --to is registered before --measure and is met first, yet the message still
                // reads "--measure takes no --to".
                const CLI::Option* task = isTask(option) ? option : other;
                return task->get_name() + " takes no " + (task == option ? other : option)->get_name();
            }
            return option->get_name() + " and " + other->get_name() + " do not go together: give one of them";
        }
    }
    return "the command line is not understood";
}

// The tasks given, each of them for itself.
struct Tasks {
    // parseCommandLine fills these by position, so their order must match the list there.
    bool measure = false;
    bool calibrate = false;
    bool writeTone = false;
    bool play = false;

    int count() const
    {
        return static_cast<int>(measure) + static_cast<int>(calibrate) + static_cast<int>(writeTone) +
               static_cast<int>(play);
    }
    // The one task that takes files; none with no task, --play or several.
    FileTask fileTask() const
    {
        // With several tasks no file can be assigned to one of them, so they all go without.
        if (count() != 1)
            return FileTask::None;
        return measure     ? FileTask::Measure
               : calibrate ? FileTask::Calibrate
               : writeTone ? FileTask::WriteTone
                           : FileTask::None;
    }
};

// Where --play plays: --side, or --channels, its older name, which takes 1
// and 2 as well. `typed` and `option` as given.
std::optional<std::string> readSide(const std::string& typed, const std::string& option, Options& options)
{
    // The words both options share; the message below lists just these, even where the digits are
    // taken as well.
    std::map<std::string, dsp::ToneChannels> names{{"left", dsp::ToneChannels::Left},
                                                   {"right", dsp::ToneChannels::Right},
                                                   {"both", dsp::ToneChannels::Both}};
    // In its older use --channels gave a number, so 1 is kept as the left side and 2 as both.
    // --side doesn't take the digits.
    if (option == "--channels")
        names.insert({{"1", dsp::ToneChannels::Left}, {"2", dsp::ToneChannels::Both}});
    // Compared in lower case, so "Left" and "LEFT" are taken too.
    const auto named = names.find(asciiLower(typed));
    if (named == names.end())
        return option + " " + level::quoted(typed) + " is no channel for --play: use left, right or both";
    options.playChannels = named->second;
    return std::nullopt;
}

// --channels as the task reads it: the number of channels of --write-tone,
// or with --play --side's older name.
std::optional<std::string> readChannels(const std::string& typed, const Tasks& tasks, Options& options)
{
    if (tasks.play)
        return readSide(typed, "--channels", options);
    // Checked here because CLI11's needs() asks for all the options named and can't say "one of
    // these two".
    if (!tasks.writeTone)
        return "--channels goes with --write-tone or --play";
    if (typed != "1" && typed != "2")
        return "--channels " + level::quoted(typed) + " is no number of channels: use 1 or 2";
    // A tone file with one channel is expressed as Left and one with two as Both; there is no
    // separate count in Options.
    options.channels = typed == "1" ? dsp::ToneChannels::Left : dsp::ToneChannels::Both;
    return std::nullopt;
}

std::string neededFile(const std::string& task)
{
    // Worded like the message for any other option without its value. CLI11 can't give it, since
    // for it these options are complete without one.
    return task + " needs a value: " + task + " FILE";
}

// What is wrong with the words of a task, with the values of its options, and
// with --frequency or --duration given without a tone (the options that do
// not go together CLI11 refuses: relateOptions). `words`: the task's files
// and the words of a QUANTITY (or "-").
std::optional<std::string> taskProblem(const Options& options, const Tasks& tasks, const TaskWords& words)
{
    // Comes before the return for no task, as a plain conversion with --frequency is one of the
    // cases it has to catch. Like --channels, these go with either of two tasks, which needs()
    // can't express.
    if ((options.frequency || options.duration) && !tasks.writeTone && !tasks.play)
        return "--frequency and --duration go with --write-tone or --play";
    if (tasks.count() == 0)
        return std::nullopt;
    const bool quantity = !words.quantity.empty();
    const std::string task = tasks.measure     ? "--measure"
                             : tasks.calibrate ? "--calibrate"
                             : tasks.writeTone ? "--write-tone"
                                               : "--play";
    if (tasks.writeTone) {
        if (!options.writeTone)
            return neededFile(task);
        // "-" asks for levels from standard input, but a tone has one level, so it counts as
        // missing.
        if (!quantity || options.quantity == "-")
            return "--write-tone needs the tone's level, as in --write-tone tone.wav -- -18dBFS";
        return std::nullopt;
    }
    if (tasks.play) {
        if (!quantity || options.quantity == "-")
            return "--play needs the tone's level, as in --play -- -18dBFS";
        // Without --frequency the lowest allowed value is used just to pass the test below; the
        // default itself isn't set here.
        const double hz = options.frequency.value_or(kMinPlayHz);
        if (hz < kMinPlayHz || hz > kMaxPlayHz)
            return "--frequency " + level::plainNumber(hz) + " is outside what --play plays: give 20 to 20000 Hz";
        return std::nullopt;
    }
    // From here on the task is --measure or --calibrate, as the other two have returned.
    if (quantity)
        return task + " reads its level from the recording; it takes no QUANTITY";
    if (words.files.empty())
        return neededFile(task);
    if (tasks.calibrate && words.files.size() > 1)
        return "--calibrate finds the alignment from one recording; give one FILE";
    // The tone was optional for CLI11 but is the one thing the recording can't tell: its analog
    // level.
    if (tasks.calibrate && !options.tone)
        return "--calibrate needs the level of the recorded tone, as in --calibrate tone.wav --tone 0dBu";
    return std::nullopt;
}

// The options as OptionFaults reads them.
std::vector<OptionShape> shapesOf(const CLI::App& app)
{
    // Read from the app itself, so that an option added in configure() is known to the error
    // messages without a second list.
    std::vector<OptionShape> shapes;
    for (const CLI::Option* option : app.get_options()) {
        if (!option->nonpositional())
            continue;
        OptionShape shape;
        for (const std::string& name : option->get_lnames())
            shape.names.push_back("--" + name);
        for (const std::string& name : option->get_snames())
            shape.names.push_back("-" + name);
        shape.values = option->get_items_expected_min();
        // CLI11 expects no word after the tasks with files either, but they do take =FILE, so
        // calling them switches would make that look like a fault.
        shape.isSwitch = option->get_items_expected_max() == 0 && !takesFiles(option);
        // The Throw policy is the one under which CLI11 refuses an option given twice.
        shape.once = option->get_multi_option_policy() == CLI::MultiOptionPolicy::Throw;
        shape.valueNames = option->get_type_name();
        shapes.push_back(std::move(shape));
    }
    return shapes;
}

// The words no option took, in the order typed, after the file of
// --measure=FILE, and without the "--" that ends the options.
std::vector<std::string> freeWords(const CLI::App& app, const RawArgs& raw)
{
    std::vector<std::string> words;
    // An empty entry is a --measure without =FILE and names nothing. With "--measure=a.wav b.wav"
    // the words are a.wav, then b.wav.
    for (const std::string& file : raw.measure)
        if (!file.empty())
            words.push_back(typedWord(file));
    bool optionsEnded = false;
    for (const std::string& word : app.remaining()) {
        // Drops the first "--" and keeps later ones: of the remaining words "a -- b -- c" the
        // result is a, b, --, c.
        if (word == "--" && !optionsEnded)
            optionsEnded = true;
        else
            words.push_back(typedWord(word));
    }
    return words;
}

// The file given as the value of --calibrate=FILE or --write-tone=FILE, if any.
std::optional<std::string> typedFile(FileTask task, const RawArgs& raw)
{
    // For --measure the answer is none, since freeWords() has already put its files among the
    // words. The mixed operands make the expression a temporary string, which the const reference
    // keeps alive to the end of the function.
    const std::string& typed = task == FileTask::Calibrate   ? raw.calibrate
                               : task == FileTask::WriteTone ? raw.writeTone
                                                             : std::string();
    if (typed.empty())
        return std::nullopt;
    return typedWord(typed);
}

// What CLI11 refused, in this program's words: never its own.
Refusal refusalOf(const CLI::ParseError& error)
{
    // Tells the kinds apart by the class of the exception. The relations between options don't get
    // here: their errors are caught earlier and worded by misfitOf().
    if (dynamic_cast<const CLI::ExtrasError*>(&error))
        return Refusal::UnknownOption;
    if (dynamic_cast<const CLI::ArgumentMismatch*>(&error))
        return Refusal::ValueCount;
    if (dynamic_cast<const CLI::ConversionError*>(&error))
        return Refusal::SwitchValue;
    return Refusal::Other;
}

} // namespace

// Every way out returns a CommandLine: with `options` set when there is work to do, or with a text
// for help, version, lists and refusals. Refusals set the status to 2; the others leave it at its
// default.
CommandLine parseCommandLine(const std::vector<std::string>& args, bool stdinIsTerminal,
                             std::string_view decimalSeparator)
{
    CommandLine result;
    // Declared before the app, which holds references into it, so that it is destroyed after it.
    RawArgs raw;
    CLI::App app;
    configure(app, raw, std::string(decimalSeparator));
    relateOptions(app);
    auto usage = [&](const std::string& message) {
        result.text = withHelp(message);
        result.exitCode = 2;
        return result;
    };

    // Built before the parse because the handler for refusals below needs it, as does the search
    // for unknown options.
    const std::vector<OptionShape> shapes = shapesOf(app);
    const std::string program(kProgramName);
    // Holds pointers into `program` and `args`, which must stay unchanged until the parse is over.
    // The first entry is the program's name, as in main; CLI11 doesn't read it as an argument.
    std::vector<const char*> argv{program.c_str()};
    for (const std::string& arg : args)
        argv.push_back(arg.c_str());
    try {
        // The handlers go from the special to the general: help, version, exclusions and needs are
        // all kinds of CLI::ParseError and would end in the last handler if it came first.
        app.parse(static_cast<int>(argv.size()), argv.data());
    } catch (const OwnRefusal& refusal) {
        // Already a whole line, made by the option's own check, so it doesn't go through usage(),
        // which would wrap it a second time.
        result.text = refusal.what();
        result.exitCode = 2;
        return result;
    } catch (const CLI::CallForHelp&) {
        result.text = app.help();
        return result;
    } catch (const CLI::CallForVersion& e) {
        result.text = std::string(e.what()) + "\n";
        return result;
    } catch (const CLI::ExcludesError&) {
        return usage(misfitOf(app));
    } catch (const CLI::RequiresError&) {
        return usage(misfitOf(app));
    } catch (const CLI::ParseError& e) {
        return usage(refusalMessage(refusalOf(e), shapes, args));
    }
    // allow_extras lets unknown options pass the parse as ordinary words. They have to be found
    // before the words are sorted, or a mistyped "--tto" would become part of the quantity.
    if (const std::optional<std::string> unknown = unknownOption(shapes, app.remaining()))
        return usage(*unknown);

    // --measure is read from its vector and --play from its flag; the other two are counted, since
    // an empty string in raw could also mean that the option is missing.
    const Tasks tasks{!raw.measure.empty(), app.count("--calibrate") > 0, app.count("--write-tone") > 0, raw.play};
    const FileTask fileTask = tasks.fileTask();
    const TaskWords words = splitTaskWords(fileTask, typedFile(fileTask, raw), freeWords(app, raw), decimalSeparator);
    Options options;
    // Joins the words with single spaces, so 1 W @ 8 typed as four words gives the same text as '1
    // W @ 8' in quotes.
    for (const std::string& word : words.quantity) {
        if (!options.quantity.empty())
            options.quantity += ' ';
        options.quantity += word;
    }
    // Here and below app.count() decides, not the value: an option left out stays unset in
    // Options, and the code that uses it can tell that from a typed default.
    if (app.count("--to"))
        options.to = typedWord(raw.to);
    if (app.count("--fs-ref"))
        options.fsRef = typedWord(raw.fsRef);
    if (app.count("--waveform"))
        options.waveform = level::waveShapeNamed(raw.waveform);
    if (app.count("--crest-factor")) {
        // The transform has already made this a plain number within range, so the result of
        // from_chars needs no test.
        double dB = 0.0;
        std::from_chars(raw.crestFactor.data(), raw.crestFactor.data() + raw.crestFactor.size(), dB);
        options.crestFactorDb = dB;
    }
    if (app.count("--load"))
        options.load = typedWord(raw.load);
    if (app.count("--digits"))
        options.digits = raw.digits;
    options.alignments = raw.alignments;
    if (app.count("--chain"))
        options.chain = typedWord(raw.chain);
    options.failOnClip = raw.failOnClip;
    // expected(2) leaves the vector either empty or with both words.
    if (raw.table.size() == 2) {
        options.tableRange = typedWord(raw.table[0]);
        options.tableUnit = typedWord(raw.table[1]);
    }
    options.format = raw.format;
    // With --calibrate or --write-tone and no file the member stays unset, and taskProblem()
    // reports it.
    if (fileTask == FileTask::Measure)
        options.measure = words.files;
    else if (fileTask == FileTask::Calibrate && !words.files.empty())
        options.calibrate = words.files.front();
    else if (fileTask == FileTask::WriteTone && !words.files.empty())
        options.writeTone = words.files.front();
    if (app.count("--tone"))
        options.tone = typedWord(raw.tone);
    if (app.count("--frequency"))
        options.frequency = numberOf(raw.frequency);
    if (app.count("--duration"))
        options.duration = numberOf(raw.duration);
    if (app.count("--rate"))
        options.rate = raw.rate;
    if (app.count("--bits"))
        options.bits = raw.bits;
    options.play = raw.play;

    // Answered before the checks on tasks and quantities, so that --fs-ref list works without
    // either.
    if (options.fsRef == "list") {
        result
            .text = "Alignments for --fs-ref (dBFS after AES17: a sine whose peak reaches full scale reads 0 dBFS):\n" +
                    alignmentsHelp();
        return result;
    }
    // Left until here because the meaning of the number depends on the task.
    if (app.count("--channels"))
        if (const std::optional<std::string> problem = readChannels(raw.channels, tasks, options))
            return usage(*problem);
    if (app.count("--side"))
        if (const std::optional<std::string> problem = readSide(raw.side, "--side", options))
            return usage(*problem);
    if (const std::optional<std::string> problem = taskProblem(options, tasks, words))
        return usage(*problem);
    // A task is complete at this point. Leaving now skips the rules for conversions below, so no
    // task is switched to reading standard input because it has no quantity.
    if (tasks.count() > 0) {
        result.options = std::move(options);
        return result;
    }
    const bool hasQuantity = !words.quantity.empty() && options.quantity != "-";
    // Lines are read from standard input when "-" asks for it, or when nothing else says what to
    // convert and the input is piped. A table counts as something to convert, so --table in a
    // pipeline doesn't wait for input.
    options.batch = options.quantity == "-" || (!hasQuantity && !options.tableRange && !stdinIsTerminal);
    // Clears the "-", so that it isn't taken for a quantity later on.
    if (options.batch)
        options.quantity.clear();
    // Looks at the words rather than options.quantity, which has just been cleared in a batch:
    // --table with "-" is refused too.
    if (options.tableRange && !words.quantity.empty())
        return usage("--table takes no QUANTITY; give one or the other");
    if (options.chain) {
        // "-" and piped input don't count as a level, so a chain isn't followed line by line.
        if (!hasQuantity)
            return usage("--chain needs the level at its start, as in --chain 'gain 20' -- -50dBu");
    } else if (options.failOnClip) {
        // With --measure the function has already returned, which is how --fail-on-clip is
        // accepted there without a chain.
        return usage("--fail-on-clip goes with --chain");
    }
    // Reached without a quantity or a table when standard input is a terminal: asking for a level
    // is more use than waiting silently for one to be typed.
    if (!options.tableRange && !hasQuantity && !options.batch)
        return usage("a QUANTITY is needed, for example +4dBu or 1.228V");
    result.options = std::move(options);
    return result;
}

} // namespace cli
