#include "WebEngineBrowserPageFactory.h"

#include "WebEngineBrowserPage.h"

namespace orvana {

WebEngineBrowserPageFactory::WebEngineBrowserPageFactory(const QString &dataFolder)
    : m_dataFolder(dataFolder)
{}

BrowserPage *WebEngineBrowserPageFactory::createPage(int number, QWidget *parent)
{
    auto *page = new WebEngineBrowserPage(number, parent, m_dataFolder);
    page->setPrintSettings(m_printSettings);
    return page;
}

} // namespace orvana
