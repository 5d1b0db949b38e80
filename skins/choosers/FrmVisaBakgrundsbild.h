#pragma once

#include "Form.h"

namespace orvana {

class PictureBox;

/**
 * The background viewer: shows the background picture, "bak.bmp", of a skin folder in
 * Picture1 at the window's top-left corner.
 *
 * The choosers' View tells it which folder with showFor(). The picture is read when the
 * window is created; View again for the same folder shows the same window without reading
 * again, while another folder, or a folder whose picture could not be read last time, makes
 * a fresh window. A missing or unreadable picture is reported in a message box, after which
 * the viewer stays hidden. The close box destroys the window. The form object is owned by
 * the registry.
 */
class frmVisaBakgrundsbild : public Form
{
    Q_OBJECT
public:
    explicit frmVisaBakgrundsbild(FormRegistry &registry);

    /// The folder whose picture the next load reads.
    void setFolder(const QString &folder) { m_folder = folder; }
    QString folder() const { return m_folder; }

    /// View: shows the background picture of @p folder (see the class notes).
    void showFor(const QString &folder);

    /// Whether the window on hand shows a picture (false after a failed read).
    bool hasPicture() const { return m_hasPicture; }

    // Controls, valid while loaded.
    PictureBox *Picture1() const { return m_picture1; }

    /// Picture1 takes the window's outer size less the frame's share (8 by 23 pixels).
    void Form_Resize();

protected:
    QWidget *createWindow() override;
    void Form_Load() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QString m_folder;
    QString m_loadedFolder;
    bool m_hasPicture = false;
    PictureBox *m_picture1 = nullptr;
};

} // namespace orvana
