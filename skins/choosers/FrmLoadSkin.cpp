/*
 * Makes the Load Skin chooser under the form name "frmLoadSkin".
 */
#include "FrmLoadSkin.h"

namespace orvana {

frmLoadSkin::frmLoadSkin(FormRegistry &registry)
    : SkinChooser(registry, QStringLiteral("frmLoadSkin"))
{}

} // namespace orvana
