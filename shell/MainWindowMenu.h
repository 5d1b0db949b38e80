#pragma once

class QMainWindow;

namespace orvana {

class frmMain;

/// The main window's menu bar: File, Navigate, Accessories, Printer and Help, each item an
/// action named as its control, acting through the same routines as the frame's buttons.
void buildMainMenu(frmMain &main, QMainWindow *window);

/// The keys desktop browsers use (Ctrl+L, F6, Alt+Left/Right, F5, Ctrl+R, Escape, Ctrl+1..6).
void buildMainShortcuts(frmMain &main, QMainWindow *window);

} // namespace orvana
