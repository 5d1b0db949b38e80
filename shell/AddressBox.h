#pragma once

#include <QComboBox>

namespace orvana {

/// The main window's address box: an editable combo box whose list is the address history.
///
/// What opens an address is the user's Enter (enterPressed) or the user's pick from the open
/// list (QComboBox::activated). Stepping through the closed box with Up, Down, Page Up and
/// Page Down only puts the entries' texts into the box, one after the other, and the wheel
/// over the closed box does nothing, so neither opens every entry it passes on the way.
class AddressBox : public QComboBox
{
    Q_OBJECT
public:
    explicit AddressBox(QWidget *parent = nullptr);

    /// The entry the last step through the closed box showed; -1 once the user types.
    int steppedEntry() const { return m_stepped; }

signals:
    /// Enter or Return in the box, whichever widget of the box had the key.
    void enterPressed();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;

private:
    void step(int delta);

    int m_stepped = -1;
};

} // namespace orvana
