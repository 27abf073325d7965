#include "ui/SignalAudio.h"

#include "audio/InputMeter.h"
#include "audio/TonePlayer.h"

namespace ui {

SignalAudio::SignalAudio(QObject* parent)
    : QObject(parent), m_player(new audio::TonePlayer), m_meter(new audio::InputMeter)
{
    qRegisterMetaType<audio::MeterReading>();
    m_thread.setObjectName(QStringLiteral("signal audio"));
    m_player->moveToThread(&m_thread);
    m_meter->moveToThread(&m_thread);
    // Deleted on their thread as it ends, each stopping its stream first.
    connect(&m_thread, &QThread::finished, m_player, &QObject::deleteLater);
    connect(&m_thread, &QThread::finished, m_meter, &QObject::deleteLater);
    connect(m_player, &audio::TonePlayer::started, this, &SignalAudio::toneStarted);
    connect(m_player, &audio::TonePlayer::stopped, this, &SignalAudio::toneStopped);
    connect(m_meter, &audio::InputMeter::listening, this, &SignalAudio::listening);
    connect(m_meter, &audio::InputMeter::reading, this, &SignalAudio::reading);
    connect(m_meter, &audio::InputMeter::stopped, this, &SignalAudio::listeningStopped);
    m_thread.start();
}

SignalAudio::~SignalAudio()
{
    m_thread.quit();
    m_thread.wait();
}

void SignalAudio::play(const QAudioDevice& device, const measure::ToneShape& tone, double rmsDbfs)
{
    QMetaObject::invokeMethod(m_player,
                              [player = m_player, device, tone, rmsDbfs] { player->play(device, tone, rmsDbfs); });
}

void SignalAudio::setLevel(double rmsDbfs)
{
    QMetaObject::invokeMethod(m_player, [player = m_player, rmsDbfs] { player->setLevel(rmsDbfs); });
}

void SignalAudio::setTone(const measure::ToneShape& tone)
{
    QMetaObject::invokeMethod(m_player, [player = m_player, tone] { player->setTone(tone); });
}

void SignalAudio::stopTone()
{
    QMetaObject::invokeMethod(m_player, [player = m_player] { player->stop(); });
}

void SignalAudio::listen(const QAudioDevice& device, measure::Ballistics ballistics)
{
    QMetaObject::invokeMethod(m_meter, [meter = m_meter, device, ballistics] { meter->listen(device, ballistics); });
}

void SignalAudio::setBallistics(measure::Ballistics ballistics)
{
    QMetaObject::invokeMethod(m_meter, [meter = m_meter, ballistics] { meter->setBallistics(ballistics); });
}

void SignalAudio::resetClip()
{
    QMetaObject::invokeMethod(m_meter, [meter = m_meter] { meter->resetClip(); });
}

void SignalAudio::stopListening()
{
    QMetaObject::invokeMethod(m_meter, [meter = m_meter] { meter->stop(); });
}

} // namespace ui
