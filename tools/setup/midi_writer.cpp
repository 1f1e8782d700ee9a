/*
 * Turns a tune into the bytes of a MIDI file. Both voices are first expanded into events with
 * absolute ticks, gathered in one list and sorted by time. The sorted events are then written with
 * the time distances MIDI expects, and the headers are built afterwards because the track's byte
 * count has to stand in front of it.
 */
#include "tools/setup/midi_writer.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <vector>

namespace vestaro::setup::midi {

namespace {

struct Event {
    long tick;
    int order;  // note-offs before note-ons at the same tick
    QByteArray bytes;
};

void putBig32(QByteArray& out, quint32 value) {
    for (int shift = 24; shift >= 0; shift -= 8) out.append(char((value >> shift) & 0xFF));
}

void putBig16(QByteArray& out, quint16 value) {
    out.append(char(value >> 8));
    out.append(char(value & 0xFF));
}

// A variable-length quantity: 7 bits per byte, most significant first, high bit on all but the last.
void putVarLength(QByteArray& out, quint32 value) {
    // 200 ticks give 0x48 with 0x81 put in front of it; a distance of zero still takes one byte.
    QByteArray bytes(1, char(value & 0x7F));
    while (value >>= 7) bytes.prepend(char((value & 0x7F) | 0x80));
    out.append(bytes);
}

QByteArray bytes(std::initializer_list<int> values) {
    QByteArray out;
    for (int value : values) out.append(char(value & 0xFF));
    return out;
}

void addVoice(std::vector<Event>& events, const std::vector<synth::Note>& notes, int channel) {
    long tick = 0;
    for (const synth::Note& note : notes) {
        const long length = std::lround(note.beats * kTicksPerBeat);
        // A rest writes no event but still moves the tick on, so the next note starts on time;
        // half a beat is 48 ticks.
        if (note.pitch > 0) {
            events.push_back({tick, 1, bytes({0x90 | channel, note.pitch, kVelocity})});
            events.push_back({tick + length, 0, bytes({0x80 | channel, note.pitch, 0})});
        }
        tick += length;
    }
}

}  // namespace

QByteArray encode(const synth::Tune& tune) {
    std::vector<Event> events;
    // Tempo 120 gives 500000, stored as 07 A1 20. The tempo must not be zero, and below 4 the
    // result no longer fits the three bytes.
    const quint32 microsPerBeat = quint32(60'000'000 / tune.tempo);
    events.push_back(
        {0, -1,
         bytes({0xFF, 0x51, 3, int(microsPerBeat >> 16), int(microsPerBeat >> 8), int(microsPerBeat)})});
    events.push_back({0, -1, bytes({0xC0 | kMelodyChannel, tune.program & 0x7F})});
    events.push_back({0, -1, bytes({0xC0 | kBassChannel, kBassProgram})});
    addVoice(events, tune.melody, kMelodyChannel);
    addVoice(events, tune.bass, kBassChannel);
    // With note-offs first, a pitch struck again at the same tick is not silenced by the end of
    // its previous note.
    std::stable_sort(events.begin(), events.end(), [](const Event& a, const Event& b) {
        return a.tick != b.tick ? a.tick < b.tick : a.order < b.order;
    });

    QByteArray track;
    long previous = 0;
    for (const Event& event : events) {
        putVarLength(track, quint32(event.tick - previous));
        track.append(event.bytes);
        previous = event.tick;
    }
    // The track ends at its last event, so a closing rest adds no time.
    putVarLength(track, 0);
    track.append(bytes({0xFF, 0x2F, 0}));  // end of track

    QByteArray file("MThd");
    putBig32(file, kHeaderLength);
    putBig16(file, 0);  // format 0
    putBig16(file, 1);  // one track
    putBig16(file, kTicksPerBeat);
    file.append("MTrk");
    putBig32(file, quint32(track.size()));
    file.append(track);
    return file;
}

}  // namespace vestaro::setup::midi
