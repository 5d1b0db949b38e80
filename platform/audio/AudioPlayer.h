#pragma once

#include <QString>
#include <QStringList>
#include <QUrl>
#include <functional>
#include <memory>

class QIODevice;

namespace orvana {

/// Plays sound from a file or a stream to the system's default output.
///
/// The media framework and the sound server libraries it needs are loaded with the first
/// player made (create()), not at every start of the program: most runs never play a sound.
/// The player is used from the thread that made it; what it reports goes to its Listener,
/// from the event loop.
class AudioPlayer
{
public:
    // The values are the media framework's own.
    enum MediaStatus {
        NoMedia,
        LoadingMedia,
        LoadedMedia,
        StalledMedia,
        BufferingMedia,
        BufferedMedia,
        EndOfMedia,
        InvalidMedia
    };

    struct Listener
    {
        std::function<void(MediaStatus)> mediaStatusChanged;
        std::function<void(const QString &)> errorOccurred;
        std::function<void(qint64)> durationChanged;
        std::function<void(qint64)> positionChanged;
    };

    virtual ~AudioPlayer() = default;

    /// Where reports go from now on; none are made during or after destruction.
    virtual void setListener(Listener listener) = 0;
    /// An empty address lets go of what was open.
    virtual void setSource(const QUrl &source) = 0;
    /// @p name tells the framework what kind of data the device gives; null lets go.
    virtual void setSourceDevice(QIODevice *device, const QUrl &name = QUrl()) = 0;
    virtual void play() = 0;
    virtual void pause() = 0;
    virtual void stop() = 0;
    virtual void setPosition(qint64 ms) = 0;
    virtual qint64 position() const = 0;
    virtual qint64 duration() const = 0;
    virtual QString errorString() const = 0;

    /// A new player. Never null: where the media framework cannot be loaded, the player says
    /// so for every source it is given (InvalidMedia and errorOccurred, with the reason).
    static std::unique_ptr<AudioPlayer> create();
    /// The same with the module looked for at @p modulePaths, in turn; loaded again each call.
    static std::unique_ptr<AudioPlayer> createFrom(const QStringList &modulePaths);

    /// The module's entry point, by this name: makes a player on the media framework.
    using Factory = AudioPlayer *();
    static constexpr const char *kFactorySymbol = "orvana_make_audio_player";
};

} // namespace orvana
