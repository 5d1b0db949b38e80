#pragma once

#include <QString>

class QWebEngineProfile;
class QWebEngineUrlSchemeHandler;

namespace orvana {

/// The one persistent engine profile that every browser page of the process shares, so that
/// cookies, cache and site storage are common to all pages and survive the run.
///
/// The profile is named "Orvana" and keeps its data in a data folder: persistent storage
/// (cookies, local storage, ...) in "<folder>/WebEngine", the HTTP cache in
/// "<folder>/WebEngineCache". It is created on first request and then handed out again for
/// the same folder; it belongs to the application object and lives until the application
/// ends, so it outlives every page that uses it. Must be called on the UI thread once the
/// QApplication exists.
class SharedWebProfile
{
public:
    /// The user's data folder for the engine: GenericDataLocation + "/Orvana"
    /// (~/.local/share/Orvana on Linux).
    static QString defaultDataFolder();

    /// The profile for @p dataFolder (empty means defaultDataFolder()). The folder need not
    /// exist yet; the engine creates it when it first writes. Never null.
    static QWebEngineProfile *forFolder(const QString &dataFolder = QString());

    /// The handler of the program's own pages (InternalPages), installed on every profile
    /// made from now on and on those made already. It must outlive them (parent it to the
    /// application).
    static void setInternalPages(QWebEngineUrlSchemeHandler *handler);
};

} // namespace orvana
