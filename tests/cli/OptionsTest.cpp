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

} // namespace
