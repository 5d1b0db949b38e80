#pragma once

#include "SkinPlaces.h"

#include <QComboBox>

namespace orvana {

/**
 * The drive list of the skin choosers: a drop-down of the places a user keeps skins on
 * (see skinPlaces()).
 *
 * The user's pick is reported by QComboBox::activated(); changes the program makes itself
 * (showPlaceOf()) are not. The list is filled from the system when it is created; tests and
 * callers may replace it with setPlaces().
 */
class DriveListBox : public QComboBox
{
    Q_OBJECT
public:
    explicit DriveListBox(QWidget *parent = nullptr);

    void setPlaces(const QList<SkinPlace> &places);
    QList<SkinPlace> places() const { return m_places; }

    /// The folder of the place on show, empty when the list is empty.
    QString currentPath() const;

    /// Shows the place that holds @p folder (the one with the longest matching path),
    /// without reporting a pick. Leaves the list as it is when no place holds it.
    void showPlaceOf(const QString &folder);

private:
    QList<SkinPlace> m_places;
};

} // namespace orvana
