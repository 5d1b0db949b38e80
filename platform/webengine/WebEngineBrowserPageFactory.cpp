/*
 * Makes WebEngine pages that all get the factory's data folder, print settings, dialog service and
 * its single downloads object, which every page shares.
 */
#include "WebEngineBrowserPageFactory.h"

#include "WebEngineBrowserPage.h"
#include "WebEngineDownloads.h"

namespace orvana {

WebEngineBrowserPageFactory::WebEngineBrowserPageFactory(const QString &dataFolder)
    : m_dataFolder(dataFolder), m_downloads(std::make_unique<WebEngineDownloads>())
{}

WebEngineBrowserPageFactory::~WebEngineBrowserPageFactory() = default;

FileDownloads *WebEngineBrowserPageFactory::downloads()
{
    return m_downloads.get();
}

BrowserPage *WebEngineBrowserPageFactory::createPage(int number, QWidget *parent)
{
    auto *page = new WebEngineBrowserPage(number, parent, m_dataFolder);
    // Pointers are copied at creation, so later factory setters reach only pages made afterwards.
    page->setPrintSettings(m_printSettings);
    page->setDialogs(m_dialogs);
    page->setDownloads(m_downloads.get());
    return page;
}

} // namespace orvana
