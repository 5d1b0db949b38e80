/*
 * Composes and sends one mail at a time: the user fills recipient, subject and body, and the Send
 * caption (or Ctrl+Enter) reads the sender's server, name and address from the store and hands
 * everything to SendEmail. SendEmail refuses line breaks, a bad server or bad addresses through
 * refuse. Otherwise it starts the SmtpConversation with the EmailChecker credentials and runs the
 * progress timer. The conversation's finished signal arrives queued in onConversationFinished,
 * which stops the timer, hides the window, shows the success or failure notice form and emits
 * sendFinished; refuse emits it as well, with false.
 */
#include "FrmPostrel.h"

#include "ClickableLabel.h"
#include "DialogService.h"
#include "FormRegistry.h"
#include "MailNotice.h"
#include "MailText.h"
#include "PictureBox.h"
#include "SettingKeys.h"
#include "SettingsStore.h"
#include "Twips.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QProgressBar>
#include <QShortcut>
#include <QTextDocument>
#include <QTextEdit>
#include <QTimer>

namespace orvana {
namespace {

// The title shows kWorking while a send runs and returns to kReady when the conversation ends.
const QString kReady = QStringLiteral("< -- Postrel -- > Ready");
const QString kWorking = QStringLiteral("< -- Postrel -- > Working...");
const QString kTitle = QStringLiteral("Orvana");

// The raised plate behind the Send and Quit captions.
QPixmap buttonPlate(QSize size)
{
    QPixmap plate(size);
    plate.fill(Qt::transparent);
    QPainter p(&plate);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient shade(0, 0, 0, size.height());
    shade.setColorAt(0, QColor(255, 236, 200));
    shade.setColorAt(1, QColor(222, 170, 110));
    p.setBrush(shade);
    p.setPen(QPen(QColor(150, 70, 20), 1));
    // The half-pixel offset puts the 1-pixel antialiased border on pixel centres so it draws
    // sharp.
    p.drawRoundedRect(QRectF(0.5, 0.5, size.width() - 1, size.height() - 1), 6, 6);
    return plate;
}

} // namespace

// m_options supplies the default SMTP port to parseServer; the conversation is built from the same
// options.
frmPostrel::frmPostrel(FormRegistry &registry, const MailOptions &options)
    : Form(registry, QStringLiteral("frmPostrel")), m_options(options), m_conversation(options)
{
    // Queued: the outcome opens a modal box, which must not run inside the socket's handler.
    connect(&m_conversation, &SmtpConversation::finished, this, &frmPostrel::onConversationFinished,
            Qt::QueuedConnection);
}

QWidget *frmPostrel::createWindow()
{
    auto *window = new QWidget(nullptr, Qt::Window);
    window->setWindowTitle(QStringLiteral(" "));
    window->setFixedSize(twipsSize(6300, 5880));

    auto label = [](const QString &text, QWidget *parent, const char *name, QRect where) {
        auto *l = new QLabel(text, parent);
        l->setObjectName(QString::fromLatin1(name));
        l->setGeometry(where);
        return l;
    };

    m_frame1 = new QGroupBox(window);
    m_frame1->setObjectName(QStringLiteral("Frame1"));
    m_frame1->setGeometry(twipsRect(120, 60, 6060, 1215));
    m_label1 =
        label(QStringLiteral("Email address:"), m_frame1, "Label1", twipsRect(120, 240, 1500, 315));
    m_text1 = new QLineEdit(m_frame1);
    m_text1->setObjectName(QStringLiteral("Text1"));
    m_text1->setGeometry(twipsRect(1680, 240, 4230, 315));
    m_text1->setAccessibleName(m_label1->text());
    m_label1->setBuddy(m_text1);
    m_label3 =
        label(QStringLiteral("Subject:"), m_frame1, "Label3", twipsRect(120, 720, 1500, 315));
    m_text3 = new QLineEdit(m_frame1);
    m_text3->setObjectName(QStringLiteral("Text3"));
    m_text3->setGeometry(twipsRect(1680, 720, 4230, 315));
    m_text3->setAccessibleName(m_label3->text());
    m_label3->setBuddy(m_text3);

    m_frame2 = new QGroupBox(window);
    m_frame2->setObjectName(QStringLiteral("Frame2"));
    m_frame2->setGeometry(twipsRect(120, 1350, 6060, 3690));
    m_label6 =
        label(QStringLiteral("Your message:"), m_frame2, "Label6", twipsRect(120, 180, 3000, 315));
    m_message = new QTextEdit(m_frame2);
    m_message->setObjectName(QStringLiteral("Message"));
    m_message->setAcceptRichText(false);
    m_message->setTabChangesFocus(true);
    m_message->setGeometry(twipsRect(120, 540, 5790, 3030));
    m_message->setAccessibleName(m_label6->text());
    m_label6->setBuddy(m_message);

    // One rectangle at the origin serves as the pixmap size and as each caption's geometry, so the
    // Send and Quit captions, children of their picture boxes, cover the plate exactly.
    const QRect plate = twipsRect(0, 0, 1215, 495);
    m_image2 = new PictureBox(window);
    m_image2->setObjectName(QStringLiteral("Image2"));
    m_image2->setGeometry(twipsRect(120, 5190, 1215, 495));
    m_image2->setPicture(buttonPlate(plate.size()));
    m_label5 = new ClickableLabel(QStringLiteral("Send"), m_image2);
    m_label5->setObjectName(QStringLiteral("Label5"));
    m_image1 = new PictureBox(window);
    m_image1->setObjectName(QStringLiteral("Image1"));
    m_image1->setGeometry(twipsRect(1440, 5190, 1215, 495));
    m_image1->setPicture(buttonPlate(plate.size()));
    m_label4 = new ClickableLabel(QStringLiteral("Quit"), m_image1);
    m_label4->setObjectName(QStringLiteral("Label4"));
    for (ClickableLabel *button : {m_label5, m_label4}) {
        button->setGeometry(plate);
        button->setAlignment(Qt::AlignCenter);
        button->setCursor(Qt::PointingHandCursor);
        button->setAccessibleName(button->text());
        QFont font = button->font();
        font.setBold(true);
        button->setFont(font);
        QPalette palette = button->palette();
        palette.setColor(QPalette::WindowText, QColor(120, 40, 0));
        button->setPalette(palette);
    }
    connect(m_label5, &ClickableLabel::clicked, this, &frmPostrel::Label5_Click);
    connect(m_label4, &ClickableLabel::clicked, this, &frmPostrel::Label4_Click);

    m_progressBar1 = new QProgressBar(window);
    m_progressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    m_progressBar1->setRange(0, 100);
    m_progressBar1->setValue(0);
    m_progressBar1->setTextVisible(false);
    m_progressBar1->setGeometry(twipsRect(2880, 5310, 3300, 255));

    m_timer1 = new QTimer(window);
    m_timer1->setObjectName(QStringLiteral("Timer1"));
    m_timer1->setInterval(70);
    connect(m_timer1, &QTimer::timeout, this, &frmPostrel::Timer1_Timer);

    // The caption buttons take no focus, so the keyboard gets its own way to them.
    auto *send = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Return), window);
    connect(send, &QShortcut::activated, this, &frmPostrel::Label5_Click);
    auto *sendEnter = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Enter), window);
    connect(sendEnter, &QShortcut::activated, this, &frmPostrel::Label5_Click);
    auto *quit = new QShortcut(QKeySequence(Qt::Key_Escape), window);
    connect(quit, &QShortcut::activated, this, &frmPostrel::Label4_Click);
    m_label5->setToolTip(QStringLiteral("Send the mail (Ctrl+Enter)"));
    m_label4->setToolTip(QStringLiteral("Hide the window (Esc)"));

    QWidget::setTabOrder(m_text1, m_text3);
    QWidget::setTabOrder(m_text3, m_message);
    m_text1->setFocus();
    return window;
}

QString frmPostrel::messageText() const
{
    // Empty when the window has not been built yet.
    if (!m_message)
        return {};
    // The raw text keeps every character as typed (a no-break space stays one).
    QString text = m_message->document()->toRawText();
    // In the raw text, paragraph breaks come out as U+2029 and soft line breaks as U+2028; both
    // become '\n' for the mail body.
    text.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    text.replace(QChar::LineSeparator, QLatin1Char('\n'));
    return text;
}

QString frmPostrel::credential(const char *key) const
{
    return store().GetSetting(kApplication, keys::SectionEmailChecker, key);
}

void frmPostrel::Label5_Click()
{
    // Without a window the recipient and subject boxes do not exist yet.
    if (!window() || isSending())
        return; // one send at a time
    SettingsStore &s = store();
    const QString server = s.GetSetting(kApplication, keys::SectionPostrel, keys::PostrelServer);
    const QString name = s.GetSetting(kApplication, keys::SectionPostrel, keys::PostrelName);
    const QString email = s.GetSetting(kApplication, keys::SectionPostrel, keys::PostrelEmail);
    // Text1 supplies the recipient's address and Text3 the subject; the server, sender name and
    // sender address come from the Postrel settings.
    SendEmail(server, name, email, toName(), m_text1->text(), m_text3->text(), messageText());
}

void frmPostrel::Label4_Click()
{
    Hide();
}

void frmPostrel::Timer1_Timer()
{
    // Round and round while a send runs: the bar shows that something is going on.
    if (m_progressBar1->value() >= 100)
        m_progressBar1->setValue(0);
    else
        m_progressBar1->setValue(m_progressBar1->value() + 1);
}

// Returns true only when the conversation was started, and the outcome arrives later through
// sendFinished; false means a send was already running or the input was refused.
bool frmPostrel::SendEmail(const QString &MailServerName, const QString &FromName,
                           const QString &FromEmailAddress, const QString &ToName,
                           const QString &ToEmailAddress, const QString &EmailSubject,
                           const QString &EmailBodyOfMessage)
{
    if (isSending())
        return false;
    // Load makes sure the window exists, which refuse and the title and timer steps below rely on.
    Load();

    // A line break in a header value or an address would let the rest pass as headers or
    // as commands to the server.
    QStringList broken;
    // Every offending field is collected so one message names them all, for example "the subject,
    // the recipient's name".
    if (mailtext::hasLineBreak(ToEmailAddress))
        broken << QStringLiteral("the recipient's address");
    if (mailtext::hasLineBreak(EmailSubject))
        broken << QStringLiteral("the subject");
    if (mailtext::hasLineBreak(FromName))
        broken << QStringLiteral("your name in the settings");
    if (mailtext::hasLineBreak(FromEmailAddress))
        broken << QStringLiteral("your address in the settings");
    if (mailtext::hasLineBreak(ToName))
        broken << QStringLiteral("the recipient's name");
    if (!broken.isEmpty()) {
        refuse(QStringLiteral("A line break is not allowed in %1. Remove it and send again.")
                   .arg(broken.join(QStringLiteral(", "))));
        return false;
    }
    const mailtext::ServerAddress server =
        mailtext::parseServer(MailServerName, m_options.smtpPort);
    if (!server.problem.isEmpty()) {
        refuse(server.problem + QStringLiteral(" Enter the mail server in the settings, as "
                                               "\"host\" or \"host:port\"."));
        return false;
    }
    QString problem;
    // envelopeAddress gives an empty string when the address is unusable and puts the reason into
    // problem, which the message quotes.
    if (mailtext::envelopeAddress(ToEmailAddress, &problem).isEmpty()) {
        refuse(QStringLiteral("The recipient's address cannot be used. %1").arg(problem));
        return false;
    }
    if (mailtext::envelopeAddress(FromEmailAddress, &problem).isEmpty()) {
        refuse(QStringLiteral("Your own address in the settings cannot be used. %1").arg(problem));
        return false;
    }
    // The user name and password from the mail checker's settings double as the SMTP sign-in.
    const QString user = credential(keys::EmailCheckerUserName);
    const QString password = credential(keys::EmailCheckerPassword);

    window()->setWindowTitle(kWorking);
    m_timer1->start();

    SmtpConversation::Request request;
    request.host = server.host;
    request.port = server.port;
    // A sign-in carrying a line break could not be sent safely; such a pair is not offered.
    if (!mailtext::hasLineBreak(user) && !mailtext::hasLineBreak(password)) {
        request.user = user;
        request.password = password;
    }
    mailtext::MailParts &mail = request.mail;
    mail.fromName = FromName;
    mail.fromAddress = FromEmailAddress.trimmed();
    mail.toName = ToName;
    mail.toAddress = ToEmailAddress.trimmed();
    mail.subject = EmailSubject;
    mail.body = EmailBodyOfMessage;
    mail.date = QDateTime::currentDateTime();
    // Takes everything after the last '@' of the sender's address, so "user@host" gives "host";
    // the address has already passed envelopeAddress.
    mail.messageIdDomain = mail.fromAddress.mid(mail.fromAddress.lastIndexOf(QLatin1Char('@')) + 1);
    m_conversation.start(request);
    return true;
}

void frmPostrel::showNotice(const QString &name)
{
    // A MailNotice is shown through its own showNotice, any other form by that name is just shown,
    // and an unknown name does nothing.
    if (auto *notice = qobject_cast<MailNotice *>(registry().find(name)))
        notice->showNotice();
    else if (Form *form = registry().find(name))
        form->Show();
}

void frmPostrel::refuse(const QString &reason)
{
    // The failure notice appears first and sendFinished is emitted only after the message box call
    // returns.
    showNotice(QStringLiteral("frmPostrelFailed"));
    dialogs().messageBox(window(), reason, DialogService::Icon::Information, kTitle);
    emit sendFinished(false, reason);
}

void frmPostrel::onConversationFinished(const SmtpResult &result)
{
    // window() can be null here; the timer and bar are its children, so they are touched only when
    // it exists.
    if (window()) {
        m_timer1->stop();
        m_progressBar1->setValue(0);
        window()->setWindowTitle(kReady);
    }
    // The compose window is hidden whatever the result, which is why the failure box below gets no
    // parent.
    Hide();
    if (result.sent()) {
        showNotice(QStringLiteral("frmPostrelsuccess"));
    } else {
        showNotice(QStringLiteral("frmPostrelFailed"));
        dialogs().messageBox(nullptr, result.message, DialogService::Icon::Information, kTitle);
    }
    // result.sent() decides both the notice shown above and the flag passed on with
    // result.message.
    emit sendFinished(result.sent(), result.message);
}

} // namespace orvana
