#include "DialogService.h"

#include <QApplication>
#include <QColorDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace orvana {

namespace {

// Every box lives on the heap and is watched while it runs: handlers that run inside its
// event loop may close the window it belongs to, which then deletes the box with itself.
// The box's loop ends at once when that happens, and the box counts as cancelled.
template <class Dialog> struct Running
{
    Dialog *dialog;
    QPointer<Dialog> guard;
    explicit Running(Dialog *d) : dialog(d), guard(d) {}
    ~Running()
    {
        if (guard)
            guard->deleteLater();
    }
    Running(const Running &) = delete;
    Running &operator=(const Running &) = delete;
    /// Runs the box; false when it was rejected or deleted on the way.
    bool exec()
    {
        const int result = dialog->exec();
        return guard && result == QDialog::Accepted;
    }
};

// A box belongs over a window the user can see. A window still being built (a form whose
// load step reports a failure before it is first shown) stands at the screen's corner with
// nothing drawn, so the box goes over the active window instead, or centred on the screen.
QWidget *shownParent(QWidget *parent)
{
    if (parent && parent->isVisible())
        return parent;
    QWidget *active = QApplication::activeWindow();
    return active && active->isVisible() ? active : nullptr;
}

} // namespace

void QtDialogService::messageBox(QWidget *parent, const QString &text, Icon icon,
                                 const QString &title)
{
    Running box(new QMessageBox(shownParent(parent)));
    box.dialog->setWindowTitle(title);
    box.dialog->setText(text);
    switch (icon) {
    case Icon::None:
        box.dialog->setIcon(QMessageBox::NoIcon);
        break;
    case Icon::Information:
        box.dialog->setIcon(QMessageBox::Information);
        break;
    case Icon::Exclamation:
        box.dialog->setIcon(QMessageBox::Warning);
        break;
    case Icon::Critical:
        box.dialog->setIcon(QMessageBox::Critical);
        break;
    case Icon::Question:
        box.dialog->setIcon(QMessageBox::Question);
        break;
    }
    box.dialog->setStandardButtons(QMessageBox::Ok);
    box.exec();
}

std::optional<QString> QtDialogService::inputBox(QWidget *parent, const QString &prompt,
                                                 const QString &title, const QString &defaultText)
{
    Running box(new QInputDialog(shownParent(parent)));
    box.dialog->setWindowTitle(title);
    box.dialog->setLabelText(prompt);
    box.dialog->setTextValue(defaultText);
    if (!box.exec())
        return std::nullopt;
    return box.dialog->textValue();
}

std::optional<QColor> QtDialogService::chooseColor(QWidget *parent, const QColor &initial)
{
    Running box(new QColorDialog(initial, shownParent(parent)));
    if (!box.exec())
        return std::nullopt;
    const QColor colour = box.dialog->selectedColor();
    if (!colour.isValid())
        return std::nullopt;
    return colour;
}

std::optional<QString> QtDialogService::openFile(QWidget *parent, const QString &title,
                                                 const QStringList &filters, int selectedFilter,
                                                 const QString &directory)
{
    Running box(new QFileDialog(shownParent(parent), title, directory));
    box.dialog->setAcceptMode(QFileDialog::AcceptOpen);
    box.dialog->setFileMode(QFileDialog::ExistingFile);
    box.dialog->setNameFilters(filters);
    if (selectedFilter >= 0 && selectedFilter < filters.size())
        box.dialog->selectNameFilter(filters.at(selectedFilter));
    if (!box.exec())
        return std::nullopt;
    const QStringList files = box.dialog->selectedFiles();
    if (files.isEmpty() || files.constFirst().isEmpty())
        return std::nullopt;
    return files.constFirst();
}

std::optional<DialogService::SignIn> QtDialogService::signIn(QWidget *parent, const QString &site,
                                                             const QString &realm)
{
    Running box(new QDialog(shownParent(parent)));
    QDialog *dialog = box.dialog;
    dialog->setWindowTitle(QStringLiteral("Sign in"));
    dialog->setMinimumWidth(360);
    auto *layout = new QVBoxLayout(dialog);
    // The site's own text is shown as plain text: a realm is whatever the server says.
    auto *where = new QLabel(dialog);
    where->setTextFormat(Qt::PlainText);
    where->setWordWrap(true);
    where->setText(realm.isEmpty()
                       ? QStringLiteral("%1 asks you to sign in.").arg(site)
                       : QStringLiteral("%1 asks you to sign in to \"%2\".").arg(site, realm));
    where->setObjectName(QStringLiteral("site"));
    layout->addWidget(where);

    auto *form = new QFormLayout;
    auto *userName = new QLineEdit(dialog);
    userName->setObjectName(QStringLiteral("userName"));
    userName->setAccessibleName(QStringLiteral("User name:"));
    auto *password = new QLineEdit(dialog);
    password->setObjectName(QStringLiteral("password"));
    password->setAccessibleName(QStringLiteral("Password:"));
    password->setEchoMode(QLineEdit::Password);
    form->addRow(QStringLiteral("User name:"), userName);
    form->addRow(QStringLiteral("Password:"), password);
    layout->addLayout(form);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, dialog);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("OK"));
    buttons->button(QDialogButtonBox::Ok)->setAccessibleName(QStringLiteral("OK"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Cancel"));
    buttons->button(QDialogButtonBox::Cancel)->setAccessibleName(QStringLiteral("Cancel"));
    QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    layout->addWidget(buttons);
    userName->setFocus();

    if (!box.exec())
        return std::nullopt;
    return SignIn{userName->text(), password->text()};
}

} // namespace orvana
