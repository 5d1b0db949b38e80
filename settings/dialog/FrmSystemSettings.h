#pragma once

#include "DisplayModes.h"
#include "Form.h"
#include "PictureBox.h"

#include <QPointer>

class QScreen;

namespace orvana {

/**
 * @brief A window with one picture: the display's outputs and the sizes each offers, drawn
 * to scale, the size on view filled in (see drawDisplayModes()).
 *
 * The picture is drawn whenever the window is shown and whenever a screen changes while it
 * is, so after a resolution switch it shows the new size. Where the display-mode service
 * cannot read the modes, it shows the screens as Qt knows them, each with the one size it
 * has. The close box only hides the window. The service must outlive the form.
 */
class frmSystemSettings : public Form
{
    Q_OBJECT
public:
    frmSystemSettings(FormRegistry &registry, const DisplayModes &displayModes);

    PictureBox *Picture1() const { return m_picture1; }
    /// What the picture shows now.
    DisplayLayout shownLayout() const { return m_shown; }

    /// Draws the display as it is now.
    void refresh();

protected:
    QWidget *createWindow() override;
    void Form_Load() override;
    bool closeUnloads() const override { return false; }
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void watchScreen(QScreen *screen, QWidget *window);

    const DisplayModes &m_displayModes;
    QPointer<PictureBox> m_picture1;
    DisplayLayout m_shown;
};

} // namespace orvana
