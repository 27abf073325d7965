#include "cli/PlayCommand.h"

#include "audio/AudioFormats.h"
#include "audio/TonePlayer.h"
#include "cli/CommandInputs.h"
#include "cli/Program.h"
#include "cli/StopSignals.h"
#include "level/Alignments.h"
#include "level/LevelSheet.h"
#include "level/NumberText.h"
#include "dsp/ToneGenerator.h"

#include <QAudioDevice>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QMediaDevices>
#include <QTimer>

#include <algorithm>
#include <cmath>

namespace cli {
namespace {

// The tone the options ask for.
struct PlayTone {
    dsp::Tone shape;
    double rmsDbfs = 0.0;
    double fullScaleDbu = 0.0;
    bool sineForCrestFactor = false; // --crest-factor names no shape to play
};

// The level as --write-tone reads it; refusals (0 V has no level) are thrown.
PlayTone toneOf(const Options& options, std::string_view separator)
{
    const level::ConversionSettings settings = baseSettings(options, separator);
    PlayTone tone;
    tone.rmsDbfs = quantityIn(options.quantity, level::plainUnit(level::QuantityKind::dBFS), settings, separator,
                              "the tone's level");
    tone.fullScaleDbu = settings.fullScaleDbu;
    tone.sineForCrestFactor = settings.waveform.shape == level::WaveShape::CrestFactor;
    tone.shape.shape = tone.sineForCrestFactor ? level::WaveShape::Sine : settings.waveform.shape;
    tone.shape.frequency = options.frequency.value_or(tone.shape.frequency);
    tone.shape.channels = options.playChannels.value_or(dsp::ToneChannels::Both);
    return tone;
}

// "Playing 997 Hz sine, -18.00 dBFS (0.00 dBu at EBU R68) on Speakers; Ctrl+C stops it"
std::string playingLine(const PlayTone& tone, std::optional<double> seconds, const std::string& device,
                        std::string_view separator)
{
    const char* side = tone.shape.channels == dsp::ToneChannels::Left    ? " on the left"
                       : tone.shape.channels == dsp::ToneChannels::Right ? " on the right"
                                                                         : "";
    std::string line = "Playing " + level::plainNumber(tone.shape.frequency, separator) + " Hz " +
                       std::string(level::waveformName(tone.shape.shape)) +
                       (tone.sineForCrestFactor ? " (a crest factor has no waveform to play)" : "") + ", " +
                       level::signedFixed(tone.rmsDbfs, 2, separator) + " dBFS (" +
                       level::signedFixed(tone.rmsDbfs + tone.fullScaleDbu, 2, separator) + " dBu at " +
                       level::alignmentText(tone.fullScaleDbu, separator) + ")" + side + " on " + printable(device);
    if (seconds)
        line += " for " + level::plainNumber(*seconds, separator) + " s";
    return line + "; Ctrl+C stops it\n";
}

// The player's reason ("The output could not be opened.") as the end of a line.
std::string clauseOf(const QString& reason)
{
    QString clause = reason.trimmed();
    if (clause.endsWith(QLatin1Char('.')))
        clause.chop(1);
    if (clause.size() > 1 && clause.at(1).isLower())
        clause[0] = clause.at(0).toLower();
    return printable(clause.toStdString());
}

// Qt Multimedia's own warnings (a sound server it cannot reach) would stand
// beside this program's one line; what it found is said in that line.
void quietQtMessages(QtMsgType, const QMessageLogContext&, const QString&) {}

// The longest a QTimer waits at once; a longer --duration is waited in steps.
constexpr qint64 kTimerStepMs = qint64{3600} * 1000;

} // namespace

int runPlay(const Options& options, const TextStyle& style, Sink& out, Sink& errors)
{
    const std::string_view separator = style.decimalSeparator;
    const auto refuse = [&errors](const std::string& message) {
        errors.write(errorLine(message) + "\n");
        return 2;
    };
    PlayTone tone;
    try {
        tone = toneOf(options, separator);
    } catch (const Failure& failure) {
        return refuse(failure.message);
    }

    StopSignals stopSignals; // before Qt starts a thread
    if (!stopSignals.error().empty())
        return refuse("cannot watch for Ctrl+C: " + stopSignals.error());
    qInstallMessageHandler(quietQtMessages);
    int argc = 1;
    char name[] = "veltara-level";
    char* argv[] = {name, nullptr};
    QCoreApplication app(argc, argv);

    const QAudioDevice device = QMediaDevices::defaultAudioOutput();
    const QAudioFormat format = audio::streamFormat(device);
    if (device.isNull() || !format.isValid())
        return refuse("no audio output found");
    const double peak = dsp::tonePeak(tone.shape, tone.rmsDbfs, format.sampleRate());
    if (peak > 1.0)
        return refuse("the tone would pass full scale: its peak would be " +
                      level::signedFixed(20.0 * std::log10(peak), 2, separator) + " dBFS");

    audio::TonePlayer player;
    int status = 0;
    // After stop() with no reason; a device or sound server that failed gives one.
    QObject::connect(&player, &audio::TonePlayer::stopped, &app, [&](const QString& reason) {
        if (!reason.isEmpty()) {
            errors.write(errorLine("the output stopped: " + clauseOf(reason)) + "\n");
            status = 1;
        }
        QCoreApplication::exit(status);
    });
    // --duration counts from the first sound, which a suspended output may
    // be slow to give; then the tone fades out.
    QTimer end;
    end.setSingleShot(true);
    end.setTimerType(Qt::PreciseTimer);
    QDeadlineTimer deadline;
    QObject::connect(&end, &QTimer::timeout, &app, [&] {
        const qint64 left = deadline.remainingTime();
        if (left == 0)
            player.stop();
        else
            end.start(static_cast<int>(std::min(left, kTimerStepMs)));
    });
    QObject::connect(&player, &audio::TonePlayer::started, &app, [&] {
        out.write(playingLine(tone, options.duration, device.description().toStdString(), separator));
        out.flush();
    });
    QObject::connect(&player, &audio::TonePlayer::sounding, &app, [&] {
        if (!options.duration)
            return;
        // Past a thousand years it is as good as endless, and fits a qint64 of milliseconds.
        const double ms = std::min(*options.duration, 3.0e10) * 1000.0;
        deadline = QDeadlineTimer(static_cast<qint64>(std::llround(ms)), Qt::PreciseTimer);
        end.start(0);
    });
    stopSignals.watch(&app, [&player] { player.stop(); });

    player.play(device, tone.shape, tone.rmsDbfs);
    if (!player.isPlaying())
        return status; // it said why
    return QCoreApplication::exec();
}

} // namespace cli
