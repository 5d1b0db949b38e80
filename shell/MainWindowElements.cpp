/*
 * A table of the main window frame's picture elements, each with its name, its place and size in
 * twips, its skin picture and an optional label, handed out in stacking order, plus two builders.
 * makePictureElement makes one element's picture box in the standard skin and makes it clickable
 * when the element has a button name. makeElementLabel then puts the element's caption inside that
 * returned box, placed, sized and coloured by the element's label style.
 */
#include "MainWindowElements.h"

#include "Assets.h"
#include "ClickableLabel.h"
#include "PictureBox.h"
#include "SkinFolder.h"
#include "Twips.h"

namespace orvana {
namespace {

// The label numbers do not follow the picture numbers: Picture3 holds Label1 "Link 2" and Picture8
// holds Label2 "Link 1". Entries with a button name but no caption are the clickable navigation
// pictures, and entries with only a skin are plain pictures. Moving an entry changes which
// elements it lies above.
const PictureElement kPictures[] = {
    {7, "Picture7", 120, 2040, 1215, 495, SkinPicture::MenuItem, 20, "Postrel", LabelStyle::Menu},
    {5, "Picture5", 7200, 720, 1575, 375, SkinPicture::Link, 4, "Link 4", LabelStyle::Link},
    {4, "Picture4", 5400, 720, 1575, 375, SkinPicture::Link, 3, "Link 3", LabelStyle::Link},
    {3, "Picture3", 3600, 720, 1575, 375, SkinPicture::Link, 1, "Link 2", LabelStyle::Link},
    {8, "Picture8", 1800, 720, 1575, 375, SkinPicture::Link, 2, "Link 1", LabelStyle::Link},
    {6, "Picture6", 120, 2640, 1215, 495, SkinPicture::MenuItem, 14, "Quit", LabelStyle::Menu},
    {2, "Picture2", 120, 1440, 1215, 495, SkinPicture::MenuItem, 13, "About", LabelStyle::Menu},
    {1, "Picture1", 120, 840, 1200, 480, SkinPicture::MenuItem, 5, "Alternativ", LabelStyle::Menu},
    {20, "Picture20", 2040, 120, 375, 375, SkinPicture::Home, 0, nullptr, LabelStyle::Menu, "Home"},
    {19, "Picture19", 1560, 120, 375, 375, SkinPicture::Ref, 0, nullptr, LabelStyle::Menu,
     "Refresh"},
    {18, "Picture18", 1080, 120, 375, 375, SkinPicture::Fram, 0, nullptr, LabelStyle::Menu,
     "Forward"},
    {17, "Picture17", 600, 120, 375, 375, SkinPicture::Stop, 0, nullptr, LabelStyle::Menu, "Stop"},
    {16, "Picture16", 120, 120, 375, 375, SkinPicture::Bak, 0, nullptr, LabelStyle::Menu, "Back"},
    {15, "Picture15", 0, 0, 2535, 375, SkinPicture::Control},
    {-2, "adressbar_prick2", 7500, 480, 255, 255, SkinPicture::AdrDot2},
    {-1, "adressbar_prick1", 3000, 480, 255, 255, SkinPicture::AdrDot1},
    {-3, "adressbar_bild", 2760, 480, 5295, 135, SkinPicture::AdrBar},
    {9, "Picture9", 8040, 120, 735, 735, SkinPicture::Add, 0, nullptr, LabelStyle::Menu,
     "Add link"},
    {24, "Picture24", 1320, 3360, 375, 4575, SkinPicture::Pager},
    {22, "Picture22", 0, 7200, 1575, 495, SkinPicture::PgrItem, 12, "Bookmarks", LabelStyle::Tab},
    {21, "Picture21", 120, 6600, 1575, 495, SkinPicture::PgrItem, 11, "Page6", LabelStyle::Tab},
    {14, "Picture14", 120, 6000, 1575, 495, SkinPicture::PgrItem, 10, "Page5", LabelStyle::Tab},
    {13, "Picture13", 120, 5400, 1575, 495, SkinPicture::PgrItem, 9, "Page4", LabelStyle::Tab},
    {12, "Picture12", 120, 4800, 1575, 495, SkinPicture::PgrItem, 8, "Page3", LabelStyle::Tab},
    {11, "Picture11", 120, 4200, 1575, 495, SkinPicture::PgrItem, 7, "Page2", LabelStyle::Tab},
    {31, "Picture31", 1080, 7200, 615, 495, SkinPicture::PgrItemB},
    {30, "Picture30", 1080, 6600, 615, 495, SkinPicture::PgrItemB},
    {29, "Picture29", 1080, 6000, 615, 495, SkinPicture::PgrItemB},
    {28, "Picture28", 1080, 5400, 615, 495, SkinPicture::PgrItemB},
    {27, "Picture27", 1080, 4800, 615, 495, SkinPicture::PgrItemB},
    {26, "Picture26", 1080, 4200, 615, 495, SkinPicture::PgrItemB},
    {32, "Picture32", -120, 720, 1200, 2625, SkinPicture::Menu},
    {10, "Picture10", 120, 3600, 1575, 495, SkinPicture::PgrItem, 6, "Page1", LabelStyle::Tab},
    {25, "Picture25", 1080, 3600, 615, 495, SkinPicture::PgrItemB},
};

} // namespace

// The span views the static array, so it stays valid for the whole run.
std::span<const PictureElement> mainWindowPictures()
{
    return kPictures;
}

// The box belongs to @p parent through Qt's parent ownership, so the caller does not delete it.
PictureBox *makePictureElement(const PictureElement &element, QWidget *parent)
{
    auto *box = new PictureBox(parent);
    box->setObjectName(QString::fromLatin1(element.name));
    box->setGeometry(twipsRect(element.left, element.top, element.width, element.height));
    box->setPicture(standardSkinPicture(element.skin));
    // Only elements with a button name become clickable and get an accessible name and tooltip;
    // the captioned elements take no clicks on the box itself, only through their label.
    if (element.buttonName) {
        box->setClickable(true);
        box->setAccessibleName(QString::fromLatin1(element.buttonName));
        box->setToolTip(QString::fromLatin1(element.buttonName));
    }
    return box;
}

ClickableLabel *makeElementLabel(const PictureElement &element, PictureBox *box)
{
    auto *label = new ClickableLabel(QString::fromLatin1(element.caption), box);
    // The name follows the label number, for example label 14 gives "Label14".
    label->setObjectName(QStringLiteral("Label%1").arg(element.label));
    label->setAlignment(Qt::AlignCenter);
    label->setAttribute(Qt::WA_TranslucentBackground);
    label->setCursor(Qt::PointingHandCursor);
    QFont font = label->font();
    font.setBold(true);
    // The colour starts invalid; each of the three styles below sets it, so the switch must keep a
    // case for every LabelStyle value.
    QColor colour;
    switch (element.style) {
    case LabelStyle::Menu:
        // Menu labels are 975 twips wide at 120,120 inside their box; label 5, inside Picture1, is
        // 375 high and every other menu label 255.
        label->setGeometry(twipsRect(120, 120, 975, element.label == 5 ? 375 : 255));
        // The first installed family in the list is used, so the look holds on systems without
        // Arial.
        font.setFamilies({QStringLiteral("Arial"), QStringLiteral("Liberation Sans"),
                          QStringLiteral("DejaVu Sans")});
        font.setPointSizeF(9);
        colour = QColor(192, 64, 0);
        break;
    case LabelStyle::Link:
        // Link labels keep the default family and change only the size.
        label->setGeometry(twipsRect(120, 120, 1335, 255));
        font.setPointSizeF(8.25);
        colour = QColor(192, 64, 0);
        break;
    // Tab labels start at the box's left edge and span its full 1575-twip width.
    case LabelStyle::Tab:
        label->setGeometry(twipsRect(0, 120, 1575, 375));
        font.setFamilies({QStringLiteral("MS Sans Serif"), QStringLiteral("DejaVu Sans"),
                          QStringLiteral("Sans Serif")});
        font.setPointSizeF(8.25);
        colour = QColor(192, 192, 0);
        break;
    }
    label->setFont(font);
    QPalette palette = label->palette();
    // QLabel draws its text in the WindowText role, so setting that role is what colours the
    // caption; the translucent background set above lets the picture show around it.
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
    return label;
}

} // namespace orvana
