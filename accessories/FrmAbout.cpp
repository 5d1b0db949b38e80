/*
 * Builds the About dialog and fills it with text from the settings store. createWindow makes a
 * fixed-size window with a bold heading, two centred lines and one button. Form_Load then sets
 * every caption and the window title from the store's Language section, so it needs the controls
 * createWindow made and replaces the texts set there. The button and the Escape, Return and Enter
 * keys all go through Command1_Click, which unloads the form.
 */
#include "FrmAbout.h"

#include "SettingKeys.h"
#include "SettingsStore.h"
#include "Twips.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

namespace orvana {

frmAbout::frmAbout(FormRegistry &registry) : Form(registry, QStringLiteral("frmAbout")) {}

QWidget *frmAbout::createWindow()
{
    auto *window = new QWidget(nullptr, Qt::Dialog);
    window->setWindowTitle(QStringLiteral("<-- Orvana --> About"));
    // The size is fixed because every control sits at an absolute position inside it.
    window->setFixedSize(twipsSize(4800, 2700));

    m_label2 = new QLabel(QStringLiteral("<-- Orvana -->"), window);
    m_label2->setObjectName(QStringLiteral("Label2"));
    m_label2->setGeometry(twipsRect(240, 240, 4320, 615));
    m_label2->setAlignment(Qt::AlignCenter);
    QFont heading = m_label2->font();
    heading.setBold(true);
    // The heading is 1.75 times the default size: an 8-point default becomes 14 points.
    heading.setPointSizeF(heading.pointSizeF() * 1.75);
    m_label2->setFont(heading);

    m_label1 = new QLabel(window);
    m_label1->setObjectName(QStringLiteral("Label1"));
    m_label1->setGeometry(twipsRect(240, 1005, 4320, 315));
    m_label1->setAlignment(Qt::AlignCenter);

    m_label5 = new QLabel(window);
    m_label5->setObjectName(QStringLiteral("Label5"));
    m_label5->setGeometry(twipsRect(240, 1380, 4320, 315));
    m_label5->setAlignment(Qt::AlignCenter);
    // The address is there to be written to: let the user copy it.
    m_label5->setTextInteractionFlags(Qt::TextSelectableByMouse);

    m_command1 = new QPushButton(window);
    m_command1->setObjectName(QStringLiteral("Command1"));
    m_command1->setGeometry(twipsRect(3240, 2040, 1320, 375));
    connect(m_command1, &QPushButton::clicked, this, &frmAbout::Command1_Click);
    // The button starts with the keyboard focus, so Space presses it at once.
    m_command1->setFocus();
    return window;
}

void frmAbout::Form_Load()
{
    SettingsStore &s = store();
    // Each caption is one lookup under the application name and the Language section, keyed by the
    // constant passed in.
    const auto text = [&s](const char *key) {
        return s.GetSetting(QString::fromLatin1(kApplication),
                            QString::fromLatin1(keys::SectionLanguage), QString::fromLatin1(key));
    };
    m_label2->setText(text(keys::LanguageFrmAboutRubrik));
    m_label1->setText(text(keys::LanguageFrmAboutav));
    m_label5->setText(text(keys::LanguageMyEmail));
    m_command1->setText(text(keys::LanguageFrmAboutCancel));
    window()->setWindowTitle(text(keys::LanguageFrmAboutCaption));
}

void frmAbout::Command1_Click()
{
    Unload();
}

bool frmAbout::eventFilter(QObject *watched, QEvent *event)
{
    // The only button closes the box, so the keys a dialog closes with do the same. Keys the
    // focused control does not use reach the window.
    if (watched == window() && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Escape || key == Qt::Key_Return || key == Qt::Key_Enter) {
            Command1_Click();
            // The key is consumed here, so neither the base filter nor the window handles it after
            // the form has unloaded.
            return true;
        }
    }
    // Every other event keeps the base class's handling.
    return Form::eventFilter(watched, event);
}

} // namespace orvana
