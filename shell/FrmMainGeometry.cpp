// Where the main window's size and place are written and read: the store keeps them in twips,
// and a saved size is applied only within the screen the window lands on.
#include "FrmMain.h"

#include "SettingKeys.h"
#include "SettingsStore.h"
#include "Twips.h"
#include "Values.h"
#include "WindowPlacement.h"

#include <QWidget>

namespace orvana {

// The size is the window's own, menu bar included and the window manager's decorations
// excluded, and the position is where those decorations begin (what move() takes), so that
// saving and restoring never drifts whatever the decorations measure.
double frmMain::heightTwips() const
{
    return window() ? pxToTwips(window()->height()) : 0;
}

double frmMain::widthTwips() const
{
    return window() ? pxToTwips(window()->width()) : 0;
}

double frmMain::leftTwips() const
{
    return window() ? pxToTwips(window()->pos().x()) : 0;
}

double frmMain::topTwips() const
{
    return window() ? pxToTwips(window()->pos().y()) : 0;
}

void frmMain::saveGeometry()
{
    writeGeometry({keys::StartupHeight, keys::StartupWidth, keys::StartupLeft, keys::StartupTop});
}

void frmMain::writeGeometry(std::initializer_list<const char *> order)
{
    SettingsStore &s = store();
    for (const char *key : order) {
        const QLatin1String k(key);
        const double value = k == QLatin1String(keys::StartupHeight)  ? heightTwips()
                             : k == QLatin1String(keys::StartupWidth) ? widthTwips()
                             : k == QLatin1String(keys::StartupLeft)  ? leftTwips()
                                                                      : topTwips();
        s.SaveSetting(kApplication, keys::SectionStartup, key, numberText(value));
    }
}

void frmMain::applySavedGeometry()
{
    QWidget *w = window();
    if (!w)
        return;
    SettingsStore &s = store();
    auto read = [&](const char *key) {
        return parseNumber(s.GetSetting(kApplication, keys::SectionStartup, key));
    };
    const SavedPlacement saved{read(keys::StartupHeight), read(keys::StartupWidth),
                               read(keys::StartupLeft), read(keys::StartupTop)};
    // Kept on the screen it lands on and large enough to use (the store keeps what was
    // written): a size of millions of pixels would take all memory, one of a pixel would
    // hide the menu.
    const QRect placed = placeWindow(QRect(w->pos(), w->size()), frameMargins(w), saved,
                                     availableScreenAreas(), minimumRestoredSize());
    w->resize(placed.size());
    if (placed.topLeft() != w->pos())
        w->move(placed.topLeft());
}

} // namespace orvana
