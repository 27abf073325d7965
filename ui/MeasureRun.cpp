#include "ui/MeasureRun.h"

#include "measure/AudioFile.h"

#include <QMetaObject>

#include <utility>

namespace ui {

MeasureRun::~MeasureRun()
{
    stopThread();
}

void MeasureRun::start(const QString& path)
{
    stopThread();
    m_cancel = false;
    m_run = m_threadRun = ++m_runs;
    m_running = true;
    m_thread = std::thread([this, run = m_run, file = path.toStdString()] { work(run, file); });
}

void MeasureRun::cancel()
{
    // The thread stops at its next block; what it still posts is not told.
    m_cancel = true;
    m_run = 0;
    m_running = false;
}

void MeasureRun::stopThread()
{
    if (!m_thread.joinable())
        return;
    m_cancel = true;
    m_thread.join();
}

// On the measuring thread: only the cancel flag and posted calls reach this
// object from here.
void MeasureRun::work(quint64 run, const std::string& path)
{
    auto result = std::make_shared<measure::MeasureResult>();
    measure::OpenResult opened = measure::AudioFile::open(path);
    if (!opened.ok()) {
        result->error = opened.error;
    } else {
        const std::int64_t frames = opened.file->info().frames;
        measure::MeasureControl control;
        control.cancel = &m_cancel;
        control.progress = [this, run, frames](std::int64_t done) {
            const int permille = frames > 0 ? static_cast<int>(done * 1000 / frames) : 0;
            QMetaObject::invokeMethod(
                this,
                [this, run, permille] {
                    if (run == m_run)
                        emit progressed(permille);
                },
                Qt::QueuedConnection);
        };
        *result = measure::measureAudio(*opened.file, control);
    }
    QMetaObject::invokeMethod(
        this,
        [this, run, done = std::shared_ptr<const measure::MeasureResult>(std::move(result))] { finish(run, done); },
        Qt::QueuedConnection);
}

void MeasureRun::finish(quint64 run, const std::shared_ptr<const measure::MeasureResult>& result)
{
    // The thread has posted its last call and is ending.
    if (run == m_threadRun && m_thread.joinable())
        m_thread.join();
    if (run != m_run)
        return;
    m_run = 0;
    m_running = false;
    emit finished(*result);
}

} // namespace ui
