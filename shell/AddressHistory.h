#pragma once

#include <QString>
#include <QStringList>

namespace orvana {

class SettingsStore;

/// The most addresses the history keeps from one run to the next.
inline constexpr int kHistoryKept = 30;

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
