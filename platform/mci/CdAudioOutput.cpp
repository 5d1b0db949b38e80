#include "CdAudioOutput.h"

#include "AudioPlayer.h"
#include "CdAudioStream.h"
#include "CdToc.h"

#include <QLoggingCategory>
#include <QUrl>

Q_DECLARE_LOGGING_CATEGORY(lcCdAudio)

namespace orvana::mci {

namespace {

// How long past its end a stretch may run before the output stops waiting for the player to
// say so: a player that stalls must not leave the device "playing" for ever.
constexpr int kEndGraceMs = 3000;

} // namespace

CdAudioOutput::CdAudioOutput(QObject *parent) : QObject(parent)
{
    m_endTimer.setSingleShot(true);
    connect(&m_endTimer, &QTimer::timeout, this, &CdAudioOutput::finish);
}

CdAudioOutput::~CdAudioOutput()
{
    stop();
    // The player goes before the streams it may still hold on to.
    m_player.reset();
}

void CdAudioOutput::ensurePlayer()
{
    if (m_player)
        return;
    // Created on the first play: the media framework takes a moment to start.
    m_player = AudioPlayer::create();
    AudioPlayer::Listener listener;
    listener.mediaStatusChanged = [this](AudioPlayer::MediaStatus status) {
        if (!m_stream || m_silent)
            return;
        if (status == AudioPlayer::LoadedMedia || status == AudioPlayer::BufferedMedia ||
            status == AudioPlayer::BufferingMedia) {
            // The watch on the end counts from when the music starts: a drive may take
            // seconds to spin up first.
            if (!m_playerReady) {
                m_playerReady = true;
                armEndTimer();
            }
        } else if (status == AudioPlayer::EndOfMedia && m_playerReady)
            finish();
        else if (status == AudioPlayer::InvalidMedia)
            goSilent(m_player->errorString());
    };
    listener.errorOccurred = [this](const QString &text) {
        if (m_stream && !m_silent)
            goSilent(text);
    };
    m_player->setListener(std::move(listener));
}

void CdAudioOutput::start(std::unique_ptr<CdAudioStream> stream)
{
    stop();
    if (!stream)
        return;
    m_stream = std::move(stream);
    m_stream->open(QIODevice::ReadOnly);
    m_running = true;
    m_playerReady = false;
    m_silent = false;
    m_clockBase = 0;
    m_clock.start();
    ensurePlayer();
    m_player->setSourceDevice(m_stream.get(), QUrl(QStringLiteral("cd.wav")));
    m_player->play();
    armEndTimer();
}

void CdAudioOutput::pause()
{
    if (!m_stream || !m_running)
        return;
    m_clockBase += m_clock.elapsed();
    m_running = false;
    m_endTimer.stop();
    if (m_player && !m_silent)
        m_player->pause();
}

void CdAudioOutput::resume()
{
    if (!m_stream || m_running)
        return;
    m_running = true;
    m_clock.start();
    if (m_player && !m_silent)
        m_player->play();
    armEndTimer();
}

void CdAudioOutput::stop()
{
    m_endTimer.stop();
    m_running = false;
    if (m_player && m_stream) {
        m_player->stop();
        m_player->setSourceDevice(nullptr);
    }
    if (m_stream)
        m_retired = std::move(m_stream);
}

qint64 CdAudioOutput::clockMs() const
{
    return m_clockBase + (m_running ? m_clock.elapsed() : 0);
}

qint64 CdAudioOutput::durationMs() const
{
    if (!m_stream)
        return 0;
    return qint64(m_stream->endSector() - m_stream->firstSector()) * 1000 / kFramesPerSecond;
}

qint64 CdAudioOutput::elapsedMs() const
{
    if (!m_stream)
        return 0;
    qint64 ms = 0;
    if (m_silent)
        ms = clockMs();
    else if (m_playerReady && m_player)
        ms = m_player->position();
    return qBound<qint64>(0, ms, durationMs());
}

void CdAudioOutput::armEndTimer()
{
    if (!m_running)
        return;
    const qint64 left = durationMs() - (m_silent ? clockMs() : elapsedMs());
    m_endTimer.start(int(qBound<qint64>(0, left, 24LL * 3600 * 1000)) +
                     (m_silent ? 0 : kEndGraceMs));
}

void CdAudioOutput::goSilent(const QString &why)
{
    static bool warned = false;
    if (!warned) {
        warned = true;
        qCWarning(lcCdAudio, "CD audio: no sound can be played (%s); discs play on in silence",
                  qPrintable(why));
    }
    // The clock takes over from where the listener is.
    const qint64 heard = elapsedMs();
    m_silent = true;
    m_clockBase = heard;
    if (m_running)
        m_clock.start();
    if (m_player) {
        m_player->stop();
        m_player->setSourceDevice(nullptr);
    }
    armEndTimer();
}

void CdAudioOutput::finish()
{
    if (!m_stream)
        return;
    stop();
    emit finished();
}

} // namespace orvana::mci
