// veltara-level as a user runs it: the built program in a child process,
// without a display, its standard output, standard error and exit status.
#include "app/Version.h"
#include "tests/cli/RunCommand.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <cmath>
#include <filesystem>
#include <map>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using clitest::inputFile;
using clitest::lines;
using clitest::Outcome;
using clitest::run;

std::string lineStartingWith(const std::string& text, const std::string& start)
{
    for (const auto& line : lines(text))
        if (line.rfind(start, 0) == 0)
            return line;
    return {};
}

std::string joined(const std::vector<std::string>& args)
{
    std::string text;
    for (const auto& a : args)
        text += "'" + a + "' ";
    return text;
}

struct OutputCase {
    std::vector<std::string> args;
    std::string out; // the whole standard output
};

// Values worked by hand from the references: +4 dBu = 0.7746 V × 10^(4/20) =
// 1.2277 V; 1 W into 8 ohms = sqrt(8) V; 60 dBµV = 1 mV; -10 dBV = 0.31623 V;
// 0 dBm into 50 ohms = sqrt(0.05) V; 1 kW into 50 ohms = sqrt(50000) V.
TEST(Command, PrintsTheNumberOfTo)
{
    const OutputCase cases[] = {
        {{"1.228V", "--to", "dBu", "--digits", "1"}, "4.0\n"},
        {{"+4dBu", "--to", "V"}, "1.228\n"},
        {{"1 W @ 8", "--to", "V"}, "2.828\n"},
        {{"1", "W", "@", "8", "--to", "V"}, "2.828\n"}, // the words of an unquoted quantity
        {{"60 dBuV", "--to", "mV"}, "1.000\n"},
        {{"60 dBµV", "--to", "mV", "--digits", "3"}, "1.00\n"}, // significant digits of a voltage
        {{"-10dBV", "--to", "V"}, "0.3162\n"},
        // clang-format off
        {{"\xE2\x88\x92" "10 dBV", "--to", "mV"}, "316.2\n"},
        // clang-format on
        {{"-.5dBV", "--to", "dBV"}, "-0.50\n"},
        {{"--to", "dBV", "-6", "dBV"}, "-6.00\n"},
        {{"0 dBm", "--load", "50", "--to", "mV"}, "223.6\n"},
        {{"0 dBm50", "--load", "600", "--to", "mV"}, "223.6\n"}, // the unit's own load wins
        {{"1 mW", "--load", "8 ohm", "--to", "dBm"}, "0.00\n"},
        {{"+4dBu", "--fs-ref", "24", "--to", "dBFS", "--digits", "1"}, "-20.0\n"},
        {{"+4dBu", "--fs-ref=-6", "--to", "dBFS", "--digits", "1"}, "10.0\n"},
        {{"2.8284 Vpp", "--to", "V"}, "1.000\n"},
        {{"1 V", "--to", "Vpk"}, "1.414\n"},
        {{"1.228V", "--to", "dBu", "--format", "csv", "--digits", "1"}, "dBu\n4.0\n"},
        {{"+4 dbu", "--to", "V"}, "1.228\n"},
        {{"1DBU", "--to", "mV", "--digits", "6"}, "869.112\n"},
        {{"0dBFS", "--fs-ref", "4.5", "--to", "dBu", "--format", "csv"}, "dBu\n4.5\n"},
        {{"0dBu", "--to", "dBm600", "--format", "csv"}, "dBm600\n0\n"},
        {{"20dBu", "--to", "V", "--format", "csv"}, "V\n7.745966692414834\n"},
        {{"-18dBFS", "--fs-ref", "ebu-r68", "--to", "dBu"}, "0.00\n"},
        {{"-20dBFS", "--fs-ref", "smpte-rp155", "--to", "dBu"}, "4.00\n"},
        {{"-9dBFS", "--fs-ref", "ard", "--to", "dBu"}, "6.00\n"},
        {{"1V", "--waveform", "square", "--to", "Vpk"}, "1.000\n"},
        {{"1V", "--waveform", "square", "--to", "Vavg"}, "1.000\n"},
        {{"1V", "--waveform", "triangle", "--to", "Vpk"}, "1.732\n"},
        {{"2Vpp", "--crest-factor", "0", "--to", "V"}, "1.000\n"},
        {{"0dBmV", "--to", "mV"}, "1.000\n"},
        {{"60dBuV", "--to", "dBmV"}, "0.00\n"},
        {{"30dBm", "--load", "50", "--to", "dBW"}, "0.00\n"},
        {{"1 kW @ 50", "--to", "V"}, "223.6\n"},
        {{"2 MW @ 50", "--to", "kV"}, "10.00\n"},
        {{"1e-30V", "--to", "V"}, "1.000e-30\n"},
        {{"1.2345678V", "--to", "V", "--digits", "6"}, "1.23457\n"},
        {{"4dBu\r", "--to", "dBu"}, "4.00\n"}, // a line from Windows
        {{"1e303V", "--to", "dBuV"}, "6180.00\n"},
        {{"2e154V", "--to", "W"}, "6.667e305\n"},
        {{"1e306W", "--to", "V"}, "2.449e154\n"},
        // Beyond the doubles only in V or W, not in the unit typed or asked for.
        {{"1e306MW", "--to", "V"}, "2.449e157\n"},
        {{"5e305kVpp", "--to", "V"}, "1.768e308\n"},
        {{"1e308V", "--to", "kVpp"}, "2.828e305\n"},
        {{"1e156V", "--to", "MW"}, "1.667e303\n"},
    };
    for (const auto& c : cases) {
        const Outcome r = run(c.args);
        EXPECT_EQ(r.status, 0) << joined(c.args) << r.err;
        EXPECT_EQ(r.out, c.out) << joined(c.args);
        EXPECT_EQ(r.err, "") << joined(c.args);
    }
}

TEST(Command, PrintsEveryLevelInOneAlignedBlock)
{
    const Outcome r = run({"+4dBu"});
    ASSERT_EQ(r.status, 0) << r.err;
    // Each line and its value: the r.m.s. voltage of +4 dBu, the levels of 1.2283 V.
    // clang-format off
    const std::pair<const char*, const char*> expected[] = {
        {"Voltage r.m.s. ", "1.228 V"},   {"Voltage peak (sine) ", "1.736 Vpk"}, {"Voltage peak-to-peak ", "3.472 Vpp"},
        {"Voltage average (rectified) (sine) ", "1.105 Vavg"},
        {"dBu ", "4.00  dBu"},            {"dBV ", "1.78  dBV"},        {"dBm into 50 ohms ", "14.79  dBm"},
        {"dBm into 600 ohms ", "4.00  dBm"}, {"dBFS (ref 20 dBu) ", "-16.00  dBFS"},
        {"dBFS peak (ref 20 dBu) ", "-16.00  dBFS"}, {"dBmV ", "61.78  dBmV"},
        {"Power into 600 ohms ", "2.512 mW"}, {"Power into 50 ohms ", "30.14  mW"},
    };
    // clang-format on
    for (const auto& [label, value] : expected) {
        const std::string line = lineStartingWith(r.out, label);
        EXPECT_NE(line.find(value), std::string::npos) << label << " in\n" << r.out;
    }
    EXPECT_NE(r.out.find("those of a sine"), std::string::npos);
    // Aligned: every value's decimal mark in one column.
    std::size_t column = std::string::npos;
    for (const auto& line : lines(r.out)) {
        if (line.find(" V") == std::string::npos && line.find(" dB") == std::string::npos)
            continue;
        // In columns: the µ of dBµV is two bytes.
        const std::size_t byte = line.rfind('.');
        const std::size_t mark = byte -
                                 std::count(line.begin(), line.begin() + static_cast<std::ptrdiff_t>(byte), '\xB5');
        if (column == std::string::npos)
            column = mark;
        EXPECT_EQ(mark, column) << line;
    }
    // 0 V has no level, in those words.
    const Outcome zero = run({"0V"});
    EXPECT_EQ(lineStartingWith(zero.out, "dBu "), "dBu                                 no level") << zero.out;
    // A load of its own shows its own dBm and power rows.
    const Outcome own = run({"1 W @ 8"});
    EXPECT_NE(lineStartingWith(own.out, "dBm into 8 ohms").find("30.00"), std::string::npos) << own.out;
    EXPECT_NE(lineStartingWith(own.out, "Power into 8 ohms").find("1.000 W"), std::string::npos) << own.out;
}

// 1 W into 8 ohms is 30 dBm there; 2.828 V into the 4 ohms of --load is 2 W, 33.01 dBm.
TEST(Command, ATypedLoadKeepsItsRowsBesideTheLoadOfTheOption)
{
    const Outcome text = run({"--load", "4", "--", "1 W @ 8"});
    ASSERT_EQ(text.status, 0) << text.err;
    EXPECT_NE(lineStartingWith(text.out, "dBm into 8 ohms").find("30.00"), std::string::npos) << text.out;
    EXPECT_NE(lineStartingWith(text.out, "Power into 8 ohms").find("1.000 W"), std::string::npos) << text.out;
    EXPECT_NE(lineStartingWith(text.out, "dBm into 4 ohms").find("33.01"), std::string::npos) << text.out;

    const Outcome csv = run({"--load", "4", "--format", "csv", "--", "1 W @ 8"});
    ASSERT_EQ(csv.status, 0) << csv.err;
    EXPECT_EQ(lineStartingWith(csv.out, "dBm_8R,"), "dBm_8R,dBm into 8 ohms,dBm,30") << csv.out;
    EXPECT_EQ(lineStartingWith(csv.out, "dBm_4R,").substr(0, 25), "dBm_4R,dBm into 4 ohms,dB") << csv.out;

    // Each JSON object, one quantity's and a line's of standard input, has the rows of both loads.
    const Outcome json = run({"--load", "4", "--format", "json", "--", "1 W @ 8"});
    const Outcome lineJson = run({"--load", "4", "--format", "json"}, {}, "1 W @ 8\n");
    for (const Outcome* r : {&json, &lineJson}) {
        ASSERT_EQ(r->status, 0) << r->err;
        const auto object = nlohmann::json::parse(r->out);
        EXPECT_EQ(object.at("settings").at("load_ohms").get<double>(), 4.0);
        std::map<std::string, double> values;
        for (const auto& row : object.at("rows"))
            values[row.at("id").get<std::string>()] = row.at("value").get<double>();
        EXPECT_EQ(values.count("dBm_8R"), 1u) << r->out;
        EXPECT_EQ(values["dBm_8R"], 30.0);
        EXPECT_NEAR(values["mW_8R"], 1000.0, 1e-9);
        EXPECT_NEAR(values["dBm_4R"], 33.0103, 1e-4);
    }
    // A line's text block as well; CSV of standard input keeps the columns of the options alone.
    const Outcome lineText = run({"--load", "4"}, {}, "1 W @ 8\n");
    EXPECT_NE(lineStartingWith(lineText.out, "dBm into 8 ohms").find("30.00"), std::string::npos) << lineText.out;
    const Outcome lineCsv = run({"--load", "4", "--format", "csv"}, {}, "1 W @ 8\n");
    EXPECT_EQ(lineCsv.out.find("8R"), std::string::npos) << lineCsv.out;
    EXPECT_NE(lineCsv.out.find(",dBm_4R,"), std::string::npos) << lineCsv.out;
}

TEST(Command, WritesATableRowPerStep)
{
    const Outcome text = run({"--table", "-60:24:6", "dBu"});
    ASSERT_EQ(text.status, 0) << text.err;
    EXPECT_EQ(lines(text.out).size(), 1u + 15u + 1u); // heading, rows, the sine note
    const std::string zero = lineStartingWith(text.out, "  0 ");
    EXPECT_NE(zero.find("774.6 mV"), std::string::npos) << text.out;
    EXPECT_NE(zero.find("-2.22"), std::string::npos) << zero; // dBV of 0.7746 V

    struct RangeCase {
        std::vector<std::string> args;
        std::size_t rows;
        std::string lastInput;
    };
    const RangeCase cases[] = {
        {{"--table", "-60:24:6", "dBu"}, 15, "24"}, {{"--table", "24:-60:-6", "dBu"}, 15, "-60"},
        {{"--table", "0:1:0.1", "V"}, 11, "1.0"}, // 10 steps of 0.1 are not exactly 1
        {{"--table", "5:5:1", "mW@8"}, 1, "5"},     {{"--table", "1e-3:3e-3:1e-3", "V"}, 3, "0.003"},
    };
    for (const auto& c : cases) {
        auto args = c.args;
        args.insert(args.end(), {"--format", "csv"});
        const Outcome r = run(args);
        ASSERT_EQ(r.status, 0) << joined(args) << r.err;
        const auto rows = lines(r.out);
        ASSERT_EQ(rows.size(), c.rows + 1) << joined(args);
        EXPECT_EQ(rows.back().substr(0, rows.back().find(',')), c.lastInput) << joined(args);
        for (const auto& row : rows)
            EXPECT_EQ(std::count(row.begin(), row.end(), ','), std::count(rows[0].begin(), rows[0].end(), ','));
    }
}

TEST(Command, JsonParses)
{
    const Outcome sheet = run({"+4dBu", "--format", "json"});
    ASSERT_EQ(sheet.status, 0) << sheet.err;
    const auto json = nlohmann::json::parse(sheet.out);
    double dBu = 0.0;
    for (const auto& row : json.at("rows"))
        if (row.at("id") == "dBu")
            dBu = row.at("value").get<double>();
    EXPECT_DOUBLE_EQ(dBu, 4.0);

    const Outcome none = run({"0 V", "--format", "json"});
    ASSERT_EQ(none.status, 0) << none.err;
    for (const auto& row : nlohmann::json::parse(none.out).at("rows")) {
        if (row.at("id") == "dBV") {
            EXPECT_TRUE(row.at("value").is_null() && row.contains("reason")) << row;
        }
    }

    const Outcome value = run({"1 W @ 8", "--to", "V", "--format", "json"});
    ASSERT_EQ(value.status, 0) << value.err;
    EXPECT_EQ(nlohmann::json::parse(value.out).at("value").get<double>(), std::sqrt(8.0));

    // Rounded beyond the largest double, a value keeps its own.
    const Outcome largest = run({"1.7976931348623157e308 V", "--to", "V", "--format", "json", "--digits", "3"});
    ASSERT_EQ(largest.status, 0) << largest.err;
    EXPECT_EQ(nlohmann::json::parse(largest.out).at("value").get<double>(), 1.7976931348623157e308);

    const Outcome table = run({"--table", "-60:24:6", "dBu", "--format", "json"});
    ASSERT_EQ(table.status, 0) << table.err;
    const auto rows = nlohmann::json::parse(table.out).at("rows");
    ASSERT_EQ(rows.size(), 15u);
    EXPECT_DOUBLE_EQ(rows[10].at("input").get<double>(), 0.0);
    EXPECT_EQ(rows[10].at("V_rms").get<double>(), 0.7745966692414834);
}

// A locale with a decimal comma: the system's de_DE.UTF-8, else one made with
// localedef into `dir`. Empty when neither is possible.
std::vector<std::string> commaLocaleEnv(const std::string& dir)
{
    if (std::system("locale -a 2>/dev/null | grep -qi '^de_DE.utf-\\?8$'") == 0)
        return {"LC_ALL=de_DE.UTF-8"};
    std::filesystem::create_directories(dir);
    const std::string make = "localedef -i de_DE -f UTF-8 '" + dir + "/de_DE.UTF-8' >/dev/null 2>&1";
    if (std::system(make.c_str()) == 0 || std::filesystem::exists(dir + "/de_DE.UTF-8/LC_NUMERIC"))
        return {"LOCPATH=" + dir, "LC_ALL=de_DE.UTF-8"};
    return {};
}

TEST(Command, OnlyTheTextFormFollowsTheLocale)
{
    const auto env = commaLocaleEnv(std::filesystem::temp_directory_path() / "veltara-cli-locale");
    if (env.empty())
        GTEST_SKIP() << "no de_DE.UTF-8 locale and localedef could not make one";

    EXPECT_EQ(run({"1,228V", "--to", "dBu", "--digits", "1"}, env).out, "4,0\n");
    EXPECT_EQ(run({"1.228V", "--to", "dBu", "--digits", "1"}, env).out, "4,0\n"); // the point is read as well
    EXPECT_NE(lineStartingWith(run({"+4dBu"}, env).out, "Voltage r.m.s.").find("1,228 V"), std::string::npos);
    EXPECT_EQ(run({"1,228V", "--to", "dBu", "--format", "csv", "--digits", "1"}, env).out, "dBu\n4.0\n");

    const Outcome csv = run({"--table", "-60:24:6", "dBu", "--format", "csv"}, env);
    ASSERT_EQ(csv.status, 0) << csv.err;
    const auto rows = lines(csv.out);
    for (const auto& row : rows)
        EXPECT_EQ(std::count(row.begin(), row.end(), ','), std::count(rows[0].begin(), rows[0].end(), ',')) << row;
    EXPECT_NE(csv.out.find(",-62.2184874961635"), std::string::npos);
    EXPECT_NO_THROW(nlohmann::json::parse(run({"+4dBu", "--format", "json"}, env).out));

    // A chain takes the decimal comma and writes it.
    const Outcome chain = run({"--chain", "gain 2,5; load 4,7", "--", "0dBu"}, env);
    ASSERT_EQ(chain.status, 0) << chain.err;
    const std::string load = lineStartingWith(chain.out, "load 4,7 ");
    EXPECT_NE(load.find("2,50 dBu"), std::string::npos) << chain.out;
    EXPECT_NE(load.find("4,7 ohms"), std::string::npos) << chain.out;

    // So does a tone and its measurement; CSV keeps the point.
    const std::string tone = (std::filesystem::temp_directory_path() / "veltara-cli-comma-tone.wav").string();
    const Outcome written = run({"--write-tone", tone, "--duration", "1,5", "--frequency", "440,5", "--", "-6,5dBFS"},
                                env);
    ASSERT_EQ(written.status, 0) << written.err;
    EXPECT_NE(written.out.find(": 440,5 Hz sine, -6,50 dBFS (+13,50 dBu at 0 dBFS = +20 dBu), 1,5 s, "),
              std::string::npos)
        << written.out;
    const Outcome measured = run({"--measure", tone}, env);
    EXPECT_NE(measured.out.find(", 1,500 s\n"), std::string::npos) << measured.out;
    EXPECT_NE(lineStartingWith(measured.out, "Sample peak ").find("-6,50 dBFS"), std::string::npos) << measured.out;
    EXPECT_NE(run({"--measure", tone, "--format", "csv"}, env).out.find(",WAV,24-bit,48000,2,72000,1.5,20,-6."),
              std::string::npos);
    std::filesystem::remove(tone);
}

struct ErrorCase {
    std::vector<std::string> args;
    std::string named; // what the one line on standard error must hold
};

TEST(Command, RefusesWithOneLineAndStatus2)
{
    const ErrorCase cases[] = {
        {{"nonsense"}, "\"nonsense\""},
        {{"4 dBv"}, "did you mean dBu or dBV"},
        {{"4"}, "unit"},
        {{""}, "no quantity"},
        {{"1e999 V"}, "1e999"},
        {{"-1 W", "--to", "V"}, "a power cannot be negative"},
        {{"-5V"}, "a voltage r.m.s. cannot be negative"},
        {{"-inf dBV"}, "\"-inf\" is no number"},
        {{"1 W @ 8 @ 8"}, "two loads"},
        {{"4dBu", "--fromat", "csv"}, "did you mean --format?"},
        {{"4dBu", "--digits", "x"}, "--digits \"x\" is not a number"},
        {{"4dBu", "--waveform", "saw"}, "--waveform \"saw\""},
        {{"4dBu", "--crest-factor", "-3"}, "--crest-factor \"-3\""},
        {{"4dBu", "--waveform", "sine", "--crest-factor", "3"}, "give one of them"},
        {{"0V", "--to", "dBu"}, "no level"},
        {{"4dBu", "--to", "dBq"}, "\"dBq\""},
        {{"4dBu", "--to", "V", "V"}, "after the unit"},
        {{"--bogus", "4dBu"}, "--bogus"},
        {{"-x"}, "-x"},
        {{"4dBu", "--format", "xml"}, "xml"},
        {{"4dBu", "--digits", "18"}, "--digits \"18\" is out of range"},
        {{"4dBu", "--digits", "-1"}, "--digits"},
        {{"4dBu", "--load", "0"}, "--load \"0\""},
        {{"4dBu", "--load", "ohm"}, "--load"},
        {{"4dBu", "--fs-ref", "x"}, "--fs-ref \"x\""},
        {{"4dBu", "--fs-ref", "ebu-r86"}, "--fs-ref list"},
        {{"4dBu", "--to", "dBu\nx"}, "\"dBu?x\""},
        {{"4dBu", "--to", "dBu\r\x1b[2J" + std::string(120000, 'x')}, "\xE2\x80\xA6"},
        {{"4dBu", "--load", "8\n8"}, "--load \"8?8\""},
        {{"--table", "0:1:1\n", "V"}, "STEP \"1?\""},
        {{"4dBu", "--fs-ref", "1e308"}, "--fs-ref"},
        {{"--table", "0:1:0", "V"}, "zero"},
        {{"--table", "0:1:-1", "V"}, "STEP"},
        {{"--table", "nan:1:1", "V"}, "\"nan\""},
        {{"--table", "0:1e9:1", "V"}, "10000000"},
        {{"--table", "1:2", "V"}, "three numbers"},
        {{"--table", "1:2:3:4", "V"}, "three numbers"},
        {{"--table", "0:1:1"}, "--table"},
        {{"--table", "0:1:1", "dBq"}, "dBq"},
        {{"--table", "0:1:1", "V", "4dBu"}, "QUANTITY"},
        {{"--table", "0:1:1", "V", "--to", "dBu"}, "--to"},
        {{std::string(100000, '9') + " V"}, "beyond"},
        {{"\xff\xfe V"}, "no number"},
        {{"1 V @"}, "@"},
        // A chain names the stage it cannot read or follow, and what it takes there.
        {{"--chain", "gain 40; adcx ebu-r68", "--", "-50dBu"},
         "stage 2 \"adcx ebu-r68\": \"adcx\" is no step (did you mean adc?): expected gain DB, unbal"},
        {{"--chain", "gain 40\nmax 4 W", "--", "-50dBu"}, "stage 2 \"max 4W\": a power limit needs the load"},
        {{"--chain", "gain 40;; load 8", "--", "-50dBu"}, "stage 2 \"\": an empty stage"},
        {{"--chain", "max -1dBFS", "--", "10dBu"}, "dBFS is a digital level: put the max after the adc"},
        {{"--chain", "gain 200; gain 1e308", "--", "0dBu"}, "stage 2 \"gain 1e+308\": "},
        {{"--chain", "gain 3; " + std::string(100000, 'x'), "--", "0dBu"}, "stage 2 \"xxxxxxxx"},
        {{"--chain", "gain 40; dac 18", "--", "-50dBu"}, "stage 2 \"dac 18\": dac needs a digital signal"},
        {{"--chain", "adc 18; load 8", "--", "0dBu"}, "stage 2 \"load 8\": a load needs an analog signal"},
        {{"--chain", " ", "--", "0dBu"}, "no stage"},
        {{"--chain", "gain 1", "--", "0V"}, "the start \"0V\": 0 V has no level"},
        {{"--chain", "gain 1"}, "--chain needs the level at its start"},
        {{"--chain", "gain 1", "-"}, "--chain needs the level at its start"},
        {{"--chain", "gain 1", "--to", "V", "0dBu"}, "--to"},
        {{"--chain", "gain 1", "--alignments", "0dBu"}, "--alignments"},
        {{"--chain", "gain 1", "--table", "0:1:1", "V"}, "--table"},
        {{"--fail-on-clip", "0dBu"}, "--fail-on-clip goes with --chain"},
        {{"--chain", "@/nonexistent/chain.txt", "0dBu"}, "cannot read the chain file \"/nonexistent/chain.txt\""},
        {{"--chain", "@/", "0dBu"}, "cannot read the chain file \"/\""},
        // Recordings: their options, a chain no recording can start, and a
        // tone refused before any file is written.
        {{"--measure"}, "--measure needs a value: --measure FILE"},
        {{"--measure", "a.wav", "--", "4dBu"}, "--measure reads its level from the recording; it takes no QUANTITY"},
        // A task's files stand anywhere, but an option or a quantity is never one.
        {{"--measure", "--fs-ref", "ebu-r68"}, "--measure needs a value: --measure FILE"},
        {{"--measure", "--", "-20dBFS"}, "--measure reads its level from the recording; it takes no QUANTITY"},
        {{"--measure", "a.wav", "--", "4", "dBu"}, "it takes no QUANTITY"},
        {{"--calibrate", "--tone", "0dBu"}, "--calibrate needs a value: --calibrate FILE"},
        {{"--calibrate", "a.wav", "b.wav", "--tone", "0dBu"}, "--calibrate finds the alignment from one recording"},
        {{"--calibrate", "a.wav", "--calibrate", "b.wav", "--tone", "0dBu"}, "--calibrate is given more than once"},
        {{"--write-tone", "--", "0dBu"}, "--write-tone needs a value: --write-tone FILE"},
        {{"--write-tone", "a.wav", "--write-tone", "b.wav", "--", "0dBu"}, "--write-tone is given more than once"},
        {{"--measure", "a.wav", "--to", "V"}, "--measure takes no --to"},
        {{"--measure", "a.wav", "--waveform", "square"}, "--measure takes no --waveform"},
        {{"--measure", "a.wav", "--calibrate", "b.wav", "--tone", "0dBu"}, "give one of them"},
        {{"--measure", "/nonexistent/a.wav", "--chain", "adc ebu-r68"},
         "stage 1 \"adc ebu-r68\": a recording is digital already"},
        {{"--calibrate", "a.wav"}, "--calibrate needs the level of the recorded tone"},
        {{"--calibrate", "a.wav", "--tone", "4dBx"}, "--tone \"4dBx\": unknown unit"},
        {{"--calibrate", "a.wav", "--tone", "0dBu", "--chain", "gain 1"}, "--calibrate takes no --chain"},
        {{"--tone", "0dBu", "4dBu"}, "--tone goes with --calibrate"},
        {{"--bits", "16", "4dBu"}, "--bits goes with --write-tone"},
        {{"--write-tone", "/nonexistent/t.wav"}, "--write-tone needs the tone's level"},
        {{"--write-tone", "/nonexistent/t.wav", "--crest-factor", "6", "--", "0dBu"}, "no --crest-factor"},
        {{"--write-tone", "/nonexistent/t.wav", "--bits", "20", "--", "0dBu"}, "--bits \"20\" is no sample format"},
        {{"--write-tone", "/nonexistent/t.wav", "--channels", "3", "--", "0dBu"}, "--channels \"3\""},
        {{"--write-tone", "/nonexistent/t.wav", "--rate", "1000", "--", "0dBu"}, "--rate \"1000\""},
        {{"--write-tone", "/nonexistent/t.wav", "--frequency", "-1", "--", "0dBu"}, "--frequency \"-1\""},
        {{"--write-tone", "/nonexistent/t.wav", "--duration", "0", "--", "0dBu"}, "--duration \"0\""},
        {{"--write-tone", "/nonexistent/t.wav", "--frequency", "30000", "--", "0dBu"}, "below 21600 Hz"},
        {{"--write-tone", "/nonexistent/t.mp3", "--", "0dBu"}, "/nonexistent/t.mp3: a tone file is written as .wav"},
        {{"--write-tone", "/nonexistent/t.wav", "--", "0V"}, "0 V has no level"},
        {{"--write-tone", "/nonexistent/t.wav", "--", "-20dBFS"}, "/nonexistent/t.wav: No such file or directory"},
        {{"--write-tone", "/nonexistent/t.wav", "--channels", "left", "--", "0dBu"}, "--channels \"left\""},
        {{"--channels", "2", "4dBu"}, "--channels goes with --write-tone or --play"},
        // A tone to play: refused before anything is handed over to play it.
        {{"--play"}, "--play needs the tone's level"},
        {{"--play", "--write-tone", "t.wav", "--", "0dBu"}, "give one of them"},
        {{"--play", "--table", "0:1:1", "V"}, "--play takes no --table"},
        {{"--play", "--chain", "gain 1", "--", "0dBu"}, "--play takes no --chain"},
        {{"--play", "--format", "csv", "--", "0dBu"}, "--play takes no --format"},
        {{"--play", "--bits", "16", "--", "0dBu"}, "--bits goes with --write-tone"},
        {{"--play", "--waveform", "square", "--crest-factor", "3", "--", "0dBu"}, "give one of them"},
        {{"--play", "--frequency", "20001", "--", "0dBu"}, "--frequency 20001 is outside what --play plays"},
        {{"--play", "--frequency", "19.5", "--", "0dBu"}, "--frequency 19.5 is outside what --play plays"},
        {{"--play", "--duration", "-1", "--", "0dBu"}, "--duration \"-1\" is no duration"},
    };
    for (const auto& c : cases) {
        const Outcome r = run(c.args);
        EXPECT_EQ(r.status, 2) << joined(c.args) << "\n" << r.out;
        EXPECT_EQ(r.out, "") << joined(c.args);
        ASSERT_EQ(lines(r.err).size(), 1u) << joined(c.args) << r.err;
        EXPECT_NE(r.err.find(c.named), std::string::npos) << joined(c.args) << r.err;
        EXPECT_LT(r.err.size(), 400u) << joined(c.args);
        EXPECT_EQ(std::count_if(r.err.begin(), r.err.end() - 1,
                                [](char ch) { return static_cast<unsigned char>(ch) < 0x20 || ch == 0x7F; }),
                  0)
            << joined(c.args) << r.err;
    }
}

// Whatever the command line parser refuses is said in this program's words:
// its name, one sentence that names the option, a pointer to --help.
TEST(Command, RefusesABadCommandLineInItsOwnWords)
{
    const ErrorCase cases[] = {
        // Options it does not know.
        {{"-x"}, "unknown option \"-x\""},
        {{"-ab", "4dBu"}, "unknown option \"-ab\""},
        {{"-to", "V", "4dBu"}, "unknown option \"-to\": did you mean --to?"},
        {{"4dBu", "--to", "V", "-x"}, "unknown option \"-x\""},
        {{"4dBu", "--bogus=1"}, "unknown option \"--bogus\""},
        // Values missing.
        {{"4dBu", "--to"}, "--to needs a value: --to UNIT"},
        {{"4dBu", "--to="}, "--to needs a value: --to UNIT"},
        {{"4dBu", "--digits"}, "--digits needs a value: --digits N"},
        {{"--chain"}, "--chain needs a value: --chain CHAIN|@FILE"},
        {{"--table", "0:1:1"}, "--table needs 2 values: --table FROM:TO:STEP UNIT"},
        {{"--table=0:1:1"}, "--table needs 2 values"},
        {{"--table", "0:1:1", "--", "V"}, "--table needs 2 values"},
        // Given twice.
        {{"4dBu", "--to", "V", "--to", "dBu"}, "--to is given more than once: give it once"},
        {{"4dBu", "--format=json", "--format", "csv"}, "--format is given more than once"},
        {{"--table", "0:1:1", "V", "--table", "0:2:1", "V"}, "--table is given more than once"},
        // A switch with a value, a value that is none of the choices.
        {{"4dBu", "--alignments=maybe"}, "--alignments is a switch and takes no value"},
        {{"4dBu", "--version=x"}, "--version is a switch"},
        {{"4dBu", "--format", "xml"}, "--format \"xml\" is no output format: use text, csv or json"},
        {{"4dBu", "--digits", "1.5"}, "--digits \"1.5\" is not a number"},
        // Options that exclude or need one another, and a word too many.
        {{"4dBu", "--waveform", "sine", "--crest-factor", "3"}, "give one of them"},
        {{"--table", "0:1:1", "V", "--to", "dBu"}, "--to and --table do not go together"},
        {{"--table", "0:1:1", "V", "4dBu"}, "--table takes no QUANTITY"},
        {{"--fail-on-clip", "0dBu"}, "--fail-on-clip goes with --chain"},
        {{"--chain", "gain 1"}, "--chain needs the level at its start"},
    };
    // What the parser says in its own words.
    const char* const foreign[] = {"not expected",      "required", "at most",  "at least",
                                   "could not convert", "not in {", "expected", "should be",
                                   "too many inputs",   "excludes", "requires", "not found"};
    for (const auto& c : cases) {
        const Outcome r = run(c.args);
        EXPECT_EQ(r.status, 2) << joined(c.args) << "\n" << r.out;
        EXPECT_EQ(r.out, "") << joined(c.args);
        ASSERT_EQ(lines(r.err).size(), 1u) << joined(c.args) << r.err;
        EXPECT_EQ(r.err.rfind("veltara-level: ", 0), 0u) << r.err;
        EXPECT_NE(r.err.find(c.named), std::string::npos) << joined(c.args) << r.err;
        std::string lower = r.err;
        std::transform(lower.begin(), lower.end(), lower.begin(), [](char ch) { return std::tolower(ch); });
        for (const char* phrase : foreign)
            EXPECT_EQ(lower.find(phrase), std::string::npos) << phrase << " in " << r.err;
    }
    // What the parser takes stays taken: an empty value before the next word, a switch turned on.
    EXPECT_EQ(run({"4dBu", "--to=", "V"}).out, "1.228\n");
    EXPECT_EQ(run({"4dBu", "--to", "-x"}).status, 2); // a unit, as the next word is taken whatever it is
    EXPECT_EQ(run({"4dBu", "--alignments=true"}).status, 0);
}

TEST(Command, TableRowsAreTheDecimalValuesTyped)
{
    const Outcome r = run({"--table", "-0.3:0.3:0.1", "V", "--format", "csv"});
    ASSERT_EQ(r.status, 0) << r.err;
    const auto rows = lines(r.out);
    ASSERT_EQ(rows.size(), 8u);
    // The headers name each column once.
    std::vector<std::string> headers;
    for (std::size_t start = 0, end = 0; end != std::string::npos; start = end + 1) {
        end = rows[0].find(',', start);
        headers.push_back(rows[0].substr(start, end == std::string::npos ? end : end - start));
    }
    std::vector<std::string> sorted = headers;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(std::adjacent_find(sorted.begin(), sorted.end()), sorted.end()) << rows[0];
    EXPECT_EQ(rows[4].substr(0, 13), "0.0,0,0,0,0,,") << rows[4]; // exactly 0 V: no level
    EXPECT_EQ(rows[5].substr(0, 8), "0.1,0.1,") << rows[5];
}

// A table's cell without a value says why, as a quantity's row does.
TEST(Command, TableCellsWithoutAValueSayWhy)
{
    const Outcome json = run({"--table", "-0.1:0.1:0.1", "V", "--format", "json"});
    ASSERT_EQ(json.status, 0) << json.err;
    const auto parsed = nlohmann::json::parse(json.out);
    const auto& rows = parsed.at("rows");
    ASSERT_EQ(rows.size(), 3u);
    const char* const expected[] = {"a voltage r.m.s. cannot be negative", "0 V has no level", nullptr};
    for (std::size_t r = 0; r < rows.size(); ++r) {
        const auto& row = rows[r];
        EXPECT_EQ(row.contains("reasons"), expected[r] != nullptr) << row;
        for (const auto& column : parsed.at("columns")) {
            const std::string id = column.at("id").get<std::string>();
            const bool hasReason = row.contains("reasons") && row.at("reasons").contains(id);
            EXPECT_EQ(row.at(id).is_null(), hasReason) << id << " in " << row;
            if (hasReason) {
                EXPECT_EQ(row.at("reasons").at(id), expected[r]) << id << " in " << row;
            }
        }
    }
    EXPECT_EQ(rows[1].at("reasons").size(), 9u) << rows[1]; // the levels of 0 V; its voltages and powers are 0
    EXPECT_TRUE(nlohmann::json::parse(run({"--table", "0:0:1", "V", "--format", "json", "--digits", "2"}).out)
                    .at("rows")[0]
                    .at("reasons")
                    .contains("dBu"));

    // The text form says once what its "-" stand for; CSV leaves such a cell empty.
    const Outcome text = run({"--table", "-0.1:0.1:0.1", "V"});
    ASSERT_EQ(text.status, 0) << text.err;
    EXPECT_EQ(lines(text.out).back(),
              "A cell \"-\" has no value: a voltage r.m.s. cannot be negative; 0 V has no level.");
    EXPECT_EQ(lines(run({"--table", "1:2:1", "V"}).out).back(), "Peak and average values are those of a sine.");
}

TEST(Command, ReadsOneQuantityPerLineOfStandardInput)
{
    const std::string input = "+4dBu\n\n  \nnonsense\n-10dBV\r\n1 W @ 8\n";
    // CSV: a header, one row per good line with the line as its first column.
    const Outcome csv = run({"--to", "V", "--format", "csv"}, {}, input);
    EXPECT_EQ(csv.status, 2);
    EXPECT_EQ(csv.out, "input,V\n+4dBu,1.22765298798388\n-10dBV,0.31622776601683794\n1 W @ 8,2.8284271247461903\n");
    EXPECT_EQ(lines(csv.err).size(), 1u) << csv.err;
    EXPECT_NE(csv.err.find("line 4: \"nonsense\" is no number"), std::string::npos) << csv.err;

    const Outcome sheets = run({"-", "--format", "csv"}, {}, input);
    const auto rows = lines(sheets.out);
    ASSERT_EQ(rows.size(), 4u) << sheets.out;
    EXPECT_EQ(rows[0].substr(0, 18), "input,V_rms,V_peak");
    EXPECT_EQ(rows[3].substr(0, 8), "1 W @ 8,");

    // JSON Lines: one object per line, each value the double itself.
    const Outcome json = run({"--format", "json"}, {}, input);
    EXPECT_EQ(json.status, 2);
    const auto objects = lines(json.out);
    ASSERT_EQ(objects.size(), 3u) << json.out;
    const auto first = nlohmann::json::parse(objects[0]);
    EXPECT_EQ(first.at("quantity"), "+4dBu");
    EXPECT_EQ(first.at("rows")[0].at("value").get<double>(), 0.7745966692414834 * std::pow(10.0, 4.0 / 20.0));
    EXPECT_EQ(nlohmann::json::parse(objects[2]).at("quantity"), "1 W @ 8");

    // Text: one block per line.
    const Outcome text = run({"--to", "dBV"}, {}, input);
    EXPECT_EQ(text.out, "1.78\n-10.00\n9.03\n");
    EXPECT_EQ(text.status, 2);

    const Outcome good = run({"-", "--to", "dBu"}, {}, "0dBm600\n");
    EXPECT_EQ(good.status, 0);
    EXPECT_EQ(good.out, "0.00\n");
}

TEST(Command, HasHelpAndVersion)
{
    const Outcome help = run({"--help"});
    EXPECT_EQ(help.status, 0);
    for (const char* option :
         {"Usage:", "--to", "--fs-ref", "--load", "--digits", "--table", "--format", "--chain", "--fail-on-clip",
          "--measure FILE...", "--calibrate FILE", "--tone LEVEL", "--write-tone FILE", "--bits BITS"})
        EXPECT_NE(help.out.find(option), std::string::npos) << option;
    for (const char* fact : {"0.7746 V", "AES17", "ebu-r68", "--waveform", "--crest-factor", "becomes the default"})
        EXPECT_NE(help.out.find(fact), std::string::npos) << fact;
    // The checks of the parser stay out of the help: each option says what it takes in its own words.
    for (const char* check : {"--digits N  ", "--format FORMAT  ", "--waveform WAVEFORM  ", "--crest-factor DB  "})
        EXPECT_NE(help.out.find(check), std::string::npos) << check << "\n" << help.out;
    const Outcome list = run({"--fs-ref", "list"});
    EXPECT_EQ(list.status, 0);
    EXPECT_NE(list.out.find("smpte-rp155   0 dBFS = +24 dBu; alignment level -20 dBFS = +4 dBu"), std::string::npos)
        << list.out;
    const Outcome version = run({"--version"});
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out, std::string("veltara-level ") + app::kVersion + "\n");
}

const char* const kChain = "preamp: gain 40, max +24dBu; unbal; adc ebu-r68; gain 6; dac ebu-r68; amp: gain 26; load 8";

// `text` holds each of `parts`, one after the other.
bool holdsInOrder(const std::string& text, const std::vector<std::string>& parts)
{
    std::size_t at = 0;
    for (const std::string& part : parts) {
        at = text.find(part, at);
        if (at == std::string::npos)
            return false;
        at += part.size();
    }
    return true;
}

// Worked by hand: -50 dBu = 0.7746 V x 10^(-50/20) = 2.449 mV; +40 dB gives
// -10 dBu, 24 + 10 = 34 dB below the +24 dBu limit; the unbalanced input
// halves the voltage, -6.02 dB; the converter puts +18 dBu at 0 dBFS, so
// -16.02 dBu is -34.02 dBFS with 34.02 dB to full scale; back at +18 dBu it is
// -10.02 dBu, +26 dB gives +15.98 dBu = 4.876 V, into 8 ohms 4.876^2 / 8 =
// 2.972 W. Peaks of a sine are 1.414 times the r.m.s. voltage.
TEST(Command, FollowsAChainPointByPoint)
{
    const Outcome r = run({"--chain", kChain, "--", "-50dBu"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    const auto rows = lines(r.out);
    ASSERT_GE(rows.size(), 9u) << r.out;
    EXPECT_TRUE(holdsInOrder(rows[0], {"Point", "Level", "r.m.s.", "peak", "Load", "Power", "Headroom"})) << rows[0];
    struct Row {
        const char* name;
        std::vector<std::string> cells;
        bool headroom;
    };
    const Row expected[] = {
        {"input", {"-50.00 dBu", "2.449 mV", "3.464 mVpk"}, false},
        {"preamp", {"-10.00 dBu", "244.9 mV", "346.4 mVpk", "34.00 dB"}, true},
        {"unbal", {"-16.02 dBu", "122.5 mV", "173.2 mVpk"}, false},
        {"adc ebu-r68", {"-34.02 dBFS", "34.02 dB"}, true},
        {"gain 6", {"-28.02 dBFS", "28.02 dB"}, true},
        {"dac ebu-r68", {"-10.02 dBu", "244.4 mV", "345.6 mVpk", "28.02 dB", "dac ebu-r68"}, true},
        {"amp", {"15.98 dBu", "4.876 V", "6.895 Vpk"}, false},
        {"load 8", {"15.98 dBu", "4.876 V", "6.895 Vpk", "8 ohms", "2.972 W"}, false},
    };
    std::size_t levelMark = std::string::npos;
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        const std::string& row = rows[i + 1];
        EXPECT_EQ(row.rfind(std::string(expected[i].name) + "  ", 0), 0u) << row;
        EXPECT_TRUE(holdsInOrder(row, expected[i].cells)) << row;
        EXPECT_EQ(row.back() != '-', expected[i].headroom) << row;
        EXPECT_EQ(row.find("CLIPS"), std::string::npos) << row;
        // Aligned: every level's decimal mark in one column.
        levelMark = i == 0 ? row.find('.') : levelMark;
        EXPECT_EQ(row.find('.'), levelMark) << r.out;
    }
    EXPECT_NE(r.out.find("\nLeast headroom: 28.02 dB, at gain 6.\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("those of a sine"), std::string::npos) << r.out;

    // Without a load anywhere, no load or power columns.
    const Outcome noLoad = run({"--chain", "gain 6", "--", "0dBu"});
    EXPECT_EQ(noLoad.out.find("Power"), std::string::npos) << noLoad.out;
}

std::vector<std::string> csvFields(const std::string& line)
{
    std::vector<std::string> fields;
    for (std::size_t start = 0, end = 0; end != std::string::npos; start = end + 1) {
        end = line.find(',', start);
        fields.push_back(line.substr(start, end == std::string::npos ? end : end - start));
    }
    return fields;
}

TEST(Command, WritesAChainAsCsvAndJson)
{
    const Outcome csv = run({"--format", "csv", "--chain", kChain, "--", "-50dBu"});
    ASSERT_EQ(csv.status, 0) << csv.err;
    const auto rows = lines(csv.out);
    ASSERT_EQ(rows.size(), 9u) << csv.out;
    const auto header = csvFields(rows[0]);
    const auto column = [&](const char* name) {
        return static_cast<std::size_t>(std::find(header.begin(), header.end(), name) - header.begin());
    };
    std::vector<std::vector<std::string>> points;
    for (std::size_t i = 1; i < rows.size(); ++i) {
        points.push_back(csvFields(rows[i]));
        ASSERT_EQ(points.back().size(), header.size()) << rows[i];
    }
    const auto number = [&](std::size_t point, const char* name) { return std::stod(points[point].at(column(name))); };
    EXPECT_EQ(points[0][column("name")], "input");
    EXPECT_EQ(number(0, "level"), -50.0);
    EXPECT_EQ(number(1, "headroom_db"), 34.0);
    EXPECT_EQ(points[3][column("unit")], "dBFS");
    EXPECT_EQ(points[3][column("domain")], "digital");
    EXPECT_EQ(points[3][column("volts_rms")], ""); // no voltage while digital
    EXPECT_NEAR(number(3, "level"), -34.0206, 5e-5);
    EXPECT_EQ(points[6][column("watts")], "");
    EXPECT_EQ(number(7, "load_ohms"), 8.0);
    EXPECT_NEAR(number(7, "volts_rms"), 4.8758, 5e-5);
    EXPECT_NEAR(number(7, "watts"), 2.9717, 5e-5);
    EXPECT_EQ(points[7][column("headroom_db")], "");
    EXPECT_EQ(points[7][column("clips")], "false");
    EXPECT_EQ(points[1][column("limit")], "max +24dBu");
    EXPECT_EQ(points[5][column("limit")], "dac ebu-r68");
    EXPECT_EQ(points[7][column("after_clip_at")], "");
    // Every digit of the double, as the other CSV outputs write it.
    EXPECT_GT(points[7][column("volts_rms")].size(), 12u);

    const Outcome json = run({"--format", "json", "--waveform", "square", "--chain", kChain, "--", "-50dBu"});
    ASSERT_EQ(json.status, 0) << json.err;
    const auto object = nlohmann::json::parse(json.out);
    EXPECT_EQ(object.at("start"), "-50dBu");
    EXPECT_EQ(object.at("settings").at("waveform"), "square");
    EXPECT_EQ(object.at("clips"), false);
    EXPECT_EQ(object.at("tightest"), 4);
    const auto& jsonPoints = object.at("points");
    ASSERT_EQ(jsonPoints.size(), 8u);
    EXPECT_EQ(jsonPoints[1].at("name"), "preamp");
    EXPECT_NEAR(jsonPoints[1].at("headroom_db").get<double>(), 37.0103, 5e-5); // 34 dB and a sine's 3.01
    EXPECT_EQ(jsonPoints[3].at("limit"), "adc ebu-r68");
    EXPECT_TRUE(jsonPoints[2].at("limit").is_null());
    EXPECT_TRUE(jsonPoints[3].at("after_clip_at").is_null());
    EXPECT_TRUE(jsonPoints[3].at("volts_rms").is_null());
    EXPECT_TRUE(jsonPoints[6].at("watts").is_null());
    EXPECT_TRUE(jsonPoints[7].at("headroom_db").is_null());
    EXPECT_NEAR(jsonPoints[7].at("watts").get<double>(), 2.9717, 5e-5);
    // A square wave's peak is its r.m.s. voltage.
    EXPECT_EQ(jsonPoints[7].at("volts_peak"), jsonPoints[7].at("volts_rms"));
}

struct ChainCase {
    std::vector<std::string> args; // before "--chain CHAIN -- START"
    std::string chain;
    std::string start;
    std::string headroom; // of the last point
    bool clips;
};

// +22 dBu against +24 dBu: 2 dB for a sine; a square's peak is 3.01 dB lower
// and a crest factor of 12 dB 8.99 dB higher. +10 dBu is -10 dBFS through an
// adc at +20 dBu and -14 dBFS through one at +24 dBu, whatever --fs-ref says.
TEST(Command, ChainHeadroomCountsFromThePeak)
{
    const ChainCase cases[] = {
        {{}, "gain 72, max +24dBu", "-50dBu", "2.00 dB", false},
        {{"--waveform", "square"}, "gain 72, max +24dBu", "-50dBu", "5.01 dB", false},
        {{"--crest-factor", "12"}, "gain 72, max +24dBu", "-50dBu", "-6.99 dB", true},
        {{}, "gain 80, max +24dBu", "-50dBu", "-6.00 dB", true},
        {{}, "adc 20, max -1dBFS", "10dBu", "9.00 dB", false},
        {{"--fs-ref", "20"}, "adc 24, max -1dBFS", "10dBu", "13.00 dB", false},
        {{}, "adc smpte-rp155; gain 30", "0dBu", "-6.00 dB", true},
        {{}, "gain 10", "-3dBFS", "-7.00 dB", true}, // a start in dBFS is digital
        // 1 W into 16 ohms = 4 V = +14.26 dBu against -2 dBu: --load counts from either start.
        {{"--load", "16"}, "adc 18; dac 18, max 1W", "-2dBu", "16.26 dB", false},
        {{"--load", "16"}, "dac 18, max 1W", "-20dBFS", "16.26 dB", false},
    };
    for (const auto& c : cases) {
        std::vector<std::string> args = c.args;
        args.insert(args.end(), {"--chain", c.chain, "--", c.start});
        const Outcome r = run(args);
        EXPECT_EQ(r.status, 0) << joined(args) << r.err;
        const auto rows = lines(r.out);
        const auto blank = std::find(rows.begin(), rows.end(), "");
        ASSERT_GE(blank - rows.begin(), 3) << joined(args) << r.out;
        const std::string& last = *(blank - 1);
        EXPECT_NE(last.find(c.headroom), std::string::npos) << joined(args) << r.out;
        EXPECT_EQ(last.find("  CLIPS") != std::string::npos, c.clips) << joined(args) << r.out;
        EXPECT_EQ(r.out.find("Clips at ") != std::string::npos, c.clips) << joined(args) << r.out;

        // --fail-on-clip: status 3 for a chain that clips, its points written all the same.
        args.insert(args.begin(), "--fail-on-clip");
        const Outcome failing = run(args);
        EXPECT_EQ(failing.status, c.clips ? 3 : 0) << joined(args);
        EXPECT_EQ(failing.out, r.out) << joined(args);
    }
}

// After a clip the points are marked in every form, their levels those of
// the signal as if it had not clipped: +2 dBFS out of the gain, +20 dBu out
// of a dac at +18 dBu.
TEST(Command, MarksThePointsAfterAClip)
{
    const std::vector<std::string> chain = {"--chain", "adc 18; gain 20; dac 18; load 8", "--", "0dBu"};
    std::vector<std::string> args = chain;
    const Outcome text = run(args);
    ASSERT_EQ(text.status, 0) << text.err;
    EXPECT_NE(lineStartingWith(text.out, "gain 20 ").find("CLIPS"), std::string::npos) << text.out;
    EXPECT_NE(lineStartingWith(text.out, "load 8 ").find("after a clip at stage 2"), std::string::npos) << text.out;
    args.insert(args.begin(), {"--format", "json"});
    const auto json = nlohmann::json::parse(run(args).out);
    EXPECT_EQ(json.at("points").at(3).at("after_clip_at"), 2);
    EXPECT_EQ(json.at("points").at(3).at("limit"), "dac 18");
    EXPECT_NEAR(json.at("points").at(3).at("level").get<double>(), 20.0, 1e-9);
    args[1] = "csv";
    const auto rows = lines(run(args).out);
    ASSERT_EQ(rows.size(), 6u);
    EXPECT_EQ(rows[5].substr(rows[5].rfind(',')), ",2");
}

TEST(Command, ReadsAChainFromAFile)
{
    // Lines part stages as ';' does; blank lines and line ends of Windows count for nothing.
    const std::string path = inputFile("preamp: gain 40, max +24dBu\r\nunbal\n\nadc ebu-r68; gain 6\n");
    const Outcome fromFile = run({"--chain", "@" + path, "--", "-50dBu"});
    const Outcome typed = run({"--chain", "preamp: gain 40, max +24dBu; unbal; adc ebu-r68; gain 6", "--", "-50dBu"});
    ASSERT_EQ(fromFile.status, 0) << fromFile.err;
    EXPECT_EQ(fromFile.out, typed.out);
    std::filesystem::remove(path);

    // A chain file as the window saves it, and one whose keys disagree.
    const std::string saved = inputFile(R"({"format": "veltara-chain", "version": 1,
        "chain": "preamp: gain 40, max +24dBu; unbal; adc ebu-r68; gain 6",
        "stages": [{"name": "preamp", "steps": ["gain 40", "max +24dBu"]}, {"name": "", "steps": ["unbal"]},
                   {"name": "", "steps": ["adc ebu-r68"]}, {"name": "", "steps": ["gain 6"]}]})");
    EXPECT_EQ(run({"--chain", "@" + saved, "--", "-50dBu"}).out, typed.out);
    const std::string disagreeing = inputFile(R"({"chain": "gain 40", "stages": [{"steps": ["gain 30"]}]})");
    const Outcome differing = run({"--chain", "@" + disagreeing, "--", "-50dBu"});
    EXPECT_EQ(differing.status, 2);
    EXPECT_NE(differing.err.find("differ at stage 1"), std::string::npos) << differing.err;
    std::filesystem::remove(saved);
    std::filesystem::remove(disagreeing);

    // A file larger than a chain can be, and a chain of more stages than are
    // taken, are refused. The file goes on past its chain text to a terabyte
    // (a sparse file): read whole, it would not fit in memory.
    std::string stages;
    for (int i = 0; i < 200000; ++i)
        stages += "gain 1\n";
    const std::string huge = inputFile(stages);
    std::filesystem::resize_file(huge, std::uintmax_t{1} << 40);
    std::string many;
    for (int i = 0; i < 1001; ++i)
        many += "gain 1; ";
    for (const auto& [args, says] :
         {std::pair{std::vector<std::string>{"--chain", "@" + huge, "--", "0dBu"}, "larger than 1 MiB"},
          std::pair{std::vector<std::string>{"--chain", many, "--", "0dBu"}, "at most 1000 stages"}}) {
        const Outcome refused = run(args);
        EXPECT_EQ(refused.status, 2);
        EXPECT_NE(refused.err.find(says), std::string::npos) << refused.err;
    }
    std::filesystem::remove(huge);

    const std::string bad = inputFile("gain 40\nunbal\nadc ebu-r86\n");
    const Outcome refused = run({"--chain", "@" + bad, "--", "-50dBu"});
    std::filesystem::remove(bad);
    EXPECT_EQ(refused.status, 2);
    EXPECT_EQ(refused.out, "");
    EXPECT_EQ(lines(refused.err).size(), 1u) << refused.err;
    EXPECT_NE(refused.err.find("stage 3 \"adc ebu-r86\": \"ebu-r86\" is no full scale"), std::string::npos)
        << refused.err;
}

} // namespace
