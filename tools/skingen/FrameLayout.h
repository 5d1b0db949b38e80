#pragma once

#include "SkinFolder.h"

#include <QColor>
#include <QHash>
#include <QImage>
#include <QList>
#include <QRect>
#include <QString>

namespace orvana::skingen {

/** One picture element of the main window, in pixels, with the caption drawn over it. */
struct Placement
{
    SkinPicture picture;
    QRect box;              ///< where the element sits and how much of the picture it shows
    QString caption;        ///< empty for elements without a caption
    QRect captionRect;      ///< relative to the box
    int captionKind = 0;    ///< 0 none, 1 menu button, 2 quick link, 3 page tab
    bool canonical = false; ///< the instance whose surroundings fill the picture's corners
    bool hiddenAtStart = false;
};

using SkinImages = QHash<SkinPicture, QImage>;

/**
 * The main window's picture elements and their places, from the bottom of the stack to the
 * top, and the two things the generator does with them: filling each picture's transparent
 * corners with what lies beneath it, and drawing a mock of the whole frame to look at.
 */
class FrameLayout
{
public:
    static QList<Placement> placements();

    /** Client size of the main window in pixels. */
    static QSize windowSize() { return {706, 553}; }

    /**
     * Makes every picture of @p drawn opaque: each is laid over the frame as it looks
     * beneath the picture's main instance (background @p background and the elements
     * under it).
     */
    static SkinImages flatten(const SkinImages &drawn, const QColor &background);

    /**
     * A mock of the main window dressed with @p pictures: tab 1 selected, captions in their
     * designed colours, a stand-in page, address box and status bar.
     */
    static QImage preview(const SkinImages &pictures, const QColor &background,
                          const QString &title);
};

} // namespace orvana::skingen
