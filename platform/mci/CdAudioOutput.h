#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>
#include <memory>

namespace orvana {
class AudioPlayer;
}

namespace orvana::mci {

class CdAudioStream;

/// Plays a stretch of a disc through the sound output and says how far it has got.
///
/// The player's own position is the truth while it plays, so the position the device reports
/// is what the listener hears. Where no sound can be played at all (the player reports an
/// error), the stretch goes on against the clock, in silence, with one warning on the
/// "orvana.cdaudio" category, so the CD player keeps working. On a machine without a sound
/// card the media framework plays into a silent sink in real time, which needs no fallback.
///
/// finished() comes once, when the stretch has played to its end; stop() and a new start()
/// end a stretch without it. The output owns the stream it plays.
class CdAudioOutput : public QObject
{
    Q_OBJECT
public:
    explicit CdAudioOutput(QObject *parent = nullptr);
    ~CdAudioOutput() override;

    /// Plays @p stream from its start; any stretch playing before ends without finished().
    void start(std::unique_ptr<CdAudioStream> stream);
    void pause();
    void resume();
    void stop();

    bool active() const { return m_stream != nullptr; }
    bool running() const { return m_running; }
    /// Milliseconds of the stretch played so far.
    qint64 elapsedMs() const;
    /// True once sound could not be played and the stretch runs on the clock.
    bool silent() const { return m_silent; }

signals:
    void finished();

private:
    void ensurePlayer();
    void armEndTimer();
    void goSilent(const QString &why);
    void finish();
    qint64 clockMs() const;
    qint64 durationMs() const;

    std::unique_ptr<AudioPlayer> m_player;
    std::unique_ptr<CdAudioStream> m_stream;
    // The stream the player last had: kept until the player has let go of it.
    std::unique_ptr<CdAudioStream> m_retired;
    bool m_running = false;
    bool m_playerReady = false;
    bool m_silent = false;
    QElapsedTimer m_clock;
    qint64 m_clockBase = 0;
    QTimer m_endTimer;
};

} // namespace orvana::mci
