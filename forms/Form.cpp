#include "Form.h"

#include "FormRegistry.h"

#include <QCloseEvent>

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
    m_window->show();
    m_window->activateWindow();
}

void Form::Hide()
{
    if (m_window)
        m_window->hide();
}

bool Form::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_window && event->type() == QEvent::Close && !m_unloading) {
        if (closeUnloads()) {
            Unload();
        } else {
            m_window->hide();
            event->ignore();
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

} // namespace orvana
