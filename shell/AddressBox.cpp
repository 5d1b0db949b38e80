#include "AddressBox.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QWheelEvent>

namespace orvana {

AddressBox::AddressBox(QWidget *parent) : QComboBox(parent)
{
    setEditable(true);
    setInsertPolicy(QComboBox::NoInsert);
    // An editable combo box treats its editor losing the keyboard as a pick of the entry its
    // text matches (when that entry is not the current one), and so would open the page's own
    // address again whenever the user clicks from the box into the page or opens the find
    // box. Only a pick from the list opens an address.
    disconnect(lineEdit(), &QLineEdit::editingFinished, this, nullptr);
    connect(lineEdit(), &QLineEdit::textEdited, this, [this] { m_stepped = -1; });
    // The editor fills its own ground with the box's field colour (the style would leave that
    // to the box), so that a blink of the text cursor repaints the editor alone and not the
    // box and the window's skin beneath it as well.
    lineEdit()->setAutoFillBackground(true);
}

void AddressBox::keyPressEvent(QKeyEvent *event)
{
    // Enter reaches the box whether the box has the focus (the usual case: it hands keys to
    // its editor itself) or its editor had it first (the editor passes Enter on to the box).
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        event->accept();
        emit enterPressed();
        return;
    }
    const bool plain = !(event->modifiers() & (Qt::AltModifier | Qt::ControlModifier));
    if (plain) {
        switch (event->key()) {
        case Qt::Key_Up:
            step(-1);
            event->accept();
            return;
        case Qt::Key_Down:
            step(1);
            event->accept();
            return;
        case Qt::Key_PageUp:
            step(-10);
            event->accept();
            return;
        case Qt::Key_PageDown:
            step(10);
            event->accept();
            return;
        default:
            break;
        }
    }
    QComboBox::keyPressEvent(event);
}

void AddressBox::wheelEvent(QWheelEvent *event)
{
    // A wheel turned on the way to the page would otherwise open entry after entry.
    event->ignore();
}

void AddressBox::step(int delta)
{
    // Empty entries (a fresh history is thirty of them) are not addresses: they are passed over.
    QList<int> entries;
    for (int i = 0; i < count(); ++i)
        if (!itemText(i).isEmpty())
            entries << i;
    if (entries.isEmpty())
        return;
    int from = int(entries.indexOf(m_stepped));
    if (from < 0 || itemText(m_stepped) != currentText()) {
        const int found = findText(currentText(), Qt::MatchExactly | Qt::MatchCaseSensitive);
        from = int(entries.indexOf(found));
    }
    int to = from < 0 ? (delta > 0 ? 0 : int(entries.size()) - 1) : from + delta;
    to = std::clamp(to, 0, int(entries.size()) - 1);
    m_stepped = entries.at(to);
    // Only the text changes: the current index (and with it any pick) stays where it was.
    setEditText(itemText(m_stepped));
    lineEdit()->selectAll();
}

} // namespace orvana
