/*
 * Test doubles for a browser page, its downloads and the factory that makes both: each page stores
 * every call it receives as text in calls, and replays a successful load's signals when
 * completeLoad is called. The factory keeps each page it makes so a test can look one up by
 * number, while the downloads fake holds only the downloads still running.
 */
#include "FakeBrowserPage.h"

namespace orvana::test {

FakeBrowserPage::FakeBrowserPage(int n, QWidget *parent)
    : BrowserPage(parent), number(n), m_widget(new QWidget(parent))
{
    m_widget->setObjectName(QStringLiteral("WebBrowser%1").arg(n));
    // The page dies with its widget, as a real page does with the window.
    setParent(m_widget);
}

void FakeBrowserPage::Navigate(const QString &address)
{
    calls << QStringLiteral("Navigate ") + address;
    navigated << address;
    loading = address;
}

void FakeBrowserPage::findText(const QString &text, bool backward)
{
    calls << QStringLiteral("findText ") + text +
                 (backward ? QStringLiteral(" backward") : QString());
}

// Downloads are matched by id, so a repeated running report replaces the entry; changed is emitted
// even for an ended id never seen.
void FakeFileDownloads::report(const FileDownload &download)
{
    auto same = [&download](const FileDownload &d) { return d.id == download.id; };
    const auto it = std::find_if(m_running.begin(), m_running.end(), same);
    if (download.state == FileDownload::State::Running) {
        if (it == m_running.end())
            m_running.append(download);
        else
            *it = download;
    } else if (it != m_running.end()) {
        m_running.erase(it);
    }
    emit changed(download);
}

void FakeBrowserPage::completeLoad(const QString &address, const QString &newTitle)
{
    emit DownloadBegin();
    emit ProgressChange(0, 100);
    // url and title are set before NavigateComplete2, so its handlers read the new values.
    url = address;
    title = newTitle;
    emit NavigateComplete2(address);
    emit ProgressChange(100, 100);
    emit ProgressChange(-1, 100);
    loading.clear();
    emit DownloadComplete();
}

BrowserPage *FakeBrowserPageFactory::createPage(int number, QWidget *parent)
{
    auto *page = new FakeBrowserPage(number, parent);
    made.append(page);
    return page;
}

FakeBrowserPage *FakeBrowserPageFactory::page(int number) const
{
    // Walking from the end returns the newest page with that number; entries whose page is already
    // deleted read as null and are skipped.
    for (auto it = made.crbegin(); it != made.crend(); ++it)
        if (*it && (*it)->number == number)
            return *it;
    return nullptr;
}

} // namespace orvana::test
