#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>

namespace orvana {

class DialogService;
class FormRegistry;
class SettingsStore;

/// One window of the program. The Form object lives for the whole run and holds the form's
/// variables; its window, with all controls, exists only between Load and Unload.
///
/// Load builds the window (createWindow) and runs Form_Load, which may call Unload to give up;
/// Show then shows nothing. Unload runs Form_Unload and
/// destroys the window, so the next Load starts fresh. Show loads on first use and shows the
/// window modeless; Hide keeps it. Closing the window with its close box either unloads it or
/// only hides it, as closeUnloads() says.
///
/// The registry owns every Form; a Form never deletes itself.
class Form : public QObject
{
    Q_OBJECT
public:
    Form(FormRegistry &registry, const QString &name);
    ~Form() override;

    QString name() const { return m_name; }
    /// The window while loaded, else nullptr.
    QWidget *window() const { return m_window; }
    bool isLoaded() const { return m_window != nullptr; }

    void Load();
    void Unload();
    void Show();
    void Hide();

    /// True while the form keeps the run going although its window is not shown (a countdown
    /// that will show another window when it ends).
    virtual bool keepsRunAlive() const { return false; }

    /// The form whose window this one stays above: set once, at construction. When the
    /// owner's window is shown, this form's shown window is raised above it and given the
    /// keyboard focus again.
    void setOwner(const QString &ownerName) { m_owner = ownerName; }
    QString owner() const { return m_owner; }

    FormRegistry &registry() const { return m_registry; }
    SettingsStore &store() const;
    DialogService &dialogs() const;

signals:
    void loaded();
    void unloaded();

protected:
    /// Builds the window and its controls; called by Load. The Form takes ownership.
    virtual QWidget *createWindow() = 0;
    virtual void Form_Load() {}
    virtual void Form_Unload() {}
    /// True: the close box unloads the form (it starts fresh next time). False: only hides it.
    virtual bool closeUnloads() const { return true; }

    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void destroyWindow();
    /// Raises the shown windows this form owns; true when there was any.
    bool keepOwnedAbove();
    void attachToOwner();

    FormRegistry &m_registry;
    QString m_name;
    QString m_owner;
    QPointer<QWidget> m_window;
    bool m_unloading = false;
};

} // namespace orvana
