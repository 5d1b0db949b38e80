#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <memory>

class QTimer;

namespace orvana {

/// Turns a MIDI file into a wave file with FluidSynth and a General MIDI soundfont, so that
/// MIDI plays through the same path as wave files, with or without a sound card.
///
/// start() checks what can be checked at once (the soundfont, the file) and then renders in
/// short slices on a timer, so the window stays responsive while a long piece is made.
/// Exactly one of finished() or failed() follows a start() that returned true; none follows
/// one that returned false (errorString() then says why), nor a cancelled one. Cancelling or
/// destroying the renderer stops the work; the half-written wave file is then left to its
/// owner to remove.
class MidiRenderer : public QObject
{
    Q_OBJECT
public:
    /// The longest piece made, in seconds; a file that plays longer is cut there.
    static constexpr int kMaxSeconds = 30 * 60;

    explicit MidiRenderer(QObject *parent = nullptr);
    ~MidiRenderer() override;

    /// The General MIDI soundfonts looked for, in order, where Debian's packages install them.
    static QStringList defaultSoundFonts();
    /// The first of @p candidates that is a readable file, else an empty text.
    static QString findSoundFont(const QStringList &candidates);
    /// True when @p path starts like a standard MIDI file.
    static bool isMidiFile(const QString &path);

    /// Renders @p midiFile into @p waveFile (16-bit stereo, 44.1 kHz) with the first usable
    /// soundfont of @p soundFonts. False when it cannot begin: no soundfont, a file that is
    /// not MIDI, a wave file that cannot be written.
    bool start(const QString &midiFile, const QString &waveFile, const QStringList &soundFonts);
    bool isRunning() const;
    /// Stops a render under way; neither finished() nor failed() follows.
    void cancel();

    /// Why the last start() or render failed, in words for the user.
    QString errorString() const { return m_error; }
    /// The length of the finished wave file, in milliseconds.
    qint64 lengthMs() const { return m_lengthMs; }

signals:
    /// The wave file is complete and closed.
    void finished();
    /// Rendering stopped part way; errorString() says why.
    void failed();

private:
    struct Synth;
    void renderSlice();
    void fail(const QString &message);

    std::unique_ptr<Synth> m_synth;
    QTimer *m_timer;
    QString m_error;
    qint64 m_frames = 0;
    qint64 m_lengthMs = 0;
    bool m_sawMusic = false;
    QString m_midiName;
};

} // namespace orvana
