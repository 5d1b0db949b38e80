#pragma once

#include <QEvent>
#include <QObject>
#include <QPointer>
#include <QString>
#include <memory>
#include <vector>

namespace orvana::mci {
class CdAudioDevice;
struct Command;
} // namespace orvana::mci

namespace orvana {

/**
 * @brief The multimedia command-string interface: devices opened, driven and queried by
 * text commands such as "open cdaudio alias cd wait shareable" or "status cd position".
 *
 * Every command is one line: the command word, the device (a device type, an element such as
 * a disc image, an alias, or "all" for close), then the command's words and values, with
 * "wait" and "notify" allowed on any of them. Words are matched without regard to case; a
 * name with blanks goes in double quotes. The one device type is "cdaudio", a CD drive or a
 * disc image read through libcdio, whose audio is read digitally and played through the
 * sound output (see CdAudioDevice for its commands).
 *
 * Every command completes before mciSendString returns, so "wait" changes nothing, except on
 * a play: the program would stand still until the music ended, so "play ... wait" is refused
 * and "play ... notify" tells the callback when the play ends instead.
 *
 * Devices belong to the Mci object that opened them: "close all" closes only those, and the
 * destructor closes what is left. Another program (or another copy of this one) may have the
 * same drive or image open at the same time. Within one Mci object a device opened twice
 * must be "shareable" both times.
 *
 * One thread: the one that created the object.
 */
class Mci : public QObject
{
    Q_OBJECT
public:
    explicit Mci(QObject *parent = nullptr);
    ~Mci() override;

    /// What "open cdaudio" opens: a drive's device path or a disc image file; empty (the
    /// start) for the system's default drive. A command that names its element
    /// ("open /path/disc.cue type cdaudio") opens that instead.
    void setCdAudioSource(const QString &source) { m_cdSource = source; }
    QString cdAudioSource() const { return m_cdSource; }

    /// Carries out @p command. Returns 0 on success, else an error code for mciGetErrorString.
    /// A reply (a status, a device id for open) goes to @p returnString when given; @p
    /// returnLength is the room for it counting a terminating NUL, and a reply that does not
    /// fit gives error 268 and an empty reply; 0 sets no limit. With "notify", @p callback
    /// receives an MciNotifyEvent when the command is done (for a play: when it ends or is
    /// cut short).
    quint32 mciSendString(const QString &command, QString *returnString = nullptr,
                          int returnLength = 0, QObject *callback = nullptr);

    /// The user-facing text for an error code returned by mciSendString.
    static QString mciGetErrorString(quint32 code);

    /// Open devices, for tests and diagnostics.
    int openDeviceCount() const { return int(m_devices.size()); }
    /// The device open under @p alias, or nullptr.
    mci::CdAudioDevice *device(const QString &alias) const;

private:
    struct Open;
    quint32 open(const mci::Command &command, QString &reply);
    void close(Open &device, bool aborted);
    void notify(QObject *callback, quint32 status, int deviceId);
    void settlePlayNotify(Open &device, bool superseded);

    QString m_cdSource;
    std::vector<std::unique_ptr<Open>> m_devices;
    int m_nextId = 1;
};

/// Sent (posted) to a command's callback object when a command with "notify" is done.
class MciNotifyEvent : public QEvent
{
public:
    enum Status : quint32 { Successful = 1, Superseded = 2, Aborted = 4, Failure = 8 };

    MciNotifyEvent(quint32 status, int deviceId)
        : QEvent(eventType()), m_status(status), m_deviceId(deviceId)
    {}
    static QEvent::Type eventType();
    quint32 status() const { return m_status; }
    int deviceId() const { return m_deviceId; }

private:
    quint32 m_status;
    int m_deviceId;
};

} // namespace orvana
