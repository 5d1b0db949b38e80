/*
 * Keeps one engine profile per normalised data folder in a process-wide table of guarded pointers,
 * plus one process-wide handler for the program's own pages. forFolder() creates and configures a
 * profile the first time its folder is asked for. setInternalPages() stores the handler and
 * installs it on every live profile, and each new profile gets it when it is created.
 */
#include "SharedWebProfile.h"

#include <QCoreApplication>
#include <QDir>
#include <QHash>
#include <QPointer>
#include <QStandardPaths>
#include <QWebEngineProfile>
#include <QWebEngineUrlSchemeHandler>

#include "InternalPages.h"

namespace orvana {

QString SharedWebProfile::defaultDataFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
           QStringLiteral("/Orvana");
}

namespace {

// One profile per folder: the engine must not run two profiles over the same storage.
QHash<QString, QPointer<QWebEngineProfile>> &profiles()
{
    // Guarded pointers turn null when a profile is destroyed, so forFolder() then makes a fresh
    // one for that folder.
    static QHash<QString, QPointer<QWebEngineProfile>> all;
    return all;
}

QPointer<QWebEngineUrlSchemeHandler> &internalPages()
{
    static QPointer<QWebEngineUrlSchemeHandler> handler;
    return handler;
}

void install(QWebEngineProfile *profile)
{
    // With no handler set yet, nothing is installed; setInternalPages() reaches profiles already
    // made once it is called.
    if (QWebEngineUrlSchemeHandler *handler = internalPages()) {
        // The handler already installed for the scheme is removed first, so a second call replaces
        // it instead of adding another.
        profile->removeUrlScheme(InternalPages::kScheme);
        profile->installUrlSchemeHandler(InternalPages::kScheme, handler);
    }
}

} // namespace

void SharedWebProfile::setInternalPages(QWebEngineUrlSchemeHandler *handler)
{
    internalPages() = handler;
    for (const QPointer<QWebEngineProfile> &profile : std::as_const(profiles()))
        if (profile)
            install(profile);
}

QWebEngineProfile *SharedWebProfile::forFolder(const QString &dataFolder)
{

    // Normalised so that different spellings of one folder, such as "a/b/../c" and "a/c", share a
    // single entry.
    const QString folder = QDir::cleanPath(
        QDir(dataFolder.isEmpty() ? defaultDataFolder() : dataFolder).absolutePath());
    QPointer<QWebEngineProfile> &profile = profiles()[folder];
    if (!profile) {
        // Parented to the application so that it goes after every window and its pages.
        profile = new QWebEngineProfile(QStringLiteral("Orvana"), QCoreApplication::instance());
        profile->setPersistentStoragePath(folder + QStringLiteral("/WebEngine"));
        profile->setCachePath(folder + QStringLiteral("/WebEngineCache"));
        profile->setHttpCacheType(QWebEngineProfile::DiskHttpCache);
        profile->setPersistentCookiesPolicy(QWebEngineProfile::AllowPersistentCookies);
        install(profile);
    }
    return profile;
}

} // namespace orvana
