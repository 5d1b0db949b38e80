#pragma once

#include "SkinChooser.h"

namespace orvana {

/**
 * The first-start skin chooser, opened once a language has been picked: a skin chooser with
 * OK and no Cancel, under its own caption "Select skin path, Orvana"; its other texts come
 * from the language just chosen.
 *
 * At a first start the main window is kept hidden until this chooser is done. OK re-creates
 * and shows it in the chosen skin; closing the chooser with its close box writes nothing and
 * shows the main window as it stands, so the program is never left without a window.
 */
class frmSelectSkin : public SkinChooser
{
    Q_OBJECT
public:
    explicit frmSelectSkin(FormRegistry &registry);

protected:
    QString designedCaption() const override { return QStringLiteral("Select skin path, Orvana"); }
    QString designedConfirmCaption() const override { return QStringLiteral("OK"); }
    bool captionFromLanguage() const override { return false; }
    bool hasCancel() const override { return false; }
    void closedWithoutConfirm() override;
};

} // namespace orvana
