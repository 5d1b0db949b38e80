#pragma once

#include "BrowserPage.h"
#include "PrintSettings.h"

#include <QString>
#include <memory>

namespace orvana {

class DialogService;
class WebEngineDownloads;

/// Makes WebEngineBrowserPage pages that all share one persistent engine profile.
///
/// The factory holds the data folder and the downloads of the run. It may be destroyed while
/// its pages live on, but downloads are saved only while it lives (in the program it lives for
/// the whole run). Pages are owned by the widget tree of the parent they are made for.
class WebEngineBrowserPageFactory : public BrowserPageFactory
{
public:
    /// Pages keep cookies, cache and site data in @p dataFolder; empty means the user's data
    /// folder (SharedWebProfile::defaultDataFolder()). Tests point it at a temporary folder.
    explicit WebEngineBrowserPageFactory(const QString &dataFolder = QString());
    ~WebEngineBrowserPageFactory() override;

    BrowserPage *createPage(int number, QWidget *parent) override;

    QString dataFolder() const { return m_dataFolder; }

    /// The print settings every page made from now on prints with (see
    /// WebEngineBrowserPage::setPrintSettings); not owned, it must outlive the pages.
    void setPrintSettings(const PrintSettings *settings) { m_printSettings = settings; }

    /// The service every page made from now on asks for sign-ins (see
    /// WebEngineBrowserPage::setDialogs); not owned, it must outlive the pages.
    void setDialogs(DialogService *dialogs) { m_dialogs = dialogs; }

    /// Saved into the user's download folder (WebEngineDownloads::defaultFolder()).
    FileDownloads *downloads() override;

private:
    QString m_dataFolder;
    const PrintSettings *m_printSettings = nullptr;
    DialogService *m_dialogs = nullptr;
    std::unique_ptr<WebEngineDownloads> m_downloads;
};

} // namespace orvana
