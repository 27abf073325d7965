/*
 * Opens a sound file from a path or from memory through libsndfile and delivers its frames as
 * interleaved floats. Both ways in first read what the header declares about its data, then let
 * libsndfile open the same bytes, and meet in opened, which checks the result and returns either a
 * file or an error text. The open handle and all that belongs to it live in one Source, owned by
 * the AudioFile. read and seek work on that handle's single position, so each read goes on where
 * the last call left off.
 */
#include "measure/AudioFile.h"

#include "measure/DeclaredLength.h"
#include "measure/MemoryFile.h"

#include <sndfile.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <optional>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace measure {
namespace {

std::string containerName(int format)
{
    switch (format & SF_FORMAT_TYPEMASK) {
    case SF_FORMAT_WAV:
    case SF_FORMAT_WAVEX:
        return "WAV";
    case SF_FORMAT_RF64:
        return "RF64";
    case SF_FORMAT_W64:
        return "W64";
    case SF_FORMAT_AIFF:
        return "AIFF";
    case SF_FORMAT_FLAC:
        return "FLAC";
    case SF_FORMAT_OGG:
        return "Ogg";
    case SF_FORMAT_MPEG:
        return "MPEG";
    case SF_FORMAT_CAF:
        return "CAF";
    case SF_FORMAT_AU:
        return "AU";
    case SF_FORMAT_RAW:
        return "raw";
    default:
        break;
    }
    // Other containers go by libsndfile's own name for them, a query that needs no open file.
    SF_FORMAT_INFO info{};
    info.format = format & SF_FORMAT_TYPEMASK;
    if (sf_command(nullptr, SFC_GET_FORMAT_INFO, &info, sizeof info) == 0 && info.name)
        return info.name;
    return "audio";
}

// fullScale is the float that the largest positive sample is read as. Integers are divided by a
// power of two, so in 16 bits 32767 arrives as 32767/32768, just below 1.
struct SampleFormat {
    std::string name;
    double fullScale = 1.0;
};

SampleFormat sampleFormatOf(int format)
{
    switch (format & SF_FORMAT_SUBMASK) {
    case SF_FORMAT_PCM_S8:
    case SF_FORMAT_PCM_U8:
        return {"8-bit", 127.0 / 128.0};
    case SF_FORMAT_PCM_16:
        return {"16-bit", 32767.0 / 32768.0};
    case SF_FORMAT_PCM_24:
        return {"24-bit", 8388607.0 / 8388608.0};
    // A float holds 2147483647/2147483648 as 1.
    case SF_FORMAT_PCM_32:
        return {"32-bit", 1.0};
    case SF_FORMAT_FLOAT:
        return {"32-bit float", 1.0};
    case SF_FORMAT_DOUBLE:
        return {"64-bit float", 1.0};
    case SF_FORMAT_VORBIS:
        return {"Vorbis", 1.0};
    case SF_FORMAT_OPUS:
        return {"Opus", 1.0};
    case SF_FORMAT_MPEG_LAYER_I:
        return {"MPEG layer I", 1.0};
    case SF_FORMAT_MPEG_LAYER_II:
        return {"MPEG layer II", 1.0};
    case SF_FORMAT_MPEG_LAYER_III:
        return {"MP3", 1.0};
    case SF_FORMAT_ULAW:
        return {"\xC2\xB5-law", 1.0};
    case SF_FORMAT_ALAW:
        return {"A-law", 1.0};
    default:
        return {"compressed", 1.0};
    }
}

// Whether the frames of a format are all of one size, so that the data's
// bytes give their number. FLAC names the sample size it codes as a subtype.
bool fixedFrames(int format)
{
    if ((format & SF_FORMAT_TYPEMASK) == SF_FORMAT_FLAC)
        return false;
    switch (format & SF_FORMAT_SUBMASK) {
    case SF_FORMAT_PCM_S8:
    case SF_FORMAT_PCM_U8:
    case SF_FORMAT_PCM_16:
    case SF_FORMAT_PCM_24:
    case SF_FORMAT_PCM_32:
    case SF_FORMAT_FLOAT:
    case SF_FORMAT_DOUBLE:
    case SF_FORMAT_ULAW:
    case SF_FORMAT_ALAW:
        return true;
    default:
        return false;
    }
}

// For a system error the text comes from errno, so nothing that could change errno may run between
// the failed open and this call.
std::string openFailure(int error)
{
    if (error == SF_ERR_UNRECOGNISED_FORMAT)
        return "no audio: not a sound file in a format that can be read";
    if (error == SF_ERR_SYSTEM)
        return std::strerror(errno);
    // libsndfile's own words say what in the header is wrong.
    std::string detail = sf_error_number(error);
    // The full stop goes because the detail is set in brackets within a longer message.
    if (!detail.empty() && detail.back() == '.')
        detail.pop_back();
    return detail.empty() ? "damaged: its header cannot be read"
                          : "damaged: its header cannot be read (" + detail + ")";
}

} // namespace

struct AudioFile::Source {
    std::unique_ptr<MemoryFile> memory;
    SF_INFO sfInfo{};
    SNDFILE* file = nullptr;
    std::optional<DeclaredData> declared; // what a WAV or RF64 header says of its data
    AudioInfo info;
    std::string error;

    // The destructor's body runs before the members are destroyed, so the handle is closed while
    // the MemoryFile it reads from still exists.
    ~Source()
    {
        if (file)
            sf_close(file);
    }
};

AudioFile::AudioFile(std::unique_ptr<Source> source) : m_source(std::move(source)) {}

// Defaulted here because Source is complete at this point, which destroying it through a
// unique_ptr requires.
AudioFile::~AudioFile() = default;

const AudioInfo& AudioFile::info() const
{
    return m_source->info;
}

const std::string& AudioFile::error() const
{
    return m_source->error;
}

namespace {

// Returns an empty string when the file is accepted. Only then is info filled; a refusal leaves it
// untouched.
std::string checkOpened(const SF_INFO& sfInfo, const std::optional<DeclaredData>& declared, AudioInfo& info)
{
    if (sfInfo.channels > kMaxChannels)
        return std::to_string(sfInfo.channels) + " channels: at most " + std::to_string(kMaxChannels) +
               " can be measured";
    if (sfInfo.channels < 1 || sfInfo.samplerate < 1)
        return "damaged: its header cannot be read";
    if (sfInfo.samplerate < kMinRate || sfInfo.samplerate > kMaxRate)
        return "a rate of " + std::to_string(sfInfo.samplerate) + " Hz: from " + std::to_string(kMinRate) + " to " +
               std::to_string(kMaxRate) + " Hz can be measured";
    // The limits above already bound both factors; this one bounds their product, as many channels
    // and a high rate can each be allowed but be too much together.
    if (static_cast<long>(sfInfo.samplerate) * sfInfo.channels > kMaxSamplesPerSecond)
        return std::to_string(sfInfo.channels) + " channels at " + std::to_string(sfInfo.samplerate) + " Hz: at most " +
               std::to_string(kMaxSamplesPerSecond) + " samples a second can be measured";
    if (sfInfo.frames <= 0)
        return "no audio frames";
    info.frames = sfInfo.frames;
    info.rate = sfInfo.samplerate;
    info.channels = sfInfo.channels;
    info.format = sfInfo.format;
    info.container = containerName(sfInfo.format);
    const SampleFormat sample = sampleFormatOf(sfInfo.format);
    info.sampleFormat = sample.name;
    info.fullScale = sample.fullScale;
    info.fixedFrameSize = fixedFrames(sfInfo.format);
    // A header can promise more than the file holds. With 4000 bytes declared at 4 bytes a frame
    // and 600 frames present, declaredFrames is 1000 and frames 600. It is never below frames, and
    // the cap at 2^62 keeps the conversion to a signed number in range. Where frames vary in size,
    // both stay equal.
    info.declaredFrames = info.frames;
    if (declared && info.fixedFrameSize)
        info.declaredFrames = std::max<std::int64_t>(
            info.frames, static_cast<std::int64_t>(
                             std::min<std::uint64_t>(declared->bytes / declared->frameBytes, std::uint64_t{1} << 62)));
    return {};
}

} // namespace

OpenResult AudioFile::open(const std::string& path)
{
    OpenResult result;
    struct stat status {};
    // Checking the path first lets folders, FIFOs and devices be refused by name without opening
    // them.
    if (::stat(path.c_str(), &status) != 0) {
        result.error = errno == ENOENT ? "no such file" : std::strerror(errno);
        return result;
    }
    if (S_ISDIR(status.st_mode)) {
        result.error = "a folder, not a file";
        return result;
    }
    if (!S_ISREG(status.st_mode)) {
        result.error = "not a regular file (a FIFO or device)";
        return result;
    }
    // Not blocking, and checked once more, in case a FIFO took its place.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        result.error = std::strerror(errno);
        return result;
    }
    // fstat asks about the descriptor, not the path, so the answer holds for the very file that
    // will be read.
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(fd);
        result.error = "not a regular file (a FIFO or device)";
        return result;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);

    auto source = std::make_unique<Source>();
    // pread leaves the file offset alone, so libsndfile still starts at the beginning. A short
    // read counts as a failure.
    source->declared = declaredData([fd](std::uint64_t offset, unsigned char* out, std::size_t size) {
        return ::pread(fd, out, size, static_cast<off_t>(offset)) == static_cast<ssize_t>(size);
    });
    // SF_TRUE hands the descriptor over: sf_close closes it, and it must not be closed here as
    // well.
    source->file = sf_open_fd(fd, SFM_READ, &source->sfInfo, SF_TRUE);
    return opened(std::move(source));
}

OpenResult AudioFile::openMemory(std::string_view bytes)
{
    auto source = std::make_unique<Source>();
    source->memory = std::make_unique<MemoryFile>(bytes);
    source->declared = declaredData([bytes](std::uint64_t offset, unsigned char* out, std::size_t size) {
        // Testing the offset first keeps the subtraction from wrapping. With 100 bytes, offset 98
        // and size 4, only 2 are left and the read is refused.
        if (offset > bytes.size() || bytes.size() - offset < size)
            return false;
        std::memcpy(out, bytes.data() + offset, size);
        return true;
    });
    // libsndfile keeps the MemoryFile pointer and passes it to the callbacks on each access, so
    // the object must live as long as the handle.
    source->file = sf_open_virtual(&MemoryFile::io(), SFM_READ, &source->sfInfo, source->memory.get());
    return opened(std::move(source));
}

OpenResult AudioFile::opened(std::unique_ptr<Source> source)
{
    OpenResult result;
    // Without a handle, sf_error(nullptr) gives the error of the failed open. When checkOpened
    // refuses a file that did open, source is still owned here, and its destructor closes the
    // handle.
    if (!source->file)
        result.error = openFailure(sf_error(nullptr));
    else if (std::string refused = checkOpened(source->sfInfo, source->declared, source->info); !refused.empty())
        result.error = std::move(refused);
    else
        result.file.reset(new AudioFile(std::move(source)));
    return result;
}

// The buffer must have room for frames times channels floats, while the result counts frames. Zero
// means the end or a failure; error() tells which, and nothing clears it once set.
std::size_t AudioFile::read(float* interleaved, std::size_t frames)
{
    const sf_count_t n = sf_readf_float(m_source->file, interleaved, static_cast<sf_count_t>(frames));
    if (n <= 0) {
        if (const int error = sf_error(m_source->file); error != SF_ERR_NO_ERROR)
            m_source->error = sf_strerror(m_source->file);
        return 0;
    }
    return static_cast<std::size_t>(n);
}

// sf_seek returns the new position in frames, or -1 on failure, so only landing exactly on the
// wanted frame counts as success.
bool AudioFile::seek(std::int64_t frame)
{
    return sf_seek(m_source->file, frame, SEEK_SET) == frame;
}

} // namespace measure
