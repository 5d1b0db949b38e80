#pragma once

#include "BrowserPage.h"
#include "PrintSettings.h"

#include <QString>

namespace orvana {

/// Makes WebEngineBrowserPage pages that all share one persistent engine profile.
///
/// The factory holds only the data folder; it may be destroyed while its pages live on.
/// Pages are owned by the widget tree of the parent they are made for.
class WebEngineBrowserPageFactory : public BrowserPageFactory
{
public:
    /// Pages keep cookies, cache and site data in @p dataFolder; empty means the user's data
    /// folder (SharedWebProfile::defaultDataFolder()). Tests point it at a temporary folder.
    explicit WebEngineBrowserPageFactory(const QString &dataFolder = QString());

    BrowserPage *createPage(int number, QWidget *parent) override;

    QString dataFolder() const { return m_dataFolder; }

    /// The print settings every page made from now on prints with (see
    /// WebEngineBrowserPage::setPrintSettings); not owned, it must outlive the pages.
    void setPrintSettings(const PrintSettings *settings) { m_printSettings = settings; }

private:
    QString m_dataFolder;
    const PrintSettings *m_printSettings = nullptr;
};

} // namespace orvana
