/*
 * Test helpers around a private X server. PrivateXvfb forks and execs Xvfb with -displayfd, then
 * reads back through a pipe the display number the server writes. MonitorModes connects to that
 * display and adds RandR modes to its first output. screenSizeSeenBy asks xdpyinfo for the screen
 * size. A MonitorModes needs a server name that is known already, and it must outlive every check
 * that relies on its modes, since its connection holds them. The Xlib error handler counts into
 * one file-level counter, which each MonitorModes constructor resets.
 */
#include "XTestServer.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>

#include <X11/Xlib.h>
#include <X11/extensions/Xrandr.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace orvana::test {

PrivateXvfb::PrivateXvfb(QSize size)
{
    // Looked up before the fork: the child may only call what is safe between fork and exec.
    const QByteArray program =
        QFile::encodeName(QStandardPaths::findExecutable(QStringLiteral("Xvfb")));
    if (program.isEmpty()) {
        m_error = QStringLiteral("Xvfb is not installed");
        return;
    }
    // ready[1] goes to the child, and its number is passed on the command line; ready[0] stays
    // with the parent, which reads the display number from it.
    int ready[2];
    if (pipe(ready) != 0) {
        m_error = QString::fromLocal8Bit(std::strerror(errno));
        return;
    }
    // -displayfd takes the descriptor as a decimal number, and the descriptor must survive exec,
    // so the pipe is not opened close-on-exec.
    const QByteArray fd = QByteArray::number(ready[1]);
    // The -screen 0 spec: for example, QSize(1600, 1200) gives 1600x1200x24, with the depth always
    // 24.
    const QByteArray screen =
        QByteArray::number(size.width()) + 'x' + QByteArray::number(size.height()) + "x24";
    m_pid = fork();
    if (m_pid == 0) {
        // The server goes with the test, however the test ends.
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        close(ready[0]);
        // Quiet: Xvfb's own chatter is no part of the test's output.
        if (int null = open("/dev/null", O_WRONLY); null >= 0) {
            dup2(null, STDOUT_FILENO);
            dup2(null, STDERR_FILENO);
        }
        execl(program.constData(), "Xvfb", "-displayfd", fd.constData(), "-screen", "0",
              screen.constData(), "-nolisten", "tcp", static_cast<char *>(nullptr));
        // Reached only when execl failed; _exit skips the atexit handlers and the stdio buffers
        // copied from the parent by fork.
        _exit(127);
    }
    // The parent drops its copy of the write end at once, so read() sees end of file if the child
    // exits without writing.
    close(ready[1]);
    if (m_pid < 0) {
        m_error = QString::fromLocal8Bit(std::strerror(errno));
        close(ready[0]);
        return;
    }
    // The server writes its display number once it accepts clients.
    QByteArray number;
    pollfd wait{ready[0], POLLIN, 0};
    // Each wait allows up to 20 seconds; a timeout, a poll error, end of file or a newline ends
    // the loop.
    while (poll(&wait, 1, 20000) > 0) {
        char buffer[32];
        const ssize_t got = read(ready[0], buffer, sizeof buffer);
        if (got <= 0)
            break;
        number.append(buffer, got);
        if (number.contains('\n'))
            break;
    }
    close(ready[0]);
    number = number.trimmed();
    // No number means the server never became ready; m_name stays empty, which is how callers tell
    // failure, and the destructor still ends the child.
    if (number.isEmpty()) {
        m_error = QStringLiteral("Xvfb did not start");
        return;
    }
    m_name = ':' + number;
}

PrivateXvfb::~PrivateXvfb()
{
    // Only a forked child is ended: m_pid stays -1 when Xvfb is missing or fork failed, and
    // waitpid reaps the child so it does not remain as a zombie.
    if (m_pid > 0) {
        kill(m_pid, SIGTERM);
        int status = 0;
        waitpid(m_pid, &status, 0);
    }
}

namespace {

// Reset by each MonitorModes constructor and raised by countError; reading it after XSync tells
// whether any request sent in between failed.
int s_monitorErrors = 0;

int countError(Display *, XErrorEvent *)
{
    ++s_monitorErrors;
    // Returning instead of ending the process lets the constructor see the count and report it
    // through ok().
    return 0;
}

} // namespace

MonitorModes::MonitorModes(const QByteArray &display, const QList<OfferedMode> &modes)
{
    // A mode the server refuses fails the test, rather than ending it on Xlib's default.
    XSetErrorHandler(countError);
    s_monitorErrors = 0;
    m_display = XOpenDisplay(display.constData());
    if (!m_display)
        return;
    const Window root = DefaultRootWindow(m_display);
    XRRScreenResources *resources = XRRGetScreenResourcesCurrent(m_display, root);
    // Without an output there is nothing to add modes to, so m_ok stays false.
    if (!resources || resources->noutput < 1) {
        if (resources)
            XRRFreeScreenResources(resources);
        return;
    }
    const RROutput output = resources->outputs[0];
    if (XRROutputInfo *info = XRRGetOutputInfo(m_display, resources, output)) {
        m_output = QString::fromUtf8(info->name, info->nameLen);
        XRRFreeOutputInfo(info);
    }
    for (const OfferedMode &offered : modes) {
        // Plausible timings: blanking around the picture, the clock to match the rate.
        XRRModeInfo mode{};
        mode.width = unsigned(offered.size.width());
        mode.height = unsigned(offered.size.height());
        // Blanking is a fixed offset past the visible area: 800 wide gives an hTotal of 960, and
        // 600 high gives a vTotal of 630.
        mode.hSyncStart = mode.width + 48;
        mode.hSyncEnd = mode.width + 80;
        mode.hTotal = mode.width + 160;
        mode.vSyncStart = mode.height + 3;
        mode.vSyncEnd = mode.height + 7;
        mode.vTotal = mode.height + 30;
        // The pixel clock is the refresh rate times the pixels per frame, for example 60 × 960 ×
        // 630 = 36,288,000, so the timings give back the rate asked for.
        mode.dotClock = static_cast<unsigned long>(offered.refresh) * mode.hTotal * mode.vTotal;
        QByteArray name = QByteArray::number(offered.size.width()) + 'x' +
                          QByteArray::number(offered.size.height()) + '_' +
                          QByteArray::number(offered.refresh);
        // The name buffer lives until the end of this iteration, which covers XRRCreateMode, the
        // call that reads mode.name.
        mode.name = name.data();
        mode.nameLength = unsigned(name.size());
        const RRMode id = XRRCreateMode(m_display, root, &mode);
        XRRAddOutputMode(m_display, output, id);
    }
    // XSync waits until the server has handled every request, so any refusal has reached
    // countError before m_ok is decided.
    XSync(m_display, False);
    XRRFreeScreenResources(resources);
    m_ok = s_monitorErrors == 0;
}

MonitorModes::~MonitorModes()
{
    if (m_display)
        XCloseDisplay(m_display);
}

QSize screenSizeSeenBy(const QByteArray &display)
{
    QProcess xdpyinfo;
    xdpyinfo.start(QStringLiteral("xdpyinfo"),
                   {QStringLiteral("-display"), QString::fromLatin1(display)});
    // A run that is not done within 10 seconds, or that exits with a failure, gives an invalid
    // QSize.
    if (!xdpyinfo.waitForFinished(10000) || xdpyinfo.exitCode() != 0)
        return {};
    const QRegularExpression dimensions(QStringLiteral(R"(dimensions:\s+(\d+)x(\d+) pixels)"));
    const auto match = dimensions.match(QString::fromLocal8Bit(xdpyinfo.readAllStandardOutput()));
    return match.hasMatch() ? QSize(match.captured(1).toInt(), match.captured(2).toInt()) : QSize();
}

} // namespace orvana::test
