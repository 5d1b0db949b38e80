// The main window's answers to its pages: the events that drive the shared indicators, the
// caption and the address box, and what a page asks of the window (a new window, a find, a
// zoom, a file to save). Kept apart from the window's construction and its own controls.
#include "FrmMain.h"

#include "AddressHistory.h"
#include "FileDownloads.h"
#include "FindBox.h"
#include "FormRegistry.h"
#include "KeptPages.h"
#include "PageRules.h"
#include "SettingKeys.h"
#include "SettingsStore.h"
#include "Twips.h"

#include <QComboBox>
#include <QLineEdit>
#include <QProgressBar>

#include <algorithm>
#include <array>

namespace orvana {

void frmMain::onStatusTextChange(int, const QString &text)
{
    // Status text from any page goes to panel 3, not only from the page on view; an unloaded
    // window or a missing status bar drops it.
    if (isLoaded() && m_statusBar1)
        m_statusBar1->setPanelText(3, text);
}

void frmMain::onProgressChange(int, qint32 progress, qint32 progressMax)
{
    if (!isLoaded())
        return;
    if (!m_progressBar1)
        return;
    // A maximum of zero or less leaves the bar's previous maximum in place.
    if (progressMax > 0)
        m_progressBar1->setMaximum(progressMax);
    // A progress of zero or less shows the bar at progressMax; for example progress -1 with max
    // 100 gives 100.
    const qint32 value = progress > 0 ? progress : progressMax;
    // Values outside the bar's current range are dropped rather than passed to setValue.
    if (value >= m_progressBar1->minimum() && value <= m_progressBar1->maximum())
        m_progressBar1->setValue(value);
}

void frmMain::onDownloadBegin(int page)
{
    if (!isLoaded())
        return;
    BrowserPage *source = m_pages[std::size_t(page)];
    m_progressBar1->show();
    // Panel 4 is hidden while the progress bar shows; onDownloadComplete brings it back.
    m_statusBar1->setPanelVisible(4, false);
    // Panel 2 takes the sending page's address even when that page is not on view, while the
    // caption follows only the page on view.
    m_statusBar1->setPanelText(2, source ? source->LocationURL() : QString());
    showCaptionOf(pageOnView(page));
    m_animation1->play();
    m_statusBar1->setPanelText(
        1, store().GetSetting(kApplication, keys::SectionLanguage, keys::LanguageLoading));
}

void frmMain::onDownloadComplete(int page)
{
    if (!isLoaded())
        return;
    m_progressBar1->hide();
    m_statusBar1->setPanelVisible(4, true);
    BrowserPage *shown = pageOnView(page);
    showCaptionOf(shown);
    m_animation1->stop();
    m_statusBar1->setPanelText(
        1, store().GetSetting(kApplication, keys::SectionLanguage, keys::LanguageNotloading));
    // The address box belongs to the page on view.
    if (shown && m_cboAddress->isEnabled())
        m_cboAddress->setEditText(shown->LocationURL());
}

BrowserPage *frmMain::pageOnView(int page) const
{
    // While the bookmark panel is shown, Aktiv_Web names no page, so every page gives nullptr.
    return Aktiv_Web == QString::number(page) ? m_pages[std::size_t(page)] : nullptr;
}

void frmMain::showCaptionOf(BrowserPage *page)
{
    // The caption belongs to the page on view; other pages leave it alone.
    if (page && window())
        window()->setWindowTitle(captionPrefix() + page->LocationName());
}

void frmMain::onNavigateComplete2(int page, const QString &)
{
    if (!isLoaded())
        return;
    BrowserPage *source = m_pages[std::size_t(page)];
    if (!source)
        return;
    // Every page's completed address is kept, on view or not, so reopenKeptPages can restore it on
    // the next start.
    keptPages::keep(store(), page, source->LocationURL());
    if (Aktiv_Web != QString::number(page))
        return;
    // Once nja holds "nja", the current index is no longer reset below.
    if (addressHistory::moveToTop(*m_cboAddress, source->LocationURL()))
        nja = QStringLiteral("nja");
    if (nja != QLatin1String("nja")) {
        // The blocker stops setCurrentIndex from emitting the box's signals, so showing the top
        // entry does not navigate again.
        const QSignalBlocker block(m_cboAddress.data());
        m_cboAddress->setCurrentIndex(0); // shown as selected, but not opened again
    }
}

void frmMain::onNewWindowRequested(int, const QString &address)
{
    if (!isLoaded())
        return;
    // A page counts as navigated when it is missing, has an address or is loading one, so a
    // missing page is never reported as free.
    std::array<bool, 7> navigated{};
    for (int n = 1; n <= 6; ++n) {
        const BrowserPage *p = m_pages[std::size_t(n)];
        navigated[std::size_t(n)] =
            !p || !p->LocationURL().isEmpty() || !p->loadingAddress().isEmpty();
    }
    // With no page on view, the page shown before the bookmark panel stands in as the active one.
    int active = m_lastPage;
    for (int n = 1; n <= 6; ++n)
        if (Aktiv_Web == QString::number(n))
            active = n;
    const int target = newWindowPage(navigated, active);
    if (BrowserPage *p = m_pages[std::size_t(target)])
        p->Navigate(address);
    tabClick(target);
}

void frmMain::openFindBox()
{
    if (!isLoaded() || !activePage())
        return;
    placeFindBox();
    m_findBox->show();
    m_findBox->raise();
    m_findBox->setFocus(Qt::ShortcutFocusReason);
    // Selecting all the text lets the next typing replace the last search.
    m_findBox->selectAll();
}

void frmMain::findAgain(bool backward)
{
    if (!isLoaded() || !activePage())
        return;
    // Opening the box places it and selects its text; an empty box then ends the call without a
    // search.
    if (m_findBox->isHidden())
        openFindBox();
    if (!m_findBox->text().isEmpty())
        findInPage(m_findBox->text(), backward);
}

void frmMain::findInPage(const QString &text, bool backward)
{
    BrowserPage *page = activePage();
    if (!page)
        return;
    // The searched page is remembered so closeFindBox clears its marks even after another page
    // becomes active.
    m_findPage = page;
    page->findText(text, backward);
}

void frmMain::closeFindBox()
{
    if (!m_findBox || m_findBox->isHidden())
        return;
    // Focus is read before hide(), which moves focus away; the page gets the keyboard back only if
    // the box had it.
    const bool hadFocus = m_findBox->hasFocus();
    m_findBox->hide();
    m_findBox->setNotFound(false);
    // A search for an empty string clears the marks the last search left.
    if (m_findPage)
        m_findPage->findText(QString(), false);
    m_findPage = nullptr;
    if (BrowserPage *page = activePage(); page && hadFocus)
        page->widget()->setFocus(Qt::OtherFocusReason);
}

void frmMain::onFindTextResult(int page, const QString &text, bool found)
{
    // Only the answer for what the box holds now, from the page it searched.
    if (!isLoaded() || m_findBox->isHidden() || !pageOnView(page) || text != m_findBox->text())
        return;
    m_findBox->setNotFound(!found);
}

void frmMain::placeFindBox()
{
    if (!m_findBox)
        return;
    // Over the top right corner of the pages, clear of their scroll bar.
    const QWidget *pages = m_pages[1] ? m_pages[1]->widget() : nullptr;
    const QRect area =
        pages ? pages->geometry()
              : QRect(twipsToPx(1560), twipsToPx(1080), twipsToPx(8870), twipsToPx(6225));
    // The width is the area's width less 40, held between 120 and 260 pixels: an area 300 wide
    // gives 260, and one 150 wide gives 120.
    const int width = std::min(260, std::max(120, area.width() - 40));
    const int height = m_findBox->sizeHint().height();
    // The box sits 24 pixels in from the right edge, clear of the scroll bar, and 8 pixels below
    // the top.
    m_findBox->setGeometry(area.right() - width - 24, area.top() + 8, width, height);
}

void frmMain::zoomActivePage(int direction)
{
    BrowserPage *page = activePage();
    if (!page)
        return;
    // activePage() returned a page, so Aktiv_Web is one of "1" to "6" and n indexes m_zoom within
    // range.
    const std::size_t n = std::size_t(Aktiv_Web.toInt());
    m_zoom[n] = nextZoomFactor(m_zoom[n], direction);
    page->setZoomFactor(m_zoom[n]);
    // For example, a factor of 1.25 shows "Zoom: 125 %".
    m_statusBar1->setPanelText(3, QStringLiteral("Zoom: %1 %").arg(qRound(m_zoom[n] * 100)));
}

void frmMain::onFileDownload(const FileDownload &download)
{
    if (!isLoaded())
        return;
    // Without a page registry, the running list is empty.
    FileDownloads *downloads = registry().pages() ? registry().pages()->downloads() : nullptr;
    const QList<FileDownload> running = downloads ? downloads->running() : QList<FileDownload>();
    QStringList text;
    // The text of a download that has ended comes first, followed by the summary of those still
    // running.
    if (download.state != FileDownload::State::Running)
        text << downloadEndedText(download);
    if (!running.isEmpty()) {
        m_progressBar1->show();
        m_statusBar1->setPanelVisible(4, false);
        const int percent = downloadingPercent(running);
        if (percent < 0) {
            // A negative percent means no total is known, so the bar runs as a busy indicator.
            m_progressBar1->setRange(0, 0); // moving, with nothing to measure
        } else {
            m_progressBar1->setRange(0, 100);
            m_progressBar1->setValue(percent);
        }
        text << downloadingText(running);
    } else {
        // A page still loading keeps the bar for its own progress.
        bool pageLoading = false;
        // Any page with a loading address keeps the bar and panel 4 as they are.
        for (int n = 1; n <= 6; ++n)
            if (m_pages[std::size_t(n)] && !m_pages[std::size_t(n)]->loadingAddress().isEmpty())
                pageLoading = true;
        if (!pageLoading) {
            m_progressBar1->hide();
            m_statusBar1->setPanelVisible(4, true);
        }
    }
    // Panel 1 is rewritten on every call, and left empty when nothing ended and nothing is
    // running.
    m_statusBar1->setPanelText(1, text.join(QStringLiteral("; ")));
}

} // namespace orvana
