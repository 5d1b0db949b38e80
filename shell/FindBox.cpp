/*
 * Implements the find-in-page line edit. Typing asks for a search on the text as it stands, and
 * Return, Enter, F3 and Escape are claimed at the shortcut-override step, then turned into find or
 * close signals in keyPressEvent. A child label holds the "not found" mark: setNotFound shows or
 * hides it and reserves a right text margin, and placeMark keeps it at the box's right end on each
 * toggle and resize.
 */
#include "FindBox.h"

#include <QKeyEvent>
#include <QLabel>

namespace orvana {

FindBox::FindBox(QWidget *parent) : QLineEdit(parent), m_notFound(new QLabel(this))
{
    setObjectName(QStringLiteral("findBox"));
    setAccessibleName(QStringLiteral("Find in page"));
    setPlaceholderText(QStringLiteral("Find in page"));
    setClearButtonEnabled(false);
    m_notFound->setObjectName(QStringLiteral("notFound"));
    m_notFound->setText(QStringLiteral("not found"));
    m_notFound->setStyleSheet(QStringLiteral("color: #b00000"));
    m_notFound->hide();
    // textEdited fires only for the user's edits, not for setText, so the program's own changes
    // start no search; an emptied box drops the mark but still sends its empty text, always
    // forward.
    connect(this, &QLineEdit::textEdited, this, [this](const QString &text) {
        if (text.isEmpty())
            setNotFound(false);
        emit findRequested(text, false);
    });
}

void FindBox::setNotFound(bool notFound)
{
    m_notFound->setVisible(notFound);
    // The typed text never runs under the mark.
    setTextMargins(0, 0, notFound ? m_notFound->sizeHint().width() + 6 : 0, 0);
    placeMark();
}

bool FindBox::showsNotFound() const
{
    // isHidden, not isVisible, so the answer holds even while the box itself is hidden.
    return !m_notFound->isHidden();
}

bool FindBox::isOwnKey(const QKeyEvent *event)
{
    const int key = event->key();
    return key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_F3 ||
           key == Qt::Key_Escape;
}

bool FindBox::event(QEvent *event)
{
    // Before any shortcut of the window sees them: Escape here closes the box, it does not
    // stop the page.
    if (event->type() == QEvent::ShortcutOverride && isOwnKey(static_cast<QKeyEvent *>(event))) {
        event->accept();
        return true;
    }
    return QLineEdit::event(event);
}

void FindBox::keyPressEvent(QKeyEvent *event)
{
    if (!isOwnKey(event)) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    // Escape closes whatever the modifiers; Return, Enter or F3 search forward, and with Shift
    // held (say Shift+F3) backward.
    if (event->key() == Qt::Key_Escape)
        emit closeRequested();
    else
        emit findRequested(text(), event->modifiers().testFlag(Qt::ShiftModifier));
    event->accept();
}

void FindBox::resizeEvent(QResizeEvent *event)
{
    QLineEdit::resizeEvent(event);
    placeMark();
}

void FindBox::placeMark()
{
    const QSize hint = m_notFound->sizeHint();
    // Vertically centred, 6 px in from the right: in a 200×24 box with a 60×16 mark, the mark
    // lands at x 134, y 4.
    m_notFound->setGeometry(width() - hint.width() - 6, (height() - hint.height()) / 2,
                            hint.width(), hint.height());
}

} // namespace orvana
