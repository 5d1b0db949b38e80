#pragma once

// Short sound files made by the tests themselves: a wave file of a tone and a MIDI file of a
// few notes.
#include <QByteArray>
#include <QFile>
#include <QList>
#include <QString>
#include <QtEndian>
#include <cmath>

namespace orvana::test {

namespace detail {
inline void appendLE(QByteArray &out, quint32 value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out.append(char((value >> (8 * i)) & 0xff));
}
inline void appendBE(QByteArray &out, quint32 value, int bytes)
{
    for (int i = bytes - 1; i >= 0; --i)
        out.append(char((value >> (8 * i)) & 0xff));
}
inline QByteArray variableLength(quint32 value)
{
    QByteArray out(1, char(value & 0x7f));
    while (value >>= 7)
        out.prepend(char((value & 0x7f) | 0x80));
    return out;
}
inline bool writeFile(const QString &path, const QByteArray &data)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(data) == data.size();
}
} // namespace detail

/// A mono 16-bit wave file of @p ms milliseconds of a quiet 440 Hz tone.
inline bool writeWaveFile(const QString &path, int ms, int rate = 8000)
{
    using namespace detail;
    const int frames = int(qint64(rate) * ms / 1000);
    QByteArray samples;
    for (int i = 0; i < frames; ++i)
        appendLE(samples, quint16(qint16(2000 * std::sin(2 * M_PI * 440 * i / rate))), 2);
    QByteArray out("RIFF");
    appendLE(out, 36 + samples.size(), 4);
    out += "WAVEfmt ";
    appendLE(out, 16, 4);
    appendLE(out, 1, 2); // PCM
    appendLE(out, 1, 2); // mono
    appendLE(out, rate, 4);
    appendLE(out, rate * 2, 4);
    appendLE(out, 2, 2);
    appendLE(out, 16, 2);
    out += "data";
    appendLE(out, samples.size(), 4);
    return writeFile(path, out + samples);
}

/// A type-0 MIDI file at 120 beats a minute playing @p notes one after another, each
/// @p beats long (a beat is half a second).
inline bool writeMidiFile(const QString &path, const QList<int> &notes = {60, 64, 67},
                          double beats = 0.5)
{
    using namespace detail;
    constexpr int division = 480;
    const quint32 length = quint32(division * beats);
    QByteArray track;
    track += variableLength(0);
    track += QByteArray::fromHex("ff5103");
    appendBE(track, 500000, 3); // microseconds a beat
    track += variableLength(0) + QByteArray::fromHex("c000"); // piano
    for (int note : notes) {
        track += variableLength(0) + char(0x90) + char(note) + char(100);
        track += variableLength(length) + char(0x80) + char(note) + char(0);
    }
    track += variableLength(0) + QByteArray::fromHex("ff2f00");
    QByteArray out("MThd");
    appendBE(out, 6, 4);
    appendBE(out, 0, 2);
    appendBE(out, 1, 2);
    appendBE(out, division, 2);
    out += "MTrk";
    appendBE(out, track.size(), 4);
    return writeFile(path, out + track);
}

} // namespace orvana::test
