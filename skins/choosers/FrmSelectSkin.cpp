#include "FrmSelectSkin.h"

#include "FormRegistry.h"
#include "FrmMain.h"

namespace orvana {

frmSelectSkin::frmSelectSkin(FormRegistry &registry)
    : SkinChooser(registry, QStringLiteral("frmSelectSkin"))
{
    // A first start's windows stay above the main window that the splash shows behind them.
    setOwner(QStringLiteral("frmMain"));
}

void frmSelectSkin::closedWithoutConfirm()
{
    // Only a main window that still exists: when the program quits, it has gone first and
    // must not come back.
    auto *main = registry().get<frmMain>();
    if (main && main->isLoaded() && !main->window()->isVisible())
        main->Show();
}

} // namespace orvana
