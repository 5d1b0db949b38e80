#pragma once

#include "BrowserPage.h"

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

private:
    QString m_dataFolder;
};

} // namespace orvana
