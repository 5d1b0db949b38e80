#pragma once

#include "FileDownloads.h"

#include <QPointer>

class QWebEngineDownloadRequest;
class QWebEngineProfile;

namespace orvana {

/// The engine's download requests, saved into the download folder (see FileDownloads).
///
/// A request is taken at once, under a name free in the folder. The engine writes the file
/// under its partial name (partialDownloadName()) and renames it to that name itself once it
/// is complete, before it reports the download complete. A download that fails or is
/// cancelled has its partial file removed and reports why. Profiles and requests it watches
/// may go before or after this object.
class WebEngineDownloads : public FileDownloads
{
    Q_OBJECT
public:
    /// Files go to @p folder; empty means the user's download folder at the moment each
    /// download begins (defaultFolder()).
    explicit WebEngineDownloads(const QString &folder = QString(), QObject *parent = nullptr);
    ~WebEngineDownloads() override;

    /// The user's download folder: XDG_DOWNLOAD_DIR of the user's folders, else ~/Downloads.
    static QString defaultFolder();

    /// Takes the download requests of @p profile from now on; watching a profile twice is
    /// watching it once.
    void watch(QWebEngineProfile *profile);

    QList<FileDownload> running() const override;

private:
    struct Entry
    {
        QPointer<QWebEngineDownloadRequest> request;
        FileDownload info;
        QString folder;
    };

    void onRequested(QWebEngineDownloadRequest *request);
    void onProgress(quint32 id);
    void onStateChanged(quint32 id);
    Entry *find(quint32 id);
    /// Ends the download @p id with @p info's final state and forgets it.
    void end(quint32 id, FileDownload info);

    QString m_folder;
    QList<Entry> m_running;
};

} // namespace orvana
