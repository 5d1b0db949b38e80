#include "Form.h"

#include "FormRegistry.h"
#include "HeapTrim.h"

#include <QCloseEvent>
#include <QWindow>

namespace orvana {

Form::Form(FormRegistry &registry, const QString &name) : m_registry(registry), m_name(name)
{
    setObjectName(name);
}

Form::~Form()
{
    delete m_window.data();
}

SettingsStore &Form::store() const
{
    return m_registry.store();
}

DialogService &Form::dialogs() const
{
    return m_registry.dialogs();
}

void Form::Load()
{
    if (m_window)
        return;
    m_window = createWindow();
    if (!m_window)
        return;
    if (m_window->objectName().isEmpty())
        m_window->setObjectName(m_name);
    m_window->installEventFilter(this);
    Form_Load();
    // A form may give up in its own load step (a device that cannot be opened): it then
    // unloaded itself and is not loaded.
    if (!m_window)
        return;
    emit loaded();
}

void Form::Unload()
{
    if (!m_window || m_unloading)
        return;
    m_unloading = true;
    Form_Unload();
    destroyWindow();
    m_unloading = false;
    emit unloaded();
    m_registry.windowGone();
    heapTrim::soon(); // what the window held is freed once its deferred deletion has run
}

void Form::destroyWindow()
{
    QWidget *window = m_window;
    m_window = nullptr;
    if (!window)
        return;
    window->removeEventFilter(this);
    window->hide();
    // Deferred: Unload may run inside one of the window's own event handlers.
    window->deleteLater();
}

void Form::Show()
{
    Load();
    if (!m_window)
        return;
    attachToOwner();
    m_window->show();
    m_window->raise();
    // A window of its own shown above this one keeps the keyboard.
    if (!keepOwnedAbove())
        m_window->activateWindow();
}

void Form::attachToOwner()
{
    // The window system keeps a window above the one it is transient for; where there is no
    // window manager to do so, keepOwnedAbove() raises it whenever the owner is shown.
    if (m_owner.isEmpty())
        return;
    Form *owner = m_registry.find(m_owner);
    if (!owner || !owner->window())
        return;
    m_window->winId();
    owner->window()->winId();
    if (QWindow *handle = m_window->windowHandle())
        handle->setTransientParent(owner->window()->windowHandle());
}

bool Form::keepOwnedAbove()
{
    bool any = false;
    for (Form *form : m_registry.forms()) {
        if (form == this || form->owner() != m_name || !form->window() ||
            !form->window()->isVisible())
            continue;
        form->attachToOwner();
        form->window()->raise();
        form->window()->activateWindow();
        any = true;
    }
    return any;
}

void Form::Hide()
{
    if (m_window) {
        m_window->hide();
        m_registry.windowGone();
    }
}

bool Form::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_window && event->type() == QEvent::Close && !m_unloading) {
        if (closeUnloads()) {
            Unload();
        } else {
            m_window->hide();
            event->ignore();
            m_registry.windowGone();
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

} // namespace orvana
