#include "AudioPlayer.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibrary>
#include <QObject>
#include <QTimer>

namespace orvana {

namespace {

/// Stands in where the media framework cannot be loaded: every source fails, with the reason.
class UnavailablePlayer final : public AudioPlayer
{
public:
    explicit UnavailablePlayer(QString why) : m_why(std::move(why)) {}

    void setListener(Listener listener) override { m_listener = std::move(listener); }
    void setSource(const QUrl &source) override { failLater(!source.isEmpty()); }
    void setSourceDevice(QIODevice *device, const QUrl &) override { failLater(device != nullptr); }
    void play() override {}
    void pause() override {}
    void stop() override {}
    void setPosition(qint64) override {}
    qint64 position() const override { return 0; }
    qint64 duration() const override { return 0; }
    QString errorString() const override { return m_why; }

private:
    void failLater(bool something)
    {
        m_guard = std::make_unique<QObject>(); // what was asked before is not answered
        if (!something)
            return;
        // From the event loop, as the framework reports, never inside the caller's call.
        QTimer::singleShot(0, m_guard.get(), [this] {
            if (m_listener.mediaStatusChanged)
                m_listener.mediaStatusChanged(InvalidMedia);
            if (m_listener.errorOccurred)
                m_listener.errorOccurred(m_why);
        });
    }

    QString m_why;
    Listener m_listener;
    std::unique_ptr<QObject> m_guard;
};

// Next to the program once installed; in the build tree for the program and tests run there.
QStringList moduleCandidates()
{
    const QString file = QStringLiteral(ORVANA_AUDIO_MODULE_FILE);
    QStringList candidates;
    if (QCoreApplication::instance())
        candidates << QDir(QCoreApplication::applicationDirPath())
                          .filePath(QStringLiteral(ORVANA_MODULE_RELDIR "/") + file);
    candidates << QStringLiteral(ORVANA_MODULE_BUILDDIR "/") + file;
    return candidates;
}

// The first module of @p paths that loads and has the entry point. The module stays loaded
// (QLibrary does not unload on destruction): players made from it may live as long as the
// program does.
AudioPlayer::Factory *loadFactory(const QStringList &paths, QString *why)
{
    QStringList errors;
    for (const QString &path : paths) {
        if (!QFileInfo(path).isFile())
            continue;
        QLibrary library(path);
        if (auto *make = reinterpret_cast<AudioPlayer::Factory *>(
                library.resolve(AudioPlayer::kFactorySymbol)))
            return make;
        errors << library.errorString();
    }
    *why = errors.isEmpty()
               ? QCoreApplication::translate("AudioPlayer", "the sound module is not installed")
               : errors.join(QStringLiteral("; "));
    return nullptr;
}

std::unique_ptr<AudioPlayer> make(AudioPlayer::Factory *factory, QString why)
{
    if (factory) {
        if (AudioPlayer *player = factory())
            return std::unique_ptr<AudioPlayer>(player);
        why = QCoreApplication::translate("AudioPlayer", "the sound module made no player");
    }
    return std::make_unique<UnavailablePlayer>(why);
}

} // namespace

std::unique_ptr<AudioPlayer> AudioPlayer::create()
{
    // Looked for once: a module that was not there at the first sound is not there later.
    static QString why;
    static Factory *const factory = loadFactory(moduleCandidates(), &why);
    return make(factory, why);
}

std::unique_ptr<AudioPlayer> AudioPlayer::createFrom(const QStringList &modulePaths)
{
    QString why;
    Factory *factory = loadFactory(modulePaths, &why);
    return make(factory, why);
}

} // namespace orvana
