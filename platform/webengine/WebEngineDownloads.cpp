/*
 * Takes download requests from watched engine profiles, gives each a free file name in its folder
 * and keeps it in m_running under the request's id until it ends. Progress, state and deletion
 * signals reach the entry only through find() by id, so a signal arriving after the entry is gone
 * does nothing. end() removes the entry, disconnects its request and emits the final state; every
 * report goes out through changed().
 */
#include "WebEngineDownloads.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QWebEngineDownloadRequest>
#include <QWebEngineProfile>

namespace orvana {

WebEngineDownloads::WebEngineDownloads(const QString &folder, QObject *parent)
    : FileDownloads(parent), m_folder(folder)
{}

WebEngineDownloads::~WebEngineDownloads() = default;

QString WebEngineDownloads::defaultFolder()
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::DownloadLocation);
    // If the platform reports no download location, the folder falls back to Downloads under the
    // home path.
    return folder.isEmpty() ? QDir::homePath() + QStringLiteral("/Downloads") : folder;
}

void WebEngineDownloads::watch(QWebEngineProfile *profile)
{
    // UniqueConnection makes a second watch of the same profile a no-op instead of handling each
    // request twice.
    connect(profile, &QWebEngineProfile::downloadRequested, this, &WebEngineDownloads::onRequested,
            Qt::UniqueConnection);
}

QList<FileDownload> WebEngineDownloads::running() const
{
    QList<FileDownload> list;
    for (const Entry &entry : m_running)
        list << entry.info;
    return list;
}

WebEngineDownloads::Entry *WebEngineDownloads::find(quint32 id)
{
    for (Entry &entry : m_running)
        if (entry.info.id == id)
            return &entry;
    return nullptr;
}

void WebEngineDownloads::onRequested(QWebEngineDownloadRequest *request)
{
    // "Save page" is something the program never asks for; anything but a fresh request is
    // someone else's.
    if (request->state() != QWebEngineDownloadRequest::DownloadRequested ||
        request->isSavePageDownload())
        return;

    // Resolved per request, so an empty m_folder follows the user's folder at that moment;
    // cleanPath lets equal folders written differently compare equal below.
    const QString folder = QDir::cleanPath(m_folder.isEmpty() ? defaultFolder() : m_folder);
    // Names of downloads still running into this folder count as taken, even though their final
    // files may not exist yet.
    QSet<QString> taken;
    for (const Entry &entry : std::as_const(m_running))
        if (entry.folder == folder)
            taken.insert(entry.info.fileName);

    FileDownload info;
    info.id = request->id();
    info.fileName = uniqueDownloadName(folder, request->suggestedFileName(), taken);
    info.path = QDir(folder).filePath(info.fileName);
    // A zero or negative total, meaning the size is not known, is stored as -1.
    info.totalBytes = request->totalBytes() > 0 ? request->totalBytes() : -1;

    // A failure here is reported with a single changed() and no entry, so running() never lists
    // it.
    if (!QDir().mkpath(folder) || !QFileInfo(folder).isWritable()) {
        request->cancel();
        info.state = FileDownload::State::Failed;
        info.error = QStringLiteral("the folder %1 cannot be written to").arg(folder);
        emit changed(info);
        return;
    }

    request->setDownloadDirectory(folder);
    request->setDownloadFileName(info.fileName);
    m_running.append({request, info, folder});
    // The lambdas capture only the id, not a pointer into m_running, because appending or removing
    // entries may move them.
    const quint32 id = info.id;
    connect(request, &QWebEngineDownloadRequest::receivedBytesChanged, this,
            [this, id] { onProgress(id); });
    connect(request, &QWebEngineDownloadRequest::totalBytesChanged, this,
            [this, id] { onProgress(id); });
    connect(request, &QWebEngineDownloadRequest::stateChanged, this,
            [this, id] { onStateChanged(id); });
    // If the request is deleted before a final state, the download ends as failed; a normal end()
    // disconnects first, so this never fires after it.
    connect(request, &QObject::destroyed, this, [this, id] {
        if (Entry *entry = find(id)) {
            FileDownload info = entry->info;
            info.state = FileDownload::State::Failed;
            info.error = QStringLiteral("the download was dropped");
            end(id, info);
        }
    });
    request->accept();
    emit changed(info);
}

void WebEngineDownloads::onProgress(quint32 id)
{
    Entry *entry = find(id);
    if (!entry || !entry->request)
        return;
    entry->info.receivedBytes = entry->request->receivedBytes();
    entry->info.totalBytes = entry->request->totalBytes() > 0 ? entry->request->totalBytes() : -1;
    emit changed(entry->info);
}

void WebEngineDownloads::onStateChanged(quint32 id)
{
    Entry *entry = find(id);
    if (!entry || !entry->request)
        return;
    QWebEngineDownloadRequest *request = entry->request;
    // A copy, because end() removes the entry that entry points to.
    FileDownload info = entry->info;
    info.receivedBytes = request->receivedBytes();
    const QDir dir(entry->folder);
    const QString partial = dir.filePath(partialDownloadName(info.fileName));

    switch (request->state()) {
    case QWebEngineDownloadRequest::DownloadRequested:
    case QWebEngineDownloadRequest::DownloadInProgress:
        return;
    case QWebEngineDownloadRequest::DownloadCompleted:
        // The total becomes the bytes received, so a size that was unknown (-1) is filled in on
        // completion.
        info.totalBytes = info.receivedBytes;
        info.state = FileDownload::State::Completed;
        break;
    case QWebEngineDownloadRequest::DownloadCancelled:
    case QWebEngineDownloadRequest::DownloadInterrupted: {
        info.state = FileDownload::State::Failed;
        info.error = request->state() == QWebEngineDownloadRequest::DownloadCancelled
                         ? QStringLiteral("it was cancelled")
                         : request->interruptReasonString();
        if (info.error.isEmpty())
            info.error = QStringLiteral("it was interrupted");
        // Nothing usable is left behind.
        QFile::remove(partial);
        break;
    }
    }
    end(id, info);
}

void WebEngineDownloads::end(quint32 id, FileDownload info)
{
    // Disconnecting before removal stops later signals of the request, its destroyed included,
    // from reaching this object.
    for (qsizetype i = 0; i < m_running.size(); ++i) {
        if (m_running.at(i).info.id == id) {
            if (QWebEngineDownloadRequest *request = m_running.at(i).request)
                disconnect(request, nullptr, this, nullptr);
            m_running.removeAt(i);
            break;
        }
    }
    emit changed(info);
}

} // namespace orvana
