#pragma once

#include <QList>
#include <QRect>
#include <QSize>
#include <QString>

namespace orvana {

/// One mode an output can be driven in.
struct DisplayMode
{
    QSize size;         ///< in pixels, as the screen shows it (a turned output's turned)
    double refresh = 0; ///< frames per second; 0 where the display does not tell
    friend bool operator==(const DisplayMode &, const DisplayMode &) = default;
};

/// One output (monitor) that shows part of the screen.
struct DisplayOutput
{
    QString name;             ///< as the window system names it, the same as QScreen::name()
    QRect geometry;           ///< its part of the screen, in the screen's pixels
    DisplayMode current;      ///< the mode it is driven in now
    QList<DisplayMode> modes; ///< every mode it offers, in the window system's order
    bool primary = false;
};

/// What the display is now: the whole screen and the outputs lit on it.
struct DisplayLayout
{
    QSize screenSize;             ///< the whole screen, all outputs together
    QSize largestScreen;          ///< the largest the screen may grow to; invalid where unknown
    QList<DisplayOutput> outputs; ///< empty where the modes cannot be read at all
};

/**
 * @brief Switches the display to another size: the program's one way to change the screen.
 *
 * A switch happens at once and only for the running session: it is never made the display's
 * stored default, nothing asks the user to confirm it and nothing undoes it when the program
 * ends. Only a mode that the output offers is used; the service never invents timings for a
 * monitor. Everything else about the output (its refresh rate where a mode of the new size
 * offers it, its place, its turn, the other outputs) stays as it was.
 *
 * Calls block until the window system has answered; nothing is owned across calls. A switch
 * that cannot be done changes nothing and says why in its result.
 */
class DisplayModes
{
public:
    enum class Result {
        Switched,     ///< the output now shows the size asked for
        NoSuchMode,   ///< the output offers no mode of that size, or the screen cannot hold it
        NotSupported, ///< this session cannot switch modes at all (not X11, no RandR, Wayland)
        Failed,       ///< the window system refused the switch; nothing was changed
    };

    struct Outcome
    {
        Result result = Result::NotSupported;
        QRect outputGeometry; ///< where the output is after a switch, in the screen's pixels
    };

    virtual ~DisplayModes() = default;

    /// The screen and its outputs as they are now.
    virtual DisplayLayout layout() const = 0;

    /// Switches the output named @p output (the screen a window is on, as QScreen::name()
    /// gives it) to @p size pixels. An empty or unknown name means the primary output, or the
    /// first lit one where none is primary.
    virtual Outcome switchTo(const QString &output, QSize size) = 0;
};

/// A display whose modes cannot be switched: every switch is NotSupported and the layout has
/// no outputs. Stands in where the window system has no such service.
class NoDisplayModes : public DisplayModes
{
public:
    DisplayLayout layout() const override { return {}; }
    Outcome switchTo(const QString &, QSize) override { return {Result::NotSupported, {}}; }
};

} // namespace orvana
