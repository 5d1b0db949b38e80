#pragma once

#include <QList>
#include <QString>
#include <array>

namespace orvana {

struct FileDownload;

/// Where a page's request for a new window opens: the first page that has never navigated
/// (@p navigated[n] false for page n, 1 to 6; index 0 unused), else the page after @p active
/// (1 to 6; 6 wraps to 1). The six pages stay six: a new window always lands in one of them.
int newWindowPage(const std::array<bool, 7> &navigated, int active);

/// The zoom steps, in per cent, from the smallest (25) to the largest (500).
const QList<int> &zoomSteps();
/// The step after @p factor towards larger (@p direction > 0) or smaller (< 0) sizes; 100 %
/// for 0. Stays at the end of the range.
double nextZoomFactor(double factor, int direction);

/// What the status bar says while @p running downloads run, each with its own progress:
/// "Downloading report.pdf: 45 %", several joined by "; ". A size not known yet shows the
/// bytes received.
QString downloadingText(const QList<FileDownload> &running);
/// The progress bar's value, 0 to 100, over @p running (by bytes, where the sizes are known);
/// -1 when no size is known.
int downloadingPercent(const QList<FileDownload> &running);
/// What the status bar says when @p download has ended: where it went, or why it failed.
QString downloadEndedText(const FileDownload &download);

} // namespace orvana
