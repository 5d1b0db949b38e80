/*
 * Edits the mail checker's settings: host, port, user name, password, check interval and an on/off
 * switch, all kept in the EmailChecker section of the store. createWindow lays out fixed-size
 * controls at twip positions and keeps the captions in m_labels for Label(n). Form_Load copies the
 * stored values into the controls on each load, and Command1_Click writes all six back in one
 * transaction, hides the window and emits settingsSaved.
 */
#include "FrmEChecker.h"

#include "DialogService.h"
#include "MailText.h"
#include "SettingKeys.h"
#include "SettingsStore.h"
#include "Twips.h"
#include "Values.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>

namespace orvana {

frmEChecker::frmEChecker(FormRegistry &registry) : Form(registry, QStringLiteral("frmEChecker")) {}

QLabel *frmEChecker::Label(int n) const
{
    // n is 1-based; a number outside the labels built, including 0, gives nullptr instead of
    // failing.
    return m_labels.value(n - 1, nullptr);
}

QWidget *frmEChecker::createWindow()
{
    auto *window = new QWidget(nullptr, Qt::Dialog);
    window->setWindowTitle(QStringLiteral("<-- Orvana --> Email Checker"));
    window->setFixedSize(twipsSize(5280, 4530));

    QFont arial = window->font();
    arial.setFamilies({QStringLiteral("Arial"), QStringLiteral("Liberation Sans"),
                       QStringLiteral("DejaVu Sans")});
    m_labels.clear();
    auto label = [&](int n, const QString &text, QRect where) {
        auto *l = new QLabel(text, window);
        l->setObjectName(QStringLiteral("Label%1").arg(n));
        l->setFont(arial);
        l->setGeometry(where);
        // Grows the list so that index n-1 exists; any gap left by a skipped number stays nullptr.
        m_labels.resize(std::max<qsizetype>(m_labels.size(), n));
        m_labels[n - 1] = l;
        return l;
    };
    auto box = [&](const char *name, QLabel *caption, QRect where) {
        auto *edit = new QLineEdit(window);
        edit->setObjectName(QString::fromLatin1(name));
        edit->setGeometry(where);
        // The box takes its caption's text as its accessible name and becomes the caption's buddy,
        // so a mnemonic on the caption would focus it.
        edit->setAccessibleName(caption->text());
        caption->setBuddy(edit);
        return edit;
    };
    m_text1 = box("Text1", label(1, QStringLiteral("Pop3 Host:"), twipsRect(240, 240, 1800, 315)),
                  twipsRect(2160, 240, 2880, 315));
    m_text2 = box("Text2", label(2, QStringLiteral("Pop3 Port:"), twipsRect(240, 720, 1800, 315)),
                  twipsRect(2160, 720, 2880, 315));
    m_text3 =
        box("Text3", label(3, QStringLiteral("Pop3 UserName:"), twipsRect(240, 1200, 1800, 315)),
            twipsRect(2160, 1200, 2880, 315));
    m_text4 =
        box("Text4", label(4, QStringLiteral("Pop3 Password:"), twipsRect(240, 1680, 1800, 315)),
            twipsRect(2160, 1680, 2880, 315));
    m_text4->setEchoMode(QLineEdit::Password);

    QLabel *interval =
        label(5, QStringLiteral("Email Checker Intervall:"), twipsRect(240, 2220, 4800, 315));
    m_slider1 = new QSlider(Qt::Horizontal, window);
    m_slider1->setObjectName(QStringLiteral("Slider1"));
    // At 200 units a second, 60000 is 300 seconds, which is why the marks below read 0 s, 150 s
    // (30000) and 300 s.
    m_slider1->setRange(0, 60000);
    m_slider1->setSingleStep(200); // one second
    m_slider1->setPageStep(6000);  // thirty seconds
    m_slider1->setValue(0);
    m_slider1->setGeometry(twipsRect(240, 2520, 4800, 375));
    m_slider1->setAccessibleName(interval->text());
    interval->setBuddy(m_slider1);
    label(6, QStringLiteral("0 s"), twipsRect(240, 2910, 900, 255));
    QLabel *middle = label(7, QStringLiteral("150 s"), twipsRect(2190, 2910, 900, 255));
    middle->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    QLabel *right = label(8, QStringLiteral("300 s"), twipsRect(4140, 2910, 900, 255));
    right->setAlignment(Qt::AlignRight | Qt::AlignTop);

    m_option1 = new QCheckBox(QStringLiteral("Email Checker Enabled"), window);
    m_option1->setObjectName(QStringLiteral("Option1"));
    m_option1->setGeometry(twipsRect(240, 3360, 3000, 375));

    m_command1 = new QPushButton(QStringLiteral("OK"), window);
    m_command1->setObjectName(QStringLiteral("Command1"));
    m_command1->setGeometry(twipsRect(3720, 3840, 1320, 435));
    m_command1->setDefault(true);
    m_command1->setAutoDefault(true);
    connect(m_command1, &QPushButton::clicked, this, &frmEChecker::Command1_Click);
    // Enter in any box is OK, as in a dialog.
    for (QLineEdit *edit : {m_text1, m_text2, m_text3, m_text4})
        connect(edit, &QLineEdit::returnPressed, this, &frmEChecker::Command1_Click);
    // Focus is set before the window is shown, so the host box holds it on first display.
    m_text1->setFocus();
    return window;
}

void frmEChecker::Form_Load()
{
    SettingsStore &s = store();
    auto get = [&s](const char *key) {
        return s.GetSetting(kApplication, keys::SectionEmailChecker, key);
    };
    m_text1->setText(get(keys::EmailCheckerHost));
    m_text2->setText(get(keys::EmailCheckerPort));
    m_text3->setText(get(keys::EmailCheckerUserName));
    m_text4->setText(get(keys::EmailCheckerPassword));
    // An interval that does not parse leaves the slider where it is; one that parses is held to
    // the slider's range, so a stored 90000 shows as 60000.
    if (auto value = parseNumber(get(keys::EmailCheckerIntervall)))
        m_slider1->setValue(int(std::clamp(*value, 0.0, 60000.0)));
    // Only the exact text "True" checks the box; anything else, an empty value included, leaves it
    // clear.
    m_option1->setChecked(get(keys::EmailCheckerEnabled) == QLatin1String("True"));
}

void frmEChecker::Command1_Click()
{
    // Only the user name and password are checked; host and port are stored as typed.
    if (mailtext::hasLineBreak(m_text3->text()) || mailtext::hasLineBreak(m_text4->text())) {
        dialogs().messageBox(window(),
                             QStringLiteral("The user name and the password cannot hold a line "
                                            "break. Remove it and press OK again."),
                             DialogService::Icon::Critical, QStringLiteral("Orvana"));
        return;
    }
    SettingsStore &s = store();
    auto put = [&s](const char *key, const QString &value) {
        s.SaveSetting(kApplication, keys::SectionEmailChecker, key, value);
    };
    // The six writes are grouped in one runTransaction call so the store can apply them together.
    s.runTransaction([&] {
        put(keys::EmailCheckerHost, m_text1->text());
        put(keys::EmailCheckerPort, m_text2->text());
        put(keys::EmailCheckerUserName, m_text3->text());
        put(keys::EmailCheckerPassword, m_text4->text());
        // Stored as the raw slider value, in the units Form_Load reads back, for example 30000 for
        // 150 s.
        put(keys::EmailCheckerIntervall, QString::number(m_slider1->value()));
        put(keys::EmailCheckerEnabled,
            m_option1->isChecked() ? QStringLiteral("True") : QStringLiteral("False"));
    });
    // Hidden rather than unloaded, so the controls and m_labels stay in place for the next
    // showing.
    Hide();
    emit settingsSaved();
}

} // namespace orvana
