#include "AddressHistory.h"

#include "AddressBox.h"
#include "SettingKeys.h"
#include "SettingsStore.h"
#include "Values.h"

#include <QSignalBlocker>
#include <QStringList>

namespace orvana::addressHistory {
namespace {

QString get(const SettingsStore &store, const QString &key)
{
    return store.GetSetting(kApplication, keys::SectionCboAddress, key);
}

} // namespace

void read(const SettingsStore &store, AddressBox &box, qint32 &nummer)
{
    // A count beyond any real history (a damaged or hand-edited store) is cut down, so that
    // it cannot keep the window from opening.
    if (auto antal = parseNumber(get(store, keys::CboAddressAntal)))
        nummer = qint32(std::clamp(*antal, -1.0, double(kMaxRead)));
    const QSignalBlocker block(&box);
    const QString text = get(store, keys::CboAddressText);
    box.setEditText(text);
    while (nummer >= 1) {
        box.addItem(get(store, QString::number(nummer)));
        --nummer;
    }
    box.setEditText(text);
}

void write(SettingsStore &store, const AddressBox &box, const QString &loading)
{
    QStringList entries;
    for (int i = 0; i < box.count(); ++i)
        entries << box.itemText(i);
    writeAddressHistory(store, entries, box.currentText(), loading);
}

bool moveToTop(AddressBox &box, const QString &address)
{
    // Blocked so that moving entries around never counts as the user's pick.
    const QSignalBlocker block(&box);
    const QString typed = box.currentText();
    const int found = box.findText(address, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (found >= 0)
        box.removeItem(found);
    box.insertItem(0, address);
    box.setEditText(typed);
    return found >= 0;
}

} // namespace orvana::addressHistory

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
