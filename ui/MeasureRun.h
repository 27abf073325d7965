#pragma once

#include "measure/Measurement.h"

#include <QObject>
#include <QString>

#include <atomic>
#include <memory>
#include <thread>

namespace ui {

// One recording measured at a time, on a thread of its own, so that the
// windows stay responsive meanwhile. Progress and the result come back on
// the thread of this object. A run cancelled, or replaced by the next, says
// nothing more; the object's end cancels its run and waits for its thread.
class MeasureRun : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;
    ~MeasureRun() override;
    MeasureRun(const MeasureRun&) = delete;
    MeasureRun& operator=(const MeasureRun&) = delete;

    // Measures the file; a run in progress is cancelled first.
    void start(const QString& path);
    // Stops the run in progress: no more progress and no result from it.
    void cancel();
    bool running() const { return m_running; }

signals:
    // How far the run has come, in thousandths of the file.
    void progressed(int permille);
    // The measurement, or why there is none.
    void finished(const measure::MeasureResult& result);

private:
    void work(quint64 run, const std::string& path);
    void finish(quint64 run, const std::shared_ptr<const measure::MeasureResult>& result);
    void stopThread();

    std::atomic<bool> m_cancel{false};
    std::thread m_thread;
    quint64 m_threadRun = 0; // the run m_thread works for
    quint64 m_run = 0;       // the run whose progress and result are told; 0: none
    quint64 m_runs = 0;
    bool m_running = false;
};

} // namespace ui
