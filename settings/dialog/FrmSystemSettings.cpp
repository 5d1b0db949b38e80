/*
 * Draws a picture of the display's outputs into one picture box and redraws it when the window is
 * shown, when a screen's geometry changes, or when a screen is added or removed. refresh is the
 * single drawing path. It asks the display-mode service for the layout and falls back to a layout
 * built from Qt's screens when the service lists no outputs. It then keeps that layout as the
 * shown one and updates the picture's accessible description from the first output.
 */
#include "FrmSystemSettings.h"

#include "DisplayModesPicture.h"
#include "PictureBox.h"
#include "Twips.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace orvana {
namespace {

/// The screens as Qt knows them, for a display whose modes cannot be read.
DisplayLayout layoutFromQt()
{
    DisplayLayout layout;
    QRect whole;
    for (QScreen *screen : QGuiApplication::screens()) {
        // Qt gives geometry in device-independent pixels, and multiplying by the ratio gives the
        // native size. For example, a 1280×720 screen at ratio 1.5 becomes 1920×1080.
        const qreal ratio = screen->devicePixelRatio();
        const QRect logical = screen->geometry();
        const QRect native(
            QPoint(qRound(logical.x() * ratio), qRound(logical.y() * ratio)),
            QSize(qRound(logical.width() * ratio), qRound(logical.height() * ratio)));
        // The union of every scaled rectangle becomes the overall screen size, so two 1920×1080
        // screens side by side give 3840×1080.
        whole |= native;
        DisplayOutput output;
        output.name = screen->name();
        output.geometry = native;
        output.current = {native.size(), screen->refreshRate()};
        // Qt reports only the size in use, so the one mode listed is the current one.
        output.modes = {output.current};
        output.primary = screen == QGuiApplication::primaryScreen();
        layout.outputs.append(output);
    }
    layout.screenSize = whole.size();
    return layout;
}

} // namespace

frmSystemSettings::frmSystemSettings(FormRegistry &registry, const DisplayModes &displayModes)
    : Form(registry, QStringLiteral("frmSystemSettings")), m_displayModes(displayModes)
{}

QWidget *frmSystemSettings::createWindow()
{
    auto *window = new QWidget(nullptr, Qt::Dialog);
    window->setWindowTitle(QStringLiteral("<-- Orvana --> System Settings"));
    window->setFixedSize(twipsSize(7680, 5280));
    m_picture1 = new PictureBox(window);
    m_picture1->setObjectName(QStringLiteral("Picture1"));
    m_picture1->setGeometry(twipsRect(240, 240, 7200, 4800));
    m_picture1->setAccessibleName(QStringLiteral("Display modes"));

    // The window is not the form's yet: the connections are made to it directly.
    for (QScreen *screen : QGuiApplication::screens())
        watchScreen(screen, window);
    // Using window as the context object ends these connections when the window is destroyed. A
    // new screen is watched before the redraw, so its later geometry changes also redraw.
    connect(qGuiApp, &QGuiApplication::screenAdded, window, [this, window](QScreen *screen) {
        watchScreen(screen, window);
        refresh();
    });
    connect(qGuiApp, &QGuiApplication::screenRemoved, window, [this] { refresh(); });
    return window;
}

void frmSystemSettings::watchScreen(QScreen *screen, QWidget *window)
{
    connect(screen, &QScreen::geometryChanged, window, [this] { refresh(); });
}

void frmSystemSettings::Form_Load()
{
    refresh();
}

void frmSystemSettings::refresh()
{
    // The guarded pointer is null before createWindow has run and once the picture box is gone, so
    // a screen signal arriving then draws nothing.
    if (!m_picture1)
        return;
    DisplayLayout layout = m_displayModes.layout();
    if (layout.outputs.isEmpty())
        layout = layoutFromQt();
    m_shown = layout;
    m_picture1->setPicture(QPixmap::fromImage(
        drawDisplayModes(layout, m_picture1->size(), m_picture1->palette(), m_picture1->font())));
    const DisplayOutput *shown = layout.outputs.isEmpty() ? nullptr : &layout.outputs.first();
    // Read out as what the picture shows first: the size on view.
    m_picture1->setAccessibleDescription(shown ? QStringLiteral("%1 × %2")
                                                     .arg(shown->current.size.width())
                                                     .arg(shown->current.size.height())
                                               : QString());
}

bool frmSystemSettings::eventFilter(QObject *watched, QEvent *event)
{
    // Shown again after a switch, it draws the display as it is now.
    if (watched == window() && event->type() == QEvent::Show)
        refresh();
    return Form::eventFilter(watched, event);
}

} // namespace orvana
