#include "WebEngineBrowserPageFactory.h"

#include "WebEngineBrowserPage.h"

namespace orvana {

WebEngineBrowserPageFactory::WebEngineBrowserPageFactory(const QString &dataFolder)
    : m_dataFolder(dataFolder)
{}

BrowserPage *WebEngineBrowserPageFactory::createPage(int number, QWidget *parent)
{
    return new WebEngineBrowserPage(number, parent, m_dataFolder);
}

} // namespace orvana
