#include "FormRegistry.h"

#include "Form.h"

namespace orvana {

FormRegistry::FormRegistry(SettingsStore &store, DialogService &dialogs, BrowserPageFactory *pages)
    : m_store(store), m_dialogs(dialogs), m_pages(pages)
{
}

FormRegistry::~FormRegistry()
{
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

QList<Form *> FormRegistry::forms() const
{
    QList<Form *> all;
    for (const auto &form : m_forms)
        all.append(form.get());
    return all;
}

} // namespace orvana
