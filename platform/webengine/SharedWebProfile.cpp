#include "SharedWebProfile.h"

#include <QCoreApplication>
#include <QDir>
#include <QHash>
#include <QPointer>
#include <QStandardPaths>
#include <QWebEngineProfile>

namespace orvana {

QString SharedWebProfile::defaultDataFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
           QStringLiteral("/Orvana");
}

QWebEngineProfile *SharedWebProfile::forFolder(const QString &dataFolder)
{
    // One profile per folder: the engine must not run two profiles over the same storage.
    static QHash<QString, QPointer<QWebEngineProfile>> profiles;

    const QString folder = QDir::cleanPath(
        QDir(dataFolder.isEmpty() ? defaultDataFolder() : dataFolder).absolutePath());
    QPointer<QWebEngineProfile> &profile = profiles[folder];
    if (!profile) {
        // Parented to the application so that it goes after every window and its pages.
        profile = new QWebEngineProfile(QStringLiteral("Orvana"), QCoreApplication::instance());
        profile->setPersistentStoragePath(folder + QStringLiteral("/WebEngine"));
        profile->setCachePath(folder + QStringLiteral("/WebEngineCache"));
        profile->setHttpCacheType(QWebEngineProfile::DiskHttpCache);
        profile->setPersistentCookiesPolicy(QWebEngineProfile::AllowPersistentCookies);
    }
    return profile;
}

} // namespace orvana
