/*
 * The navigation commands pass on to the page that activePage returns, and do nothing when it
 * returns null. QuitProgram ends the run, saves the main window's place, unloads the forms and
 * then quits the application. ResetActivePage stores page 1 as the page to select at the next
 * start.
 */
#include "ModBlandat.h"

#include "BrowserPage.h"
#include "FormRegistry.h"
#include "FrmMain.h"
#include "SettingKeys.h"
#include "SettingsStore.h"

#include <QApplication>

namespace orvana::modBlandat {

void NavBack(frmMain &main)
{
    if (BrowserPage *page = main.activePage())
        page->GoBack();
}

void NavForward(frmMain &main)
{
    if (BrowserPage *page = main.activePage())
        page->GoForward();
}

void NavStop(frmMain &main)
{
    if (BrowserPage *page = main.activePage())
        page->Stop();
}

void NavRefresh(frmMain &main)
{
    if (BrowserPage *page = main.activePage())
        page->Refresh();
}

void NavHome(frmMain &main)
{
    if (BrowserPage *page = main.activePage())
        page->Navigate(main.startsida);
}

void QuitProgram(FormRegistry &registry)
{
    // The run is ended and the geometry saved before any form unloads, and the geometry only when
    // main is loaded.
    if (auto *main = registry.get<frmMain>()) {
        main->endRun();
        if (main->isLoaded())
            main->saveGeometry();
    }
    static const char *const order[] = {
        "frmAbout",          "frmAddLink",        "frmCdPlayer",
        "frmChoseLanguage",  "frmEChecker",       "frmPostrel",
        "frmPostrelsuccess", "frmPostrelFailed",  "frmLoading",
        "frmLoadSkin",       "frmMain",           "frmMidiPlayer",
        "frmPrintSett",      "frmRita",           "frmSelectSkin",
        "frmSettings",       "frmSystemSettings", "frmVisaBakgrundsbild"};
    // Names the registry does not find are skipped.
    for (const char *name : order)
        if (Form *form = registry.find(QString::fromLatin1(name)))
            form->Unload();
    // Any window the list does not know of yet goes too, so the program always ends.
    for (Form *form : registry.forms())
        form->Unload();
    // Runs only after every form has been asked to unload.
    QApplication::quit();
}

void ResetActivePage(SettingsStore &store)
{
    // Stores the text "1", which the start-up code reads back as the saved active page.
    store.SaveSetting(kApplication, keys::SectionStartup, keys::StartupAktivWeb,
                      QStringLiteral("1"));
}

} // namespace orvana::modBlandat
