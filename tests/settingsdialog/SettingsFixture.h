#pragma once

#include "FakeDisplayModes.h"
#include "FrmChoseLanguage.h"
#include "FrmEChecker.h"
#include "FrmSettings.h"
#include "FrmSystemSettings.h"
#include "ModLanguage.h"
#include "skinchoosers/ChooserFixture.h"

#include <QAction>

namespace orvana::test {

/// The forms the settings dialog meets, on a fresh store, wired to the main window the way
/// the program wires them, with a fake display.
struct SettingsFixture : ChooserFixture
{
    SettingsFixture()
    {
        chooser = &registry->add(std::make_unique<frmChoseLanguage>(*registry));
        echecker = &registry->add(std::make_unique<frmEChecker>(*registry));
        settings = &registry->add(std::make_unique<frmSettings>(*registry, display));
        system = &registry->add(std::make_unique<frmSystemSettings>(*registry, display));
        QObject::connect(main, &frmMain::settingsRequested, settings, [this](bool fresh) {
            if (fresh)
                settings->openFresh();
            else
                settings->openFromMenu();
        });
    }
    // The forms hold the display: they go first.
    ~SettingsFixture() { registry.reset(); }

    /// A user who has chosen @p language and whose main window is on view.
    void start(Language language = Language::English)
    {
        modLanguage::ResetToLanguage(*store, language);
        main->Load();
        if (splash->isLoaded())
            splash->Unload();
        main->Show();
    }

    /// The File menu's Settings item, as the menu triggers it.
    void openFromMenu() { main->menuItem(QStringLiteral("settings"))->trigger(); }
    /// A click on the main window's Settings button.
    void openByButton() { QTest::mouseClick(main->Label(5), Qt::LeftButton); }

    FakeDisplayModes display;
    frmChoseLanguage *chooser = nullptr;
    frmEChecker *echecker = nullptr;
    frmSettings *settings = nullptr;
    frmSystemSettings *system = nullptr;
};

} // namespace orvana::test
