// Files that are no measurable recording are refused, each with its reason,
// and the formats a recording comes in read alike.
#include "measure/AudioFile.h"
#include "measure/Figures.h"
#include "measure/Measurement.h"
#include "measure/ToneFile.h"
#include "tests/measure/Signals.h"
#include "tests/support/TempFolder.h"

#include <sndfile.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sys/stat.h>

namespace measure {
namespace {

// Replaces whatever the file held. The stream is a temporary, destroyed at the end of the
// statement, so the bytes are written out before the next line opens the file.
void writeBytes(const std::string& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary) << bytes;
}

// Returns the bytes unchanged, and an empty string if the file cannot be opened, so a caller that
// needs content must know that the file exists.
std::string readBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(AudioFile, EveryKindOfBadFileIsRefusedWithItsReason)
{
    testsupport::TempFolder folder;
    test::Signal good;
    test::appendSine(good, 0.5, 1.0);
    ASSERT_TRUE(test::writeSignal(folder.file("good.wav"), good, SF_FORMAT_WAV | SF_FORMAT_PCM_16));
    // Kept in memory to cut from. The first 20 bytes are the 12 of the RIFF header and the 8 that
    // open the first chunk, so header.wav is recognisable as a WAV but has none of its format
    // data.
    const std::string wav = readBytes(folder.file("good.wav"));

    std::filesystem::create_directory(folder.file("folder.wav"));
    // Opening a FIFO for reading normally waits for a writer. If the kind of file were not found
    // out first, this case would hang instead of failing.
    ASSERT_EQ(mkfifo(folder.file("fifo.wav").c_str(), 0600), 0);
    writeBytes(folder.file("text.wav"), "This is a text file, not a recording.\n");
    writeBytes(folder.file("header.wav"), wav.substr(0, 20));
    // A signal without samples gives a file with a complete header and no frames, a different
    // refusal from a damaged header.
    test::Signal none;
    ASSERT_TRUE(test::writeSignal(folder.file("empty.wav"), none));
    test::Signal slow;
    slow.rate = 4000;
    slow.samples.assign(4000, 0.1f);
    ASSERT_TRUE(test::writeSignal(folder.file("slow.wav"), slow));
    test::Signal wide;
    // One channel over the limit of 64, with 100 frames, so that the channel count and not a lack
    // of audio is the reason.
    wide.channels = 65;
    wide.samples.assign(std::size_t{65} * 100, 0.1f);
    ASSERT_TRUE(test::writeSignal(folder.file("wide.wav"), wide, SF_FORMAT_W64 | SF_FORMAT_FLOAT));

    const struct {
        std::string path;
        std::string reason;
    } cases[] = {
        {folder.file("missing.wav"), "no such file"},
        {folder.file("folder.wav"), "a folder, not a file"},
        {folder.file("fifo.wav"), "not a regular file (a FIFO or device)"},
        {"/dev/null", "not a regular file (a FIFO or device)"},
        {folder.file("text.wav"), "no audio: not a sound file in a format that can be read"},
        {folder.file("header.wav"), "damaged: its header cannot be read"},
        {folder.file("empty.wav"), "no audio frames"},
        {folder.file("wide.wav"), "65 channels: at most 64 can be measured"},
        {folder.file("slow.wav"), "a rate of 4000 Hz: from 8000 to 768000 Hz can be measured"},
    };
    for (const auto& c : cases) {
        const OpenResult opened = AudioFile::open(c.path);
        EXPECT_FALSE(opened.ok()) << c.path;
        // Only the start of the message is compared, so it may go on with details after the
        // reason. The whole text is printed when the check fails.
        EXPECT_EQ(opened.error.substr(0, c.reason.size()), c.reason) << c.path << ": " << opened.error;
    }
    // The counterpart to the refusals: a file from the same writer opens, with 48000 frames for 1
    // s.
    const OpenResult opened = AudioFile::open(folder.file("good.wav"));
    ASSERT_TRUE(opened.ok()) << opened.error;
    EXPECT_EQ(opened.file->info().sampleFormat, "16-bit");
    EXPECT_EQ(opened.file->info().container, "WAV");
    EXPECT_EQ(opened.file->info().frames, 48000);
}

// A recording cut short (a recorder that stopped before it wrote its end)
// is measured as far as it goes, and says what its header declares.
TEST(AudioFile, AFileCutShortIsMeasuredAsFarAsItGoes)
{
    testsupport::TempFolder folder;
    test::Signal signal;
    signal.channels = 2;
    test::appendSine(signal, 0.5, 10.0);
    const struct {
        const char* name;
        int format;
        // Bytes of one frame over both channels: 2 x 2 for 16-bit, 2 x 4 for float, 2 x 3 for
        // 24-bit.
        int frameBytes;
    } cases[] = {
        {"16-bit.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 4},
        {"float.wav", SF_FORMAT_WAV | SF_FORMAT_FLOAT, 8},
        {"24-bit.rf64", SF_FORMAT_RF64 | SF_FORMAT_PCM_24, 6},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = folder.file(c.name);
        ASSERT_TRUE(test::writeSignal(path, signal, c.format));
        // What is left after taking off the audio data is the header. This holds only while
        // nothing follows the data in the file.
        const std::uintmax_t header = std::filesystem::file_size(path) -
                                      signal.frames() * static_cast<std::size_t>(c.frameBytes);
        // Cut in the middle of a frame, 4 s and a bit into the data.
        ASSERT_TRUE(testsupport::cutTo(path, header + 192000 * static_cast<std::uintmax_t>(c.frameBytes) + 1));

        const MeasureResult result = measureFile(path);
        ASSERT_TRUE(result.ok()) << result.error;
        const AudioInfo& info = result.measurement->info;
        EXPECT_TRUE(info.truncated());
        // 192000 frames are 4 s at 48000 Hz. The one byte left beyond them is not a whole frame
        // and must not be counted.
        EXPECT_EQ(info.frames, 192000);
        EXPECT_EQ(info.declaredFrames, 480000);
        EXPECT_NEAR(result.measurement->file.samplePeak, 0.5, 1e-3);
        EXPECT_EQ(truncationText(info, "."), "the file ends at 4.000 s (192000 frames) where its header declares "
                                             "10.000 s (480000 frames): measured as far as it goes");
    }
    // The uncut file must report no truncation and give an empty text, so callers can show the
    // text without a check of their own.
    ASSERT_TRUE(test::writeSignal(folder.file("whole.wav"), signal));
    const MeasureResult result = measureFile(folder.file("whole.wav"));
    ASSERT_TRUE(result.ok());
    EXPECT_FALSE(result.measurement->info.truncated());
    EXPECT_EQ(result.measurement->info.declaredFrames, 480000);
    EXPECT_EQ(truncationText(result.measurement->info, "."), "");

    // A whole file whose RIFF size is wrong: the reading library notes that
    // it "should be" another, yet every frame its data chunk declares is there.
    std::string misdeclared = readBytes(folder.file("whole.wav"));
    // Bytes 4 to 7 hold the RIFF size, lowest byte first. The new value is 0x0FFFFFF0, about 268
    // million bytes, where the file has only a few million.
    misdeclared[4] = static_cast<char>(0xF0);
    misdeclared[5] = static_cast<char>(0xFF);
    misdeclared[6] = static_cast<char>(0xFF);
    misdeclared[7] = static_cast<char>(0x0F);
    writeBytes(folder.file("misdeclared.wav"), misdeclared);
    const MeasureResult whole = measureFile(folder.file("misdeclared.wav"));
    ASSERT_TRUE(whole.ok()) << whole.error;
    // Truncation is judged by the frames that the data chunk declares, so a wrong RIFF size alone
    // must not set it.
    EXPECT_FALSE(whole.measurement->info.truncated());
    EXPECT_EQ(whole.measurement->info.frames, 480000);
    EXPECT_EQ(whole.measurement->info.declaredFrames, 480000);
}

TEST(AudioFile, OneToneReadsAlikeInEveryFormat)
{
    testsupport::TempFolder folder;
    ToneRecipe recipe;
    recipe.rmsDbfs = -6.0;
    recipe.seconds = 10.0; // its fades cost 0.005 dB
    const struct {
        const char* name;
        ToneBits bits;
        const char* format;
        // Container and sample type as libsndfile flags. Other bits of the measured format, such
        // as the byte order, are masked off before the comparison.
        int sndfileFormat;
        // False for FLAC, whose compressed frames vary in length, so the place of a frame in the
        // file cannot be worked out from its number.
        bool fixedFrameSize;
    } formats[] = {
        {"tone16.wav", ToneBits::Pcm16, "16-bit", SF_FORMAT_WAV | SF_FORMAT_PCM_16, true},
        {"tone24.wav", ToneBits::Pcm24, "24-bit", SF_FORMAT_WAV | SF_FORMAT_PCM_24, true},
        {"tonef.wav", ToneBits::Float32, "32-bit float", SF_FORMAT_WAV | SF_FORMAT_FLOAT, true},
        {"tone.flac", ToneBits::Pcm24, "24-bit", SF_FORMAT_FLAC | SF_FORMAT_PCM_24, false},
    };
    // The peak of the first format becomes the yardstick for the rest, so they are compared with
    // each other and not with a fixed value.
    std::optional<double> first;
    for (const auto& f : formats) {
        recipe.bits = f.bits;
        // Two entries use Pcm24, so the file name is the only thing that tells the 24-bit WAV from
        // the FLAC.
        const ToneFileResult tone = toneFile(recipe, f.name);
        ASSERT_TRUE(tone.ok()) << tone.error;
        writeBytes(folder.file(f.name), tone.bytes);
        const MeasureResult result = measureFile(folder.file(f.name));
        ASSERT_TRUE(result.ok()) << f.name << ": " << result.error;
        EXPECT_EQ(result.measurement->info.sampleFormat, f.format);
        // The same, as data: a 24-bit FLAC's label is a 24-bit WAV's, its frames are not of one size.
        EXPECT_EQ(result.measurement->info.format & (SF_FORMAT_TYPEMASK | SF_FORMAT_SUBMASK), f.sndfileFormat);
        EXPECT_EQ(result.measurement->info.fixedFrameSize, f.fixedFrameSize) << f.name;
        const double peak = *dbfs(result.measurement->file.samplePeak);
        if (!first)
            first = peak;
        EXPECT_NEAR(peak, *first, 0.01) << f.name;
        // The 0.005 dB lost to the fades fits in this tolerance; a much shorter tone would lose
        // more and could fall outside it.
        EXPECT_NEAR(*rmsDbfs(result.measurement->file), -6.0, 0.01) << f.name;
    }
}

} // namespace
} // namespace measure
