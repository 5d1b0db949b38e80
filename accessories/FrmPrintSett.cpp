/*
 * Builds a small dialog for copies and orientation and pushes every edit straight into the main
 * form's CommonDialog1. createWindow makes the controls and connects their text changes to
 * Text1_Change and Combo1_Change. Form_Load fills the orientation list with signals blocked.
 * Text1_Change checks the copies text and, through markCopies, colours the box while it is
 * invalid. OK, Escape and Enter hide the window.
 */
#include "FrmPrintSett.h"

#include "FormRegistry.h"
#include "FrmMain.h"
#include "Twips.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace orvana {

frmPrintSett::frmPrintSett(FormRegistry &registry) : Form(registry, QStringLiteral("frmPrintSett"))
{}

QWidget *frmPrintSett::createWindow()
{
    auto *window = new QWidget(nullptr, Qt::Dialog);
    window->setWindowTitle(QStringLiteral("<--Orvana--> Printer Settings"));
    window->setFixedSize(twipsSize(3600, 1740));

    m_label1 = new QLabel(QStringLiteral("Copies"), window);
    m_label1->setObjectName(QStringLiteral("Label1"));
    m_label1->setGeometry(twipsRect(120, 150, 1200, 285));

    m_text1 = new QLineEdit(QStringLiteral("1"), window);
    m_text1->setObjectName(QStringLiteral("Text1"));
    m_text1->setAccessibleName(QStringLiteral("Copies"));
    m_text1->setGeometry(twipsRect(1440, 120, 960, 345));
    m_label1->setBuddy(m_text1);

    m_label2 = new QLabel(QStringLiteral("Orientation"), window);
    m_label2->setObjectName(QStringLiteral("Label2"));
    m_label2->setGeometry(twipsRect(120, 630, 1200, 285));

    m_combo1 = new QComboBox(window);
    m_combo1->setObjectName(QStringLiteral("Combo1"));
    // The box is editable, so any text can be entered; Combo1_Change decides what it means.
    m_combo1->setEditable(true);
    // The list offers the two words; Enter in the box must not add what was typed to it.
    m_combo1->setInsertPolicy(QComboBox::NoInsert);
    m_combo1->setAccessibleName(QStringLiteral("Orientation"));
    m_combo1->setGeometry(twipsRect(1440, 600, 2040, 345));
    m_label2->setBuddy(m_combo1);

    m_command1 = new QPushButton(QStringLiteral("OK"), window);
    m_command1->setObjectName(QStringLiteral("Command1"));
    m_command1->setGeometry(twipsRect(2280, 1200, 1200, 405));

    connect(m_text1, &QLineEdit::textChanged, this, &frmPrintSett::Text1_Change);
    // A pick from the list changes the box's text as typing does.
    connect(m_combo1, &QComboBox::editTextChanged, this, &frmPrintSett::Combo1_Change);
    connect(m_command1, &QPushButton::clicked, this, &frmPrintSett::Command1_Click);
    return window;
}

void frmPrintSett::Form_Load()
{
    // Filling the list is no change of the box: it stays empty and the orientation as it is.
    const QSignalBlocker quiet(m_combo1);
    m_combo1->addItem(QStringLiteral("Landscape"));
    m_combo1->addItem(QStringLiteral("Portrait"));
    // Adding the first item to an editable box selects it and shows "Landscape", so the selection
    // and the text are cleared again.
    m_combo1->setCurrentIndex(-1);
    m_combo1->clearEditText();
}

void frmPrintSett::Combo1_Change()
{
    // Nothing is set while the main form is not in the registry. The comparison is case-sensitive,
    // so "landscape" gives portrait.
    if (auto *main = registry().get<frmMain>())
        main->CommonDialog1.Orientation = m_combo1->currentText() == QLatin1String("Landscape")
                                              ? PrintSettings::Landscape
                                              : PrintSettings::Portrait;
}

void frmPrintSett::Text1_Change()
{
    bool ok = false;
    // Surrounding blanks are ignored: " 3 " gives 3. "0", "1000", "2.5" and "" are marked, and
    // Copies keeps its last value.
    const int copies = m_text1->text().trimmed().toInt(&ok);
    if (!ok || copies < 1 || copies > kMaxCopies) {
        markCopies(true);
        return;
    }
    markCopies(false);
    if (auto *main = registry().get<frmMain>())
        main->CommonDialog1.Copies = qint16(copies);
}

void frmPrintSett::markCopies(bool marked)
{
    // Only a change of state touches the palette, so typing in an already marked box does no work
    // here.
    if (marked == m_copiesMarked)
        return;
    m_copiesMarked = marked;
    if (marked) {
        QPalette warning = m_text1->palette();
        warning.setColor(QPalette::Base, QColor(255, 210, 210));
        warning.setColor(QPalette::Text, Qt::black);
        m_text1->setPalette(warning);
        const QString hint = tr("A whole number from 1 to %1").arg(kMaxCopies);
        m_text1->setToolTip(hint);
        m_text1->setAccessibleDescription(hint);
    } else {
        // An empty palette drops the colours set while the box was marked.
        m_text1->setPalette(QPalette());
        m_text1->setToolTip(QString());
        m_text1->setAccessibleDescription(QString());
    }
}

void frmPrintSett::Command1_Click()
{
    // Hiding keeps the window and what was typed, so the next showing finds the same values.
    Hide();
}

bool frmPrintSett::eventFilter(QObject *watched, QEvent *event)
{
    // Keys the focused box does not use reach the window: Enter is OK, Escape closes too.
    if (watched == window() && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        // These keys do what the close box does: they hide the window.
        if (key == Qt::Key_Escape || key == Qt::Key_Return || key == Qt::Key_Enter) {
            Command1_Click();
            return true;
        }
    }
    return Form::eventFilter(watched, event);
}

} // namespace orvana
