#pragma once

#include <QColor>
#include <QString>
#include <QStringList>
#include <optional>

class QWidget;

namespace orvana {

/// The modal boxes the program shows: message, input, colour, file choice and sign-in.
///
/// Forms never open a modal Qt dialog themselves; they ask this service, so that tests can
/// answer every box from a script. Every call blocks until the user answers and returns the
/// answer; none of them owns the parent passed in. A cancelled box returns std::nullopt.
/// The parent may be closed and destroyed while its box is open (by a handler running in the
/// box's event loop): the box then goes with it and the call returns as cancelled.
class DialogService
{
public:
    enum class Icon { None, Information, Exclamation, Critical, Question };

    /// What the user gave in the sign-in box.
    struct SignIn
    {
        QString userName;
        QString password;
    };

    virtual ~DialogService() = default;

    /// A message with one OK button.
    virtual void messageBox(QWidget *parent, const QString &text, Icon icon,
                            const QString &title) = 0;

    /// A one-line text prompt with OK and Cancel; nullopt on Cancel.
    virtual std::optional<QString> inputBox(QWidget *parent, const QString &prompt,
                                            const QString &title, const QString &defaultText) = 0;

    /// The colour picker, starting at @p initial; nullopt on Cancel.
    virtual std::optional<QColor> chooseColor(QWidget *parent, const QColor &initial) = 0;

    /// A file-open box. @p filters are entries such as "Wave (*.wav)", @p selectedFilter the
    /// zero-based entry selected at first. nullopt on Cancel.
    virtual std::optional<QString> openFile(QWidget *parent, const QString &title,
                                            const QStringList &filters, int selectedFilter,
                                            const QString &directory) = 0;

    /// The sign-in box a site or a proxy asks for: @p site (a host, with its port when it
    /// is not the scheme's own) and @p realm (the site's name for what it protects) are
    /// shown, and the user types a user name and a password, which is not shown. nullopt on
    /// Cancel.
    virtual std::optional<SignIn> signIn(QWidget *parent, const QString &site,
                                         const QString &realm) = 0;
};

/// The real boxes, on QMessageBox, QInputDialog, QColorDialog, QFileDialog and a small
/// QDialog for signing in.
class QtDialogService : public DialogService
{
public:
    void messageBox(QWidget *parent, const QString &text, Icon icon, const QString &title) override;
    std::optional<QString> inputBox(QWidget *parent, const QString &prompt, const QString &title,
                                    const QString &defaultText) override;
    std::optional<QColor> chooseColor(QWidget *parent, const QColor &initial) override;
    std::optional<QString> openFile(QWidget *parent, const QString &title,
                                    const QStringList &filters, int selectedFilter,
                                    const QString &directory) override;
    std::optional<SignIn> signIn(QWidget *parent, const QString &site,
                                 const QString &realm) override;
};

} // namespace orvana
