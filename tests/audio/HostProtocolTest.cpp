// The window's commands and the sound host's events, a JSON line each:
// every kind comes back as it went, silence included, and what is not a
// message (a broken line, an unknown kind, a value out of range, a line past
// the bound) is none.
#include "audio/HostProtocol.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using audio::host::Command;
using audio::host::CommandKind;
using audio::host::Event;
using audio::host::EventKind;

namespace {

// JSON has no number for infinity, so silence is the level a plain JSON number cannot carry. It is
// sent below both as a command's level and in a reading's channel.
constexpr double kSilence = -std::numeric_limits<double>::infinity();

// Levels are compared exactly, with no tolerance: -0.1 has no exact binary form, so the line must
// carry enough digits to give the same double again. Silence matches only silence, and a NaN
// matches nothing, not even another NaN.
bool sameLevel(double a, double b)
{
    return a == b || (std::isinf(a) && std::isinf(b) && a < 0 && b < 0);
}

} // namespace

TEST(HostProtocol, CommandsComeBackAsTheyWent)
{
    dsp::Tone square;
    square.shape = level::WaveShape::Square;
    square.frequency = 1234.5;
    square.channels = dsp::ToneChannels::Right;
    // A row holds kind, device, tone, level and ballistics, and the loop compares them all
    // whatever the kind. Fields that don't matter to a kind stand at {}, 0.0 or Fast and must come
    // back as just that. The second device name has quotes, which JSON must escape, and a letter
    // of two bytes in UTF-8.
    const Command commands[] = {
        {CommandKind::Play, "veltara_test_output", square, -18.25, dsp::Ballistics::Fast},
        {CommandKind::Play, "sink \"with\" quotes \xc3\xa4", {}, kSilence, dsp::Ballistics::Fast},
        {CommandKind::SetLevel, {}, {}, kSilence, dsp::Ballistics::Fast},
        {CommandKind::SetLevel, {}, {}, -0.1, dsp::Ballistics::Fast},
        {CommandKind::SetTone, {}, square, 0.0, dsp::Ballistics::Fast},
        {CommandKind::StopTone, {}, {}, 0.0, dsp::Ballistics::Fast},
        {CommandKind::Listen, "veltara_test_input", {}, 0.0, dsp::Ballistics::Vu},
        {CommandKind::SetBallistics, {}, {}, 0.0, dsp::Ballistics::PpmType1},
        {CommandKind::ResetClip, {}, {}, 0.0, dsp::Ballistics::Fast},
        {CommandKind::StopListening, {}, {}, 0.0, dsp::Ballistics::Fast},
    };
    for (const Command& sent : commands) {
        const QByteArray line = audio::host::encode(sent);
        SCOPED_TRACE(line.toStdString());
        // LineSplitter cuts at the newline, so a message sent without one would look like half a
        // line to its reader.
        ASSERT_TRUE(line.endsWith('\n'));
        EXPECT_EQ(line.count('\n'), 1);
        // The newline is still on the line here, so the decoder has to accept it; LineSplitter
        // hands its lines out without one.
        const std::optional<Command> got = audio::host::decodeCommand(line);
        ASSERT_TRUE(got);
        EXPECT_EQ(got->kind, sent.kind);
        EXPECT_EQ(got->deviceId, sent.deviceId);
        EXPECT_EQ(got->tone.shape, sent.tone.shape);
        EXPECT_EQ(got->tone.frequency, sent.tone.frequency);
        EXPECT_EQ(got->tone.channels, sent.tone.channels);
        EXPECT_TRUE(sameLevel(got->dbfs, sent.dbfs)) << got->dbfs;
        EXPECT_EQ(got->ballistics, sent.ballistics);
    }
}

TEST(HostProtocol, EventsComeBackAsTheyWent)
{
    Event devices;
    devices.kind = EventKind::Devices;
    devices.outputs = {{"out.a", QStringLiteral("Out A \u00e4"), true, 48000}, {"out.b", "Out B", false, 44100}};
    devices.inputs = {{"in.a", "In A", false, 96000}};
    Event noDevices;
    noDevices.kind = EventKind::Devices;
    Event stopped;
    stopped.kind = EventKind::ToneStopped;
    // The quotes and the line break inside the text must be escaped. A raw break would make two
    // newlines of one and cut the event in half.
    stopped.reason = QStringLiteral("The output \"went\" away.\nReally.");
    Event reading;
    reading.kind = EventKind::Reading;
    // The second channel is silent in all four levels yet clipped, so the flag has to travel on
    // its own and cannot be worked out from the levels.
    reading.reading.channels = {{-20.0, -19.5, -17.0, -3.0, false}, {kSilence, kSilence, kSilence, kSilence, true}};
    std::vector<Event> events = {devices, noDevices, stopped, reading};
    // These kinds carry no data, so the comparison below expects their reason, lists and channels
    // to come back as a fresh Event has them.
    for (const EventKind kind : {EventKind::ToneStarted, EventKind::Listening, EventKind::ListeningStopped,
                                 EventKind::ServerLost, EventKind::Alive}) {
        Event plain;
        plain.kind = kind;
        events.push_back(plain);
    }

    for (const Event& sent : events) {
        const QByteArray line = audio::host::encode(sent);
        SCOPED_TRACE(line.toStdString());
        EXPECT_EQ(line.count('\n'), 1);
        const std::optional<Event> got = audio::host::decodeEvent(line);
        ASSERT_TRUE(got);
        EXPECT_EQ(got->kind, sent.kind);
        EXPECT_EQ(got->reason, sent.reason);
        // The sizes are asserted first because the loop below indexes the decoded lists by the
        // sizes of the sent ones.
        ASSERT_EQ(got->outputs.size(), sent.outputs.size());
        ASSERT_EQ(got->inputs.size(), sent.inputs.size());
        // One index runs over both lists, outputs first. With two outputs and one input, i = 0 and
        // 1 are outputs and i = 2 is inputs.at(0).
        for (qsizetype i = 0; i < sent.outputs.size() + sent.inputs.size(); ++i) {
            const bool output = i < sent.outputs.size();
            const audio::Device& a = output ? got->outputs.at(i) : got->inputs.at(i - sent.outputs.size());
            const audio::Device& b = output ? sent.outputs.at(i) : sent.inputs.at(i - sent.outputs.size());
            EXPECT_EQ(a.id, b.id);
            EXPECT_EQ(a.description, b.description);
            EXPECT_EQ(a.isDefault, b.isDefault);
            EXPECT_EQ(a.sampleRate, b.sampleRate);
        }
        ASSERT_EQ(got->reading.channels.size(), sent.reading.channels.size());
        for (std::size_t i = 0; i < sent.reading.channels.size(); ++i) {
            const dsp::ChannelLevel& a = got->reading.channels[i];
            const dsp::ChannelLevel& b = sent.reading.channels[i];
            EXPECT_TRUE(sameLevel(a.rmsDbfs, b.rmsDbfs) && sameLevel(a.levelDbfs, b.levelDbfs) &&
                        sameLevel(a.peakDbfs, b.peakDbfs) && sameLevel(a.peakHoldDbfs, b.peakHoldDbfs));
            EXPECT_EQ(a.clipped, b.clipped);
        }
    }
}

TEST(HostProtocol, WhatIsNoMessageDecodesToNone)
{
    // Several of these are valid JSON and fail only on their content: a missing field, a number
    // outside its enumeration, or an array where an object belongs.
    const char* const lines[] = {
        "",
        "not json",
        "{\"kind\":\"play\"}",                           // no device, tone or level
        "{\"kind\":\"explode\"}",                        // no such kind
        "{\"kind\":\"setBallistics\",\"ballistics\":7}", // no such ballistics
        "{\"kind\":\"setTone\",\"tone\":{\"shape\":-1,\"frequency\":997,\"channels\":2}}",
        "[\"play\"]",
        "{\"kind\":\"toneStarted\"}", // an event, not a command
    };
    for (const char* line : lines)
        EXPECT_FALSE(audio::host::decodeCommand(line)) << line;
    // The two directions do not mix: a command is no event, just as toneStarted above is no
    // command.
    EXPECT_FALSE(audio::host::decodeEvent("{\"kind\":\"play\",\"device\":\"x\"}"));
    // One bad entry, here an id that is a number, voids the whole event; the list is not returned
    // without it.
    EXPECT_FALSE(audio::host::decodeEvent("{\"kind\":\"devices\",\"outputs\":[{\"id\":1}],\"inputs\":[]}"));
}

TEST(HostProtocol, LinesAreSplitAcrossReadsAndBounded)
{
    audio::host::LineSplitter lines;
    lines.append("{\"kind\":\"stopTone\"}\n{\"kind\":");
    ASSERT_EQ(lines.next(), QByteArray("{\"kind\":\"stopTone\"}"));
    EXPECT_FALSE(lines.next()); // half a line waits for the rest
    lines.append("\"resetClip\"}\n");
    EXPECT_EQ(lines.next(), QByteArray("{\"kind\":\"resetClip\"}"));
    // Waiting for the rest of a line is no failure; only a line past the bound is.
    EXPECT_FALSE(lines.failed());

    // A line past the bound, with or without its end, is a fault for good.
    for (const bool ended : {false, true}) {
        audio::host::LineSplitter bounded;
        // One byte over the bound is enough. With its newline the line is complete and is still
        // refused, so the bound holds for whole lines as well as for a buffer that keeps growing.
        bounded.append(QByteArray(audio::host::kMaxLineBytes + 1, 'x') + (ended ? "\n" : ""));
        EXPECT_FALSE(bounded.next());
        EXPECT_TRUE(bounded.failed());
        // This line alone would be valid. It is not handed out, so after a failure a reader needs
        // a new splitter to go on.
        bounded.append("{\"kind\":\"stopTone\"}\n");
        EXPECT_FALSE(bounded.next());
    }
}
