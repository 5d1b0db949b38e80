#include "DialogService.h"

#include <QColorDialog>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>

namespace orvana {

void QtDialogService::messageBox(QWidget *parent, const QString &text, Icon icon,
                                 const QString &title)
{
    QMessageBox box(parent);
    box.setWindowTitle(title);
    box.setText(text);
    switch (icon) {
    case Icon::None: box.setIcon(QMessageBox::NoIcon); break;
    case Icon::Information: box.setIcon(QMessageBox::Information); break;
    case Icon::Exclamation: box.setIcon(QMessageBox::Warning); break;
    case Icon::Critical: box.setIcon(QMessageBox::Critical); break;
    case Icon::Question: box.setIcon(QMessageBox::Question); break;
    }
    box.setStandardButtons(QMessageBox::Ok);
    box.exec();
}

std::optional<QString> QtDialogService::inputBox(QWidget *parent, const QString &prompt,
                                                 const QString &title, const QString &defaultText)
{
    bool ok = false;
    const QString text =
        QInputDialog::getText(parent, title, prompt, QLineEdit::Normal, defaultText, &ok);
    if (!ok)
        return std::nullopt;
    return text;
}

std::optional<QColor> QtDialogService::chooseColor(QWidget *parent, const QColor &initial)
{
    const QColor colour = QColorDialog::getColor(initial, parent);
    if (!colour.isValid())
        return std::nullopt;
    return colour;
}

std::optional<QString> QtDialogService::openFile(QWidget *parent, const QString &title,
                                                 const QStringList &filters, int selectedFilter,
                                                 const QString &directory)
{
    QString selected = filters.value(selectedFilter);
    const QString file = QFileDialog::getOpenFileName(parent, title, directory,
                                                      filters.join(QStringLiteral(";;")), &selected);
    if (file.isEmpty())
        return std::nullopt;
    return file;
}

} // namespace orvana
