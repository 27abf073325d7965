/*
 * Turns commands and events into single lines of JSON and back, and cuts an arriving byte stream
 * into such lines. Encoding writes the kind and just the fields that kind uses; decoding looks the
 * kind up first and then demands the same fields, so the two sides must be changed together. The
 * helpers report bad input by throwing, and the two decode functions turn each such exception into
 * an empty result. LineSplitter comes before decoding: bytes are appended, then next() is called
 * until it gives nothing.
 */
#include "audio/HostProtocol.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <limits>

namespace audio::host {
namespace {

using nlohmann::json;

// Indexed by the enum's value, so the order must be that of CommandKind: Listen is 4 and finds
// "listen". A kind inserted in one place alone would shift the names after it.
constexpr const char* kCommandNames[] = {"play",   "setLevel",      "setTone",   "stopTone",
                                         "listen", "setBallistics", "resetClip", "stopListening"};
// Bound to the order of EventKind in the same way.
constexpr const char* kEventNames[] = {"devices", "toneStarted",      "toneStopped", "listening",
                                       "reading", "listeningStopped", "serverLost",  "alive"};

// The position of the name in the table is the enum's value, the reverse of the lookup in
// encode().
template <typename Kind, std::size_t N>
std::optional<Kind> kindNamed(const std::string& name, const char* const (&names)[N])
{
    for (std::size_t i = 0; i < N; ++i)
        if (name == names[i])
            return static_cast<Kind>(i);
    return std::nullopt;
}

// JSON has no infinity: silence and "no level" go as null.
json level(double dbfs)
{
    return std::isfinite(dbfs) ? json(dbfs) : json(nullptr);
}

// Whatever is not a number reads as silence, so the null written for -infinity comes back as
// -infinity.
double levelOf(const json& value)
{
    return value.is_number() ? value.get<double>() : -std::numeric_limits<double>::infinity();
}

std::string text(const QString& value)
{
    return value.toStdString();
}

QString qtext(const json& value)
{
    return QString::fromStdString(value.get<std::string>());
}

json deviceJson(const Device& device)
{
    return {{"id", device.id.toStdString()},
            {"description", text(device.description)},
            {"isDefault", device.isDefault},
            {"sampleRate", device.sampleRate}};
}

Device deviceOf(const json& value)
{
    Device device;
    device.id = QByteArray::fromStdString(value.at("id").get<std::string>());
    device.description = qtext(value.at("description"));
    device.isDefault = value.at("isDefault").get<bool>();
    device.sampleRate = value.at("sampleRate").get<int>();
    return device;
}

// One faulty device throws out of the loop, and the whole event is then given up rather than a
// shortened list passed on.
QList<Device> devicesOf(const json& value)
{
    QList<Device> devices;
    for (const json& device : value)
        devices << deviceOf(device);
    return devices;
}

// Shape and channels travel as enum numbers, not names, so both processes must agree on the
// enumerators' values.
json toneJson(const dsp::Tone& tone)
{
    return {{"shape", static_cast<int>(tone.shape)},
            {"frequency", tone.frequency},
            {"channels", static_cast<int>(tone.channels)}};
}

// Checks the number before the cast, since a cast alone would accept one that names no enumerator.
// `last` must be the highest enumerator: one added after it is refused until the callers pass the
// new one.
template <typename Enum>
Enum enumOf(const json& value, Enum last)
{
    const int n = value.get<int>();
    if (n < 0 || n > static_cast<int>(last))
        throw std::out_of_range("no such value");
    return static_cast<Enum>(n);
}

dsp::Tone toneOf(const json& value)
{
    dsp::Tone tone;
    tone.shape = enumOf(value.at("shape"), level::WaveShape::CrestFactor);
    tone.frequency = value.at("frequency").get<double>();
    tone.channels = enumOf(value.at("channels"), dsp::ToneChannels::Both);
    return tone;
}

QByteArray line(const json& value)
{
    // dump() without an indent writes no line breaks and escapes those inside strings, so the '\n'
    // added here is the only one and marks the end of the message.
    return QByteArray::fromStdString(value.dump()) + '\n';
}

json parsed(const QByteArray& line)
{
    // A '\n' left at the end is white space to the parser; malformed text throws.
    return json::parse(line.constData(), line.constData() + line.size());
}

} // namespace

QByteArray encode(const Command& command)
{
    json value = {{"kind", kCommandNames[static_cast<int>(command.kind)]}};
    switch (command.kind) {
    case CommandKind::Play:
        value["device"] = command.deviceId.toStdString();
        value["tone"] = toneJson(command.tone);
        value["dbfs"] = level(command.dbfs);
        break;
    case CommandKind::SetLevel:
        value["dbfs"] = level(command.dbfs);
        break;
    case CommandKind::SetTone:
        value["tone"] = toneJson(command.tone);
        break;
    case CommandKind::Listen:
        value["device"] = command.deviceId.toStdString();
        value["ballistics"] = static_cast<int>(command.ballistics);
        break;
    case CommandKind::SetBallistics:
        value["ballistics"] = static_cast<int>(command.ballistics);
        break;
    case CommandKind::StopTone:
    case CommandKind::ResetClip:
    case CommandKind::StopListening:
        break;
    }
    return line(value);
}

QByteArray encode(const Event& event)
{
    json value = {{"kind", kEventNames[static_cast<int>(event.kind)]}};
    switch (event.kind) {
    case EventKind::Devices: {
        json outputs = json::array();
        for (const Device& device : event.outputs)
            outputs.push_back(deviceJson(device));
        json inputs = json::array();
        for (const Device& device : event.inputs)
            inputs.push_back(deviceJson(device));
        value["outputs"] = outputs;
        value["inputs"] = inputs;
        break;
    }
    case EventKind::ToneStopped:
    case EventKind::ListeningStopped:
        value["reason"] = text(event.reason);
        break;
    case EventKind::Reading: {
        json channels = json::array();
        for (const dsp::ChannelLevel& channel : event.reading.channels)
            channels.push_back({{"rmsDbfs", level(channel.rmsDbfs)},
                                {"levelDbfs", level(channel.levelDbfs)},
                                {"peakDbfs", level(channel.peakDbfs)},
                                {"peakHoldDbfs", level(channel.peakHoldDbfs)},
                                {"clipped", channel.clipped}});
        value["channels"] = channels;
        break;
    }
    case EventKind::ToneStarted:
    case EventKind::Listening:
    case EventKind::ServerLost:
    case EventKind::Alive:
        break;
    }
    return line(value);
}

std::optional<Command> decodeCommand(const QByteArray& line)
{
    try {
        const json value = parsed(line);
        const std::optional<CommandKind> kind = kindNamed<CommandKind>(value.at("kind").get<std::string>(),
                                                                       kCommandNames);
        if (!kind)
            return std::nullopt;
        Command command;
        command.kind = *kind;
        // These conditions mirror the switch in encode(). A missing field makes at() throw and the
        // command is refused; fields the kind does not use are not looked at.
        if (*kind == CommandKind::Play || *kind == CommandKind::Listen)
            command.deviceId = QByteArray::fromStdString(value.at("device").get<std::string>());
        if (*kind == CommandKind::Play || *kind == CommandKind::SetTone)
            command.tone = toneOf(value.at("tone"));
        if (*kind == CommandKind::Play || *kind == CommandKind::SetLevel)
            command.dbfs = levelOf(value.at("dbfs"));
        if (*kind == CommandKind::Listen || *kind == CommandKind::SetBallistics)
            command.ballistics = enumOf(value.at("ballistics"), dsp::Ballistics::Vu);
        return command;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

std::optional<Event> decodeEvent(const QByteArray& line)
{
    try {
        const json value = parsed(line);
        const std::optional<EventKind> kind = kindNamed<EventKind>(value.at("kind").get<std::string>(), kEventNames);
        if (!kind)
            return std::nullopt;
        Event event;
        event.kind = *kind;
        if (*kind == EventKind::Devices) {
            event.outputs = devicesOf(value.at("outputs"));
            event.inputs = devicesOf(value.at("inputs"));
        }
        // The reason must be present even when it is empty, which is how a requested stop is told
        // from a failure.
        if (*kind == EventKind::ToneStopped || *kind == EventKind::ListeningStopped)
            event.reason = qtext(value.at("reason"));
        if (*kind == EventKind::Reading)
            for (const json& channel : value.at("channels"))
                event.reading.channels.push_back({levelOf(channel.at("rmsDbfs")), levelOf(channel.at("levelDbfs")),
                                                  levelOf(channel.at("peakDbfs")), levelOf(channel.at("peakHoldDbfs")),
                                                  channel.at("clipped").get<bool>()});
        return event;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

void LineSplitter::append(const QByteArray& bytes)
{
    if (m_failed)
        return;
    m_pending += bytes;
}

// An empty result means either that no whole line is there yet or that the splitter has failed, so
// callers ask failed() once the loop ends. Lines that came before an overlong one are still handed
// out first.
std::optional<QByteArray> LineSplitter::next()
{
    if (m_failed)
        return std::nullopt;
    const qsizetype end = m_pending.indexOf('\n');
    if (end < 0) {
        // Without this limit a sender that never ends its line would make the buffer grow on and
        // on. Exactly kMaxLineBytes may still wait for its '\n'.
        if (m_pending.size() > kMaxLineBytes) {
            m_failed = true;
            m_pending.clear();
        }
        return std::nullopt;
    }
    // An overlong line can also arrive complete, its '\n' included, and so pass the check above.
    if (end > kMaxLineBytes) {
        m_failed = true;
        m_pending.clear();
        return std::nullopt;
    }
    QByteArray line = m_pending.left(end);
    // The '\n' goes too: from "a\nbc" the line is "a" and "bc" stays for the next call. An empty
    // line is returned as an empty array, which then fails to decode.
    m_pending.remove(0, end + 1);
    return line;
}

} // namespace audio::host
