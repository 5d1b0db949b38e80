// The sound module: the media framework behind AudioPlayer, built as a module of its own and
// loaded with the first player, so that the framework and the sound server libraries it
// brings are not part of every start.
#include "AudioPlayer.h"

#include <QAudioOutput>
#include <QMediaPlayer>

namespace orvana {

namespace {

class QtAudioPlayer final : public AudioPlayer
{
public:
    QtAudioPlayer()
    {
        // Without an output the framework refuses to play at all; with one it plays to the
        // default device, or to a silent sink where there is none.
        m_player.setAudioOutput(&m_output);
        QObject::connect(&m_player, &QMediaPlayer::mediaStatusChanged, &m_player,
                         [this](QMediaPlayer::MediaStatus status) {
                             if (m_listener.mediaStatusChanged)
                                 m_listener.mediaStatusChanged(MediaStatus(status));
                         });
        QObject::connect(&m_player, &QMediaPlayer::errorOccurred, &m_player,
                         [this](QMediaPlayer::Error, const QString &text) {
                             if (m_listener.errorOccurred)
                                 m_listener.errorOccurred(text);
                         });
        QObject::connect(&m_player, &QMediaPlayer::durationChanged, &m_player,
                         [this](qint64 duration) {
                             if (m_listener.durationChanged)
                                 m_listener.durationChanged(duration);
                         });
        QObject::connect(&m_player, &QMediaPlayer::positionChanged, &m_player,
                         [this](qint64 position) {
                             if (m_listener.positionChanged)
                                 m_listener.positionChanged(position);
                         });
    }

    ~QtAudioPlayer() override
    {
        m_listener = {};
        QObject::disconnect(&m_player, nullptr, nullptr, nullptr);
        m_player.stop();
    }

    void setListener(Listener listener) override { m_listener = std::move(listener); }
    void setSource(const QUrl &source) override { m_player.setSource(source); }
    void setSourceDevice(QIODevice *device, const QUrl &name) override
    {
        m_player.setSourceDevice(device, name);
    }
    void play() override { m_player.play(); }
    void pause() override { m_player.pause(); }
    void stop() override { m_player.stop(); }
    void setPosition(qint64 ms) override { m_player.setPosition(ms); }
    qint64 position() const override { return m_player.position(); }
    qint64 duration() const override { return m_player.duration(); }
    QString errorString() const override { return m_player.errorString(); }

private:
    // The output is declared first so that it outlives the player that plays into it.
    QAudioOutput m_output;
    QMediaPlayer m_player;
    Listener m_listener;
};

static_assert(int(AudioPlayer::InvalidMedia) == int(QMediaPlayer::InvalidMedia));
static_assert(int(AudioPlayer::EndOfMedia) == int(QMediaPlayer::EndOfMedia));
static_assert(int(AudioPlayer::LoadedMedia) == int(QMediaPlayer::LoadedMedia));

} // namespace

} // namespace orvana

extern "C" Q_DECL_EXPORT orvana::AudioPlayer *orvana_make_audio_player()
{
    return new orvana::QtAudioPlayer();
}
