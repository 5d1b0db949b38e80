#include "AddressHistory.h"

#include "SettingKeys.h"
#include "SettingsStore.h"

namespace orvana {
namespace {

// A key of the history's numbered entries: decimal digits only.
bool isEntryKey(const QString &key)
{
    if (key.isEmpty())
        return false;
    for (QChar c : key)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return true;
}

} // namespace

void writeAddressHistory(SettingsStore &store, const QStringList &entries, const QString &text,
                         const QString &loading)
{
    QStringList kept;
    if (!loading.isEmpty())
        kept << loading;
    for (const QString &entry : entries) {
        if (kept.size() >= kHistoryKept)
            break;
        if (!entry.isEmpty() && entry != loading)
            kept << entry;
    }
    const int count = int(kept.size());
    const QString app = QString::fromLatin1(kApplication);
    const QString section = QString::fromLatin1(keys::SectionCboAddress);
    store.runTransaction([&] {
        store.SaveSetting(app, section, keys::CboAddressAntal, QString::number(count));
        for (int i = 0; i < count; ++i)
            store.SaveSetting(app, section, QString::number(count - i), kept.at(i));
        store.SaveSetting(app, section, keys::CboAddressText, loading.isEmpty() ? text : loading);
        // Whatever an earlier, longer history (or a hand) left beyond the count.
        for (const SettingsStore::Entry &entry : store.entries(app, section)) {
            if (!isEntryKey(entry.key) || entry.key == QLatin1String("0"))
                continue;
            bool ok = false;
            const qulonglong n = entry.key.toULongLong(&ok);
            if (!ok || n > qulonglong(count) || entry.key != QString::number(n))
                store.DeleteSetting(app, section, entry.key);
        }
    });
}

} // namespace orvana
