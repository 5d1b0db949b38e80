#pragma once

#include "SkinPicture.h"

#include <QString>
#include <span>

class QWidget;

namespace orvana {

class ClickableLabel;
class PictureBox;

/// How a label inside a picture element looks: menu buttons, quick links or page tabs.
enum class LabelStyle { Menu, Link, Tab };

/// One picture element of the main window's frame, with the label it contains, in twips.
struct PictureElement
{
    int number; ///< Picture<number>; -1, -2, -3 for the dots and the address-bar strip
    const char *name;
    int left, top, width, height;
    SkinPicture skin;
    int label = 0; ///< Label<label> inside, 0 for none
    const char *caption = nullptr;
    LabelStyle style = LabelStyle::Menu;
    const char *buttonName = nullptr; ///< what a clickable picture without a caption does
};

/// Every picture element in the frame's stacking order: an element listed earlier lies above
/// the ones listed later.
std::span<const PictureElement> mainWindowPictures();

/// Where the pages and the address box lie in that order: below which picture.
inline constexpr int kWebBrowser1After = 7;
inline constexpr int kAddressBoxAfter = 1;
inline constexpr int kOtherPagesAfter = 9;

/// The element's picture box in @p parent, dressed in the standard skin.
PictureBox *makePictureElement(const PictureElement &element, QWidget *parent);

/// The element's label inside @p box, with the font, colour and place of its style.
ClickableLabel *makeElementLabel(const PictureElement &element, PictureBox *box);

} // namespace orvana
