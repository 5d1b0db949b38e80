#include "XRandrDisplayModes.h"

#include <QGuiApplication>

#include <X11/Xlib.h>
#include <X11/extensions/Xrandr.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

namespace orvana {
namespace {

/// Counts the X errors of the calls made while it lives, instead of Xlib's default of ending
/// the program. Xlib's handler is one per process; the previous one is put back.
class ErrorTrap
{
public:
    ErrorTrap() : m_previous(XSetErrorHandler(&ErrorTrap::count)) { s_errors = 0; }
    ~ErrorTrap() { XSetErrorHandler(m_previous); }
    ErrorTrap(const ErrorTrap &) = delete;
    ErrorTrap &operator=(const ErrorTrap &) = delete;

    /// Whether any call failed, after waiting for the server to answer all of them.
    bool failed(Display *display) const
    {
        XSync(display, False);
        return s_errors != 0;
    }

private:
    static int count(Display *, XErrorEvent *)
    {
        ++s_errors;
        return 0;
    }
    static inline int s_errors = 0;
    XErrorHandler m_previous;
};

struct DisplayCloser
{
    void operator()(Display *display) const { XCloseDisplay(display); }
};
struct ResourcesFree
{
    void operator()(XRRScreenResources *r) const { XRRFreeScreenResources(r); }
};
struct OutputFree
{
    void operator()(XRROutputInfo *o) const { XRRFreeOutputInfo(o); }
};
struct CrtcFree
{
    void operator()(XRRCrtcInfo *c) const { XRRFreeCrtcInfo(c); }
};
using DisplayPtr = std::unique_ptr<Display, DisplayCloser>;
using ResourcesPtr = std::unique_ptr<XRRScreenResources, ResourcesFree>;
using OutputPtr = std::unique_ptr<XRROutputInfo, OutputFree>;
using CrtcPtr = std::unique_ptr<XRRCrtcInfo, CrtcFree>;

/// A connection to a server that can switch modes, or nullptr.
DisplayPtr openRandr(const QByteArray &name)
{
    DisplayPtr display(XOpenDisplay(name.isEmpty() ? nullptr : name.constData()));
    if (!display)
        return nullptr;
    int event = 0, error = 0, major = 0, minor = 0;
    if (!XRRQueryExtension(display.get(), &event, &error) ||
        !XRRQueryVersion(display.get(), &major, &minor) || major < 1 || (major == 1 && minor < 2))
        return nullptr;
    // Xwayland only pretends to switch: the compositor owns the monitors' modes.
    int opcode = 0;
    if (XQueryExtension(display.get(), "XWAYLAND", &opcode, &event, &error))
        return nullptr;
    return display;
}

const XRRModeInfo *modeInfo(const XRRScreenResources *resources, RRMode id)
{
    for (int i = 0; i < resources->nmode; ++i)
        if (resources->modes[i].id == id)
            return &resources->modes[i];
    return nullptr;
}

double refreshOf(const XRRModeInfo &mode)
{
    double lines = mode.vTotal;
    if (mode.modeFlags & RR_DoubleScan)
        lines *= 2;
    if (mode.modeFlags & RR_Interlace)
        lines /= 2;
    if (mode.hTotal == 0 || lines <= 0)
        return 0;
    return double(mode.dotClock) / (double(mode.hTotal) * lines);
}

bool turned(Rotation rotation)
{
    return (rotation & (RR_Rotate_90 | RR_Rotate_270)) != 0;
}

DisplayMode shownMode(const XRRModeInfo &mode, Rotation rotation)
{
    const QSize size(int(mode.width), int(mode.height));
    return {turned(rotation) ? size.transposed() : size, refreshOf(mode)};
}

/// The output a switch acts on: the one named, else the primary, else the first lit one.
/// Only outputs that a CRTC drives count.
std::optional<int> chooseOutput(Display *display, Window root, XRRScreenResources *resources,
                                const QString &name)
{
    const RROutput primary = XRRGetOutputPrimary(display, root);
    std::optional<int> named, primaryIndex, first;
    for (int i = 0; i < resources->noutput; ++i) {
        OutputPtr info(XRRGetOutputInfo(display, resources, resources->outputs[i]));
        if (!info || info->crtc == 0)
            continue;
        if (!first)
            first = i;
        if (resources->outputs[i] == primary)
            primaryIndex = i;
        if (!name.isEmpty() && QString::fromUtf8(info->name, info->nameLen) == name)
            named = i;
    }
    if (named)
        return named;
    return primaryIndex ? primaryIndex : first;
}

QSize rootSize(Display *display, Window root)
{
    // The connection's own idea of the screen size is only what it was at connect time.
    Window rootReturn = 0;
    int x = 0, y = 0;
    unsigned width = 0, height = 0, border = 0, depth = 0;
    XGetGeometry(display, root, &rootReturn, &x, &y, &width, &height, &border, &depth);
    return QSize(int(width), int(height));
}

/// The screen's size in millimetres for @p size, at the density it has now.
QSize millimetres(Display *display, QSize now, QSize size)
{
    const int screen = DefaultScreen(display);
    const auto scale = [](int mm, int px, int newPx) {
        return px > 0 && mm > 0 ? std::max(1, int(std::lround(double(mm) * newPx / px)))
                                : std::max(1, int(std::lround(newPx * 25.4 / 96.0)));
    };
    return QSize(scale(DisplayWidthMM(display, screen), now.width(), size.width()),
                 scale(DisplayHeightMM(display, screen), now.height(), size.height()));
}

} // namespace

XRandrDisplayModes::XRandrDisplayModes(QByteArray displayName)
    : m_displayName(std::move(displayName))
{}

std::unique_ptr<DisplayModes> XRandrDisplayModes::forApplication()
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return std::make_unique<NoDisplayModes>();
    QByteArray name;
    if (auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
        x11 && x11->display())
        name = DisplayString(x11->display());
    return std::make_unique<XRandrDisplayModes>(name);
}

DisplayLayout XRandrDisplayModes::layout() const
{
    DisplayLayout result;
    DisplayPtr display = openRandr(m_displayName);
    if (!display)
        return result;
    ErrorTrap trap;
    Display *d = display.get();
    const Window root = DefaultRootWindow(d);
    result.screenSize = rootSize(d, root);
    int minW = 0, minH = 0, maxW = 0, maxH = 0;
    if (XRRGetScreenSizeRange(d, root, &minW, &minH, &maxW, &maxH))
        result.largestScreen = QSize(maxW, maxH);

    ResourcesPtr resources(XRRGetScreenResourcesCurrent(d, root));
    if (!resources)
        return result;
    const RROutput primary = XRRGetOutputPrimary(d, root);
    for (int i = 0; i < resources->noutput; ++i) {
        OutputPtr info(XRRGetOutputInfo(d, resources.get(), resources->outputs[i]));
        if (!info || info->crtc == 0)
            continue;
        CrtcPtr crtc(XRRGetCrtcInfo(d, resources.get(), info->crtc));
        if (!crtc || crtc->mode == 0)
            continue;
        DisplayOutput output;
        output.name = QString::fromUtf8(info->name, info->nameLen);
        output.geometry = QRect(crtc->x, crtc->y, int(crtc->width), int(crtc->height));
        output.primary = resources->outputs[i] == primary;
        if (const XRRModeInfo *current = modeInfo(resources.get(), crtc->mode))
            output.current = shownMode(*current, crtc->rotation);
        else
            output.current = {output.geometry.size(), 0};
        for (int m = 0; m < info->nmode; ++m)
            if (const XRRModeInfo *mode = modeInfo(resources.get(), info->modes[m]))
                output.modes.append(shownMode(*mode, crtc->rotation));
        result.outputs.append(output);
    }
    if (trap.failed(d))
        return DisplayLayout{result.screenSize, result.largestScreen, {}};
    return result;
}

DisplayModes::Outcome XRandrDisplayModes::switchTo(const QString &outputName, QSize size)
{
    DisplayPtr display = openRandr(m_displayName);
    if (!display)
        return {Result::NotSupported, {}};
    if (size.width() <= 0 || size.height() <= 0)
        return {Result::NoSuchMode, {}};
    ErrorTrap trap;
    Display *d = display.get();
    const Window root = DefaultRootWindow(d);
    ResourcesPtr resources(XRRGetScreenResourcesCurrent(d, root));
    if (!resources)
        return {Result::NotSupported, {}};
    const std::optional<int> index = chooseOutput(d, root, resources.get(), outputName);
    if (!index)
        return {Result::NotSupported, {}};
    OutputPtr output(XRRGetOutputInfo(d, resources.get(), resources->outputs[*index]));
    if (!output)
        return {Result::Failed, {}};
    const RRCrtc crtcId = output->crtc;
    CrtcPtr crtc(XRRGetCrtcInfo(d, resources.get(), crtcId));
    if (!crtc || crtc->mode == 0)
        return {Result::Failed, {}};

    // Every output this CRTC drives (clones too) must offer the mode.
    std::vector<OutputPtr> driven;
    for (int i = 0; i < crtc->noutput; ++i)
        driven.emplace_back(XRRGetOutputInfo(d, resources.get(), crtc->outputs[i]));
    const auto offeredByAll = [&driven](RRMode id) {
        return std::all_of(driven.begin(), driven.end(), [id](const OutputPtr &o) {
            return o && std::find(o->modes, o->modes + o->nmode, id) != o->modes + o->nmode;
        });
    };
    const XRRModeInfo *current = modeInfo(resources.get(), crtc->mode);
    const double refreshNow = current ? refreshOf(*current) : 0;
    const QSize wanted = turned(crtc->rotation) ? size.transposed() : size;
    const XRRModeInfo *chosen = nullptr;
    for (int m = 0; m < output->nmode; ++m) {
        const XRRModeInfo *mode = modeInfo(resources.get(), output->modes[m]);
        if (!mode || int(mode->width) != wanted.width() || int(mode->height) != wanted.height() ||
            !offeredByAll(mode->id))
            continue;
        // The refresh rate the output shows now where this size has it, else the nearest;
        // among equals the window system's order, which puts the preferred mode first.
        if (!chosen ||
            std::abs(refreshOf(*mode) - refreshNow) < std::abs(refreshOf(*chosen) - refreshNow))
            chosen = mode;
    }
    if (!chosen)
        return {Result::NoSuchMode, {}};
    const QRect after(crtc->x, crtc->y, size.width(), size.height());
    if (chosen->id == crtc->mode)
        return {Result::Switched, after};

    // The screen is what covers every lit output once this one has its new size.
    QSize screen(after.x() + after.width(), after.y() + after.height());
    for (int i = 0; i < resources->ncrtc; ++i) {
        if (resources->crtcs[i] == crtcId)
            continue;
        CrtcPtr other(XRRGetCrtcInfo(d, resources.get(), resources->crtcs[i]));
        if (!other || other->mode == 0)
            continue;
        screen =
            screen.expandedTo(QSize(other->x + int(other->width), other->y + int(other->height)));
    }
    int minW = 0, minH = 0, maxW = 0, maxH = 0;
    if (!XRRGetScreenSizeRange(d, root, &minW, &minH, &maxW, &maxH) || screen.width() < minW ||
        screen.height() < minH || screen.width() > maxW || screen.height() > maxH)
        return {Result::NoSuchMode, {}};
    if (trap.failed(d))
        return {Result::Failed, {}};

    const QSize before = rootSize(d, root);
    // Grow the screen before the output takes more room, shrink it after the output gave
    // room back: the server refuses a screen smaller than an output on it.
    const QSize roomy = before.expandedTo(screen);
    XGrabServer(d);
    if (roomy != before) {
        const QSize mm = millimetres(d, before, roomy);
        XRRSetScreenSize(d, root, roomy.width(), roomy.height(), mm.width(), mm.height());
    }
    const Status status =
        XRRSetCrtcConfig(d, resources.get(), crtcId, CurrentTime, crtc->x, crtc->y, chosen->id,
                         crtc->rotation, crtc->outputs, crtc->noutput);
    const bool switched = status == RRSetConfigSuccess && !trap.failed(d);
    // A screen left larger than its outputs after a refused final shrink still shows the
    // output switched; a refused switch takes the screen back to what it was.
    const QSize target = switched ? screen : before;
    if (target != roomy) {
        const QSize mm = millimetres(d, before, target);
        XRRSetScreenSize(d, root, target.width(), target.height(), mm.width(), mm.height());
    }
    XUngrabServer(d);
    XSync(d, False);
    if (!switched)
        return {Result::Failed, {}};
    return {Result::Switched, after};
}

} // namespace orvana
