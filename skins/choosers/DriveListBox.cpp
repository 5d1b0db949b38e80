/*
 * A drop-down of SkinPlace entries, held in m_places in the same order as the combo items, so an
 * item index maps straight to a place. Changes made by the program are signal-blocked.
 */
#include "DriveListBox.h"

namespace orvana {

DriveListBox::DriveListBox(QWidget *parent) : QComboBox(parent)
{
    setPlaces(skinPlaces());
}

void DriveListBox::setPlaces(const QList<SkinPlace> &places)
{
    // Blocks the index-change signals that clearing and refilling would otherwise send.
    const QSignalBlocker block(this);
    m_places = places;
    clear();
    for (const SkinPlace &place : places)
        addItem(place.label, place.path);
}

QString DriveListBox::currentPath() const
{
    const int index = currentIndex();
    // With no items the index is -1, which gives an empty path.
    return index >= 0 && index < m_places.size() ? m_places.at(index).path : QString();
}

void DriveListBox::showPlaceOf(const QString &folder)
{
    int best = -1;
    qsizetype bestLength = -1;
    for (int i = 0; i < m_places.size(); ++i) {
        const QString &path = m_places.at(i).path;
        // "/" holds every folder. The trailing "/" in the prefix test keeps "/media/usb" from
        // holding "/media/usb2". The longest path wins: for "/home/u/skins", "/home/u" (7
        // characters) beats "/" (1).
        const bool holds = path == folder || path == QLatin1String("/") ||
                           folder.startsWith(path + QLatin1Char('/'));
        if (holds && path.size() > bestLength) {
            best = i;
            bestLength = path.size();
        }
    }
    if (best >= 0) {
        const QSignalBlocker block(this);
        setCurrentIndex(best);
    }
}

} // namespace orvana
