// bench_bareview: the smallest program that shows a web page the way the browser does, one
// engine view on a named persistent profile, as the baseline the browser's memory and idle
// CPU are compared with.
//
//   bench_bareview URL DATA_FOLDER
//
// The view has the size of the browser's page area in its default window. Runs until ended
// by a signal.
#include <QApplication>
#include <QUrl>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineView>

#include <cstdio>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const QStringList args = QApplication::arguments();
    if (args.size() != 3) {
        std::fprintf(stderr, "usage: bench_bareview URL DATA_FOLDER\n");
        return 2;
    }
    const QString folder = args.at(2);

    auto *profile = new QWebEngineProfile(QStringLiteral("Orvana"), &app);
    profile->setPersistentStoragePath(folder + QStringLiteral("/WebEngine"));
    profile->setCachePath(folder + QStringLiteral("/WebEngineCache"));
    profile->setHttpCacheType(QWebEngineProfile::DiskHttpCache);
    profile->setPersistentCookiesPolicy(QWebEngineProfile::AllowPersistentCookies);

    QWebEngineView view;
    view.setPage(new QWebEnginePage(profile, &view));
    view.resize(591, 437);
    view.show();
    view.load(QUrl(args.at(1)));
    return app.exec(); // the page, a child of the view, goes before the profile
}
