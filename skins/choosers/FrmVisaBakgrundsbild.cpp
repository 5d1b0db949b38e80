/*
 * Shows a skin folder's background picture in a picture box sized to the window. showFor() decides
 * whether the window on hand can be reused. Form_Load() reads the picture and hides the window
 * when the read fails. An event filter on the window's resizes keeps the picture box matched to
 * the frame.
 */
#include "FrmVisaBakgrundsbild.h"

#include "DialogService.h"
#include "PictureBox.h"
#include "SkinFolder.h"
#include "Twips.h"

#include <QEvent>

namespace orvana {

frmVisaBakgrundsbild::frmVisaBakgrundsbild(FormRegistry &registry)
    : Form(registry, QStringLiteral("frmVisaBakgrundsbild"))
{}

QWidget *frmVisaBakgrundsbild::createWindow()
{
    auto *window = new QWidget(nullptr, Qt::Window);
    window->setWindowTitle(QStringLiteral("<-- Orvana --> Show Background"));
    m_picture1 = new PictureBox(window);
    m_picture1->setObjectName(QStringLiteral("Picture1"));
    m_picture1->move(0, 0);
    window->resize(twipsSize(4800, 3600));
    // The form watches its own window, so its resize events reach Form_Resize().
    window->installEventFilter(this);
    return window;
}

void frmVisaBakgrundsbild::Form_Load()
{
    m_hasPicture = false;
    // Records which folder this window was loaded for, so showFor() can tell whether it already
    // shows the folder asked for.
    m_loadedFolder = m_folder;
    QPixmap picture;
    if (loadSkinPicture(m_folder, SkinPicture::Bak, picture)) {
        m_picture1->setPicture(picture);
        m_hasPicture = true;
        // Sizes the picture box at once instead of waiting for a resize event.
        Form_Resize();
        return;
    }
    dialogs().messageBox(
        window(),
        QStringLiteral("<-- Orvana --> Was not possible to find a Background picture in that Path"),
        DialogService::Icon::Critical, QStringLiteral("ERROR!!!"));
    if (QWidget *w = window()) {
        w->hide();
        // Also when the load came from a plain Show(), which shows the window after this.
        QMetaObject::invokeMethod(w, &QWidget::hide, Qt::QueuedConnection);
    }
}

void frmVisaBakgrundsbild::showFor(const QString &folder)
{
    // A different folder, or a failed last read, unloads the window so that Load() creates it
    // again and re-reads the picture; the same folder with a picture is only shown again.
    if (isLoaded() && (folder != m_loadedFolder || !m_hasPicture))
        Unload();
    m_folder = folder;
    Load();
    // After a failed read the form stays loaded but hidden, so Show() is skipped.
    if (isLoaded() && m_hasPicture)
        Show();
}

void frmVisaBakgrundsbild::Form_Resize()
{
    QWidget *w = window();
    if (!w || !m_picture1)
        return;
    const QSize outer = w->frameGeometry().size();
    // Clamped at zero, so a window smaller than the frame allowance never gives a negative size.
    m_picture1->resize(std::max(0, outer.width() - twipsToPx(120)),
                       std::max(0, outer.height() - twipsToPx(345)));
}

bool frmVisaBakgrundsbild::eventFilter(QObject *watched, QEvent *event)
{
    if (window() && watched == window() && event->type() == QEvent::Resize) {
        // The base filter runs first and its answer is returned, so Form's own handling decides
        // whether the event goes on.
        const bool handled = Form::eventFilter(watched, event);
        Form_Resize();
        return handled;
    }
    return Form::eventFilter(watched, event);
}

} // namespace orvana
