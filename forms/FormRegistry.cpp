#include "FormRegistry.h"

#include "Form.h"

#include <QApplication>
#include <QTimer>
#include <QWidget>

namespace orvana {

FormRegistry::FormRegistry(SettingsStore &store, DialogService &dialogs, BrowserPageFactory *pages)
    : m_store(store), m_dialogs(dialogs), m_pages(pages), m_checks(std::make_unique<QObject>())
{}

FormRegistry::~FormRegistry()
{
    m_checks.reset();
    // Windows first, while every form object still exists for their handlers to call.
    for (const auto &form : m_forms)
        delete form->window();
    m_forms.clear();
}

void FormRegistry::adopt(std::unique_ptr<Form> form)
{
    m_forms.push_back(std::move(form));
}

Form *FormRegistry::find(const QString &name) const
{
    for (const auto &form : m_forms)
        if (form->name().compare(name, Qt::CaseInsensitive) == 0)
            return form.get();
    return nullptr;
}

void FormRegistry::setLastWindowGoneHandler(std::function<void()> handler)
{
    m_lastWindowGone = std::move(handler);
}

void FormRegistry::windowGone()
{
    if (!m_lastWindowGone || m_checkPending || m_ending || !m_checks)
        return;
    m_checkPending = true;
    QTimer::singleShot(0, m_checks.get(), [this] {
        m_checkPending = false;
        if (anyWindowOpen() || m_ending)
            return;
        // Windows the handler closes on its way out do not start it again.
        m_ending = true;
        m_lastWindowGone();
        m_ending = false;
    });
}

bool FormRegistry::anyWindowOpen() const
{
    for (const auto &form : m_forms) {
        if (form->keepsRunAlive())
            return true;
        if (QWidget *w = form->window(); w && w->isVisible())
            return true;
    }
    // Windows of no form: a message box, a file dialog.
    for (QWidget *w : QApplication::topLevelWidgets()) {
        const Qt::WindowType type = w->windowType();
        if (w->isVisible() && (type == Qt::Window || type == Qt::Dialog))
            return true;
    }
    return false;
}

QList<Form *> FormRegistry::forms() const
{
    QList<Form *> all;
    for (const auto &form : m_forms)
        all.append(form.get());
    return all;
}

} // namespace orvana
