#pragma once

namespace orvana {
class frmMain;

namespace modFormstart {

/// Dresses the main window from the store and the skin folder: skin pictures and animation,
/// the dots, the pages and tabs, the start page, quick links, captions, the address
/// history, the start count, background, animation switch and the active page. Every step
/// stands on its own; one that fails (a missing picture, a value that is not a number) is
/// skipped and the next one runs.
void InitMainWindow(frmMain &main);

} // namespace modFormstart
} // namespace orvana
