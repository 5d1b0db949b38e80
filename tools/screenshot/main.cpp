// Saves a picture of the whole X screen, or of one window given by its X id: lets the run
// script show what the browser looks like on a machine without a display, where it runs
// under Xvfb, and makes the README's pictures.
#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>
#include <cstdio>

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    if (argc != 2 && argc != 3) {
        std::fprintf(stderr, "usage: orvana-screenshot FILE.png [WINDOW_ID]\n");
        return 2;
    }
    bool ok = true;
    const WId window = argc == 3 ? WId(QByteArray(argv[2]).toULongLong(&ok, 0)) : 0;
    if (!ok) {
        std::fprintf(stderr, "orvana-screenshot: %s is no window id\n", argv[2]);
        return 2;
    }
    QScreen *screen = QGuiApplication::primaryScreen();
    if (!screen || !screen->grabWindow(window).save(QString::fromLocal8Bit(argv[1]))) {
        std::fprintf(stderr, "orvana-screenshot: could not grab the screen into %s\n", argv[1]);
        return 1;
    }
    return 0;
}
