#pragma once

#include "FrmAddLink.h"
#include "ModFormstart.h"
#include "ModLanguage.h"
#include "shell/ShellFixture.h"

#include <QTest>

namespace orvana::test {

/// The shell's forms and the link editor, on a store fresh from the English reset, with the
/// main window up.
struct LinksFixture : ShellFixture
{
    LinksFixture()
    {
        editor = &registry->add(std::make_unique<frmAddLink>(*registry));
        if (!modLanguage::ResetToLanguage(*store, Language::English))
            qFatal("the reset failed");
        set(keys::SectionStartup, keys::StartupStartpage, QStringLiteral("http://start.test/"));
        main->Load();
        splash->Unload();
    }

    FakeBrowserPage *page(int n) const { return pages.page(n); }
    BookmarkPanel *panel() const { return main->bookmarks(); }
    /// Clears what the pages were asked so far.
    void forgetNavigations() const
    {
        for (int n = 1; n <= 6; ++n)
            page(n)->navigated.clear();
    }

    /// Every entry of the store, for before-and-after comparisons.
    QStringList snapshot() const
    {
        QStringList all;
        for (const SettingsStore::Entry &e : store->entries(QString::fromLatin1(kApplication)))
            all << e.section + QLatin1Char('|') + e.key + QLatin1Char('=') + e.value;
        return all;
    }

    frmAddLink *editor = nullptr;
};

} // namespace orvana::test
