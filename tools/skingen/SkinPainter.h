#pragma once

#include "SkinFolder.h"
#include "SkinTheme.h"

#include <QImage>

namespace orvana::skingen {

/**
 * Draws one skin's pictures from a theme. The pictures come out with transparent
 * corners; FrameLayout fills those with what lies beneath each picture in the main window
 * before they are written as opaque bitmaps.
 */
class SkinPainter
{
public:
    explicit SkinPainter(const SkinTheme &theme);

    /** The picture @p which at its designed size, transparent where nothing is drawn. */
    QImage draw(SkinPicture which) const;

    /** Frame @p index of @p count of the theme's activity animation, opaque. */
    QImage animationFrame(int index, int count, const QSize &size) const;

private:
    QImage menuPanel() const;
    QImage menuItem() const;
    QImage pager() const;
    QImage tab() const;
    QImage tabStub() const;
    QImage link() const;
    QImage addButton() const;
    QImage controlBar() const;
    QImage navButton(SkinPicture which) const;
    QImage addressGroove() const;
    QImage addressDot(const QColor &colour) const;

    SkinTheme m_theme;
};

} // namespace orvana::skingen
