/*
 * Keeps, in the store's pages section, the last completed address of each of pages 1 to 6, plus a
 * running marker that reads "Ja" once an address is kept and "Nej" after endRun. A start that
 * finds "Ja" therefore knows the run before it never reached endRun. keep and endRun each write
 * inside one store transaction, so the marker and the addresses change together.
 */
#include "KeptPages.h"

#include "SettingKeys.h"
#include "SettingsStore.h"

namespace orvana::keptPages {
namespace {

const QString kSection = QString::fromLatin1(keys::SectionPages);
const QString kRunning = QString::fromLatin1(keys::PagesRunning);

QString pageKey(int page)
{
    return QString::fromLatin1(keys::PagesAddress).arg(page);
}

QString app()
{
    return QString::fromLatin1(kApplication);
}

} // namespace

bool interruptedRun(const SettingsStore &store)
{
    return store.GetSetting(app(), kSection, kRunning) == QLatin1String("Ja");
}

void keep(SettingsStore &store, int page, const QString &address)
{
    if (page < 1 || page > 6 || address.isEmpty() || address == QLatin1String("about:blank"))
        return;
    // Most completed navigations land where the page already was (a reload, the same
    // address again): nothing to write then.
    const bool marked = interruptedRun(store);
    const bool changed = store.GetSetting(app(), kSection, pageKey(page)) != address;
    // Only an unchanged address with the marker already set skips the write; the first kept
    // navigation of a run writes both the marker and the address.
    if (marked && !changed)
        return;
    store.runTransaction([&] {
        if (!marked)
            store.SaveSetting(app(), kSection, kRunning, QStringLiteral("Ja"));
        if (changed)
            store.SaveSetting(app(), kSection, pageKey(page), address);
    });
}

void endRun(SettingsStore &store)
{
    store.runTransaction([&] {
        for (int page = 1; page <= 6; ++page)
            store.DeleteSetting(app(), kSection, pageKey(page));
        store.SaveSetting(app(), kSection, kRunning, QStringLiteral("Nej"));
    });
}

QString address(const SettingsStore &store, int page)
{
    if (page < 1 || page > 6)
        return {};
    return store.GetSetting(app(), kSection, pageKey(page));
}

} // namespace orvana::keptPages
