#pragma once

#include "audio/HostProtocol.h"
#include "audio/MeterReading.h"
#include "level/FaderTarget.h"
#include "level/Waveform.h"
#include "dsp/LevelMeter.h"
#include "dsp/SteadyLevel.h"
#include "dsp/ToneGenerator.h"
#include "ui/ToolWindow.h"
#include "ui/WindowReading.h"

#include <QElapsedTimer>
#include <QString>
#include <QTimer>

#include <optional>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QSpinBox;
class QStackedWidget;

namespace ui {

namespace controls {
class LevelMeterBar;
} // namespace controls

class SignalAudio;

// "Signal": a tool window beside the main window that plays the main
// window's reading as a test tone at the alignment in force, on an output
// chosen here, and meters an input in dBFS and in dBu, with a choice of
// ballistics; the input's level may drive the fader. Nothing plays until
// asked: Play Tone, or Space anywhere in the window.
// Closing the window stops the tone and the meter.
class SignalWindow : public ToolWindow {
    Q_OBJECT

public:
    explicit SignalWindow(QWidget* mainWindow);
    ~SignalWindow() override;

    // The main window's reading: the tone's level, and the alignment of the dBu.
    void setReading(const ui::WindowReading& reading);

    bool isPlaying() const { return m_playing; }
    bool isListening() const { return m_listening; }
    // Whether the sound host has listed the devices (none, or some) since the window was made.
    bool hasDeviceLists() const { return m_devicesListed; }
    // The tone's level as it plays, or would, in dBFS; none when nothing can play.
    std::optional<double> toneDbfs() const;

signals:
    // The input's level as a fader target, while Follow Input is checked.
    void faderTargetChosen(const level::FaderTarget& target);

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    // What plays and what the meter reads, a line each.
    QString textToCopy() const override;

private:
    static constexpr int kDefaultRate = 48000; // with no output chosen

    void createOutputControls();
    void createInputControls();
    void createLayout();
    void fillDevices(const QList<audio::Device>& outputs, const QList<audio::Device>& inputs);
    void restoreChoices();
    void keepChoices() const;
    dsp::Tone tone() const;
    const audio::Device* chosenOutput() const;
    const audio::Device* chosenInput() const;
    void togglePlaying();
    void toggleListening();
    std::optional<QString> refusal(std::optional<double> level);
    void showTone();
    void toneChanged();
    void toneStarted();
    void toneStopped(const QString& reason);
    void listeningStarted();
    void listeningStopped(const QString& reason);
    void showReading(const audio::MeterReading& reading);
    void followInput();
    void showPlayState();
    void showListenState();
    void say(const QString& message);

    QStackedWidget* m_outputPages = nullptr;
    QComboBox* cbOutputDevice = nullptr;
    QSpinBox* sbToneFrequency = nullptr;
    QComboBox* cbToneChannels = nullptr;
    QPushButton* btnPlayTone = nullptr;
    QLabel* lblTone = nullptr;
    QLabel* lblNoOutput = nullptr;

    QStackedWidget* m_inputPages = nullptr;
    QComboBox* cbInputDevice = nullptr;
    QComboBox* cbMeterBallistics = nullptr;
    QPushButton* btnListen = nullptr;
    controls::LevelMeterBar* m_meter = nullptr; // meterInput
    QLabel* lblMeterLevel = nullptr;
    QLabel* lblMeterPeak = nullptr;
    QCheckBox* cbFollowInput = nullptr;
    QLabel* lblNoInput = nullptr;
    QLabel* lblSignalMessage = nullptr;

    SignalAudio* m_audio = nullptr;
    QTimer m_follow; // at most ten fader steps a second
    QList<audio::Device> m_outputs;
    QList<audio::Device> m_inputs;
    bool m_devicesListed = false;
    bool m_playWhenListed = false;   // Play pressed before the sound host listed the devices
    bool m_listenWhenListed = false; // the same for Listen
    WindowReading m_reading;
    bool m_playing = false;
    bool m_startingTone = false;
    bool m_listening = false;
    bool m_startingListen = false;
    bool m_refusalSaid = false;                        // the message says why the tone may not play
    QByteArray m_playingOn;                            // the output's id while it plays
    QByteArray m_listeningTo;                          // the input's id while it is metered
    dsp::SteadyLevel m_steady;                         // of the loudest channel's r.m.s.
    QElapsedTimer m_listenClock;                       // the readings' times
    std::optional<double> m_steadyInputDbfs;           // while the input holds steady
    level::WaveShape m_shape = level::WaveShape::Sine; // the levels window's waveform's tone
    int m_rate = kDefaultRate;                         // the chosen output's
    struct PeakAtZero {
        dsp::Tone tone;
        int rate = 0;
        double peak = 0.0;
    };
    std::optional<PeakAtZero> m_peakAtZero;
};

} // namespace ui
