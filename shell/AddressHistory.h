#pragma once

#include <QString>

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

/// Writes the box's non-empty entries (at most kMaxKept, newest first) and its text back,
/// in one transaction.
void write(SettingsStore &store, const AddressBox &box);

/// Moves @p address to the top of the list, removing its first earlier entry; returns whether
/// there was one. The user's typing and the current pick are left alone.
bool moveToTop(AddressBox &box, const QString &address);

} // namespace addressHistory
} // namespace orvana
