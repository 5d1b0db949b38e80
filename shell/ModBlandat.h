#pragma once

namespace orvana {
class FormRegistry;
class SettingsStore;
class frmMain;

/// The commands on the active page and the program-wide ones. The page commands act on the
/// page `Aktiv_Web` names at the moment they run, and on none while no page is active.
namespace modBlandat {

void NavBack(frmMain &main);
void NavForward(frmMain &main);
void NavStop(frmMain &main);
void NavRefresh(frmMain &main);
void NavHome(frmMain &main);
/// Saves the main window's size and position and closes every window, in a fixed order;
/// the program ends with its last window.
void QuitProgram(FormRegistry &registry);
/// Makes the next initialisation select page 1.
void ResetActivePage(SettingsStore &store);

} // namespace modBlandat
} // namespace orvana
