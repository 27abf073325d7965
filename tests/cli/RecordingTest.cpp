// veltara-level with recordings, as a user runs it: --measure, --calibrate
// and --write-tone on files made here in a temporary folder.
#include "measure/ToneFile.h"
#include "tests/cli/RunCommand.h"
#include "tests/support/Poll.h"
#include "tests/support/SoundFile.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include <csignal>
#include <pty.h>
#include <spawn.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ; // NOLINT(readability-redundant-declaration): POSIX has the program declare it

namespace {

using clitest::lines;
using clitest::Outcome;
using clitest::run;
namespace fs = std::filesystem;

using testsupport::TempFolder;

std::string toneBytes(const measure::ToneRecipe& recipe, const std::string& name)
{
    const measure::ToneFileResult tone = measure::toneFile(recipe, name);
    EXPECT_TRUE(tone.ok()) << tone.error;
    return tone.bytes;
}

measure::ToneRecipe toneAt(double rmsDbfs, double seconds = 4.0)
{
    measure::ToneRecipe recipe;
    recipe.rmsDbfs = rmsDbfs;
    recipe.seconds = seconds;
    return recipe;
}

// A WAV file of 16-bit samples, `channels` of them a frame, in the folder; its path.
std::string wav16(const TempFolder& folder, const std::string& name, int channels,
                  const std::vector<std::int16_t>& samples)
{
    EXPECT_TRUE(testsupport::writeSoundFile(folder.file(name), samples, channels)) << name;
    return folder.file(name);
}

// A 1 kHz sine of mono 16-bit samples, `gain` times full scale and cut off there (clipped above 1).
std::vector<std::int16_t> clippedSine(double gain, double seconds)
{
    std::vector<std::int16_t> samples;
    for (int n = 0; n < static_cast<int>(seconds * 48000); ++n) {
        const double value = gain * std::sin(2.0 * M_PI * 1000.0 * n / 48000.0);
        samples.push_back(static_cast<std::int16_t>(std::lround(std::clamp(value, -1.0, 32767.0 / 32768.0) * 32768.0)));
    }
    return samples;
}

nlohmann::json jsonOf(const std::string& line)
{
    return nlohmann::json::parse(line, nullptr, false);
}

// Every kind of file that cannot be measured, with a good file among them:
// each has one line with its reason, in the order given, and the good one is
// measured and written all the same.
TEST(Recording, EachFileThatCannotBeMeasuredHasItsLineAndTheOthersAreMeasured)
{
    const TempFolder folder;
    const std::string good = folder.write("good.wav", toneBytes(toneAt(-20.0, 1.0), "good.wav"));
    mkdir(folder.file("folder").c_str(), 0755);
    mkfifo(folder.file("fifo").c_str(), 0644);
    folder.write("x.wav", "This is no audio, whatever its name says.\n");
    folder.write("cut.wav", toneBytes(toneAt(-20.0, 1.0), "cut.wav").substr(0, 20));
    wav16(folder, "empty.wav", 1, {});
    wav16(folder, "wide.wav", 65, std::vector<std::int16_t>(std::size_t{65} * 10, 0));
    struct Refused {
        std::string name;
        std::string reason; // a part of it
    };
    const Refused refused[] = {
        {"missing.wav", "no such file"}, {"folder", "a folder"}, {"fifo", "a FIFO or device"},
        {"x.wav", "no audio"},           {"cut.wav", "fmt"},     {"empty.wav", "no audio frames"},
        {"wide.wav", "65 channels"},
    };
    std::vector<std::string> args{"--measure", folder.file("missing.wav"), folder.file("folder"), folder.file("fifo"),
                                  good};
    for (std::size_t i = 3; i < std::size(refused); ++i)
        args.push_back(folder.file(refused[i].name));

    const Outcome r = run(args);
    EXPECT_EQ(r.status, 2);
    const std::vector<std::string> errors = lines(r.err);
    ASSERT_EQ(errors.size(), std::size(refused)) << r.err;
    for (std::size_t i = 0; i < std::size(refused); ++i) {
        const std::string start = "veltara-level: " + folder.file(refused[i].name) + ": ";
        EXPECT_EQ(errors[i].rfind(start, 0), 0u) << errors[i];
        EXPECT_NE(errors[i].find(refused[i].reason, start.size()), std::string::npos) << errors[i];
    }
    EXPECT_EQ(r.out.rfind(good + ": WAV, 24-bit, 48000 Hz, 2 channels", 0), 0u) << r.out;
}

// A recording cut short is measured as far as it goes: the text warns with
// both lengths, JSON and CSV carry them in fields of their own, and the
// status stays 0, with --fail-on-clip too.
TEST(Recording, ARecordingCutShortIsMeasuredWithAWarningInEveryForm)
{
    const TempFolder folder;
    // Ten seconds written, the last eight cut off: its header declares 480000 frames.
    const std::string cut = wav16(folder, "cut.wav", 1, clippedSine(0.5, 10.0));
    ASSERT_TRUE(testsupport::cutTo(cut, std::filesystem::file_size(cut) - std::uintmax_t{8} * 48000 * 2));
    const std::string whole = wav16(folder, "whole.wav", 1, clippedSine(0.5, 2.0));

    const Outcome text = run({"--measure", cut, "--fail-on-clip"});
    EXPECT_EQ(text.status, 0) << text.err;
    EXPECT_NE(text.out.find("Warning: the file ends at 2.000 s (96000 frames) where its header declares 10.000 s "
                            "(480000 frames): measured as far as it goes."),
              std::string::npos)
        << text.out;
    EXPECT_EQ(run({"--measure", whole}).out.find("Warning"), std::string::npos);

    const Outcome json = run({"--measure", cut, whole, "--format", "json"});
    ASSERT_EQ(json.status, 0) << json.err;
    const std::vector<std::string> objects = lines(json.out);
    ASSERT_EQ(objects.size(), 2u) << json.out;
    const struct {
        bool truncated;
        double declaredSeconds;
    } expected[] = {{true, 10.0}, {false, 2.0}};
    for (std::size_t i = 0; i < 2; ++i) {
        const nlohmann::json measured = jsonOf(objects[i]);
        EXPECT_EQ(measured.at("truncated"), expected[i].truncated) << objects[i];
        EXPECT_EQ(measured.at("frames"), 96000) << objects[i];
        EXPECT_EQ(measured.at("declared_frames"), std::lround(expected[i].declaredSeconds * 48000)) << objects[i];
        EXPECT_DOUBLE_EQ(measured.at("declared_duration_s").get<double>(), expected[i].declaredSeconds);
        EXPECT_NEAR(measured.at("figures").at("rms_dbfs").get<double>(), -6.02, 0.01);
    }

    const Outcome csv = run({"--measure", cut, whole, "--format", "csv"});
    ASSERT_EQ(csv.status, 0) << csv.err;
    const std::vector<std::string> rows = lines(csv.out);
    ASSERT_EQ(rows.size(), 3u) << csv.out;
    const std::string ending = ",truncated,declared_frames,declared_duration_s";
    EXPECT_EQ(rows[0].substr(rows[0].size() - ending.size()), ending);
    EXPECT_EQ(rows[1].substr(rows[1].rfind(",true,")), ",true,480000,10");
    EXPECT_EQ(rows[2].substr(rows[2].rfind(",false,")), ",false,96000,2");
}

// Two files in the order given, in every form; the JSON and CSV numbers carry
// every digit of the double.
TEST(Recording, WritesEachFileInTheOrderGivenInEveryForm)
{
    const TempFolder folder;
    measure::ToneRecipe mono = toneAt(-6.0, 1.0);
    mono.channels = dsp::ToneChannels::Left;
    mono.bits = measure::ToneBits::Pcm16;
    const std::string second = folder.write("b-mono.wav", toneBytes(mono, "b-mono.wav"));
    const std::string first = folder.write("a-stereo.wav", toneBytes(toneAt(-20.0, 4.0), "a-stereo.wav"));
    const std::vector<std::string> files{"--measure", second, first, "--fs-ref", "ebu-r68"};

    std::vector<std::string> args = files;
    const Outcome text = run(args);
    ASSERT_EQ(text.status, 0) << text.err;
    const std::size_t monoBlock = text.out.find(second + ": WAV, 16-bit, 48000 Hz, 1 channel, 1.000 s\n");
    const std::size_t stereoBlock = text.out.find("\n\n" + first + ": WAV, 24-bit, 48000 Hz, 2 channels, 4.000 s\n");
    EXPECT_EQ(monoBlock, 0u) << text.out;
    ASSERT_NE(stereoBlock, std::string::npos) << text.out;
    // A column per channel only where there are several.
    EXPECT_EQ(text.out.find("Channel 1"), text.out.find("Channel 1", stereoBlock)) << text.out;
    EXPECT_NE(text.out.find("Channel 2", stereoBlock), std::string::npos) << text.out;
    EXPECT_NE(text.out.find("At EBU R68, 0 dBFS = +18 dBu:"), std::string::npos) << text.out;
    // The r.m.s. rule said once, at the end.
    const std::string rule = "r.m.s. (AES17: a full-scale sine reads 0 dBFS)";
    EXPECT_EQ(text.out.find(rule), text.out.rfind(rule)) << text.out;
    EXPECT_GT(text.out.find(rule), stereoBlock) << text.out;

    args.insert(args.end(), {"--format", "csv"});
    const Outcome csv = run(args);
    ASSERT_EQ(csv.status, 0) << csv.err;
    const std::vector<std::string> rows = lines(csv.out);
    ASSERT_EQ(rows.size(), 3u) << csv.out;
    const auto fields = [](const std::string& row) {
        std::vector<std::string> out;
        for (std::size_t start = 0, end = 0; end != std::string::npos; start = end + 1) {
            end = row.find(',', start);
            out.push_back(row.substr(start, end == std::string::npos ? end : end - start));
        }
        return out;
    };
    const std::vector<std::string> header = fields(rows[0]);
    const auto column = [&](const std::string& id) {
        return static_cast<std::size_t>(std::find(header.begin(), header.end(), id) - header.begin());
    };
    ASSERT_LT(column("ch2_rms_dbfs"), header.size()) << rows[0];
    EXPECT_EQ(fields(rows[1]).size(), header.size());
    EXPECT_EQ(fields(rows[1])[0], second);
    EXPECT_EQ(fields(rows[2])[0], first);
    EXPECT_EQ(fields(rows[1])[column("ch2_rms_dbfs")], "");        // the mono file has no second channel
    EXPECT_EQ(fields(rows[1])[column("max_short_term_lufs")], ""); // none in 1 s

    args.back() = "json";
    const Outcome json = run(args);
    ASSERT_EQ(json.status, 0) << json.err;
    const std::vector<std::string> objects = lines(json.out);
    ASSERT_EQ(objects.size(), 2u) << json.out;
    const nlohmann::json monoJson = jsonOf(objects[0]);
    const nlohmann::json stereoJson = jsonOf(objects[1]);
    EXPECT_EQ(monoJson.at("file"), second);
    EXPECT_EQ(stereoJson.at("file"), first);
    EXPECT_EQ(stereoJson.at("channel_figures").size(), 2u);
    EXPECT_TRUE(monoJson.at("loudness").at("max_short_term_lufs").is_null());
    const double rms = stereoJson.at("figures").at("rms_dbfs").get<double>();
    EXPECT_EQ(rms, std::stod(fields(rows[2])[column("rms_dbfs")]));
    EXPECT_NE(rms, std::round(rms * 100.0) / 100.0); // not the text's rounded number
    EXPECT_NEAR(stereoJson.at("figures").at("rms_dbu").get<double>(), rms + 18.0, 1e-12);
}

// EBU Tech 3341's true-peak case 19: 12 kHz at 48 kHz with a phase of 45°
// and a peak of 1.41 full scale, so that every sample stands at -0.03 dBFS
// and the peak between them at +2.98 dBFS. At EBU R68 (0 dBFS = +18 dBu, a
// peak of 8.702 V) the sample peak is the peak of a sine of +17.97 dBu,
// 8.672 Vpk; the true peak that of +21.0 dBu, 12.3 Vpk, where the meter finds it.
// The r.m.s. is the sample peak's: a crest factor of 0 dB by the samples, 3.01 dB by the true peak.
TEST(Recording, GivesEachPeakInVoltsAndAsTheLevelOfASine)
{
    const TempFolder folder;
    std::vector<std::int16_t> samples(48000);
    for (std::size_t n = 0; n < samples.size(); ++n) // +, +, -, -: sin(90° n + 45°) times 1.4093
        samples[n] = static_cast<std::int16_t>(n % 4 < 2 ? 32656 : -32656);
    const std::string path = wav16(folder, "case19.wav", 1, samples);
    const Outcome r = run({"--measure", path, "--fs-ref", "ebu-r68", "--format", "json"});
    ASSERT_EQ(r.status, 0) << r.err;
    const nlohmann::json figures = jsonOf(r.out).at("figures");
    EXPECT_NEAR(figures.at("sample_peak_dbfs").get<double>(), -0.03, 0.005);
    EXPECT_NEAR(figures.at("sample_peak_dbu").get<double>(), 17.97, 0.005);
    EXPECT_NEAR(figures.at("sample_peak_volts").get<double>(), 8.672, 0.0005);
    const double truePeakDbu = figures.at("true_peak_dbu").get<double>();
    EXPECT_NEAR(figures.at("true_peak_volts").get<double>(), std::sqrt(1.2) * std::pow(10.0, truePeakDbu / 20.0),
                1e-9); // the peak of a sine of that level, 0 dBu being the square root of 0.6 V r.m.s.
    if (figures.at("true_peak_dbtp").get<double>() > figures.at("sample_peak_dbfs").get<double>() + 0.01) {
        EXPECT_NEAR(truePeakDbu, 21.0, 0.05);
        EXPECT_NEAR(figures.at("true_peak_volts").get<double>(), 12.3, 0.05);
    }
    // The crest factor says which peak it counts: the true peak's, as it
    // always did, and the sample peak's beside it.
    EXPECT_NEAR(figures.at("crest_factor_db").get<double>(), 3.01, 0.05);
    EXPECT_NEAR(figures.at("crest_factor_sample_peak_db").get<double>(), 0.0, 0.005);

    const std::vector<std::string> text = lines(run({"--measure", path, "--fs-ref", "ebu-r68"}).out);
    const auto lineOf = [&text](const std::string& label) {
        const auto found = std::find_if(text.begin(), text.end(),
                                        [&label](const std::string& line) { return line.rfind(label + "  ", 0) == 0; });
        return found == text.end() ? std::string() : *found;
    };
    EXPECT_NE(lineOf("Sample peak as a sine").find(" 17.97 dBu"), std::string::npos);
    EXPECT_NE(lineOf("Sample peak voltage").find(" 8.672 Vpk"), std::string::npos);
    EXPECT_NE(lineOf("Crest factor (true peak)").find(" 3.01 dB"), std::string::npos);
    EXPECT_NE(lineOf("Crest factor (sample peak)").find(" 0.00 dB"), std::string::npos);

    // In CSV the new column follows every earlier one, which keep their places.
    const std::string header = lines(run({"--measure", path, "--format", "csv"}).out).at(0);
    EXPECT_NE(header.find(",crest_factor_db,dc_offset_percent,"), std::string::npos) << header;
    EXPECT_GT(header.find(",crest_factor_sample_peak_db"), header.rfind("_true_peak_dbu")) << header;
}

// A tone written at a level measures at that level; each option of the tone shows in the file.
TEST(Recording, AToneWrittenMeasuresAsWritten)
{
    const TempFolder folder;
    const std::string path = folder.file("t.wav");
    const Outcome written = run({"--write-tone", path, "--fs-ref", "smpte-rp155", "--", "+4dBu"});
    ASSERT_EQ(written.status, 0) << written.err;
    EXPECT_EQ(written.out, "Wrote " + path +
                               ": 997 Hz sine, -20.00 dBFS (+4.00 dBu at SMPTE RP155), 10 s, 48000 Hz, 24-bit, "
                               "2 channels\n");
    const Outcome measured = run({"--measure", path, "--fs-ref", "smpte-rp155", "--format", "json"});
    ASSERT_EQ(measured.status, 0) << measured.err;
    const nlohmann::json figures = jsonOf(measured.out).at("figures");
    EXPECT_NEAR(figures.at("rms_dbfs").get<double>(), -20.0, 0.01);
    EXPECT_NEAR(figures.at("rms_dbu").get<double>(), 4.0, 0.01);
    const Outcome text = run({"--measure", path, "--fs-ref", "smpte-rp155", "--digits", "1"});
    EXPECT_NE(text.out.find("-20.0 dBFS"), std::string::npos) << text.out;
    EXPECT_NE(text.out.find("4.0 dBu"), std::string::npos) << text.out;

    struct Tone {
        std::vector<std::string> args; // before "-- QUANTITY"
        std::string name;
        std::string quantity;
        std::string container;
        std::string format;
        int rate;
        int channels;
        double seconds;
        double rmsDbfs;
        double crestFactorDb; // of a sine, and of a square and a triangle of harmonics up to 0.45 of the rate
    };
    const Tone tones[] = {
        {{"--bits", "16", "--channels", "1", "--rate", "44100", "--frequency", "1000", "--duration", "4"},
         "a.flac",
         "-12dBFS",
         "FLAC",
         "16-bit",
         44100,
         1,
         4.0,
         -12.0,
         3.01},
        {{"--bits", "32f", "--waveform", "triangle", "--fs-ref", "ebu-r68"},
         "b.aiff",
         "0dBu",
         "AIFF",
         "32-bit float",
         48000,
         2,
         10.0,
         -18.0,
         4.6},
        {{"--waveform", "square", "--duration", "3"}, "c.w64", "1.228V", "W64", "24-bit", 48000, 2, 3.0, -16.0, 1.5},
    };
    for (const Tone& tone : tones) {
        std::vector<std::string> args{"--write-tone", folder.file(tone.name)};
        args.insert(args.end(), tone.args.begin(), tone.args.end());
        args.insert(args.end(), {"--", tone.quantity});
        const Outcome wrote = run(args);
        ASSERT_EQ(wrote.status, 0) << tone.name << wrote.err;
        const nlohmann::json json = jsonOf(run({"--measure", folder.file(tone.name), "--format", "json"}).out);
        ASSERT_TRUE(json.is_object()) << tone.name;
        EXPECT_EQ(json.at("container"), tone.container) << tone.name;
        EXPECT_EQ(json.at("sample_format"), tone.format) << tone.name;
        EXPECT_EQ(json.at("rate_hz"), tone.rate) << tone.name;
        EXPECT_EQ(json.at("channels"), tone.channels) << tone.name;
        EXPECT_NEAR(json.at("duration_s").get<double>(), tone.seconds, 1e-4) << tone.name;
        EXPECT_NEAR(json.at("figures").at("rms_dbfs").get<double>(), tone.rmsDbfs, 0.02) << tone.name;
        EXPECT_NEAR(json.at("figures").at("crest_factor_db").get<double>(), tone.crestFactorDb, 0.1) << tone.name;
    }
}

// A 0 dBu tone recorded at -18.3 dBFS puts 0 dBFS at +18.3 dBu; a square is no steady sine and gives none.
TEST(Recording, CalibratesFromASteadySine)
{
    const TempFolder folder;
    const std::string sine = folder.file("sine.wav");
    const std::string square = folder.file("square.wav");
    ASSERT_EQ(run({"--write-tone", sine, "--", "-18.3dBFS"}).status, 0);
    ASSERT_EQ(run({"--write-tone", square, "--waveform", "square", "--", "-18.3dBFS"}).status, 0);
    struct Case {
        std::string path;
        std::string tone;
        std::vector<std::string> says;
        int status;
    };
    const Case cases[] = {
        {sine, "0dBu", {"0 dBFS = +18.3 dBu\n", "0.3 dB above EBU R68\n", "5.7 dB below SMPTE RP155\n"}, 0},
        // 1.228 V is +4 dBu.
        {sine, "1.228V", {"0 dBFS = +22.3 dBu\n", "4.3 dB above EBU R68\n"}, 0},
        {square, "0dBu", {"No steady sine: its crest factor is", "so it gives no alignment"}, 3},
    };
    for (const Case& c : cases) {
        const Outcome r = run({"--calibrate", c.path, "--tone", c.tone});
        EXPECT_EQ(r.status, c.status) << c.tone << r.err;
        for (const std::string& part : c.says)
            EXPECT_NE(r.out.find(part), std::string::npos) << part << "\n" << r.out;
    }
    const nlohmann::json json = jsonOf(run({"--calibrate", sine, "--tone", "0dBu", "--format", "json"}).out);
    EXPECT_NEAR(json.at("full_scale_dbu").get<double>(), 18.3, 0.01);
    EXPECT_NEAR(json.at("alignments").at(0).at("above_db").get<double>(), 0.3, 0.01);
    EXPECT_TRUE(json.at("not_steady").is_null());
    EXPECT_FALSE(
        jsonOf(run({"--calibrate", square, "--tone", "0dBu", "--format", "json"}).out).at("not_steady").is_null());
}

// With --fail-on-clip the status is 3 when a recording clips or its chain
// does, its output written all the same; a chain that starts with an adc is
// refused before any file is measured.
TEST(Recording, FollowsARecordingThroughAChain)
{
    const TempFolder folder;
    const std::string clipped = wav16(folder, "clipped.wav", 1, clippedSine(1.5, 1.0));
    const std::string quiet = folder.write("quiet.wav", toneBytes(toneAt(-20.0), "quiet.wav"));
    const std::string amplifier = "dac ebu-r68; amp: gain 26; load 8";
    struct Case {
        std::string path;
        std::string chain; // none: the recording alone
        bool clips;
    };
    const Case cases[] = {
        {clipped, amplifier, true},
        {clipped, "", true},
        {quiet, amplifier, false},
        {quiet, "dac ebu-r68; preamp: gain 30, max +24dBu", true}, // -2 dBu + 30 dB = +28 dBu
    };
    for (const Case& c : cases) {
        std::vector<std::string> args{"--measure", c.path};
        if (!c.chain.empty())
            args.insert(args.end(), {"--chain", c.chain});
        const Outcome plain = run(args);
        EXPECT_EQ(plain.status, 0) << c.chain << plain.err;
        EXPECT_EQ(plain.out.find("\nPoint ") != std::string::npos, !c.chain.empty()) << plain.out;
        args.emplace_back("--fail-on-clip");
        const Outcome failing = run(args);
        EXPECT_EQ(failing.status, c.clips ? 3 : 0) << c.path << " " << c.chain;
        EXPECT_EQ(failing.out, plain.out);
    }
    const Outcome json = run({"--measure", quiet, "--chain", amplifier, "--format", "json"});
    const nlohmann::json points = jsonOf(json.out).at("chain").at("points");
    ASSERT_EQ(points.size(), 4u) << json.out;
    EXPECT_NEAR(points[0].at("level").get<double>(), -20.0, 0.02); // the recording's r.m.s. in dBFS
    EXPECT_NEAR(points[3].at("level").get<double>(), 24.0, 0.02);  // +18 - 20 + 26 dBu

    const Outcome adc = run({"--measure", quiet, "--chain", "adc ebu-r68; gain 6"});
    EXPECT_EQ(adc.status, 2);
    EXPECT_EQ(adc.out, "");
    EXPECT_EQ(adc.err, "veltara-level: stage 1 \"adc ebu-r68\": a recording is digital already: start the chain "
                       "after the adc\n");
}

// A tone that cannot be written leaves nothing behind and an older file as
// it was, with the system's reason; a tone past full scale is refused with its peak.
TEST(Recording, AToneIsWrittenWholeOrNotAtAll)
{
    const TempFolder folder;
    const std::string locked = folder.file("locked");
    ASSERT_EQ(mkdir(locked.c_str(), 0755), 0);
    std::string reason = "Read-only file system";
    const bool mounted = geteuid() == 0 && mount("tmpfs", locked.c_str(), "tmpfs", MS_RDONLY, "size=64k") == 0;
    if (!mounted) {
        chmod(locked.c_str(), 0555);
        reason = "Permission denied";
    }
    if (geteuid() != 0 || mounted) {
        const Outcome r = run({"--write-tone", locked + "/t.wav", "--", "-18dBFS"});
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(r.err, "veltara-level: " + locked + "/t.wav: " + reason + "\n");
        EXPECT_EQ(r.out, "");
        EXPECT_TRUE(fs::is_empty(locked));
    }
    if (mounted)
        umount2(locked.c_str(), MNT_DETACH);

    // A full file system: the older file keeps every byte.
    const std::string full = folder.file("full");
    ASSERT_EQ(mkdir(full.c_str(), 0755), 0);
    if (geteuid() == 0 && mount("tmpfs", full.c_str(), "tmpfs", 0, "size=256k") == 0) {
        const std::string older = "the older file, which must stay as it is";
        std::FILE* file = std::fopen((full + "/t.wav").c_str(), "wb");
        ASSERT_NE(file, nullptr);
        std::fwrite(older.data(), 1, older.size(), file);
        std::fclose(file);
        const Outcome r = run({"--write-tone", full + "/t.wav", "--", "-18dBFS"});
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(r.err, "veltara-level: " + full + "/t.wav: No space left on device\n");
        std::vector<std::string> left;
        for (const fs::directory_entry& entry : fs::directory_iterator(full))
            left.push_back(entry.path().filename().string());
        EXPECT_EQ(left, std::vector<std::string>{"t.wav"});
        std::FILE* kept = std::fopen((full + "/t.wav").c_str(), "rb");
        std::string bytes(4096, '\0');
        bytes.resize(std::fread(bytes.data(), 1, bytes.size(), kept));
        std::fclose(kept);
        EXPECT_EQ(bytes, older);
        umount2(full.c_str(), MNT_DETACH);
    }

    // Past full scale: a sine at +3 dBFS peaks 3 dB above it (AES17), and a
    // square's overshoot passes it at +2 dBFS.
    for (const auto& [waveform, quantity, peak] :
         {std::tuple{"sine", "+3dBFS", "its peak is +3.00 dBFS"}, std::tuple{"square", "+2dBFS", "its peak is +"}}) {
        const std::string path = folder.file(std::string(waveform) + ".wav");
        const Outcome r = run({"--write-tone", path, "--waveform", waveform, "--", quantity});
        EXPECT_EQ(r.status, 2) << waveform;
        EXPECT_NE(r.err.find("veltara-level: " + path + ": its samples would pass full scale"), std::string::npos)
            << r.err;
        EXPECT_NE(r.err.find(peak), std::string::npos) << r.err;
        EXPECT_FALSE(fs::exists(path));
    }
}

// Whether the process reads the file well inside its data: past its first
// MiB and short of its last, where opening it to read its header never goes.
bool readsInside(pid_t pid, const std::string& path)
{
    std::error_code error;
    const fs::path wanted = fs::canonical(path, error);
    const std::uintmax_t size = fs::file_size(path, error);
    const std::string process = "/proc/" + std::to_string(pid);
    for (fs::directory_iterator it(process + "/fd", error), end; !error && it != end; it.increment(error)) {
        if (std::error_code unreadable; fs::read_symlink(it->path(), unreadable) != wanted)
            continue;
        std::ifstream info(process + "/fdinfo/" + it->path().filename().string());
        std::string key;
        std::uintmax_t position = 0;
        if (info >> key >> position && key == "pos:" && position > (1U << 20) && position + (1U << 20) < size)
            return true;
    }
    return false;
}

// Runs the command on `path` with standard output and error on a pipe, or
// on a pseudo-terminal of its own, and stops it for 1.2 s while it measures:
// work that takes more than a second, however fast the machine.
Outcome runStoppedAWhile(const std::string& path, bool terminal)
{
    std::vector<std::string> words{VELTARA_LEVEL_EXE, "--measure", path, "--format", "csv"};
    std::vector<char*> argv;
    argv.reserve(words.size() + 1);
    for (std::string& word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);
    int fds[2] = {-1, -1}; // the pipe, or the terminal's master side
    pid_t pid = -1;
    if (terminal) {
        pid = forkpty(&fds[0], nullptr, nullptr, nullptr);
        if (pid == 0) {
            execv(argv[0], argv.data());
            _exit(127);
        }
        fds[1] = -1;
    } else if (pipe(fds) == 0) {
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
        posix_spawn_file_actions_adddup2(&actions, fds[1], 2);
        posix_spawn_file_actions_addclose(&actions, fds[0]);
        if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0)
            pid = -1;
        posix_spawn_file_actions_destroy(&actions);
        close(fds[1]);
    }
    Outcome result;
    if (pid <= 0)
        return result;
    // Stopped once it measures the recording (its header read before, its bar
    // made), held still past its second: the time here is the input.
    EXPECT_TRUE(testsupport::pollUntil([&] { return readsInside(pid, path); }, std::chrono::seconds(10)));
    kill(pid, SIGSTOP);
    std::this_thread::sleep_for(std::chrono::milliseconds(1200));
    kill(pid, SIGCONT);
    char buffer[65536];
    for (ssize_t n; (n = read(fds[0], buffer, sizeof buffer)) > 0;) // a terminal's ends with EIO
        result.out.append(buffer, static_cast<std::size_t>(n));
    close(fds[0]);
    int status = 0;
    if (waitpid(pid, &status, 0) == pid && WIFEXITED(status))
        result.status = WEXITSTATUS(status);
    return result;
}

// Work of more than a second draws a progress bar on a terminal, erased
// before the output, and none on a pipe.
TEST(Recording, DrawsAProgressBarOnATerminalOnly)
{
    const TempFolder folder;
    // Four minutes of silence, which take a few tenths of a second to measure.
    const std::string path = folder.file("long.wav");
    ASSERT_TRUE(testsupport::writeSoundFile(path, std::vector<std::int16_t>(std::size_t{48000} * 2, 0), 2, 48000,
                                            testsupport::kWav16, 240));

    const Outcome shown = runStoppedAWhile(path, true);
    EXPECT_EQ(shown.status, 0);
    const std::size_t bar = shown.out.find("% [");
    ASSERT_NE(bar, std::string::npos) << shown.out;
    EXPECT_NE(shown.out.find("0/1 file  \xC3\x97", bar), std::string::npos) << shown.out;
    EXPECT_NE(shown.out.find(" real time", bar), std::string::npos) << shown.out;
    // Erased before the output, which starts at the line's start.
    const std::size_t output = shown.out.find("file,container");
    ASSERT_NE(output, std::string::npos) << shown.out;
    ASSERT_GT(output, bar);
    EXPECT_EQ(shown.out.substr(output - 2, 2), " \r") << shown.out;
    EXPECT_EQ(shown.out.find("% [", output), std::string::npos) << shown.out;

    const Outcome piped = runStoppedAWhile(path, false);
    EXPECT_EQ(piped.status, 0);
    EXPECT_EQ(piped.out.rfind("file,container", 0), 0u) << piped.out;
    EXPECT_EQ(piped.out.find('\r'), std::string::npos) << piped.out;
}

} // namespace

namespace {

// veltara-level hands recordings to veltara-level-recordings and tones to
// play to veltara-level-play, beside it; a copy of it alone says which
// program is missing instead of failing silently.
TEST(Recording, AnInstallWithoutAHelperProgramSaysWhichIsMissing)
{
    const TempFolder folder;
    const std::string alone = folder.file("veltara-level");
    std::filesystem::copy_file(VELTARA_LEVEL_EXE, alone);
    const std::string tone = folder.write("tone.wav", toneBytes(toneAt(-20.0, 1.0), "tone.wav"));
    const std::pair<std::vector<std::string>, std::string> cases[] = {
        {{"--measure", tone}, "veltara-level: recordings are read by veltara-level-recordings, which is not installed"},
        {{"--play", "--", "0dBu"}, "veltara-level: tones are played by veltara-level-play, which is not installed"},
    };
    for (const auto& [args, line] : cases) {
        const clitest::Outcome outcome = clitest::runProgram(alone, args);
        EXPECT_EQ(outcome.status, 2) << line;
        EXPECT_EQ(outcome.out, "");
        EXPECT_EQ(outcome.err.rfind(line, 0), 0u) << outcome.err;
        EXPECT_EQ(lines(outcome.err).size(), 1u) << outcome.err;
    }
    EXPECT_EQ(clitest::runProgram(alone, {"4dBu", "--to", "V"}).out, "1.228\n");
}

} // namespace
