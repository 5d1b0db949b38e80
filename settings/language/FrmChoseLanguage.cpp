#include "FrmChoseLanguage.h"

#include "ClickableLabel.h"
#include "DialogService.h"
#include "FormRegistry.h"
#include "FrmMain.h"
#include "ModBlandat.h"
#include "ModFormstart.h"
#include "SettingsStore.h"
#include "Twips.h"

#include <QKeyEvent>
#include <QScreen>

namespace orvana {
namespace {

ClickableLabel *pickLabel(QWidget *window, const char *name, const QString &text, double top)
{
    auto *label = new ClickableLabel(text, window);
    label->setObjectName(QString::fromLatin1(name));
    label->setGeometry(twipsRect(240, top, 3270, 315));
    label->setAlignment(Qt::AlignCenter);
    label->setCursor(Qt::PointingHandCursor);
    // Labels take no focus of their own; these act as buttons, so the keyboard reaches them.
    label->setFocusPolicy(Qt::StrongFocus);
    return label;
}

} // namespace

frmChoseLanguage::frmChoseLanguage(FormRegistry &registry)
    : Form(registry, QStringLiteral("frmChoseLanguage"))
{
    // A first start's windows stay above the main window that the splash shows behind them.
    setOwner(QStringLiteral("frmMain"));
}

QWidget *frmChoseLanguage::createWindow()
{
    auto *window = new QWidget(nullptr, Qt::Window);
    window->setWindowTitle(QStringLiteral("Chose Language, Orvana"));
    window->setFixedSize(twipsSize(3750, 3000));
    // A picked name or Continue with the keyboard's focus is marked, as a button would be.
    window->setStyleSheet(QStringLiteral(
        "orvana--ClickableLabel:focus { border: 1px dotted palette(window-text); }"));

    m_label1 = new QLabel(QStringLiteral("Language/Sprache/Språk"), window);
    m_label1->setObjectName(QStringLiteral("Label1"));
    m_label1->setGeometry(twipsRect(240, 240, 3270, 375));
    m_label1->setAlignment(Qt::AlignCenter);
    QFont heading = m_label1->font();
    heading.setBold(true);
    m_label1->setFont(heading);

    m_label2 = pickLabel(window, "Label2", modLanguage::languageName(Language::English), 840);
    m_label3 = pickLabel(window, "Label3", modLanguage::languageName(Language::Svenska), 1200);
    m_label5 = pickLabel(window, "Label5", modLanguage::languageName(Language::Deutsch), 1560);
    m_label4 = pickLabel(window, "Label4", QStringLiteral("Continue"), 2280);
    QFont button = m_label4->font();
    button.setBold(true);
    m_label4->setFont(button);

    QWidget::setTabOrder(m_label2, m_label3);
    QWidget::setTabOrder(m_label3, m_label5);
    QWidget::setTabOrder(m_label5, m_label4);
    m_label2->setFocus();

    connect(m_label2, &ClickableLabel::clicked, this, &frmChoseLanguage::Label2_Click);
    connect(m_label3, &ClickableLabel::clicked, this, &frmChoseLanguage::Label3_Click);
    connect(m_label5, &ClickableLabel::clicked, this, &frmChoseLanguage::Label5_Click);
    connect(m_label4, &ClickableLabel::clicked, this, &frmChoseLanguage::Label4_Click);

    if (QScreen *screen = window->screen())
        window->move(screen->availableGeometry().center() - window->rect().center());
    return window;
}

void frmChoseLanguage::showPick(Language language)
{
    const auto caption = [language](Language shown) {
        const QString name = modLanguage::languageName(shown);
        return shown == language ? name.toUpper() : name;
    };
    m_label2->setText(caption(Language::English));
    m_label3->setText(caption(Language::Svenska));
    m_label5->setText(caption(Language::Deutsch));
}

void frmChoseLanguage::Label2_Click()
{
    if (isLoaded())
        showPick(Language::English);
}

void frmChoseLanguage::Label3_Click()
{
    if (isLoaded())
        showPick(Language::Svenska);
}

void frmChoseLanguage::Label5_Click()
{
    if (isLoaded())
        showPick(Language::Deutsch);
}

std::optional<Language> frmChoseLanguage::pickedLanguage() const
{
    if (!isLoaded())
        return std::nullopt;
    // The captions are the only record of the pick, read in this order.
    if (m_label2->text() == QLatin1String("ENGLISH"))
        return Language::English;
    if (m_label5->text() == QLatin1String("DEUTSCH"))
        return Language::Deutsch;
    if (m_label3->text() == QLatin1String("SVENSKA"))
        return Language::Svenska;
    return std::nullopt;
}

void frmChoseLanguage::Label4_Click()
{
    if (!isLoaded())
        return;
    const std::optional<Language> language = pickedLanguage();
    if (!language) {
        dialogs().messageBox(window(), QStringLiteral("Please select language"),
                             DialogService::Icon::Information, QStringLiteral("Language"));
        return;
    }

    // The active page and the reset go in together: a store that refuses part of it keeps
    // everything it had, and the user can simply try again.
    SettingsStore &s = store();
    const bool written = s.runTransaction([&s, &language] {
        modBlandat::ResetActivePage(s);
        modLanguage::ResetToLanguage(s, *language);
    });
    if (!written) {
        dialogs().messageBox(window(),
                             QStringLiteral("The language could not be saved, so nothing was "
                                            "changed. Please try again."),
                             DialogService::Icon::Critical, QStringLiteral("Language"));
        return;
    }

    frmMain *main = registry().get<frmMain>();
    if (main) {
        // A main window that is not loaded (the settings dialog closes it before a reset)
        // dresses itself from the new store as it loads; initialising it again would count
        // this start twice.
        if (main->isLoaded())
            modFormstart::InitMainWindow(*main);
        else
            main->Load();
    }
    if (Form *skins = registry().find(QStringLiteral("frmSelectSkin")))
        skins->Show();
    else if (main)
        main->Show();
    Unload();
}

bool frmChoseLanguage::eventFilter(QObject *watched, QEvent *event)
{
    // Keys the focused name does not use reach the window.
    if (watched == window() && event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
            return Form::eventFilter(watched, event);
        switch (key->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            Label4_Click();
            return true;
        case Qt::Key_Space:
        case Qt::Key_Select: {
            QWidget *focus = window()->focusWidget();
            if (focus == m_label2)
                Label2_Click();
            else if (focus == m_label3)
                Label3_Click();
            else if (focus == m_label5)
                Label5_Click();
            else if (focus == m_label4)
                Label4_Click();
            return true;
        }
        case Qt::Key_Escape:
            return true;
        default:
            break;
        }
    }
    return Form::eventFilter(watched, event);
}

} // namespace orvana
