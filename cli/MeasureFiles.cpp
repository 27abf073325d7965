/*
 * Measures audio files on background threads and hands the results to the caller's thread in the
 * order given. The constructor reads the headers; run() then gives the readable paths to a queue,
 * whose threads take file indices from an atomic counter and put each result into its own slot
 * under a mutex. The caller's thread waits for the next slot in order, redraws the progress bar
 * while it waits, and makes all the calls to the callback and all the writes. Unreadable files
 * skip the queue but keep their place in the order of the output.
 */
#include "cli/MeasureFiles.h"

#include "cli/ProgressBar.h"
#include "cli/Program.h"
#include "measure/AudioFile.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>

namespace cli {
namespace {

// The machine has two cores: two files at once, or one file in two parts.
constexpr std::size_t kFilesAtOnce = 2;
// How long run() waits for a result before it redraws the bar, so about ten redraws a second.
constexpr std::chrono::milliseconds kProgressStep{100};

// Files measured on their own threads, handed back in the order given.
class MeasureQueue {
public:
    explicit MeasureQueue(std::vector<std::string> paths)
        : m_paths(std::move(paths)), m_frames(std::make_unique<std::atomic<std::int64_t>[]>(m_paths.size())),
          m_results(m_paths.size())
    {
        // One path gets one thread, and none get none.
        const std::size_t threads = std::min(kFilesAtOnce, m_paths.size());
        try {
            for (std::size_t i = 0; i < threads; ++i)
                m_threads.emplace_back([this] { work(); });
        } catch (const std::system_error&) { // no thread to be had: next() measures each file itself
        }
    }
    ~MeasureQueue()
    {
        // Set before the joins: the workers take no further file and measureFile sees the flag
        // through its control. Otherwise leaving early would wait for the files still to come.
        m_cancel = true;
        for (std::thread& thread : m_threads)
            thread.join();
    }
    // The threads hold `this`, so the queue has to stay where it was built.
    MeasureQueue(const MeasureQueue&) = delete;
    MeasureQueue& operator=(const MeasureQueue&) = delete;

    // The next file's result in the order given, or none when it is not
    // ready within `wait`.
    std::optional<measure::MeasureResult> next(std::chrono::milliseconds wait)
    {
        // This comes before the lock, because measureOne takes the same mutex and would deadlock.
        // Without threads the call lasts as long as the file does, whatever `wait` says.
        if (m_threads.empty() && m_nextIn < m_paths.size())
            measureOne(m_nextIn++);
        std::unique_lock<std::mutex> lock(m_mutex);
        // A later file may finish first: its notification wakes this wait, the slot of m_nextOut
        // is still empty, and the wait goes on. The caller must not ask for more results than
        // there are paths, or the index leaves the vector.
        if (!m_ready.wait_for(lock, wait, [this] { return m_results[m_nextOut].has_value(); }))
            return std::nullopt;
        std::optional<measure::MeasureResult> result = std::move(m_results[m_nextOut]);
        m_results[m_nextOut++].reset();
        return result;
    }

    // `file` counts the queue's own paths, which are the readable ones, not all the entries of
    // MeasureFiles.
    std::int64_t framesDone(std::size_t file) const { return m_frames[file].load(); }
    std::size_t filesDone() const { return m_done.load(); }

private:
    void work()
    {
        // The increment is atomic, so no two threads get the same index. Each thread steps once
        // past the end before it stops, which does no harm as the index is compared before use.
        for (std::size_t file; (file = m_nextIn++) < m_paths.size() && !m_cancel;)
            measureOne(file);
    }

    void measureOne(std::size_t file)
    {
        measure::MeasureControl control;
        control.cancel = &m_cancel;
        control.threads = m_paths.size() == 1 ? static_cast<int>(kFilesAtOnce) : 1;
        // The count replaces the one before it, so `frames` has to be the total so far and not the
        // frames since the last call.
        control.progress = [this, file](std::int64_t frames) { m_frames[file] = frames; };
        measure::MeasureResult result = measure::measureFile(m_paths[file], control);
        // Puts the file's share at its full length, even if the last progress call came before the
        // end.
        if (result.ok())
            m_frames[file] = result.measurement->info.frames;
        // Counted before the result is published, so whoever receives a result finds its file
        // already in filesDone().
        ++m_done;
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_results[file] = std::move(result);
        m_ready.notify_all();
    }

    std::vector<std::string> m_paths;
    std::unique_ptr<std::atomic<std::int64_t>[]> m_frames;
    std::vector<std::optional<measure::MeasureResult>> m_results; // under m_mutex
    std::size_t m_nextOut = 0;
    std::atomic<std::size_t> m_nextIn{0};
    std::atomic<std::size_t> m_done{0};
    std::atomic<bool> m_cancel{false};
    std::mutex m_mutex;
    std::condition_variable m_ready;
    std::vector<std::thread> m_threads;
};

} // namespace

MeasureFiles::MeasureFiles(std::vector<std::string> paths, std::optional<ProgressTerminal> terminal, bool unicode)
    : m_terminal(terminal), m_unicode(unicode)
{
    for (std::string& path : paths) {
        Entry entry;
        entry.path = std::move(path);
        measure::OpenResult opened = measure::AudioFile::open(entry.path);
        if (opened.ok()) {
            const measure::AudioInfo& info = opened.file->info();
            entry.frames = info.frames;
            entry.rate = info.rate;
            entry.channels = info.channels;
        } else {
            // A non-empty error is what marks the entry as unreadable later. Its frames, rate and
            // channels stay 0, so it adds nothing to mostChannels().
            entry.error = opened.error;
        }
        m_entries.push_back(std::move(entry));
    }
}

int MeasureFiles::mostChannels() const
{
    int most = 0;
    for (const Entry& entry : m_entries)
        most = std::max(most, entry.channels);
    return most;
}

bool MeasureFiles::run(const UseMeasurement& use, Sink& errors)
{
    std::vector<std::string> readable;
    // Pointers into m_entries, which run() leaves unchanged. Index i here is also the queue's file
    // i.
    std::vector<const Entry*> measured; // the entries of `readable`, in its order
    double totalSeconds = 0.0;
    for (const Entry& entry : m_entries)
        if (entry.error.empty()) {
            readable.push_back(entry.path);
            measured.push_back(&entry);
            totalSeconds += static_cast<double>(entry.frames) / entry.rate;
        }
    MeasureQueue queue(std::move(readable));
    std::optional<ProgressBar> bar;
    if (m_terminal)
        bar.emplace(errors, m_terminal->columns, m_unicode);
    const auto progress = [&] {
        Progress p;
        p.files = measured.size();
        p.filesDone = queue.filesDone();
        for (std::size_t i = 0; i < measured.size(); ++i)
            p.audioSeconds += static_cast<double>(queue.framesDone(i)) / measured[i]->rate;
        // For example, files of 60 s and 180 s with the first done and 60 s of the second give 120
        // / 240 = 0.5. With no audio at all the share is 0 rather than a division by zero.
        p.share = totalSeconds > 0.0 ? p.audioSeconds / totalSeconds : 0.0;
        return p;
    };

    bool failed = false;
    const auto fail = [&](const Entry& entry, const std::string& reason) {
        // The bar is on the same stream, so it has to go before the line is written.
        if (bar)
            bar->erase();
        errors.write(fileErrorLine(entry.path, reason) + "\n");
        failed = true;
    };
    for (const Entry& entry : m_entries) {
        if (!entry.error.empty()) {
            // Must come before queue.next(): the queue knows nothing of this file, and asking it
            // would give this entry the result of the next one.
            fail(entry, entry.error);
            continue;
        }
        std::optional<measure::MeasureResult> result;
        while (!(result = queue.next(kProgressStep)))
            if (bar)
                bar->show(progress());
        if (!result->ok()) {
            fail(entry, result->error);
            continue;
        }
        // The callback writes output that may go to the same terminal, so the bar is taken away
        // first and drawn again afterwards.
        if (bar)
            bar->erase();
        if (const std::optional<std::string> unusable = use(entry.path, *result->measurement))
            fail(entry, *unusable);
        if (bar)
            bar->show(progress());
    }
    return !failed;
}

} // namespace cli
