#pragma once

#include "SkinChooser.h"

namespace orvana {

/**
 * The Load Skin dialog, opened from the settings dialog: a skin chooser with Save (captioned
 * from the language texts) and Cancel, and its window caption from the language texts.
 * Cancel and the close box leave the store as it was. See SkinChooser.
 */
class frmLoadSkin : public SkinChooser
{
    Q_OBJECT
public:
    explicit frmLoadSkin(FormRegistry &registry);

protected:
    QString designedCaption() const override { return QStringLiteral("Load Skin, Orvana"); }
    QString designedConfirmCaption() const override { return QStringLiteral("Save"); }
    bool captionFromLanguage() const override { return true; }
    bool hasCancel() const override { return true; }
};

} // namespace orvana
