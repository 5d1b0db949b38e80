/*
 * Builds a complete shell for one test inside a temporary directory: a settings store backed by a
 * file in that directory, a form registry wired to the store, scripted dialogs and fake pages, and
 * the main and loading forms added to that registry. Tests read and write settings under the
 * application section through set and get. Calling normalStart before loading a form gives it a
 * start that is not the first. loadMain brings the main form up the way a start does.
 */
#pragma once

#include "FakeBrowserPage.h"
#include "FormRegistry.h"
#include "FrmLoading.h"
#include "FrmMain.h"
#include "ScriptedDialogs.h"
#include "SettingKeys.h"
#include "SettingsStore.h"

#include <QTemporaryDir>
#include <memory>

namespace orvana::test {

/// A fresh store, fake pages, scripted dialogs and the shell's two forms.
struct ShellFixture
{
    ShellFixture()
    {
        // The store's file lives in dir, which is declared first and so exists by now. The
        // registry is built next because it takes a reference to the store.
        store = std::make_unique<SettingsStore>(dir.filePath(QStringLiteral("settings.db")));
        registry = std::make_unique<FormRegistry>(*store, dialogs, &pages);
        // The registry takes ownership of each form; main and splash only point at the instances
        // it holds, so they are valid while the registry lives.
        main = &registry->add(std::make_unique<frmMain>(*registry));
        splash = &registry->add(std::make_unique<frmLoading>(*registry));
    }
    // Tears the forms down first, while the store, pages and dialogs they were built with still
    // exist.
    ~ShellFixture() { registry.reset(); }

    void set(const char *section, const QString &key, const QString &value)
    {
        store->SaveSetting(kApplication, QString::fromLatin1(section), key, value);
    }
    QString get(const char *section, const QString &key) const
    {
        return store->GetSetting(kApplication, QString::fromLatin1(section), key);
    }
    void normalStart() { set(keys::SectionFirstStart, keys::FirstStartStartad, QStringLiteral("Ja")); }
    /// Loads the main window as a start does, without waiting for the splash.
    void loadMain()
    {
        main->Load();
        if (splash->isLoaded())
            splash->Unload();
    }

    QTemporaryDir dir;
    ScriptedDialogs dialogs;
    FakeBrowserPageFactory pages;
    std::unique_ptr<SettingsStore> store;
    std::unique_ptr<FormRegistry> registry;
    frmMain *main = nullptr;
    frmLoading *splash = nullptr;
};

} // namespace orvana::test
