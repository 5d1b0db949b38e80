/*
 * Works out download progress and the names files are saved under. safeDownloadName turns a
 * suggested name into one plain file name. uniqueDownloadName starts from that name and adds a
 * number before the suffix until neither the name, its ".download" partial file nor any entry of
 * taken is in use.
 */
#include "FileDownloads.h"

#include <QDir>
#include <QFileInfo>

namespace orvana {

int FileDownload::percent() const
{
    // With no known total, a completed download reads 100 and any other -1.
    if (totalBytes <= 0)
        return state == State::Completed ? 100 : -1;
    // 512 of 2048 bytes gives 25; the clamp keeps more bytes than the total at 100.
    return int(std::clamp<qint64>(receivedBytes * 100 / totalBytes, 0, 100));
}

QString partialDownloadName(const QString &name)
{
    return name + QStringLiteral(".download");
}

QString safeDownloadName(const QString &suggested)
{
    QString name;
    for (QChar c : suggested) {
        if (c == QLatin1Char('/') || c == QLatin1Char('\\'))
            name.clear(); // only the last part of a path is a name
        else if (c.category() == QChar::Other_Control)
            name += QLatin1Char('_');
        else
            name += c;
    }
    name = name.trimmed();
    while (name.startsWith(QLatin1Char('.')))
        name.remove(0, 1);
    if (name.isEmpty())
        name = QStringLiteral("download");
    // 255 bytes is what the usual file systems take; room is left for " (n)" and ".download".
    constexpr int kMaxBytes = 200;
    while (name.toUtf8().size() > kMaxBytes) {
        const int dot = name.lastIndexOf(QLatin1Char('.'));
        // A suffix of up to 16 characters is kept by cutting just before its dot, else from the
        // end.
        const bool keepSuffix = dot > 0 && name.size() - dot <= 16;
        const int cut = keepSuffix ? dot - 1 : name.size() - 1;
        name.remove(cut, 1);
    }
    return name;
}

QString uniqueDownloadName(const QString &folder, const QString &suggested,
                           const QSet<QString> &taken)
{
    const QString name = safeDownloadName(suggested);
    const QDir dir(folder);
    auto isFree = [&](const QString &candidate) {
        return !taken.contains(candidate) && !QFileInfo::exists(dir.filePath(candidate)) &&
               !QFileInfo::exists(dir.filePath(partialDownloadName(candidate)));
    };
    if (isFree(name))
        return name;
    // "report.pdf" becomes "report (1).pdf"; "archive.tar.gz" keeps its double suffix.
    QString base = name;
    QString suffix;
    const QString last = QFileInfo(name).suffix();
    if (!last.isEmpty() && last.size() < name.size() - 1 && last.size() <= 16) {
        suffix = QLatin1Char('.') + last;
        base.chop(suffix.size());
        // "archive.tar.gz" first gives base "archive.tar", suffix ".gz", then base "archive",
        // suffix ".tar.gz".
        if (base.endsWith(QLatin1String(".tar"), Qt::CaseInsensitive) && base.size() > 4) {
            suffix.prepend(base.right(4));
            base.chop(4);
        }
    }
    // Ends only at a free candidate.
    for (int n = 1;; ++n) {
        const QString candidate = QStringLiteral("%1 (%2)%3").arg(base).arg(n).arg(suffix);
        if (isFree(candidate))
            return candidate;
    }
}

} // namespace orvana
