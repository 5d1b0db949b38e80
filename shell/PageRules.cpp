/*
 * Pure rules for the pages and the downloads, with no widgets involved: which page a new window
 * opens in, how the zoom steps up and down, and the status text and progress value for running and
 * ended downloads.
 */
#include "PageRules.h"

#include "FileDownloads.h"

#include <QLocale>
#include <QStringList>
#include <cmath>

namespace orvana {

int newWindowPage(const std::array<bool, 7> &navigated, int active)
{
    // Example: pages 1 and 2 have navigated and page 3 has not, so the result is 3.
    for (int page = 1; page <= 6; ++page)
        if (!navigated[std::size_t(page)])
            return page;
    if (active < 1 || active > 6)
        active = 1;
    // With all six pages used, active 6 gives 1, active 3 gives 4, and an out-of-range active
    // counts as 1 and gives 2.
    return active % 6 + 1;
}

const QList<int> &zoomSteps()
{
    static const QList<int> steps{25,  33,  50,  67,  75,  80,  90,  100, 110,
                                  125, 150, 175, 200, 250, 300, 400, 500};
    return steps;
}

double nextZoomFactor(double factor, int direction)
{
    if (direction == 0)
        return 1.0;
    // The 0.5 margin treats a factor that is only just off a step as that step. From 0.999 (99.9
    // %) a step up gives 110 rather than 100, and from 0.335 a step down gives 25.
    const double percent = factor * 100;
    const QList<int> &steps = zoomSteps();
    // A factor between steps moves to the nearest step in the direction asked.
    if (direction > 0) {
        for (int step : steps)
            if (step > percent + 0.5)
                return step / 100.0;
        return steps.last() / 100.0;
    }
    for (auto it = steps.crbegin(); it != steps.crend(); ++it)
        if (*it < percent - 0.5)
            return *it / 100.0;
    return steps.first() / 100.0;
}

QString downloadingText(const QList<FileDownload> &running)
{
    QStringList parts;
    for (const FileDownload &download : running) {
        const int percent = download.percent();
        // A negative percent means the total size is not known, so the bytes received are shown
        // instead.
        parts << (percent >= 0
                      ? QStringLiteral("Downloading %1: %2 %").arg(download.fileName).arg(percent)
                      : QStringLiteral("Downloading %1: %2")
                            .arg(download.fileName,
                                 QLocale::c().formattedDataSize(download.receivedBytes)));
    }
    return parts.join(QStringLiteral("; "));
}

int downloadingPercent(const QList<FileDownload> &running)
{
    qint64 received = 0;
    qint64 total = 0;
    for (const FileDownload &download : running) {
        if (download.totalBytes <= 0)
            continue;
        // The received bytes are capped at the total, so one download that overshoots cannot push
        // the result past 100. Example: 50 of 100 and 300 of 300 give 350*100/400 = 87 after
        // integer division.
        received += std::min(download.receivedBytes, download.totalBytes);
        total += download.totalBytes;
    }
    if (total <= 0)
        return -1;
    return int(received * 100 / total);
}

QString downloadEndedText(const FileDownload &download)
{
    // Every state other than Completed is reported as a failure with its error text.
    if (download.state == FileDownload::State::Completed)
        return QStringLiteral("Saved %1").arg(download.path);
    return QStringLiteral("Download of %1 failed: %2").arg(download.fileName, download.error);
}

} // namespace orvana
