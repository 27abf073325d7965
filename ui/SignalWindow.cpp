/*
 * Plays a tone at the level of the current reading and meters an audio input, whose steady level
 * can be sent back as a fader target. Requests go to SignalAudio, and the starting flags cover the
 * time until its signals confirm or end the stream. Device lists arrive in fillDevices, which also
 * carries out requests made before the first list. Readings enter by setReading and reach the tone
 * through showTone; meter values enter by showReading, and followInput picks up their steady level
 * on a timer.
 */
#include "ui/SignalWindow.h"

#include "level/NumberText.h"
#include "level/Quantity.h"
#include "ui/AppSettings.h"
#include "ui/SignalAudio.h"
#include "ui/SignalTexts.h"
#include "ui/controls/LevelMeterBar.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace ui {
namespace {

// As a level in dBFS this is an amplitude of zero, since 10 to the power of minus infinity is 0.
constexpr double kSilence = -std::numeric_limits<double>::infinity();
constexpr int kFollowMilliseconds = 100; // ten fader steps a second at most

QComboBox* makeChoice(QWidget* parent, const char* name, const QString& accessibleName)
{
    auto* choice = new QComboBox(parent);
    choice->setObjectName(QString::fromLatin1(name));
    choice->setAccessibleName(accessibleName);
    // The width follows the minimum length in characters instead of the longest entry, so a long
    // device name does not widen the window.
    choice->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    choice->setMinimumContentsLength(16);
    return choice;
}

QLabel* makeLabel(QWidget* parent, const char* name)
{
    auto* label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    return label;
}

// The device list's page and its "none found" page.
QStackedWidget* makePages(QWidget* parent, QWidget* controls, QLabel* none)
{
    // The controls become page 0 and the label page 1; fillDevices switches by these numbers, so
    // the order must stay.
    auto* pages = new QStackedWidget(parent);
    pages->addWidget(controls);
    pages->addWidget(none);
    return pages;
}

// Lists `devices` in `choice`, keeping the chosen one where it still is,
// else the system's default.
void fillChoice(QComboBox* choice, const QList<audio::Device>& devices, const QByteArray& kept)
{
    // Compares the ids in their order. A list with the same ids returns early, which leaves the
    // selection and an open popup undisturbed.
    bool same = choice->count() == devices.size();
    for (int i = 0; same && i < devices.size(); ++i)
        same = choice->itemData(i).toByteArray() == devices.at(i).id;
    if (same)
        return;
    // An entry already selected wins over the stored one; `kept` counts only when the list was
    // empty before, as it is for the first fill.
    const QByteArray chosen = choice->count() > 0 ? choice->currentData().toByteArray() : kept;
    // Clearing and adding entries moves the current index, and the handlers connected to it would
    // switch a running stream to another device halfway through the fill.
    const QSignalBlocker blocker(choice);
    choice->clear();
    for (const audio::Device& device : devices)
        choice->addItem(device.description, device.id);
    // findData gives -1 for a device that is gone, and then the first one marked as default is
    // taken. With neither, the clamp selects entry 0; an empty list simply stays without a
    // selection.
    int index = choice->findData(chosen);
    for (int i = 0; index < 0 && i < devices.size(); ++i)
        if (devices.at(i).isDefault)
            index = i;
    choice->setCurrentIndex(std::max(0, index));
}

// The pointer reaches into `devices` and holds only until that list is replaced, as fillDevices
// does with m_outputs and m_inputs. Use it at once and do not store it; what has to last is the
// id.
const audio::Device* deviceWithId(const QList<audio::Device>& devices, const QVariant& id)
{
    for (const audio::Device& device : devices)
        if (device.id == id.toByteArray())
            return &device;
    return nullptr;
}

bool holds(const QList<audio::Device>& devices, const QByteArray& id)
{
    return std::any_of(devices.cbegin(), devices.cend(), [&](const audio::Device& d) { return d.id == id; });
}

} // namespace

SignalWindow::SignalWindow(QWidget* mainWindow)
    : ToolWindow(mainWindow, ToolWindowKey::Signal, QStringLiteral("frmSignal"), tr("Signal"))
{
    // Made before the controls, because the handlers connected while they are created call into
    // it.
    m_audio = new SignalAudio(this);
    m_shape = toneShapeOf(AppSettings().levelsWaveform());
    createOutputControls();
    createInputControls();
    createLayout();
    restoreChoices(); // the devices come from the sound host once it has started

    // The sound host lists the devices as it starts and whenever they change.
    connect(m_audio, &SignalAudio::devicesChanged, this, &SignalWindow::fillDevices);
    // The host's output is read through the event loop, so nothing it reports is missed by
    // connecting after it was started.
    connect(m_audio, &SignalAudio::toneStarted, this, &SignalWindow::toneStarted);
    connect(m_audio, &SignalAudio::toneStopped, this, &SignalWindow::toneStopped);
    connect(m_audio, &SignalAudio::listening, this, &SignalWindow::listeningStarted);
    connect(m_audio, &SignalAudio::listeningStopped, this, &SignalWindow::listeningStopped);
    connect(m_audio, &SignalAudio::reading, this, &SignalWindow::showReading);
    connect(&SettingsSignals::instance(), &SettingsSignals::levelsWaveformChanged, this, [this] {
        m_shape = toneShapeOf(AppSettings().levelsWaveform());
        // More than a new text: a tone that is playing takes on the new shape as well.
        toneChanged();
    });
    m_follow.setInterval(kFollowMilliseconds);
    connect(&m_follow, &QTimer::timeout, this, &SignalWindow::followInput);

    // Space plays and stops the tone from anywhere in the window, also on
    // its other buttons (their mnemonics press them); a field being typed
    // in keeps it.
    auto* play = new QAction(tr("Play or Stop the Tone"), this);
    play->setObjectName(QStringLiteral("ActPlayTone"));
    play->setShortcut(QKeySequence(Qt::Key_Space));
    play->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    connect(play, &QAction::triggered, this, &SignalWindow::togglePlaying);
    addAction(play);

    showTone();
    showPlayState();
    showListenState();
    btnPlayTone->setFocus();
    restoreKeptGeometry();
}

// The sound host is let go (it stops its streams and ends) before the window's parts go.
SignalWindow::~SignalWindow()
{
    // Read from the controls while they still exist; closeEvent stores the choices only for a
    // window that gets closed.
    keepChoices();
    delete m_audio;
}

void SignalWindow::createOutputControls()
{
    cbOutputDevice = makeChoice(this, "cbOutputDevice", tr("Output device"));
    sbToneFrequency = new QSpinBox(this);
    sbToneFrequency->setObjectName(QStringLiteral("sbToneFrequency"));
    sbToneFrequency->setAccessibleName(tr("Tone frequency"));
    sbToneFrequency->setRange(20, 20000);
    sbToneFrequency->setValue(997);
    sbToneFrequency->setSuffix(tr(" Hz"));
    sbToneFrequency->setAccelerated(true);
    cbToneChannels = makeChoice(this, "cbToneChannels", tr("Tone channels"));
    cbToneChannels->setMinimumContentsLength(8);
    cbToneChannels->addItem(tr("Left"), static_cast<int>(dsp::ToneChannels::Left));
    cbToneChannels->addItem(tr("Right"), static_cast<int>(dsp::ToneChannels::Right));
    cbToneChannels->addItem(tr("Both"), static_cast<int>(dsp::ToneChannels::Both));
    cbToneChannels->setCurrentIndex(2);
    btnPlayTone = makeButton(tr("&Play Tone"), "btnPlayTone", tr("Play or stop the tone"));
    // A click flips the checked state before togglePlaying runs, so every path there sets it again
    // to match what the tone really does.
    btnPlayTone->setCheckable(true);
    lblTone = makeLabel(this, "lblTone");
    lblNoOutput = makeLabel(this, "lblNoOutput");
    lblNoOutput->setText(tr("No audio output found"));
    lblNoOutput->setAlignment(Qt::AlignCenter);

    // Connected once the controls hold their first values, so filling them runs no handler. The
    // button uses clicked rather than toggled because setChecked in code emits only the latter,
    // and the state methods could otherwise start or stop the tone.
    connect(btnPlayTone, &QPushButton::clicked, this, &SignalWindow::togglePlaying);
    connect(sbToneFrequency, &QSpinBox::valueChanged, this, &SignalWindow::toneChanged);
    connect(cbToneChannels, &QComboBox::currentIndexChanged, this, &SignalWindow::toneChanged);
    connect(cbOutputDevice, &QComboBox::currentIndexChanged, this, [this] {
        // Another output while the tone plays: it moves there.
        const audio::Device* output = chosenOutput();
        // Set before showTone, whose check for full scale works out the peak at this rate.
        m_rate = output ? output->sampleRate : kDefaultRate;
        showTone();
        if (output && (m_playing || m_startingTone)) {
            const std::optional<double> level = toneDbfs();
            // Moves along with the tone; otherwise the next device list would judge it by the
            // output it has left.
            m_playingOn = output->id;
            m_audio->play(output->id, tone(), level.value_or(kSilence));
        }
    });
}

void SignalWindow::createInputControls()
{
    cbInputDevice = makeChoice(this, "cbInputDevice", tr("Input device"));
    cbMeterBallistics = makeChoice(this, "cbMeterBallistics", tr("Meter ballistics"));
    for (const dsp::Ballistics ballistics : {dsp::Ballistics::Fast, dsp::Ballistics::PpmType1, dsp::Ballistics::Vu})
        cbMeterBallistics->addItem(ballisticsName(ballistics), static_cast<int>(ballistics));
    btnListen = makeButton(tr("&Listen"), "btnListen", tr("Listen to the input or stop"));
    btnListen->setCheckable(true);
    m_meter = new controls::LevelMeterBar(this);
    m_meter->setObjectName(QStringLiteral("meterInput"));
    m_meter->setAccessibleName(tr("Input level meter"));
    m_meter->setToolTip(tr("Click the red mark to clear it"));
    lblMeterLevel = makeLabel(this, "lblMeterLevel");
    lblMeterPeak = makeLabel(this, "lblMeterPeak");
    // New texts 25 times a second: one line each, so that no new text lays
    // the window out again.
    for (QLabel* label : {lblMeterLevel, lblMeterPeak}) {
        label->setWordWrap(false);
        label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    }
    cbFollowInput = new QCheckBox(tr("Follo&w input"), this);
    cbFollowInput->setObjectName(QStringLiteral("cbFollowInput"));
    cbFollowInput->setAccessibleName(tr("Set the fader to the input's level"));
    lblNoInput = makeLabel(this, "lblNoInput");
    lblNoInput->setText(tr("No audio input found"));
    lblNoInput->setAlignment(Qt::AlignCenter);

    connect(btnListen, &QPushButton::clicked, this, &SignalWindow::toggleListening);
    connect(cbMeterBallistics, &QComboBox::currentIndexChanged, this,
            [this] { m_audio->setBallistics(static_cast<dsp::Ballistics>(cbMeterBallistics->currentData().toInt())); });
    connect(cbInputDevice, &QComboBox::currentIndexChanged, this, [this] {
        const audio::Device* input = chosenInput();
        // An input in use, or asked for, is exchanged for the new one at once; otherwise the
        // choice waits until toggleListening reads it.
        if (input && (m_listening || m_startingListen)) {
            m_listeningTo = input->id;
            m_audio->listen(input->id, static_cast<dsp::Ballistics>(cbMeterBallistics->currentData().toInt()));
        }
    });
    connect(m_meter, &controls::LevelMeterBar::clipMarkClicked, this, [this] {
        // Both steps are needed: showReading sets the mark again from the flags in each reading,
        // so clearing it only here would last until the next reading that still carries one.
        m_audio->resetClip();
        m_meter->setClipped(false);
    });
    connect(cbFollowInput, &QCheckBox::toggled, this, [this](bool on) {
        // The timer runs only with the box ticked and the meter running. A box ticked earlier is
        // picked up by listeningStarted.
        if (on && m_listening)
            m_follow.start();
        else
            m_follow.stop();
    });
}

void SignalWindow::createLayout()
{
    auto* output = new QWidget(this);
    auto* outputForm = new QFormLayout;
    outputForm->addRow(tr("&Output:"), cbOutputDevice);
    outputForm->addRow(tr("&Frequency:"), sbToneFrequency);
    outputForm->addRow(tr("&Channels:"), cbToneChannels);
    auto* playRow = new QHBoxLayout;
    playRow->addWidget(btnPlayTone);
    playRow->addWidget(lblTone, 1);
    auto* outputColumn = new QVBoxLayout(output);
    outputColumn->setContentsMargins(0, 0, 0, 0);
    outputColumn->addLayout(outputForm);
    outputColumn->addLayout(playRow);
    m_outputPages = makePages(this, output, lblNoOutput);

    auto* input = new QWidget(this);
    auto* inputForm = new QFormLayout;
    inputForm->addRow(tr("&Input:"), cbInputDevice);
    inputForm->addRow(tr("&Ballistics:"), cbMeterBallistics);
    auto* listenRow = new QHBoxLayout;
    listenRow->addWidget(btnListen);
    listenRow->addWidget(cbFollowInput);
    listenRow->addStretch(1);
    auto* inputColumn = new QVBoxLayout(input);
    inputColumn->setContentsMargins(0, 0, 0, 0);
    inputColumn->addLayout(inputForm);
    inputColumn->addLayout(listenRow);
    inputColumn->addWidget(m_meter);
    inputColumn->addWidget(lblMeterLevel);
    inputColumn->addWidget(lblMeterPeak);
    m_inputPages = makePages(this, input, lblNoInput);

    auto* outputBox = new QGroupBox(tr("Tone"), this);
    (new QVBoxLayout(outputBox))->addWidget(m_outputPages);
    auto* inputBox = new QGroupBox(tr("Input meter"), this);
    (new QVBoxLayout(inputBox))->addWidget(m_inputPages);
    lblSignalMessage = makeLabel(this, "lblSignalMessage");
    // Room kept for every text from the start, so that the window does not
    // grow past the screen's edge as the texts come.
    const int line = fontMetrics().height();
    lblTone->setMinimumHeight(2 * line);
    lblMeterLevel->setMinimumHeight(line);
    lblMeterPeak->setMinimumHeight(line);
    lblSignalMessage->setMinimumHeight(2 * line);

    auto* column = new QVBoxLayout(this);
    column->addWidget(outputBox);
    column->addWidget(inputBox);
    column->addWidget(lblSignalMessage);
    column->addStretch(1);
    QWidget* const order[] = {cbOutputDevice, sbToneFrequency,   cbToneChannels, btnPlayTone,
                              cbInputDevice,  cbMeterBallistics, btnListen,      cbFollowInput};
    for (std::size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);

    // Narrow enough to stand beside the main window on a screen 1600 wide.
    resize(QSize(400, sizeHint().height()));
}

void SignalWindow::fillDevices(const QList<audio::Device>& outputs, const QList<audio::Device>& inputs)
{
    // Set before the waiting requests are carried out below; without it togglePlaying and
    // toggleListening would only note them down again.
    m_devicesListed = true;
    m_outputs = outputs;
    m_inputs = inputs;
    const AppSettings::SignalChoices kept = AppSettings().signalChoices();
    fillChoice(cbOutputDevice, outputs, kept.outputId);
    fillChoice(cbInputDevice, inputs, kept.inputId);
    const audio::Device* output = chosenOutput();
    // fillChoice blocks the signals of the list, so its handler does not update the rate and it
    // has to be done here.
    m_rate = output ? output->sampleRate : kDefaultRate;
    m_outputPages->setCurrentIndex(outputs.isEmpty() ? 1 : 0);
    m_inputPages->setCurrentIndex(inputs.isEmpty() ? 1 : 0);

    // A device in use that went away: its stream is stopped here, whether
    // or not it has failed yet.
    if ((m_playing || m_startingTone) && !holds(outputs, m_playingOn)) {
        // The list may already show another device, but with its signals blocked the tone has not
        // moved there. The flags stay set until toneStopped reports the end, and an empty reason
        // there leaves the message below standing.
        m_audio->stopTone();
        say(tr("The output went away: the tone stopped."));
    }
    if ((m_listening || m_startingListen) && !holds(inputs, m_listeningTo)) {
        m_audio->stopListening();
        say(tr("The input went away: the meter stopped."));
    }
    // Asked for before there were lists: done now.
    if (std::exchange(m_playWhenListed, false))
        togglePlaying();
    // The exchange clears the request before acting on it, so it is carried out once and later
    // lists do not start the meter again.
    if (std::exchange(m_listenWhenListed, false))
        toggleListening();
}

// Restores everything but the devices, which have no entries yet; fillDevices looks up their
// stored ids when a list arrives.
void SignalWindow::restoreChoices()
{
    const AppSettings::SignalChoices kept = AppSettings().signalChoices();
    // The blockers keep the handlers from sending commands for values that are merely being
    // restored. Nothing is lost by it, since play and listen pass the current choices along when a
    // stream starts.
    const QSignalBlocker frequency(sbToneFrequency);
    sbToneFrequency->setValue(kept.frequency);
    const QSignalBlocker channels(cbToneChannels);
    // A stored value that is not among the entries gives -1, which becomes the first entry.
    cbToneChannels->setCurrentIndex(std::max(0, cbToneChannels->findData(static_cast<int>(kept.channels))));
    const QSignalBlocker ballistics(cbMeterBallistics);
    cbMeterBallistics->setCurrentIndex(std::max(0, cbMeterBallistics->findData(static_cast<int>(kept.ballistics))));
}

void SignalWindow::keepChoices() const
{
    AppSettings::SignalChoices choices;
    choices.outputId = cbOutputDevice->currentData().toByteArray();
    choices.inputId = cbInputDevice->currentData().toByteArray();
    choices.frequency = sbToneFrequency->value();
    choices.channels = static_cast<dsp::ToneChannels>(cbToneChannels->currentData().toInt());
    choices.ballistics = static_cast<dsp::Ballistics>(cbMeterBallistics->currentData().toInt());
    AppSettings().setSignalChoices(choices);
}

void SignalWindow::setReading(const WindowReading& reading)
{
    m_reading = reading;
    showTone();
}

std::optional<double> SignalWindow::toneDbfs() const
{
    return readingDbfs(m_reading);
}

dsp::Tone SignalWindow::tone() const
{
    dsp::Tone shape;
    shape.shape = m_shape;
    shape.frequency = sbToneFrequency->value();
    shape.channels = static_cast<dsp::ToneChannels>(cbToneChannels->currentData().toInt());
    return shape;
}

const audio::Device* SignalWindow::chosenOutput() const
{
    return deviceWithId(m_outputs, cbOutputDevice->currentData());
}

const audio::Device* SignalWindow::chosenInput() const
{
    return deviceWithId(m_inputs, cbInputDevice->currentData());
}

// Why the tone cannot play at `level`, or none. Its peak at 0 dBFS is worked
// out once for each tone and rate, and scaled: a fader step costs no more.
std::optional<QString> SignalWindow::refusal(std::optional<double> level)
{
    // The kept peak is tied to shape, frequency and rate. The channels are not compared, so
    // switching them reuses it.
    const dsp::Tone shape = tone();
    if (!m_peakAtZero || m_peakAtZero->tone.shape != shape.shape || m_peakAtZero->tone.frequency != shape.frequency ||
        m_peakAtZero->rate != m_rate)
        m_peakAtZero = PeakAtZero{shape, m_rate, dsp::tonePeak(shape, 0.0, m_rate)};
    // A kept peak of 1.4 at a level of -6 dBFS becomes 1.4 × 0.501 = 0.70 and plays, while at 0
    // dBFS it stays 1.4 and is refused. Without a level the 0.0 is never looked at, as toneRefusal
    // tests the level first.
    const double peak = level ? m_peakAtZero->peak * std::pow(10.0, *level / 20.0) : 0.0;
    return toneRefusal(level, peak, m_reading.decimalSeparator);
}

// What plays, or why nothing can; while it plays, the level follows.
void SignalWindow::showTone()
{
    const std::optional<double> level = toneDbfs();
    const dsp::Tone shape = tone();
    const std::optional<QString> refusal = this->refusal(level);
    // Reading `*level` is allowed only because a missing level always yields a refusal; the same
    // holds for the setLevel call at the end.
    lblTone->setText(refusal ? *refusal : toneText(shape, *level, m_reading.fullScaleDbu, m_reading.decimalSeparator));
    // Clears the message line only if it still shows a refusal from togglePlaying; other messages
    // stay.
    if (!refusal && m_refusalSaid)
        say(QString()); // the reading is back in range
    // A tone that is still starting counts too, so a fader moved in that time is not ignored.
    if (!m_playing && !m_startingTone)
        return;
    if (refusal)
        m_audio->setLevel(kSilence); // fades to silence and plays on, for the fader to come back
    else
        m_audio->setLevel(*level);
}

void SignalWindow::toneChanged()
{
    // showTone sends the level before the new tone goes out, so one that would pass full scale has
    // its level set to silence ahead of the change.
    showTone();
    if (m_playing || m_startingTone)
        m_audio->setTone(tone());
}

void SignalWindow::togglePlaying()
{
    if (!m_devicesListed) {
        // Before the first device list a press only notes the wish, and a second press takes it
        // back.
        m_playWhenListed = !m_playWhenListed;
        showPlayState();
        return;
    }
    // Includes a tone not yet confirmed, so a quick second press stops it instead of asking for
    // another.
    if (m_playing || m_startingTone) {
        m_audio->stopTone();
        btnPlayTone->setChecked(true); // until it has faded out
        return;
    }
    showTone();
    const std::optional<double> level = toneDbfs();
    const std::optional<QString> refusal = this->refusal(level);
    const audio::Device* output = chosenOutput();
    if (refusal || !output) {
        btnPlayTone->setChecked(false);
        say(refusal ? *refusal : tr("No audio output found"));
        // Must follow say, which clears this flag. It lets showTone remove the message once the
        // reading can be played.
        m_refusalSaid = refusal.has_value();
        return;
    }
    say(QString());
    // From here the tone counts as in use although toneStarted is still to come: a level change,
    // another output, a lost device and closing the window all act on it.
    m_startingTone = true;
    m_playingOn = output->id;
    m_audio->play(output->id, tone(), *level);
    showPlayState();
}

void SignalWindow::toneStarted()
{
    m_startingTone = false;
    m_playing = true;
    showPlayState();
}

void SignalWindow::toneStopped(const QString& reason)
{
    m_startingTone = false;
    m_playing = false;
    m_playingOn.clear();
    // A stop without a reason leaves the message line alone, so the text fillDevices wrote about a
    // lost output survives.
    if (!reason.isEmpty())
        say(tr("The tone stopped: %1").arg(reason));
    showPlayState();
}

void SignalWindow::toggleListening()
{
    if (!m_devicesListed) {
        m_listenWhenListed = !m_listenWhenListed;
        showListenState();
        return;
    }
    if (m_listening || m_startingListen) {
        // The flags and the button's text wait for listeningStopped; the click itself has already
        // unchecked the button.
        m_audio->stopListening();
        return;
    }
    const audio::Device* input = chosenInput();
    if (!input) {
        btnListen->setChecked(false);
        say(tr("No audio input found"));
        return;
    }
    say(QString());
    m_startingListen = true;
    m_listeningTo = input->id;
    m_audio->listen(input->id, static_cast<dsp::Ballistics>(cbMeterBallistics->currentData().toInt()));
    showListenState();
}

void SignalWindow::listeningStarted()
{
    m_startingListen = false;
    m_listening = true;
    // Restarted together with the clock: showReading stamps each level with the time since this
    // point, and levels from an earlier run would carry times that do not fit.
    m_steady.reset();
    m_listenClock.start();
    m_meter->setClipped(false);
    if (cbFollowInput->isChecked())
        m_follow.start();
    showListenState();
}

void SignalWindow::listeningStopped(const QString& reason)
{
    m_startingListen = false;
    m_listening = false;
    m_listeningTo.clear();
    m_follow.stop();
    // Forgotten so that followInput, when the timer next starts, cannot send a level from the
    // previous run before new readings have settled.
    m_steadyInputDbfs.reset();
    if (!reason.isEmpty())
        say(tr("The meter stopped: %1").arg(reason));
    showListenState();
}

void SignalWindow::showReading(const audio::MeterReading& reading)
{
    // A reading that comes after the stop would otherwise fill the meter that showListenState has
    // just emptied.
    if (!m_listening)
        return;
    QList<double> levels;
    QList<double> holds;
    bool clipped = false;
    const dsp::ChannelLevel* loudest = nullptr;
    for (const dsp::ChannelLevel& channel : reading.channels) {
        levels << channel.levelDbfs;
        holds << channel.peakHoldDbfs;
        clipped = clipped || channel.clipped;
        // Chosen by r.m.s. level, whatever ballistics the bar shows; on a tie the earlier channel
        // stays.
        if (!loudest || channel.rmsDbfs > loudest->rmsDbfs)
            loudest = &channel;
    }
    m_meter->setLevelsDbfs(levels);
    m_meter->setPeakHoldsDbfs(holds);
    m_meter->setClipped(clipped);
    // Without channels the lists are empty, and the max_element results below could not be
    // dereferenced.
    if (!loudest)
        return;
    // Nanoseconds become seconds: 250,000,000 gives 0.25. The result is empty while the level is
    // not steady, and followInput then does nothing.
    m_steadyInputDbfs = m_steady.add(static_cast<double>(m_listenClock.nsecsElapsed()) * 1e-9, loudest->rmsDbfs);
    const QString& separator = m_reading.decimalSeparator;
    // Level, peak and hold are each the highest of all channels, so the three may come from
    // different ones: with peaks of -3 and -1 dBFS the text shows -1, even if the first channel
    // has the higher level.
    const double levelDbfs = *std::max_element(levels.cbegin(), levels.cend());
    const double peak = std::max_element(reading.channels.cbegin(), reading.channels.cend(),
                                         [](const auto& a, const auto& b) { return a.peakDbfs < b.peakDbfs; })
                            ->peakDbfs;
    const double hold = *std::max_element(holds.cbegin(), holds.cend());
    lblMeterLevel->setText(tr("%1: %2").arg(cbMeterBallistics->currentText(),
                                            meterLevelText(levelDbfs, m_reading.fullScaleDbu, separator)));
    QString peakText = tr("Sample peak: %1").arg(meterLevelText(peak, m_reading.fullScaleDbu, separator));
    // A hold of minus infinity has nothing to show and is left out of the text.
    if (std::isfinite(hold))
        peakText += tr(", held %1 dBFS")
                        .arg(QString::fromStdString(level::signedFixed(hold, 2, separator.toStdString())));
    if (clipped)
        peakText += tr("; clipped");
    lblMeterPeak->setText(peakText);
}

// The loudest channel's r.m.s. level on the fader while it holds steady,
// through the path a typed level takes; nothing while the fader already
// stands there. An input that fades or stops leaves the fader at its last
// steady level.
void SignalWindow::followInput()
{
    if (!m_steadyInputDbfs)
        return;
    const level::FaderTarget target = dbfsFaderTarget(*m_steadyInputDbfs, m_reading);
    // Compares the voltage of the fader step, not that of the input, so an input wandering within
    // one step sends nothing. m_reading changes only through setReading; until it does, the same
    // target is sent again at each tick.
    if (!target.ok() || target.stepVolts == m_reading.volts)
        return;
    emit faderTargetChosen(target);
}

void SignalWindow::showPlayState()
{
    // A request still waiting for the device list shows as on, so that the button offers to take
    // it back.
    const bool on = m_playing || m_startingTone || m_playWhenListed;
    btnPlayTone->setChecked(on);
    // One access key for both, as for Listen.
    btnPlayTone->setText(on ? tr("Sto&p Tone") : tr("&Play Tone"));
}

void SignalWindow::showListenState()
{
    const bool on = m_listening || m_startingListen || m_listenWhenListed;
    btnListen->setChecked(on);
    btnListen->setText(on ? tr("Stop &Listening") : tr("&Listen"));
    // Emptied only when nothing runs or waits; while listening starts, the old texts stay until
    // the first reading replaces them.
    if (!on) {
        m_meter->setLevelsDbfs({});
        m_meter->setPeakHoldsDbfs({});
        lblMeterLevel->setText(tr("Not listening"));
        lblMeterPeak->clear();
    }
}

void SignalWindow::showEvent(QShowEvent* event)
{
    ToolWindow::showEvent(event);
    // Lets SignalAudio go on replacing a host that lists no device, which closeEvent turns off.
    m_audio->setSearching(true);
}

void SignalWindow::say(const QString& message)
{
    // A new message takes the refusal's place, so showTone must no longer clear the line when the
    // reading comes back in range.
    m_refusalSaid = false;
    lblSignalMessage->setText(message);
}

QString SignalWindow::textToCopy() const
{
    QStringList lines;
    for (const QLabel* label : {lblTone, lblMeterLevel, lblMeterPeak, lblSignalMessage})
        if (!label->text().isEmpty())
            lines << label->text();
    return lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

// Closed, it plays and meters nothing.
void SignalWindow::closeEvent(QCloseEvent* event)
{
    // Dropped first: a device list arriving after the window has closed would otherwise start the
    // tone or the meter.
    m_playWhenListed = false;
    m_listenWhenListed = false;
    if (m_playing || m_startingTone)
        m_audio->stopTone();
    if (m_listening || m_startingListen)
        m_audio->stopListening();
    // Unticking also stops the follow timer through the box's handler, without waiting for
    // listeningStopped, so no further fader target is sent once the window is closed.
    cbFollowInput->setChecked(false);
    m_audio->setSearching(false);
    keepChoices();
    ToolWindow::closeEvent(event);
}

} // namespace ui
