#pragma once

#include "DisplayModes.h"

#include <QByteArray>
#include <memory>

namespace orvana {

/**
 * @brief Display modes of an X server, through the RandR extension (1.2 or later).
 *
 * Every call opens its own short connection to the server, so nothing here disturbs the
 * connection Qt draws through, and nothing lasts beyond the call. A switch takes the mode of
 * the requested size that the output offers with the refresh rate nearest to the one it
 * shows now, keeps the output's place, turn and clones, and grows or shrinks the screen
 * around all lit outputs, in the order the server accepts (grow the screen before the
 * output, shrink it after). The server is grabbed meanwhile, so no other client sees half a
 * switch. A server that cannot be reached, has no RandR 1.2, or is Xwayland (whose modes a
 * Wayland compositor owns) reports NotSupported.
 */
class XRandrDisplayModes : public DisplayModes
{
public:
    /// Talks to the X server named @p displayName (":1"); empty means the one DISPLAY names.
    explicit XRandrDisplayModes(QByteArray displayName);

    /// The service for this application: RandR on the X server Qt shows the windows on, or
    /// NoDisplayModes where Qt does not run on X11 (Wayland, offscreen).
    static std::unique_ptr<DisplayModes> forApplication();

    DisplayLayout layout() const override;
    Outcome switchTo(const QString &output, QSize size) override;

private:
    QByteArray m_displayName;
};

} // namespace orvana
