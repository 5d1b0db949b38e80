#pragma once

#include "Form.h"
#include "MailOptions.h"
#include "SmtpConversation.h"

class QGroupBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QTextEdit;
class QTimer;

namespace orvana {

class ClickableLabel;
class PictureBox;

/**
 * @brief The mail sender: writes one plain-text mail and sends it over SMTP itself.
 *
 * The recipient, subject and message are typed here; the server, the sender's name and
 * address come from section "Postrel" of the store, and a user name and password for servers
 * that want a sign-in from section "EmailChecker". Send (Label5) checks the input and starts
 * the conversation, which runs on the socket's signals while the window stays alive; the
 * progress bar moves while it runs. Every send ends with exactly one notice: the success notice
 * (frmPostrelsuccess), or the failure notice (frmPostrelFailed) with a message box that says
 * what went wrong. A send that cannot start (a line break in a field, no server) is refused
 * before connecting with a message, and the window stays up to mend it. Once a send has ended
 * the window hides; it keeps its contents for the next showing.
 *
 * Created on first show and afterwards only hidden (Quit, close box). The form owns its
 * conversation; the registry owns the form.
 */
class frmPostrel : public Form
{
    Q_OBJECT
public:
    explicit frmPostrel(FormRegistry &registry, const MailOptions &options = {});

    /// The display name the To: header carries.
    static QString toName() { return QStringLiteral("Velmora user"); }

    // Controls, valid while loaded.
    QGroupBox *Frame1() const { return m_frame1; }
    QGroupBox *Frame2() const { return m_frame2; }
    QLabel *Label1() const { return m_label1; }
    QLabel *Label3() const { return m_label3; }
    QLabel *Label6() const { return m_label6; }
    QLineEdit *Text1() const { return m_text1; }
    QLineEdit *Text3() const { return m_text3; }
    QTextEdit *Message() const { return m_message; }
    ClickableLabel *Label5() const { return m_label5; }
    ClickableLabel *Label4() const { return m_label4; }
    PictureBox *Image1() const { return m_image1; }
    PictureBox *Image2() const { return m_image2; }
    QProgressBar *ProgressBar1() const { return m_progressBar1; }
    QTimer *Timer1() const { return m_timer1; }

    /// The plain text of the message box, exactly as typed.
    QString messageText() const;

    /// True while a send runs.
    bool isSending() const { return m_conversation.isRunning(); }

    // Event procedures.
    void Label5_Click();
    void Label4_Click();
    void Timer1_Timer();

    /**
     * Starts sending one mail; returns false when the send is refused before connecting (a
     * message and the failure notice have then been shown) or while another send runs.
     * @p MailServerName is "host" or "host:port".
     */
    bool SendEmail(const QString &MailServerName, const QString &FromName,
                   const QString &FromEmailAddress, const QString &ToName,
                   const QString &ToEmailAddress, const QString &EmailSubject,
                   const QString &EmailBodyOfMessage);

signals:
    /// A send has ended (after its notice and message box), @p sent when the server took it.
    void sendFinished(bool sent, const QString &message);

protected:
    QWidget *createWindow() override;
    bool closeUnloads() const override { return false; }

private:
    void onConversationFinished(const SmtpResult &result);
    void refuse(const QString &reason);
    void showNotice(const QString &name);
    QString credential(const char *key) const;

    MailOptions m_options;
    SmtpConversation m_conversation;
    QGroupBox *m_frame1 = nullptr;
    QGroupBox *m_frame2 = nullptr;
    QLabel *m_label1 = nullptr;
    QLabel *m_label3 = nullptr;
    QLabel *m_label6 = nullptr;
    QLineEdit *m_text1 = nullptr;
    QLineEdit *m_text3 = nullptr;
    QTextEdit *m_message = nullptr;
    ClickableLabel *m_label5 = nullptr;
    ClickableLabel *m_label4 = nullptr;
    PictureBox *m_image1 = nullptr;
    PictureBox *m_image2 = nullptr;
    QProgressBar *m_progressBar1 = nullptr;
    QTimer *m_timer1 = nullptr;
};

} // namespace orvana
