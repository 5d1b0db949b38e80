#pragma once

#include "LineBuffer.h"
#include "MailOptions.h"

#include <QObject>
#include <QPointer>
#include <QSslError>
#include <QTimer>

class QSslSocket;

namespace orvana {

/// How one mailbox check ended.
struct Pop3Result
{
    /// The failed step by the number of its message (4 greeting, 6 user name, 8 password,
    /// 10 mailbox status); 0 for any other failure, and when the check succeeded.
    int failedStep = 0;
    bool ok = false;
    /// The number of waiting messages (ok only).
    int count = -1;
    /// What went wrong, in words for the user; empty when ok.
    QString message;
    /// The server's refusing reply, when there was one.
    QString serverReply;
    bool encrypted = false;
};

/**
 * @brief One POP3 check of a mailbox: log in, ask for its status, log out.
 *
 * A state machine on the socket's signals: greeting, CAPA (and STLS when the server offers
 * it), USER, PASS, STAT, QUIT. On a port listed as implicit TLS in the options, the whole
 * conversation is encrypted from the start. The certificate must verify against the system's
 * trust store and the options' extra authorities; a failure ends the check. Each reply waits
 * at most the options' time limit and answers only the command just sent.
 *
 * finished() comes exactly once per start(). The object owns its socket; deleting it (or
 * starting again) ends a running check without a finished().
 */
class Pop3Check : public QObject
{
    Q_OBJECT
public:
    struct Request
    {
        QString host;
        quint16 port = 110;
        QString user;
        QString password;
    };

    explicit Pop3Check(const MailOptions &options, QObject *parent = nullptr);
    ~Pop3Check() override;

    /// User name and password must hold no line break (checked by the caller).
    void start(const Request &request);
    bool isRunning() const { return m_running; }

    /// The message count of a STAT reply ("+OK 3 1234" gives 3), or -1 when it has none.
    static int countOfStatReply(const QByteArray &reply);

signals:
    void finished(const orvana::Pop3Result &result);

private:
    enum class Step {
        Idle,
        Connecting,
        Greeting,
        Capa,
        CapaLines,
        Stls,
        Handshake,
        User,
        Pass,
        Stat
    };

    void onConnected();
    void onEncrypted();
    void onReadyRead();
    void onSocketError();
    void onDisconnected();
    void onTimeout();
    void handle(const QByteArray &line);
    void send(Step step, const QByteArray &command);
    void afterCapabilities();
    void fail(int step, const QString &message, const QString &reply = {});
    void refusedAt(const QByteArray &reply);
    QString serverText() const;
    int messageNumber() const;
    void dropSocket();

    MailOptions m_options;
    Request m_request;
    QPointer<QSslSocket> m_socket;
    LineBuffer m_lines;
    QTimer m_timer;
    Step m_step = Step::Idle;
    bool m_running = false;
    bool m_awaitingReply = false;
    bool m_implicitTls = false;
    bool m_encrypted = false;
    bool m_offersStls = false;
    QList<QSslError> m_sslErrors;
};

} // namespace orvana
