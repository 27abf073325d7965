// The command line as read, before anything runs.
#include "cli/Options.h"

#include <gtest/gtest.h>

namespace {

TEST(Options, StandardInputIsReadOnlyWithoutAQuantityOrWithADash)
{
    struct Case {
        std::vector<std::string> args;
        bool terminal;
        bool batch;
    };
    const Case cases[] = {
        {{"4dBu"}, false, false},
        {{"-"}, true, true},
        {{}, false, true},
        {{"--to", "V"}, false, true},
        {{"--table", "0:1:1", "V"}, false, false},
    };
    for (const Case& c : cases) {
        const cli::CommandLine line = cli::parseCommandLine(c.args, c.terminal);
        ASSERT_TRUE(line.options) << line.text;
        EXPECT_EQ(line.options->batch, c.batch) << line.text;
    }
    // At a terminal a quantity is needed.
    const cli::CommandLine none = cli::parseCommandLine({}, true);
    EXPECT_FALSE(none.options);
    EXPECT_EQ(none.exitCode, 2);
    EXPECT_NE(none.text.find("a QUANTITY is needed"), std::string::npos) << none.text;
}

// --channels is a number of channels for --write-tone and a side for --play.
TEST(Options, ChannelsAreReadForTheirTask)
{
    struct Case {
        const char* task;
        const char* typed;
        std::optional<int> channels;
        std::optional<cli::PlayChannels> side;
    };
    const Case cases[] = {
        {"--play", "left", std::nullopt, cli::PlayChannels::Left},
        {"--play", "1", std::nullopt, cli::PlayChannels::Left},
        {"--play", "Right", std::nullopt, cli::PlayChannels::Right},
        {"--play", "both", std::nullopt, cli::PlayChannels::Both},
        {"--play", "2", std::nullopt, cli::PlayChannels::Both},
        {"--write-tone", "1", 1, std::nullopt},
        {"--write-tone", "2", 2, std::nullopt},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args{c.task};
        if (std::string(c.task) == "--write-tone")
            args.emplace_back("t.wav");
        args.insert(args.end(), {"--channels", c.typed, "--", "0dBu"});
        const cli::CommandLine line = cli::parseCommandLine(args, true);
        ASSERT_TRUE(line.options) << c.task << " " << c.typed << ": " << line.text;
        EXPECT_EQ(line.options->channels, c.channels) << c.task << " " << c.typed;
        EXPECT_EQ(line.options->playChannels, c.side) << c.task << " " << c.typed;
    }
}

} // namespace
