#pragma once

#include <QList>
#include <QString>
#include <memory>
#include <vector>

namespace orvana {

class BrowserPageFactory;
class DialogService;
class Form;
class SettingsStore;

/// Owns every Form of the run and the services they share.
///
/// The program builds one registry (app/ fills it with every form), tests build their own
/// with doubles. Windows that call each other in a circle (the main window opens the
/// settings dialog, which re-creates the main window) reach one another here by name, so no
/// two libraries need to depend on each other both ways. The registry does not own the
/// services; they must outlive it.
class FormRegistry
{
public:
    FormRegistry(SettingsStore &store, DialogService &dialogs, BrowserPageFactory *pages = nullptr);
    ~FormRegistry();
    FormRegistry(const FormRegistry &) = delete;
    FormRegistry &operator=(const FormRegistry &) = delete;

    /// Adds @p form and takes ownership; returns it for convenience.
    template <class T> T &add(std::unique_ptr<T> form)
    {
        T &ref = *form;
        adopt(std::unique_ptr<Form>(std::move(form)));
        return ref;
    }

    /// The form named @p name, or nullptr when none is registered under it.
    Form *find(const QString &name) const;

    /// The registered form of type T, or nullptr.
    template <class T> T *get() const
    {
        for (const auto &form : m_forms)
            if (auto *typed = dynamic_cast<T *>(form.get()))
                return typed;
        return nullptr;
    }

    /// Every form in the order it was added.
    QList<Form *> forms() const;

    SettingsStore &store() const { return m_store; }
    DialogService &dialogs() const { return m_dialogs; }
    /// The page factory; nullptr where no window with pages is built.
    BrowserPageFactory *pages() const { return m_pages; }

private:
    void adopt(std::unique_ptr<Form> form);

    SettingsStore &m_store;
    DialogService &m_dialogs;
    BrowserPageFactory *m_pages;
    std::vector<std::unique_ptr<Form>> m_forms;
};

} // namespace orvana
