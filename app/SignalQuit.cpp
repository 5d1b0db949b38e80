#include "SignalQuit.h"

#include <QSocketNotifier>

#include <csignal>
#include <pthread.h>
#include <sys/socket.h>
#include <unistd.h>

namespace orvana {
namespace {

int g_pipe[2] = {-1, -1};
volatile std::sig_atomic_t g_signals = 0;
bool g_quitBySignal = false;

void onSignal(int number)
{
    if (g_signals != 0) {
        // The first quit is still under way: end now, by the signal's default action. The
        // signal is blocked while its handler runs, so it is let through first.
        struct sigaction fallback = {};
        fallback.sa_handler = SIG_DFL;
        sigemptyset(&fallback.sa_mask);
        sigaction(number, &fallback, nullptr);
        sigset_t only;
        sigemptyset(&only);
        sigaddset(&only, number);
        pthread_sigmask(SIG_UNBLOCK, &only, nullptr);
        raise(number);
        _exit(128 + number);
    }
    g_signals = 1;
    const char byte = 1;
    [[maybe_unused]] auto written = ::write(g_pipe[1], &byte, 1);
}

} // namespace

void installSignalQuit(QObject *parent, std::function<void()> quit)
{
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, g_pipe) != 0)
        return;
    auto *notifier = new QSocketNotifier(g_pipe[0], QSocketNotifier::Read, parent);
    QObject::connect(notifier, &QSocketNotifier::activated, parent, [notifier, quit] {
        char byte;
        [[maybe_unused]] auto got = ::read(g_pipe[0], &byte, 1);
        notifier->setEnabled(false); // one quit; a second signal is the handler's
        g_quitBySignal = true;
        quit();
    });
    struct sigaction action = {};
    action.sa_handler = onSignal;
    // Neither handler runs inside the other, so the count of signals is never torn.
    sigemptyset(&action.sa_mask);
    sigaddset(&action.sa_mask, SIGTERM);
    sigaddset(&action.sa_mask, SIGINT);
    action.sa_flags = SA_RESTART;
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
}

bool quitBySignal()
{
    return g_quitBySignal;
}

} // namespace orvana
