// The command line as read, before anything runs.
#include "cli/Options.h"

#include <gtest/gtest.h>

namespace {

TEST(Options, StandardInputIsReadOnlyWithoutAQuantityOrWithADash)
{
    // `terminal` is handed to the parser as its second argument, so the test decides it whatever
    // its own standard input is. `batch` is the expected choice to read quantities from standard
    // input.
    struct Case {
        std::vector<std::string> args;
        bool terminal;
        bool batch;
    };
    // The dash asks for standard input even at a terminal. With `--to V` alone no quantity is
    // given, so input is read, whereas `--table` brings its own values and leaves `batch` false.
    const Case cases[] = {
        {{"4dBu"}, false, false},
        {{"-"}, true, true},
        {{}, false, true},
        {{"--to", "V"}, false, true},
        {{"--table", "0:1:1", "V"}, false, false},
    };
    for (const Case& c : cases) {
        const cli::CommandLine line = cli::parseCommandLine(c.args, c.terminal);
        // Has to be an ASSERT: the next line dereferences `options`, which is unset when the
        // command line is refused.
        ASSERT_TRUE(line.options) << line.text;
        EXPECT_EQ(line.options->batch, c.batch) << line.text;
    }
    // At a terminal a quantity is needed.
    const cli::CommandLine none = cli::parseCommandLine({}, true);
    EXPECT_FALSE(none.options);
    // A refused command line carries its exit status and the message for the user in the same
    // result, in place of options.
    EXPECT_EQ(none.exitCode, 2);
    EXPECT_NE(none.text.find("a QUANTITY is needed"), std::string::npos) << none.text;
}

// --channels is a number of channels for --write-tone and a side for --play.
TEST(Options, ChannelsAreReadForTheirTask)
{
    // The same typed value lands in one of two fields depending on the task. The other field is
    // expected to stay unset, so a value that leaks into the wrong task fails the case.
    struct Case {
        const char* task;
        const char* typed;
        std::optional<dsp::ToneChannels> channels;
        std::optional<dsp::ToneChannels> side;
    };
    // For `--write-tone` the enum stands for a count: 1 is stored as Left and 2 as Both. For
    // `--play` the numbers are accepted as well, 1 meaning the left side and 2 both, and the words
    // are read without regard to case.
    const Case cases[] = {
        {"--play", "left", std::nullopt, dsp::ToneChannels::Left},
        {"--play", "1", std::nullopt, dsp::ToneChannels::Left},
        {"--play", "Right", std::nullopt, dsp::ToneChannels::Right},
        {"--play", "both", std::nullopt, dsp::ToneChannels::Both},
        {"--play", "2", std::nullopt, dsp::ToneChannels::Both},
        {"--write-tone", "1", dsp::ToneChannels::Left, std::nullopt},
        {"--write-tone", "2", dsp::ToneChannels::Both, std::nullopt},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args{c.task};
        // This task needs a file name right after it, while `--play` takes none; without the name
        // the quantity would be the only free word left.
        if (std::string(c.task) == "--write-tone")
            args.emplace_back("t.wav");
        args.insert(args.end(), {"--channels", c.typed, "--", "0dBu"});
        const cli::CommandLine line = cli::parseCommandLine(args, true);
        ASSERT_TRUE(line.options) << c.task << " " << c.typed << ": " << line.text;
        EXPECT_EQ(line.options->channels, c.channels) << c.task << " " << c.typed;
        EXPECT_EQ(line.options->playChannels, c.side) << c.task << " " << c.typed;
    }
}

// --side names where --play plays; --channels, its older name there, and it
// are one setting: given both, or --side without --play, they are refused.
TEST(Options, SideIsWherePlayPlays)
{
    struct Case {
        std::vector<std::string> args;
        std::optional<dsp::ToneChannels> side; // unset: refused
        const char* refusal;
    };
    // A bare number is fine for `--channels` but not for `--side`, so "1" is refused here although
    // the test above accepts it. The last two cases are refused for lack of `--play`, once with no
    // task and once with another task.
    const Case cases[] = {
        {{"--play", "--side", "left", "--", "0dBu"}, dsp::ToneChannels::Left, ""},
        {{"--side", "RIGHT", "--play", "--", "0dBu"}, dsp::ToneChannels::Right, ""},
        {{"--play", "--side=both", "--", "0dBu"}, dsp::ToneChannels::Both, ""},
        {{"--play", "--side", "1", "--", "0dBu"}, std::nullopt, "--side \"1\" is no channel for --play"},
        {{"--play", "--side", "left", "--channels", "2", "--", "0dBu"},
         std::nullopt,
         "--channels and --side do not go together"},
        {{"--side", "left", "0dBu"}, std::nullopt, "--side goes with --play"},
        {{"--write-tone", "t.wav", "--side", "left", "--", "0dBu"}, std::nullopt, "--side goes with --play"},
    };
    for (const Case& c : cases) {
        const cli::CommandLine line = cli::parseCommandLine(c.args, true);
        // Names the failing case by its second word, so each case needs at least two words in
        // `args`.
        SCOPED_TRACE(c.args[1]);
        if (c.side) {
            ASSERT_TRUE(line.options) << line.text;
            EXPECT_EQ(line.options->playChannels, c.side);
            // A side given for playing must not also set the channel count that belongs to a
            // written file.
            EXPECT_EQ(line.options->channels, std::nullopt);
        } else {
            EXPECT_FALSE(line.options);
            EXPECT_EQ(line.exitCode, 2);
            EXPECT_NE(line.text.find(c.refusal), std::string::npos) << line.text;
        }
    }
}

// What a command line asks a task to do, as one line to compare orders by:
// the fields set, or why it is refused.
std::string asked(const std::vector<std::string>& args)
{
    const cli::CommandLine line = cli::parseCommandLine(args, true);
    // The refusal is returned as text rather than asserted, so a failed comparison prints the
    // parser's own reason beside the typed words.
    if (!line.options)
        return "refused: " + line.text;
    const cli::Options& o = *line.options;
    std::string text;
    // Appends name=value for a field that is set, with a space before all but the first. The calls
    // below run in a fixed order, so the result does not depend on where options were typed. A
    // field not added here cannot be compared by the cases.
    const auto add = [&](const char* name, const std::optional<std::string>& value) {
        if (value)
            text += std::string(text.empty() ? "" : " ") + name + "=" + *value;
    };
    // Files are added one by one, so both their number and their order count: a.wav before b.wav
    // differs from the reverse.
    for (const std::string& file : o.measure)
        add("measure", file);
    add("calibrate", o.calibrate);
    add("write-tone", o.writeTone);
    // The quantity is a plain string in which empty means not given, so it is turned into an unset
    // optional to be left out like the others.
    add("quantity", o.quantity.empty() ? std::nullopt : std::optional<std::string>(o.quantity));
    add("tone", o.tone);
    add("fs-ref", o.fsRef);
    add("chain", o.chain);
    // Only JSON leaves a mark; with another output format the text has no entry for it.
    add("json", o.format == cli::OutputFormat::Json ? std::optional<std::string>("yes") : std::nullopt);
    return text;
}

// --measure, --calibrate and --write-tone take their files wherever they
// stand, options stand anywhere, "--" ends the options, and neither an
// option nor a quantity is ever taken as a file.
TEST(Options, TakesATasksFilesWhereverTheyStand)
{
    using Args = std::vector<std::string>;
    // One expected result shared by several spellings: each entry of `orders` is parsed on its own
    // and must come out as `asked`.
    struct Case {
        // Has to list the fields in the order in which the function of the same name adds them,
        // not as they were typed.
        std::string asked;
        std::vector<Args> orders; // the first as the help writes it
    };
    // Free words are told apart by what they look like as well as by place: in `--write-tone --
    // -20dBFS t.wav` the level comes first, yet t.wav is the file. After `--` even `--to` and
    // -f.wav are file names. A quantity split in two, such as -10 and dBV, is joined with a space,
    // also when options stand between its parts. An option's value may start with a dash, as in
    // `--tone -10dBV`, and `--measure=a.wav` still takes b.wav as a second file.
    const Case cases[] = {
        {"measure=tone.wav fs-ref=ebu-r68",
         {{"--measure", "tone.wav", "--fs-ref", "ebu-r68"},
          {"--measure", "--fs-ref", "ebu-r68", "tone.wav"},
          {"--fs-ref", "ebu-r68", "--measure", "tone.wav"},
          {"tone.wav", "--measure", "--fs-ref", "ebu-r68"},
          {"--measure", "--fs-ref=ebu-r68", "--", "tone.wav"}}},
        {"measure=f.wav chain=dac 18; load 8",
         {{"--measure", "f.wav", "--chain", "dac 18; load 8"},
          {"--measure", "--chain", "dac 18; load 8", "f.wav"},
          {"--chain", "dac 18; load 8", "--measure", "f.wav"},
          {"--measure", "--chain", "dac 18; load 8", "--", "f.wav"}}},
        {"measure=a.wav measure=b.wav json=yes",
         {{"--measure", "a.wav", "b.wav", "--format", "json"},
          {"--measure", "--format", "json", "a.wav", "b.wav"},
          {"--measure", "a.wav", "--format", "json", "b.wav"},
          {"a.wav", "--format", "json", "--measure", "b.wav"},
          {"--format", "json", "--measure", "--", "a.wav", "b.wav"}}},
        {"measure=f.wav", {{"--measure", "f.wav"}, {"--measure", "--", "f.wav"}, {"f.wav", "--measure"}}},
        {"measure=-f.wav measure=--to", {{"--measure", "--", "-f.wav", "--to"}}},
        {"calibrate=t.wav tone=+4dBu",
         {{"--calibrate", "t.wav", "--tone", "+4dBu"},
          {"--calibrate", "--tone", "+4dBu", "t.wav"},
          {"--tone", "+4dBu", "--calibrate", "t.wav"},
          {"t.wav", "--calibrate", "--tone", "+4dBu"},
          {"--calibrate", "--tone", "+4dBu", "--", "t.wav"}}},
        {"calibrate=t.wav tone=-10dBV",
         {{"--calibrate", "t.wav", "--tone", "-10dBV"}, {"--calibrate", "--tone", "-10dBV", "t.wav"}}},
        {"write-tone=t.wav quantity=0dBu fs-ref=ebu-r68",
         {{"--write-tone", "t.wav", "--fs-ref", "ebu-r68", "--", "0dBu"},
          {"--write-tone", "--fs-ref", "ebu-r68", "t.wav", "--", "0dBu"},
          {"--fs-ref", "ebu-r68", "--write-tone", "t.wav", "--", "0dBu"},
          {"--write-tone", "t.wav", "0dBu", "--fs-ref", "ebu-r68"},
          {"--fs-ref", "ebu-r68", "--write-tone", "--", "t.wav", "0dBu"},
          {"0dBu", "--write-tone", "t.wav", "--fs-ref", "ebu-r68"}}},
        {"write-tone=t.wav quantity=-20dBFS",
         {{"--write-tone", "t.wav", "--", "-20dBFS"},
          {"--write-tone", "t.wav", "-20dBFS"},
          {"--write-tone", "--", "t.wav", "-20dBFS"},
          {"--write-tone", "--", "-20dBFS", "t.wav"},
          {"-20dBFS", "--write-tone", "t.wav"}}},
        {"write-tone=t.wav quantity=-10 dBV",
         {{"--write-tone", "t.wav", "--", "-10", "dBV"}, {"--write-tone", "--", "t.wav", "-10", "dBV"}}},
        // Without a task every free word is the quantity's, "--" or not.
        {"quantity=-20dBFS fs-ref=ebu-r68",
         {{"--fs-ref", "ebu-r68", "--", "-20dBFS"},
          {"-20dBFS", "--fs-ref", "ebu-r68"},
          {"--fs-ref", "ebu-r68", "-20dBFS"}}},
        // A '-' before no digit starts a quantity, not an option, wherever it stands.
        {"quantity=-.5 dBV fs-ref=ebu-r68",
         {{"--fs-ref", "ebu-r68", "--", "-.5", "dBV"},
          {"-.5", "dBV", "--fs-ref", "ebu-r68"},
          {"-.5", "--fs-ref", "ebu-r68", "dBV"}}},
        {"write-tone=t.wav quantity=-.5dBFS",
         {{"--write-tone", "t.wav", "-.5dBFS"}, {"-.5dBFS", "--write-tone=t.wav"}}},
        {"measure=a.wav measure=b.wav", {{"--measure=a.wav", "b.wav"}, {"--measure=a.wav", "--", "b.wav"}}},
        {"write-tone=-x.wav quantity=0dBu",
         {{"--write-tone", "--", "-x.wav", "0dBu"}, {"--write-tone=-x.wav", "--", "0dBu"}}},
        {"calibrate=t.wav tone=0dBu",
         {{"--calibrate=t.wav", "--tone", "0dBu"}, {"--tone=0dBu", "--calibrate", "--", "t.wav"}}},
    };
    for (const Case& c : cases)
        for (const Args& args : c.orders) {
            // Quotes each word, so that an argument with spaces such as 'dac 18; load 8' can be
            // told from several arguments in a failure message.
            std::string typed;
            for (const std::string& arg : args)
                typed += " '" + arg + "'";
            // An EXPECT rather than an ASSERT, so one run reports all the orders that fail.
            EXPECT_EQ(asked(args), c.asked) << typed;
        }
}

} // namespace
