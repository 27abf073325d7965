/*
 * Writes sample buffers through libsndfile, and keeps finished recordings in a cache folder. Both
 * writeSoundFile() overloads go through writeFrames() and differ in the libsndfile function they
 * hand it, which has to fit the sample type. cachedFile() leaves the content to its caller's
 * function and gives the file its final name only after that function reports success.
 */
#include "tests/support/SoundFile.h"

#include <unistd.h>

#include <filesystem>
#include <system_error>

namespace testsupport {
namespace {

template <typename Sample, typename Write>
bool writeFrames(const std::string& path, const std::vector<Sample>& frames, int channels, int rate, int format,
                 int repeats, Write write)
{
    SF_INFO info{};
    info.samplerate = rate;
    info.channels = channels;
    info.format = format;
    SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
    if (file == nullptr)
        return false;
    // A frame is one sample for each channel: 6 samples in 2 channels are 3 frames. Samples left
    // over at the end that fill no frame are not written.
    const auto count = static_cast<sf_count_t>(frames.size() / static_cast<std::size_t>(channels));
    bool written = true;
    for (int r = 0; r < repeats && written; ++r)
        written = write(file, frames.data(), count) == count;
    // Closing stands first in the condition, so the file is closed after a failed write too.
    return sf_close(file) == 0 && written;
}

} // namespace

bool writeSoundFile(const std::string& path, const std::vector<float>& frames, int channels, int rate, int format,
                    int repeats)
{
    return writeFrames(path, frames, channels, rate, format, repeats, sf_writef_float);
}

bool writeSoundFile(const std::string& path, const std::vector<std::int16_t>& frames, int channels, int rate,
                    int format, int repeats)
{
    return writeFrames(path, frames, channels, rate, format, repeats, sf_writef_short);
}

// A size beyond the file's end lengthens it with zeros instead of cutting.
bool cutTo(const std::string& path, std::uintmax_t bytes)
{
    std::error_code error;
    std::filesystem::resize_file(path, bytes, error);
    return !error;
}

std::string cachedFile(const std::string& name, const std::function<bool(const std::string& path)>& write)
{
    const std::filesystem::path path = std::filesystem::path(VELTARA_TEST_CACHE_DIR) / name;
    std::error_code error;
    if (std::filesystem::is_regular_file(path, error))
        return path.string();
    std::filesystem::create_directories(path.parent_path(), error);
    // Made under a name of this process's own, so that a test beside never reads it half written.
    std::filesystem::path making = path;
    making += ".making-" + std::to_string(getpid());
    if (!write(making.string())) {
        std::filesystem::remove(making, error);
        return {};
    }
    // Replaces a file that another process finished meanwhile. The working name lies in the same
    // folder, so this is a rename within one file system and not a copy.
    std::filesystem::rename(making, path, error);
    if (error) {
        std::filesystem::remove(making, error);
        return {};
    }
    return path.string();
}

} // namespace testsupport
