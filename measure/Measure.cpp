#include "measure/LoudnessTrack.h"
#include "measure/Measurement.h"
#include "measure/SampleFigures.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <mutex>
#include <system_error>
#include <thread>

namespace measure {
namespace {

using Clock = std::chrono::steady_clock;

// The samples a chunk of blocks read at once holds at most (1 MiB of
// floats), and at least one block.
constexpr std::size_t kChunkSamples = 1 << 18;

// Frames read from the file, a whole number of blocks but at its end.
struct Chunk {
    std::vector<float> samples;
    std::size_t frames = 0;
};

// The loudness meter on a thread of its own, fed the chunks the reading
// thread has read, in turns with two of them: while it meters one, the next
// is read and its other figures taken. The thread is joined before this is
// gone, whatever path the measurement leaves by.
class LoudnessThread {
public:
    LoudnessThread(LoudnessTrack& track, std::size_t block, std::size_t channels)
        : m_track(track), m_block(block), m_channels(channels)
    {
    }
    ~LoudnessThread() { close(); }
    LoudnessThread(const LoudnessThread&) = delete;
    LoudnessThread& operator=(const LoudnessThread&) = delete;

    // False when no thread can be started: the caller meters on its own.
    bool start()
    {
        try {
            m_thread = std::thread([this] { run(); });
        } catch (const std::system_error&) {
            return false;
        }
        return true;
    }

    // Waits until chunk `n` may be filled: the meter is done with the one
    // before the last that was posted, which shares its buffer.
    void waitForFree(std::size_t n)
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_changed.wait(lock, [&] { return m_done + 1 >= n; });
    }
    // Chunk `n` is read: the meter may take it.
    void post(const Chunk* chunk)
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_chunks[m_posted % 2] = chunk;
            ++m_posted;
        }
        m_changed.notify_all();
    }
    // No more chunks: the meter finishes those posted and the thread ends.
    void close()
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_closed = true;
        }
        m_changed.notify_all();
        if (m_thread.joinable())
            m_thread.join();
    }

private:
    void run()
    {
        for (std::size_t n = 0;; ++n) {
            const Chunk* chunk = nullptr;
            {
                std::unique_lock<std::mutex> lock(m_mutex);
                m_changed.wait(lock, [&] { return m_posted > n || m_closed; });
                if (m_posted <= n)
                    return;
                chunk = m_chunks[n % 2];
            }
            for (std::size_t at = 0; at < chunk->frames; at += m_block)
                m_track.add(chunk->samples.data() + at * m_channels, std::min(m_block, chunk->frames - at));
            {
                std::lock_guard<std::mutex> lock(m_mutex);
                m_done = n + 1;
            }
            m_changed.notify_all();
        }
    }

    LoudnessTrack& m_track;
    std::size_t m_block;
    std::size_t m_channels;
    std::thread m_thread;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    const Chunk* m_chunks[2] = {nullptr, nullptr};
    std::size_t m_posted = 0;
    std::size_t m_done = 0;
    bool m_closed = false;
};

// Up to `want` frames into `chunk`; fewer only at the end of what the file holds.
std::size_t readChunk(AudioFile& file, Chunk& chunk, std::size_t want, std::size_t channels)
{
    chunk.samples.resize(want * channels);
    std::size_t got = 0;
    while (got < want) {
        const std::size_t n = file.read(chunk.samples.data() + got * channels, want - got);
        if (n == 0)
            break;
        got += n;
    }
    chunk.frames = got;
    return got;
}

} // namespace

MeasureResult measureAudio(AudioFile& file, const MeasureControl& control)
{
    MeasureResult result;
    const AudioInfo& info = file.info();
    const auto channels = static_cast<std::size_t>(info.channels);
    const auto block = static_cast<std::size_t>(std::max<long>(1, std::lround(info.rate / 10.0)));
    const std::size_t chunkFrames = block * std::max<std::size_t>(1, kChunkSamples / (block * channels));

    SampleFigures samples(info);
    LoudnessTrack loudness(info.channels, info.rate);
    if (!loudness.ok()) {
        result.error = "out of memory";
        return result;
    }
    LoudnessThread meter(loudness, block, channels);
    const bool beside = control.threads > 1 && meter.start();

    Chunk chunks[2];
    std::int64_t at = 0;
    auto lastReport = Clock::now();
    const auto cancelled = [&control] { return control.cancel && control.cancel->load(); };
    for (std::size_t n = 0; at < info.frames && !cancelled(); ++n) {
        Chunk& chunk = chunks[n % 2];
        if (beside)
            meter.waitForFree(n);
        const auto want = std::min(chunkFrames, static_cast<std::size_t>(info.frames - at));
        if (readChunk(file, chunk, want, channels) == 0)
            break;
        if (beside)
            meter.post(&chunk);
        for (std::size_t i = 0; i < chunk.frames; i += block) {
            const float* frames = chunk.samples.data() + i * channels;
            const std::size_t count = std::min(block, chunk.frames - i);
            samples.add(frames, count);
            if (!beside)
                loudness.add(frames, count);
        }
        at += static_cast<std::int64_t>(chunk.frames);
        if (control.progress && Clock::now() - lastReport > std::chrono::milliseconds(100)) {
            control.progress(at);
            lastReport = Clock::now();
        }
    }
    meter.close();

    if (cancelled()) {
        result.cancelled = true;
        result.error = "cancelled";
        return result;
    }
    if (!file.error().empty()) {
        result.error = file.error();
        return result;
    }
    if (at == 0) {
        result.error = "no audio frames";
        return result;
    }
    if (control.progress)
        control.progress(at);

    Measurement measurement;
    measurement.info = info;
    // A file that ends before its header says is measured as far as it goes.
    measurement.info.frames = at;
    samples.finish(measurement);
    loudness.finish(measurement);
    result.measurement = std::move(measurement);
    return result;
}

MeasureResult measureFile(const std::string& path, const MeasureControl& control)
{
    OpenResult opened = AudioFile::open(path);
    if (!opened.ok()) {
        MeasureResult result;
        result.error = opened.error;
        return result;
    }
    return measureAudio(*opened.file, control);
}

} // namespace measure
