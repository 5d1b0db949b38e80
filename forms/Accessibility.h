#pragma once

namespace orvana {

/// Makes ClickableLabel and clickable PictureBox real buttons to assistive technology: the
/// role of a button, the caption (or the accessible name set on a picture) as name, and a
/// Press action that does what a click does. The press is delivered through a queued call,
/// so a modal box that the click opens does not block the screen reader that pressed it.
/// Call once, before such widgets exist; further calls do nothing.
void installAccessibility();

} // namespace orvana
