// startup_probe: starts a program on the X display in $DISPLAY and reports how long it took,
// from the fork to the server mapping its first top-level window of a given size.
//
//   startup_probe [--size WxH] [--timeout SECONDS] [--log FILE] -- PROGRAM [ARGS...]
//
// Prints "pid N" at once, then "splash_ms X" when the window is mapped, and exits 0 leaving
// the program running in its own process group (so the caller can end the whole tree with
// one kill). Exits 1 after printing "error ..." when the program ends or the time runs out
// first; the program is left as it is, for the caller to end. Every map of a top-level
// window is logged to stderr as "map T_MS WxH" for diagnosis.
//
// The map is taken from the X server's own MapNotify event on the root window, selected
// before the fork, so nothing is polled and the figure is exact to the event's delivery.

#include <X11/Xlib.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <poll.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace {

double nowMs()
{
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return double(ts.tv_sec) * 1e3 + double(ts.tv_nsec) / 1e6;
}

int ignoreXErrors(Display *, XErrorEvent *)
{
    return 0; // a window gone before we asked about it is not an error here
}

int usage()
{
    std::fprintf(stderr, "usage: startup_probe [--size WxH] [--timeout S] [--log FILE] -- "
                         "PROGRAM [ARGS...]\n");
    return 2;
}

} // namespace

int main(int argc, char **argv)
{
    int wantW = 270, wantH = 160;
    double timeoutS = 30;
    const char *logPath = nullptr;
    int i = 1;
    for (; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--") {
            ++i;
            break;
        }
        if (i + 1 >= argc)
            return usage();
        if (a == "--size") {
            if (std::sscanf(argv[++i], "%dx%d", &wantW, &wantH) != 2)
                return usage();
        } else if (a == "--timeout") {
            timeoutS = std::atof(argv[++i]);
        } else if (a == "--log") {
            logPath = argv[++i];
        } else {
            return usage();
        }
    }
    if (i >= argc)
        return usage();

    Display *dpy = XOpenDisplay(nullptr);
    if (!dpy) {
        std::printf("error cannot open display\n");
        return 1;
    }
    XSetErrorHandler(ignoreXErrors);
    const int xfd = ConnectionNumber(dpy);
    fcntl(xfd, F_SETFD, FD_CLOEXEC);
    const Window root = DefaultRootWindow(dpy);
    XSelectInput(dpy, root, SubstructureNotifyMask);
    XSync(dpy, False); // the selection is in force before the program exists

    const double t0 = nowMs();
    const pid_t pid = fork();
    if (pid < 0) {
        std::printf("error fork: %s\n", std::strerror(errno));
        return 1;
    }
    if (pid == 0) {
        setpgid(0, 0);
        if (logPath) {
            const int fd = open(logPath, O_WRONLY | O_CREAT | O_APPEND, 0644);
            if (fd >= 0) {
                dup2(fd, 1);
                dup2(fd, 2);
                close(fd);
            }
        }
        execvp(argv[i], argv + i);
        std::fprintf(stderr, "startup_probe: cannot run %s: %s\n", argv[i], std::strerror(errno));
        _exit(127);
    }
    setpgid(pid, pid); // also from here, so there is no window where it is not yet so
    std::printf("pid %d\n", int(pid));
    std::fflush(stdout);

    const double deadline = t0 + timeoutS * 1e3;
    for (;;) {
        while (XPending(dpy)) {
            XEvent ev;
            XNextEvent(dpy, &ev);
            if (ev.type != MapNotify || ev.xmap.event != root)
                continue;
            const double t = nowMs() - t0;
            XWindowAttributes attr{};
            if (!XGetWindowAttributes(dpy, ev.xmap.window, &attr))
                continue;
            std::fprintf(stderr, "map %.1f %dx%d\n", t, attr.width, attr.height);
            if (attr.width == wantW && attr.height == wantH) {
                std::printf("splash_ms %.1f\n", t);
                std::fflush(stdout);
                XCloseDisplay(dpy);
                return 0;
            }
        }
        int status = 0;
        if (waitpid(pid, &status, WNOHANG) == pid) {
            std::printf("error program ended (status %d) before its window was mapped\n", status);
            return 1;
        }
        const double left = deadline - nowMs();
        if (left <= 0) {
            std::printf("error no %dx%d window within %.0f s\n", wantW, wantH, timeoutS);
            return 1;
        }
        pollfd p{xfd, POLLIN, 0};
        poll(&p, 1, int(std::min(left, 50.0)) + 1);
    }
}
