/*
 * Maps each SkinPicture to its file name and standard size through a constant table indexed by the
 * enum's value. The file also gives the standard skin's background colour.
 */
#include "SkinPicture.h"

namespace orvana {

namespace {

struct Entry
{
    const char *fileName;
    int width;
    int height;
};

// Same order as SkinPicture.
constexpr Entry kTable[kSkinPictureCount] = {
    {"menu.bmp", 80, 175},    {"menuitem.bmp", 80, 32},  {"pager.bmp", 25, 303},
    {"pgritem.bmp", 105, 33}, {"pgritemb.bmp", 105, 33}, {"link.bmp", 105, 28},
    {"add.bmp", 45, 45},      {"control.bmp", 169, 24},  {"bak.bmp", 25, 25},
    {"fram.bmp", 25, 25},     {"stop.bmp", 25, 25},      {"ref.bmp", 25, 25},
    {"home.bmp", 25, 25},     {"adrbar.bmp", 353, 9},    {"adrdot1.bmp", 17, 17},
    {"adrdot2.bmp", 17, 17},
};

const Entry &entry(SkinPicture which)
{
    const int index = static_cast<int>(which);
    // A value outside 0 to 15 falls back to the first entry, menu.bmp at 80×175, rather than
    // reading past the table.
    return kTable[(index >= 0 && index < kSkinPictureCount) ? index : 0];
}

} // namespace

QString skinFileName(SkinPicture which)
{
    return QString::fromLatin1(entry(which).fileName);
}

QSize standardSkinSize(SkinPicture which)
{
    const Entry &e = entry(which);
    return QSize(e.width, e.height);
}

QColor standardSkinBackground()
{
    return QColor(0x24, 0x30, 0x3f);
}

} // namespace orvana
