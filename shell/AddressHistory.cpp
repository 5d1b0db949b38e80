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

void write(SettingsStore &store, const AddressBox &box)
{
    QStringList entries;
    for (int i = 0; i < box.count() && entries.size() < kMaxKept; ++i) {
        const QString entry = box.itemText(i);
        if (!entry.isEmpty())
            entries << entry;
    }
    const int count = int(entries.size());
    store.runTransaction([&] {
        store.SaveSetting(kApplication, keys::SectionCboAddress, keys::CboAddressAntal,
                          QString::number(count));
        for (int i = 0; i < count; ++i)
            store.SaveSetting(kApplication, keys::SectionCboAddress, QString::number(count - i),
                              entries.at(i));
        store.SaveSetting(kApplication, keys::SectionCboAddress, keys::CboAddressText,
                          box.currentText());
    });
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
