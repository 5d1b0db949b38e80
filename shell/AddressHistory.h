#pragma once

#include <QString>
#include <QStringList>

namespace orvana {

class AddressBox;
class SettingsStore;

/// The address history as the store keeps it, in section "cboAddress": "Antal" entries under
/// the keys "Antal" down to "1", added to the list in that order (so the newest entry, at the
/// top of the list, sits under the highest key), and key "0" for the box's text.
namespace addressHistory {

/// The most entries read back at start, whatever count the store holds.
inline constexpr int kMaxRead = 1000;
/// The most entries kept from one run to the next.
inline constexpr int kMaxKept = 30;

/// Fills @p box's list and text from the store. @p nummer is the count being read, lowered
/// to 0 as the entries are added.
void read(const SettingsStore &store, AddressBox &box, qint32 &nummer);

/// Writes the box's list and text back (see writeAddressHistory()); @p loading is the
/// address the active page is loading, empty when none is.
void write(SettingsStore &store, const AddressBox &box, const QString &loading = QString());

/// Moves @p address to the top of the list, removing its first earlier entry; returns whether
/// there was one. The user's typing and the current pick are left alone.
bool moveToTop(AddressBox &box, const QString &address);

} // namespace addressHistory

/// The most addresses the history keeps from one run to the next.
inline constexpr int kHistoryKept = addressHistory::kMaxKept;

/**
 * Writes the address history back to section "cboAddress", in the layout the main window's
 * initialisation reads: "Antal" entries, added to the list from the key "Antal" down to "1",
 * so the newest goes under the highest key, and key "0" for the box's text.
 *
 * @p entries is the box's list, newest first; empty entries are not history and are left
 * out, and at most kHistoryKept are kept. @p loading is the address the active page is
 * loading, empty when none is: a quit in the middle of a load keeps that address as the
 * newest entry and as the box's text, where the box would otherwise keep what it showed
 * before. Every numbered key beyond the count written is removed, so no stale entries of
 * an earlier, longer history stay behind. One transaction: all of it or nothing.
 */
void writeAddressHistory(SettingsStore &store, const QStringList &entries, const QString &text,
                         const QString &loading);

} // namespace orvana
