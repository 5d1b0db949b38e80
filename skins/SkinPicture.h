#pragma once

#include <QColor>
#include <QSize>
#include <QString>

#include <array>

/**
 * @file
 * The fixed table of a skin's pictures: their file names and the sizes the standard skin
 * draws them at. Kept apart from the folder reader so that the skin generator can use the
 * table without the compiled-in pictures it is about to draw.
 */

namespace orvana {

/** The sixteen pictures of a skin, in the order of the skin file table. */
enum class SkinPicture {
    Menu,     ///< "menu.bmp", the menu panel
    MenuItem, ///< "menuitem.bmp", a menu button
    Pager,    ///< "pager.bmp", the vertical strip beside the page tabs
    PgrItem,  ///< "pgritem.bmp", a page tab
    PgrItemB, ///< "pgritemb.bmp", the narrow box beside a page tab
    Link,     ///< "link.bmp", a quick-link button
    Add,      ///< "add.bmp", the add button
    Control,  ///< "control.bmp", the navigation bar behind the buttons
    Bak,      ///< "bak.bmp", the back button
    Fram,     ///< "fram.bmp", the forward button
    Stop,     ///< "stop.bmp", the stop button
    Ref,      ///< "ref.bmp", the refresh button
    Home,     ///< "home.bmp", the home button
    AdrBar,   ///< "adrbar.bmp", the address-bar strip the dots move along
    AdrDot1,  ///< "adrdot1.bmp", the first moving dot
    AdrDot2,  ///< "adrdot2.bmp", the second moving dot
};

/** How many pictures a skin has. */
inline constexpr int kSkinPictureCount = 16;

/** Every picture of a skin, in table order; handy for loops and test tables. */
inline constexpr std::array<SkinPicture, kSkinPictureCount> kAllSkinPictures = {
    SkinPicture::Menu,     SkinPicture::MenuItem, SkinPicture::Pager,   SkinPicture::PgrItem,
    SkinPicture::PgrItemB, SkinPicture::Link,     SkinPicture::Add,     SkinPicture::Control,
    SkinPicture::Bak,      SkinPicture::Fram,     SkinPicture::Stop,    SkinPicture::Ref,
    SkinPicture::Home,     SkinPicture::AdrBar,   SkinPicture::AdrDot1, SkinPicture::AdrDot2,
};

/** File name of the skin's background picture, tiled behind the frame in picture mode. */
inline constexpr char kBackgroundName[] = "background.bmp";

/** File name of the skin's activity animation. */
inline constexpr char kLogoAviName[] = "logo.avi";

/** The fixed lower-case file name of @p which, e.g. "menu.bmp". */
QString skinFileName(SkinPicture which);

/** The size the standard skin's picture @p which has, e.g. 80 × 175 for the menu panel. */
QSize standardSkinSize(SkinPicture which);

/**
 * The window background the standard skin is drawn for. The skin's pictures are opaque,
 * and the rounded corners of its buttons and dots are filled with this colour, so a frame
 * painted in it shows them seamlessly.
 */
QColor standardSkinBackground();

} // namespace orvana
