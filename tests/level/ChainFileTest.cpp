// Chain files as the window writes them and as people and other programs
// write them: either key alone, both in agreement, or a chain's text.
#include "level/ChainFile.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <string>

namespace {

// Folds both outcomes into one string, so that a single comparison covers a chain and a refusal.
// The chain is dereferenced only after ok(), and it is written with a point whatever separator it
// was read with, so an expected text never depends on the reader's separator.
std::string textOf(const level::ChainFileRead& read)
{
    return read.ok() ? level::chainText(*read.chain, ".") : "refused: " + read.error;
}

TEST(ChainFile, WritesBothKeysAndReadsThemBack)
{
    const level::ChainParse parsed = level::parseChain("preamp: gain 40, max +24dBu; unbal; adc ebu-r68", ".");
    // Stops the test here on a failed parse, before the chain is dereferenced below.
    ASSERT_TRUE(parsed.ok());
    const std::string file = level::chainFileText(*parsed.chain);
    const nlohmann::json json = nlohmann::json::parse(file);
    // at() throws on a missing key and so fails the test; operator[] on a const object has no
    // defined result there.
    EXPECT_EQ(json.at("format"), "veltara-chain");
    EXPECT_EQ(json.at("version"), 1);
    EXPECT_EQ(json.at("chain"), "preamp: gain 40, max +24dBu; unbal; adc ebu-r68");
    // The braced pairs build an object, while the two plain strings after "steps" build an array:
    // the stage's name stands apart and each step is an element of its own.
    EXPECT_EQ(json.at("stages").at(0), (nlohmann::json{{"name", "preamp"}, {"steps", {"gain 40", "max +24dBu"}}}));
    EXPECT_EQ(json.at("stages").at(1).at("name"), "");
    // Read with a decimal comma on purpose: the comma in "gain 40, max" must still part two steps
    // and not join a number.
    EXPECT_EQ(textOf(level::readChainFile(file, ",")), "preamp: gain 40, max +24dBu; unbal; adc ebu-r68");
}

TEST(ChainFile, ReadsEitherKeyAndRefusesWhatDisagrees)
{
    struct Case {
        const char* what;
        std::string content;
        std::string read; // the chain, or "refused: " and a part of the reason
    };
    const Case cases[] = {
        {"the text alone", R"({"chain": "gain 20; load 8"})", "gain 20; load 8"},
        {"the stages alone", R"({"stages": [{"name": "amp", "steps": ["gain 20"]}, {"steps": ["load 8"]}]})",
         "amp: gain 20; load 8"},
        {"both in agreement", R"({"chain": "gain 20.0", "stages": [{"name": "", "steps": ["gain 2e1"]}]})", "gain 20"},
        {"a chain's text, a stage a line", "gain 20\r\n\nload 8\n", "gain 20; load 8"},
        {"a decimal comma in a text", "gain 2,5", "gain 2.5"},
        {"both in disagreement",
         R"({"chain": "gain 20; load 8", "stages": [{"steps": ["gain 20"]}, {"steps": ["load 4"]}]})",
         "refused: its \"chain\" and \"stages\" differ at stage 2: \"load 8\" against \"load 4\""},
        {"a stage more in the list",
         R"({"chain": "gain 20", "stages": [{"steps": ["gain 20"]}, {"steps": ["unbal"]}]})",
         "refused: its \"chain\" and \"stages\" differ at stage 2: no stage against \"unbal\""},
        {"a newer version", R"({"format": "veltara-chain", "version": 3, "chain": "gain 20"})",
         "refused: it is a chain file of version 3, written by a newer program; this one reads version 1"},
        {"another format", R"({"format": "other", "chain": "gain 20"})", "refused: it is no chain file"},
        {"neither key", R"({"text": "gain 20"})", "refused: it holds neither \"chain\""},
        {"a bad step in the list", R"({"stages": [{"steps": ["gain 20"]}, {"steps": ["gian 3"]}]})",
         "refused: stage 2 in \"stages\" \"gian 3\": \"gian\" is no step (did you mean gain?)"},
        {"a name the line cannot hold", R"({"stages": [{"name": "a;b", "steps": ["gain 20"]}]})",
         "refused: stage 1 in \"stages\" \"a;b\": a stage's name holds no"},
        {"a control character in a name", R"({"stages": [{"name": "amp\u001b[2J", "steps": ["gain 20"]}]})",
         "refused: stage 1 in \"stages\" \"amp?[2J\": a stage's name is printable text"},
        {"a DEL in a name", R"({"stages": [{"name": "amp\u007f", "steps": ["gain 20"]}]})",
         "refused: stage 1 in \"stages\" \"amp?\": a stage's name is printable text"},
        {"a C1 control in a name", R"({"stages": [{"name": "amp\u009b2J", "steps": ["gain 20"]}]})",
         "refused: stage 1 in \"stages\" \"amp?2J\": a stage's name is printable text"},
        {"a C1 control written as UTF-8", "{\"stages\": [{\"name\": \"amp\xC2\x85\", \"steps\": [\"gain 20\"]}]}",
         "refused: stage 1 in \"stages\" \"amp?\": a stage's name is printable text"},
        {"a C1 control in the chain's text", R"({"chain": "amp\u0080: gain 20"})",
         "refused: its \"chain\" at stage 1 \"amp?: gain 20\": a stage's name is printable text"},
        {"a C1 control in a text file", "amp\xC2\x9B: gain 20\nload 8\n",
         "refused: stage 1 \"amp?: gain 20\": a stage's name is printable text"},
        {"a printable name beside them", R"({"stages": [{"name": "amp\u00a0\u0100", "steps": ["gain 20"]}]})",
         "amp\xC2\xA0\xC4\x80: gain 20"},
        {"steps that are no texts", R"({"stages": [{"steps": [20]}]})",
         "refused: its stage 1 in \"stages\" has a step"},
        {"broken JSON", R"({"chain": "gain 20")", "refused: it is neither JSON nor a chain's text"},
        {"deeply nested JSON", std::string(100000, '['), "refused: stage 1 \"[[[["},
        {"nested too deep in an object", "{\"chain\": " + std::string(5000, '[') + std::string(5000, ']') + "}",
         "refused: its \"chain\" is no text"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string read = textOf(level::readChainFile(c.content, ","));
        // Compares only as many characters as the row gives, so a row can stop partway through a
        // long reason. A result shorter than the row's text still fails, and the whole result is
        // printed then.
        EXPECT_EQ(read.compare(0, c.read.size(), c.read), 0) << read;
    }
}

} // namespace
