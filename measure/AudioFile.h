#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

// An audio file read in blocks through libsndfile: WAV, RF64, W64, AIFF,
// FLAC, Ogg Vorbis, Opus, MP3 and whatever else it reads. Memory does not
// grow with the file's length.
namespace measure {

// The most channels a file may have to be measured, the rates it may have,
// and the most samples a second of all its channels: the loudness meter
// keeps 3 s of every channel.
inline constexpr int kMaxChannels = 64;
inline constexpr int kMinRate = 8000;
inline constexpr int kMaxRate = 768000;
inline constexpr long kMaxSamplesPerSecond = 64L * 96000;

struct AudioInfo {
    std::int64_t frames = 0;
    int rate = 0;
    int channels = 0;
    // libsndfile's SF_FORMAT_* of the file (container | sample format |
    // byte order): what decisions on the format read. The names below are
    // for display only.
    int format = 0;
    std::string container;    // "WAV", "FLAC", "Ogg"...
    std::string sampleFormat; // "16-bit", "24-bit", "32-bit float", "Vorbis"...
    // Every frame of the data has the same size (PCM, float, A-law, u-law),
    // so that a frame's place in the file follows from its number.
    bool fixedFrameSize = false;
    // The least magnitude of a sample read as a float that stands at full
    // scale: the largest positive code of an integer format (32767/32768 for
    // 16 bits), 1 for the others.
    double fullScale = 1.0;
    // The frames the header declares: more than `frames` when the file was
    // cut short (a recorder that stopped before it wrote its end), which is
    // then measured as far as it goes.
    std::int64_t declaredFrames = 0;

    double seconds() const { return secondsOf(frames); }
    double declaredSeconds() const { return secondsOf(declaredFrames); }
    bool truncated() const { return declaredFrames > frames; }
    double secondsOf(std::int64_t count) const { return rate > 0 ? static_cast<double>(count) / rate : 0.0; }
};

class AudioFile;

struct OpenResult {
    std::unique_ptr<AudioFile> file;
    std::string error; // why there is no file: "no such file", "a folder"...

    bool ok() const { return file != nullptr; }
};

class AudioFile {
public:
    // A file by its path, read through the descriptor opened here: renamed
    // or replaced afterwards, it is still the file that was opened. Refused,
    // each with its reason: a missing file, a folder, a FIFO or device, no
    // audio, a truncated header, no frames, more than kMaxChannels channels,
    // a rate or a rate of all channels beyond the limits above.
    static OpenResult open(const std::string& path);
    // The same over bytes in memory that outlive the file (libsndfile's
    // virtual I/O): the fuzzer's way in.
    static OpenResult openMemory(std::string_view bytes);

    ~AudioFile();
    AudioFile(const AudioFile&) = delete;
    AudioFile& operator=(const AudioFile&) = delete;

    const AudioInfo& info() const;

    // Up to `frames` frames, interleaved, full scale 1; the number read, 0 at
    // the end or on a read error (error() then says so).
    std::size_t read(float* interleaved, std::size_t frames);
    bool seek(std::int64_t frame);
    const std::string& error() const;

private:
    struct Source;
    explicit AudioFile(std::unique_ptr<Source> source);
    // The file of an opened source, or why the source is refused.
    static OpenResult opened(std::unique_ptr<Source> source);

    std::unique_ptr<Source> m_source;
};

} // namespace measure
