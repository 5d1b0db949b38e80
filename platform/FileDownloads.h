#pragma once

#include <QList>
#include <QObject>
#include <QSet>
#include <QString>

namespace orvana {

/// One file being saved from a page, as the program shows it.
struct FileDownload
{
    enum class State { Running, Completed, Failed };

    quint32 id = 0;
    /// The name the file has once complete (the suggested name, or one with a number added).
    QString fileName;
    /// The full path the file has once complete.
    QString path;
    qint64 receivedBytes = 0;
    /// -1 while the size is not known.
    qint64 totalBytes = -1;
    State state = State::Running;
    /// Why it failed; empty otherwise.
    QString error;

    /// 0 to 100, or -1 while the size is not known.
    int percent() const;
};

/// The files the pages' documents send to be saved rather than shown (an attachment, a type
/// the engine does not render). Each is saved at once, without asking, into the download
/// folder, under a name that overwrites nothing; while it is written it carries its partial
/// name (partialDownloadName()) and gets its own name only once it is complete.
///
/// changed() reports every step of every download, on the UI thread: one or more Running
/// reports as bytes arrive, then exactly one Completed or Failed. running() lists the
/// downloads that have not ended, in the order they began.
class FileDownloads : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;
    ~FileDownloads() override = default;

    virtual QList<FileDownload> running() const = 0;

signals:
    void changed(const orvana::FileDownload &download);
};

/// The name a file carries while it is being written: @p name + ".download", the name the
/// engine writes it under until it is complete.
QString partialDownloadName(const QString &name);

/// @p suggested made fit to be a plain file name: no folders, no control characters, never
/// empty, "." or "..", a hidden name made visible, and not longer than a file system takes.
QString safeDownloadName(const QString &suggested);

/// A name for @p suggested in @p folder that overwrites nothing: the safe name itself when
/// neither it nor its partial file exists there and @p taken (names other downloads hold)
/// does not hold it, else the first of "name (1).ext", "name (2).ext", ... that is free.
QString uniqueDownloadName(const QString &folder, const QString &suggested,
                           const QSet<QString> &taken = {});

} // namespace orvana
