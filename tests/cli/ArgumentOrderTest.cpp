// veltara-level with its options in any order, as users type them: every
// order of a command writes what the order the help shows writes, on real
// recordings in a temporary folder.
#include "tests/cli/RunCommand.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

using clitest::Outcome;
using clitest::run;
using Args = std::vector<std::string>;

// Puts each argument in single quotes, so a failure message shows that "dac ebu-r68; gain 6" was
// passed as one word and not as four.
std::string typed(const Args& args)
{
    std::string text;
    for (const std::string& arg : args)
        text += " '" + arg + "'";
    return text;
}

// Reads in binary so no byte is converted. A file that cannot be opened gives an empty string, not
// an error, so callers need a check of their own on the size.
std::string bytesOf(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// Each order against the first, the order the help shows.
void expectSameAsFirst(const std::vector<Args>& orders)
{
    // The list must hold at least one order, as front() on an empty vector is undefined.
    const Outcome first = run(orders.front());
    // A failed ASSERT returns from this helper alone and the calling test goes on. Without it,
    // orders that all fail in the same way would compare as equal.
    ASSERT_EQ(first.status, 0) << typed(orders.front()) << "\n" << first.err;
    for (std::size_t i = 1; i < orders.size(); ++i) {
        const Outcome other = run(orders[i]);
        EXPECT_EQ(other.status, first.status) << typed(orders[i]) << "\n" << other.err;
        EXPECT_EQ(other.out, first.out) << typed(orders[i]);
        EXPECT_EQ(other.err, first.err) << typed(orders[i]);
    }
}

TEST(ArgumentOrder, EachTaskTakesItsFilesWhereverTheyStand)
{
    testsupport::TempFolder folder;
    const std::string tone = folder.file("tone.wav");
    // The "--" ends the options, so the leading minus of -18dBFS is not read as one.
    const Outcome written = run({"--write-tone", tone, "--duration", "2", "--", "-18dBFS"});
    ASSERT_EQ(written.status, 0) << written.err;

    // The figures at the alignment typed, never at the default +20 dBu.
    const std::vector<Args> atEbu = {{"--measure", tone, "--fs-ref", "ebu-r68"},
                                     {"--measure", "--fs-ref", "ebu-r68", tone},
                                     {"--fs-ref", "ebu-r68", "--measure", tone},
                                     {tone, "--measure", "--fs-ref", "ebu-r68"}};
    expectSameAsFirst(atEbu);
    // Equal outputs alone would also pass if every order ignored --fs-ref. The tone at -18 dBFS is
    // 0 dBu where full scale is +18 dBu (ebu-r68), but +2 dBu at the default +20 dBu, so the two
    // outputs must differ.
    EXPECT_NE(run(atEbu.front()).out, run({"--measure", tone}).out);

    // The chain is followed, not dropped.
    const std::vector<Args> chained = {{"--measure", tone, "--chain", "dac ebu-r68; gain 6"},
                                       {"--measure", "--chain", "dac ebu-r68; gain 6", tone},
                                       {"--chain", "dac ebu-r68; gain 6", "--measure", tone}};
    expectSameAsFirst(chained);
    EXPECT_NE(run(chained.front()).out.find("gain 6"), std::string::npos);

    const std::vector<Args> json = {{"--measure", tone, "--format", "json"},
                                    {"--measure", "--format", "json", tone},
                                    {"--format", "json", "--measure", tone}};
    expectSameAsFirst(json);
    // With exceptions turned off, parse() returns a discarded value for malformed text, which
    // fails this check instead of throwing out of the test.
    EXPECT_FALSE(nlohmann::json::parse(run(json.front()).out, nullptr, false).is_discarded());

    expectSameAsFirst({{"--measure", tone}, {"--measure", "--", tone}, {tone, "--measure"}});

    expectSameAsFirst({{"--calibrate", tone, "--tone", "+4dBu"},
                       {"--calibrate", "--tone", "+4dBu", tone},
                       {"--tone", "+4dBu", "--calibrate", tone}});
}

// A tone is written at the level and alignment typed whatever their order.
TEST(ArgumentOrder, AToneIsWrittenAtWhatIsTypedInAnyOrder)
{
    testsupport::TempFolder folder;
    const std::string path = folder.file("t.wav");
    // Every order writes to the same path, so the old file goes first: otherwise a run that wrote
    // nothing would be compared by the bytes of the run before it.
    const auto written = [&](const Args& args) {
        std::filesystem::remove(path);
        const Outcome r = run(args);
        EXPECT_EQ(r.status, 0) << typed(args) << "\n" << r.err;
        return r.out + bytesOf(path);
    };
    // The last order puts both the file and the level after "--", so the file has to be found
    // among the plain words there.
    const std::vector<Args> orders = {{"--write-tone", path, "--fs-ref", "ebu-r68", "--", "0dBu"},
                                      {"--write-tone", "--fs-ref", "ebu-r68", path, "--", "0dBu"},
                                      {"--fs-ref", "ebu-r68", "--write-tone", path, "--", "0dBu"},
                                      {"--write-tone", path, "0dBu", "--fs-ref", "ebu-r68"},
                                      {"--fs-ref", "ebu-r68", "--write-tone", "--", path, "0dBu"}};
    const std::string first = written(orders.front());
    // Rules out a match between runs that wrote no samples, whose short or empty results could be
    // equal.
    ASSERT_GT(first.size(), 1000u);
    // 0 dBu is -18 dBFS at ebu-r68 and -20 dBFS at the default.
    EXPECT_NE(written({"--write-tone", path, "--", "0dBu"}), first); // at +20 dBu the samples differ
    for (std::size_t i = 1; i < orders.size(); ++i)
        EXPECT_EQ(written(orders[i]), first) << typed(orders[i]);
}

} // namespace
