#pragma once

#include "MailOptions.h"
#include "MailText.h"
#include "SmtpReplyParser.h"

#include <QObject>
#include <QPointer>
#include <QSslError>
#include <QTimer>

class QSslSocket;

namespace orvana {

/// How one send ended.
struct SmtpResult
{
    enum class Outcome {
        Sent,         ///< the server accepted the message
        NoConnection, ///< the server could not be reached
        TimedOut,     ///< a step got no answer within its time limit
        Refused,      ///< the server answered a step with a refusal (serverReply)
        TlsFailed,    ///< the connection could not be encrypted or its certificate not verified
        Broken,       ///< the server closed the connection or broke the protocol
    };
    Outcome outcome = Outcome::Sent;
    /// What happened, in words for the user; empty when sent.
    QString message;
    /// The refusing reply as the server sent it (Refused only).
    QString serverReply;
    bool encrypted = false;
    bool authenticated = false;
    QByteArray messageId;

    bool sent() const { return outcome == Outcome::Sent; }
};

/**
 * @brief One SMTP conversation that sends one mail, as a state machine on the socket's signals.
 *
 * Each command waits for the reply to that command only, and each wait has the time limit of
 * the options. The greeting is EHLO, or HELO when EHLO is refused. When the server offers
 * STARTTLS, the connection is encrypted before MAIL FROM and the certificate must verify
 * (against the system's trust store and the options' extra authorities); a failure ends the
 * send, never falling back to clear text. When the server offers AUTH (or answers MAIL FROM
 * with 530) and a user name and password are given, the conversation signs in with PLAIN or
 * LOGIN, only over TLS.
 *
 * finished() comes exactly once per start(), when the server has accepted the mail or the send
 * has failed. After a successful send the conversation says QUIT on its own. The object owns
 * its socket; deleting it (or starting again) ends any conversation still running, without a
 * finished().
 */
class SmtpConversation : public QObject
{
    Q_OBJECT
public:
    struct Request
    {
        QString host;
        quint16 port = 25;
        QString user; ///< for AUTH; empty: no signing in
        QString password;
        mailtext::MailParts mail;
    };

    explicit SmtpConversation(const MailOptions &options, QObject *parent = nullptr);
    ~SmtpConversation() override;

    /// Starts sending. The envelope addresses must have been checked (mailtext::envelopeAddress).
    void start(const Request &request);
    /// True from start() until finished().
    bool isRunning() const { return m_running; }
    /// The mail of the last send as composed for the server (before dot-stuffing); empty
    /// until the conversation reached MAIL FROM.
    const mailtext::ComposedMail &lastMail() const { return m_composed; }

signals:
    void finished(const orvana::SmtpResult &result);

private:
    enum class Step {
        Idle,
        Connecting,
        Greeting,
        Ehlo,
        Helo,
        StartTls,
        Handshake,
        EhloAgain,
        AuthPlain,
        AuthLogin,
        AuthLoginUser,
        AuthLoginPassword,
        MailFrom,
        RcptTo,
        Data,
        Body,
        Quit
    };

    void onConnected();
    void onReadyRead();
    void onEncrypted();
    void onSocketError();
    void onDisconnected();
    void onTimeout();
    void handle(const SmtpReply &reply);
    void afterGreeting(const SmtpReply &ehloReply);
    void startAuthOrMail();
    void sendMailFrom();
    void send(Step step, const QByteArray &command);
    void finish(SmtpResult result);
    void fail(SmtpResult::Outcome outcome, const QString &message, const QString &reply = {});
    void refused(const SmtpReply &reply);
    QString stepText() const;
    QString serverText() const;
    QByteArray greetingName() const;
    void dropSocket();

    MailOptions m_options;
    Request m_request;
    QPointer<QSslSocket> m_socket;
    SmtpReplyParser m_parser;
    QTimer m_timer;
    Step m_step = Step::Idle;
    bool m_running = false;
    bool m_awaitingReply = false;
    bool m_encrypted = false;
    bool m_authenticated = false;
    bool m_mailFromRetried = false;
    bool m_eightBitMime = false;
    QByteArrayList m_authMechanisms;
    bool m_offersAuth = false;
    bool m_offersStartTls = false;
    QList<QSslError> m_sslErrors;
    mailtext::ComposedMail m_composed;
};

} // namespace orvana
