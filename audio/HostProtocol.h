#pragma once

#include "audio/MeterReading.h"
#include "dsp/LevelMeter.h"
#include "dsp/ToneGenerator.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

// What the "Signal" window and its sound host (veltara-audio, a process of
// its own) say to each other: a JSON object a line, commands on the host's
// stdin and events on its stdout. Each kind is one "kind" text; a line that
// does not decode is no message.
namespace audio {

// A device as the host lists it.
struct Device {
    QByteArray id;
    QString description;
    bool isDefault = false;
    int sampleRate = 0; // the rate a stream on it is opened at
};

namespace host {

// The longest line either side reads; a longer one is a fault of the other side.
inline constexpr qsizetype kMaxLineBytes = 256 * 1024;

enum class CommandKind { Play, SetLevel, SetTone, StopTone, Listen, SetBallistics, ResetClip, StopListening };

struct Command {
    CommandKind kind = CommandKind::StopTone;
    QByteArray deviceId;                                // Play, Listen
    dsp::Tone tone;                                     // Play, SetTone
    double dbfs = 0.0;                                  // Play, SetLevel; -infinity is silence
    dsp::Ballistics ballistics = dsp::Ballistics::Fast; // Listen, SetBallistics
};

// Alive: sent four times a second when there is nothing else to say, so
// that a host that has stopped answering is known by its silence.
enum class EventKind { Devices, ToneStarted, ToneStopped, Listening, Reading, ListeningStopped, ServerLost, Alive };

struct Event {
    EventKind kind = EventKind::ServerLost;
    QList<Device> outputs; // Devices
    QList<Device> inputs;  // Devices
    QString reason;        // ToneStopped, ListeningStopped: empty when asked to stop
    MeterReading reading;  // Reading
};

// One line each, with its '\n'.
QByteArray encode(const Command& command);
QByteArray encode(const Event& event);
// A line (its '\n' or not); none when it is not a message of that side.
std::optional<Command> decodeCommand(const QByteArray& line);
std::optional<Event> decodeEvent(const QByteArray& line);

// Splits what arrives into lines, holding an unfinished one; a line past
// kMaxLineBytes makes it fail for good.
class LineSplitter {
public:
    void append(const QByteArray& bytes);
    std::optional<QByteArray> next();
    bool failed() const { return m_failed; }

private:
    QByteArray m_pending;
    bool m_failed = false;
};

} // namespace host
} // namespace audio
