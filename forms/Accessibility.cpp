/*
 * Gives ClickableLabel and clickable PictureBox widgets a button-role accessible interface by
 * installing one factory with QAccessible. The interface names the widget by its accessible name
 * or, failing that, its label caption, and adds a Press action. A press is refused while a modal
 * window blocks the widget. Otherwise it is delivered as a queued call to the widget's clicked
 * signal, and the modal state is checked once more when that call runs.
 */
#include "Accessibility.h"

#include "ClickableLabel.h"
#include "PictureBox.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QLabel>
#include <QPointer>

namespace orvana {
namespace {

// Blocked when some modal widget is active and it is neither the widget's own window nor an
// ancestor of it, so a button inside the modal dialog itself still takes presses.
bool isBlockedByModal(const QWidget *widget)
{
    QWidget *modal = QApplication::activeModalWidget();
    return modal && modal != widget->window() && !modal->isAncestorOf(widget);
}

class ButtonLikeAccessible : public QAccessibleWidget
{
public:
    explicit ButtonLikeAccessible(QWidget *widget) : QAccessibleWidget(widget, QAccessible::Button)
    {}

    QString text(QAccessible::Text t) const override
    {
        const auto *label = qobject_cast<const QLabel *>(widget());
        const QString caption = label ? label->text() : QString();
        switch (t) {
        case QAccessible::Name:
            if (!widget()->accessibleName().isEmpty())
                return widget()->accessibleName();
            return caption;
        case QAccessible::Description:
            if (!widget()->accessibleDescription().isEmpty())
                return widget()->accessibleDescription();
            // When an accessible name replaces the caption as Name, the caption moves to
            // Description so it is not lost. With no name set, Description is empty, since the
            // caption is already the Name.
            return widget()->accessibleName().isEmpty() ? QString() : caption;
        default:
            return QAccessibleWidget::text(t);
        }
    }

    QStringList actionNames() const override
    {
        return QAccessibleWidget::actionNames() << pressAction();
    }

    void doAction(const QString &actionName) override
    {
        if (actionName == pressAction()) {
            // A window under a modal box takes no presses, as it takes no mouse clicks. Asked
            // again when the press is delivered: a box may have opened in between.
            if (isBlockedByModal(widget()))
                return;
            // Queued: a click that opens a modal box must not block the caller.
            QMetaObject::invokeMethod(
                widget(),
                [w = QPointer<QWidget>(widget())] {
                    if (w && !isBlockedByModal(w))
                        QMetaObject::invokeMethod(w, "clicked");
                },
                Qt::QueuedConnection);
            return;
        }
        QAccessibleWidget::doAction(actionName);
    }
};

QAccessibleInterface *factory(const QString &className, QObject *object)
{
    Q_UNUSED(className);
    if (!object || !object->isWidgetType())
        return nullptr;
    if (auto *label = qobject_cast<ClickableLabel *>(object))
        return new ButtonLikeAccessible(label);
    if (auto *picture = qobject_cast<PictureBox *>(object); picture && picture->isClickable())
        return new ButtonLikeAccessible(picture);
    return nullptr;
}

} // namespace

void installAccessibility()
{
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    QAccessible::installFactory(factory);
}

} // namespace orvana
