// bench_bareview: the smallest program that shows web pages the way the browser does, engine
// views on a named persistent profile, as the baseline the browser's memory and idle CPU are
// compared with.
//
//   bench_bareview DATA_FOLDER URL [URL ...]
//
// One view per address, all in one window of the size of the browser's page area in its
// default window, as the browser keeps its pages: the views are shown one at a time, each
// while its page loads, in the order given, and the last one stays on show. Runs until ended
// by a signal.
//
// Qt Quick draws the views with the same renderer as in the browser: its software renderer,
// unless QT_QUICK_BACKEND names another.
#include <QApplication>
#include <QQuickWindow>
#include <QSGRendererInterface>
#include <QStackedLayout>
#include <QUrl>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineView>
#include <QWidget>

#include <cstdio>

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QUICK_BACKEND"))
        QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);

    QApplication app(argc, argv);
    const QStringList args = QApplication::arguments();
    if (args.size() < 3) {
        std::fprintf(stderr, "usage: bench_bareview DATA_FOLDER URL [URL ...]\n");
        return 2;
    }
    const QString folder = args.at(1);
    const QStringList urls = args.mid(2);

    auto *profile = new QWebEngineProfile(QStringLiteral("Orvana"), &app);
    profile->setPersistentStoragePath(folder + QStringLiteral("/WebEngine"));
    profile->setCachePath(folder + QStringLiteral("/WebEngineCache"));
    profile->setHttpCacheType(QWebEngineProfile::DiskHttpCache);
    profile->setPersistentCookiesPolicy(QWebEngineProfile::AllowPersistentCookies);

    QWidget window; // the views, children of the window, go before the profile
    auto *stack = new QStackedLayout(&window);
    stack->setContentsMargins(0, 0, 0, 0);
    QList<QWebEngineView *> views;
    for (int i = 0; i < urls.size(); ++i) {
        auto *view = new QWebEngineView;
        view->setPage(new QWebEnginePage(profile, view));
        stack->addWidget(view);
        views << view;
    }
    // Each page is shown and loaded once the one before it has finished, as a user opening
    // one page after another would.
    auto open = [&](int i) {
        stack->setCurrentIndex(i);
        views.at(i)->load(QUrl(urls.at(i)));
    };
    for (int i = 0; i + 1 < views.size(); ++i)
        QObject::connect(
            views.at(i), &QWebEngineView::loadFinished, &window, [&open, i] { open(i + 1); },
            Qt::SingleShotConnection);
    window.resize(591, 437);
    window.show();
    open(0);
    return app.exec();
}
