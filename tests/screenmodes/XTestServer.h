#pragma once

#include <QByteArray>
#include <QList>
#include <QSize>
#include <QString>
#include <sys/types.h>

struct _XDisplay;

namespace orvana::test {

/// A private Xvfb on a display number the server picks itself (-displayfd), so that it can
/// run beside any other X server and change its screen size without disturbing anyone.
/// Started by the constructor, ended by the destructor.
class PrivateXvfb
{
public:
    explicit PrivateXvfb(QSize size);
    ~PrivateXvfb();
    PrivateXvfb(const PrivateXvfb &) = delete;
    PrivateXvfb &operator=(const PrivateXvfb &) = delete;

    /// ":N", or empty when the server did not start.
    QByteArray name() const { return m_name; }
    /// What went wrong when name() is empty.
    QString error() const { return m_error; }

private:
    pid_t m_pid = -1;
    QByteArray m_name;
    QString m_error;
};

/// A mode to offer: its size and refresh rate.
struct OfferedMode
{
    QSize size;
    int refresh = 60;
};

/**
 * Plays the monitor of an X server's first output: adds the modes given to the output's
 * list, as a monitor's own list of modes would hold them. A mode added through RandR lasts
 * only while the client that added it stays connected, so the modes go with this object.
 */
class MonitorModes
{
public:
    MonitorModes(const QByteArray &display, const QList<OfferedMode> &modes);
    ~MonitorModes();
    MonitorModes(const MonitorModes &) = delete;
    MonitorModes &operator=(const MonitorModes &) = delete;

    bool ok() const { return m_ok; }
    /// The name of the output the modes were added to.
    QString output() const { return m_output; }

private:
    _XDisplay *m_display = nullptr;
    QString m_output;
    bool m_ok = false;
};

/// The size of the screen, as another X client (xdpyinfo) sees it; invalid when unreadable.
QSize screenSizeSeenBy(const QByteArray &display);

} // namespace orvana::test
