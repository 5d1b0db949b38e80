#pragma once

#include <QString>

namespace orvana {

class SettingsStore;

/// The six pages' last addresses, kept in the store's section "Pages" so that the pages can
/// be opened again where they were: after the main window is made again within a run, and
/// after a run that ended without passing the quit path (a crash, a kill). A run that ends
/// through the quit path leaves nothing to reopen at the next start.
///
/// Nothing is written until a page has something worth keeping, so a run that only starts
/// and quits writes nothing but the quit's own mark.
namespace keptPages {

/// True when the run before did not end through the quit path after keeping addresses, so
/// its pages are to be reopened. Reads only.
bool interruptedRun(const SettingsStore &store);

/// Keeps @p address as page @p page's last one (1 to 6), and marks the run as one that has
/// pages to reopen until it quits. An empty address or the blank page is not kept.
void keep(SettingsStore &store, int page, const QString &address);

/// The run ends through the quit path: the kept addresses are forgotten.
void endRun(SettingsStore &store);

/// Page @p page's kept address, empty when none.
QString address(const SettingsStore &store, int page);

} // namespace keptPages
} // namespace orvana
