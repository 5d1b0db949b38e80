#pragma once

#include <QColor>
#include <QString>

namespace orvana::skingen {

/**
 * The colours and a few shape choices from which one skin's pictures are drawn. The
 * geometry is the same for every skin (it is fixed by the main window); a theme only
 * changes how it looks.
 */
struct SkinTheme
{
    enum class Animation { None, Spinner, Sun };

    QString name;
    /// The window background the pictures are made for: their rounded corners are filled
    /// with what lies beneath them in the frame, which is mostly this colour.
    QColor background;

    // Plates: the navigation bar and the menu panel.
    QColor plateLight, plateDark, plateEdge, plateAccent;
    // Pills: the menu buttons and the quick links; captions are drawn over their middle.
    QColor pillLight, pillDark, pillBorder, pillShine;
    // Round buttons: back, forward, stop, refresh, home and add.
    QColor buttonLight, buttonDark, buttonBorder, iconColor, addAccent;
    // Page tabs (captions drawn over them), the narrow box and the strip beside them.
    QColor tabLight, tabDark, tabBorder, tabAccent;
    QColor pagerLight, pagerDark, stubLight, stubDark;
    // The address-bar groove and its two dots.
    QColor grooveDark, grooveLight, dot1, dot2;

    qreal pillRadius = 6;
    qreal tabRadius = 9;
    qreal buttonRadius = 12; ///< 12 or more: round buttons; less: rounded squares
    qreal iconStroke = 1.9;

    Animation animation = Animation::None;
    QColor animA, animB;

    static SkinTheme standard();
    static SkinTheme graphite();
    static SkinTheme meadow();
};

} // namespace orvana::skingen
