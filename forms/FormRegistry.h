#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <functional>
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

    /// What to do when the run's last window has gone, however it went (close box, Unload,
    /// Hide, OK or Cancel): the program sets ending the run, tests what they watch for. A
    /// window is gone for this purpose when it is neither shown nor keeps the run alive
    /// unseen (Form::keepsRunAlive()). None by default.
    void setLastWindowGoneHandler(std::function<void()> handler);

    /// Told by a form whose window was just closed, unloaded or hidden. The check runs from
    /// the event loop, so a window closed and another opened in one handler (a window
    /// re-created, a dialog leading to the next) never ends the run.
    void windowGone();

    /// True while any window is shown, or a form keeps the run alive unseen.
    bool anyWindowOpen() const;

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
    std::function<void()> m_lastWindowGone;
    std::unique_ptr<QObject> m_checks; // context of the pending check, gone with the registry
    bool m_checkPending = false;
    bool m_ending = false; // the handler is running
};

} // namespace orvana
