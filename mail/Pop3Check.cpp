/*
 * Runs one POP3 mailbox check as a state machine on QSslSocket signals and one single-shot reply
 * timer. start() resets the state and connects; onConnected() or onEncrypted() moves to Greeting,
 * and onReadyRead() feeds buffered lines to handle(), which acts on m_step and calls send() for
 * the next command: CAPA, STLS with a TLS handshake when offered, then USER, PASS and STAT.
 * Refusals, socket errors, timeouts and early closes end in fail(); a usable STAT reply ends in
 * handle(). Both clear m_running before emitting finished(), so later events emit nothing more.
 */
#include "Pop3Check.h"

#include "MailTls.h"

#include <QSslSocket>

namespace orvana {

Pop3Check::Pop3Check(const MailOptions &options, QObject *parent)
    : QObject(parent), m_options(options)
{
    m_timer.setSingleShot(true);
    // Restarted by each step that waits on the server and stopped by handle() on each line, so the
    // limit holds per reply, not for the whole check.
    connect(&m_timer, &QTimer::timeout, this, &Pop3Check::onTimeout);
}

Pop3Check::~Pop3Check()
{
    dropSocket();
}

void Pop3Check::dropSocket()
{
    if (!m_socket)
        return;
    QSslSocket *socket = m_socket;
    m_socket = nullptr;
    // Disconnected from this first, so signals that abort() may raise never reach the handlers;
    // deleteLater() because this can run inside one of the socket's own signals.
    socket->disconnect(this);
    socket->abort();
    socket->deleteLater();
}

int Pop3Check::countOfStatReply(const QByteArray &reply)
{
    if (!reply.startsWith("+OK "))
        return -1;
    // "+OK 3 1234" leaves "3 1234" and takes "3"; "+OK" with no space, or "+OK x", gives -1.
    const QByteArray rest = reply.mid(4);
    const qsizetype space = rest.indexOf(' ');
    const QByteArray number = space < 0 ? rest : rest.left(space);
    // At most nine digits, so toInt() stays below 2^31 (999999999 at most).
    if (number.isEmpty() || number.size() > 9)
        return -1;
    for (char c : number)
        if (c < '0' || c > '9')
            return -1;
    return number.toInt();
}

void Pop3Check::start(const Request &request)
{
    // An earlier check's socket is dropped without a finished(), and all flags and buffers are
    // reset so nothing of it reaches the new check.
    dropSocket();
    m_request = request;
    m_lines.clear();
    m_sslErrors.clear();
    m_encrypted = m_offersStls = m_awaitingReply = false;
    // Implicit TLS is chosen by the port alone, from the options' list.
    m_implicitTls = m_options.pop3ImplicitTlsPorts.contains(request.port);
    m_running = true;

    auto *socket = new QSslSocket(this);
    m_socket = socket;
    connect(socket, &QSslSocket::connected, this, &Pop3Check::onConnected);
    connect(socket, &QSslSocket::encrypted, this, &Pop3Check::onEncrypted);
    connect(socket, &QSslSocket::readyRead, this, &Pop3Check::onReadyRead);
    connect(socket, &QSslSocket::errorOccurred, this, &Pop3Check::onSocketError);
    connect(socket, &QSslSocket::disconnected, this, &Pop3Check::onDisconnected);
    connect(socket, &QSslSocket::sslErrors, this,
            [this](const QList<QSslError> &errors) { m_sslErrors = errors; });
    // Commands are short and each waits for its reply: nothing to gain by holding them back.
    connect(socket, &QSslSocket::connected, socket,
            [socket] { socket->setSocketOption(QAbstractSocket::LowDelayOption, 1); });
    m_step = Step::Connecting;
    // The connection itself is time-limited too; onTimeout() reports it as step 4.
    m_timer.start(m_options.pop3ReplyTimeoutMs);
    if (m_implicitTls) {
        mailtls::prepare(*socket, m_options, request.host);
        // The last argument is the name the certificate is checked against, the same host
        // prepare() set.
        socket->connectToHostEncrypted(request.host, request.port, request.host);
    } else {
        socket->connectToHost(request.host, request.port);
    }
}

QString Pop3Check::serverText() const
{
    // "::1" on port 110 gives "[::1]:110", so the port stays apart from the address.
    const QString host = m_request.host.contains(QLatin1Char(':'))
                             ? QLatin1Char('[') + m_request.host + QLatin1Char(']')
                             : m_request.host;
    return host + QLatin1Char(':') + QString::number(m_request.port);
}

int Pop3Check::messageNumber() const
{
    // Gives the numbers Pop3Result::failedStep documents; CAPA, STLS and the handshake give 0.
    switch (m_step) {
    case Step::User:
        return 6;
    case Step::Pass:
        return 8;
    case Step::Stat:
        return 10;
    case Step::Connecting:
    case Step::Greeting:
        return 4;
    default:
        return 0;
    }
}

void Pop3Check::send(Step step, const QByteArray &command)
{
    m_step = step;
    // Set before writing, so the next line to arrive is taken as this command's reply.
    m_awaitingReply = true;
    m_timer.start(m_options.pop3ReplyTimeoutMs);
    if (m_socket) {
        m_socket->write(command);
        // Out now rather than at the next turn of the event loop: every step waits on it.
        m_socket->flush();
    }
}

void Pop3Check::onConnected()
{
    if (m_step != Step::Connecting || m_implicitTls)
        return; // with implicit TLS the greeting comes once the connection is encrypted
    m_step = Step::Greeting;
    m_awaitingReply = true;
    m_timer.start(m_options.pop3ReplyTimeoutMs);
}

void Pop3Check::onEncrypted()
{
    m_encrypted = true;
    // Still Connecting here means implicit TLS: only now is the greeting awaited.
    if (m_step == Step::Connecting) {
        m_step = Step::Greeting;
        m_awaitingReply = true;
        m_timer.start(m_options.pop3ReplyTimeoutMs);
    } else if (m_step == Step::Handshake) {
        // After STLS the server does not greet again and CAPA is not asked again, so USER follows
        // at once; anything buffered from the plain part is dropped.
        m_lines.clear();
        send(Step::User, "USER " + m_request.user.toUtf8() + "\r\n");
    }
}

void Pop3Check::onReadyRead()
{
    if (!m_socket || !m_running)
        return;
    m_lines.append(m_socket->readAll());
    while (m_running) {
        // Checked on each turn, so an overlong line ends the check before any further line is
        // taken.
        if (m_lines.overflowed()) {
            fail(0, QStringLiteral("The POP3 server %1 sent an endless line.").arg(serverText()));
            return;
        }
        const std::optional<QByteArray> line = m_lines.takeLine();
        if (!line)
            return;
        // A line with no command pending, such as a second line after a one-line reply, ends the
        // check rather than being read as the next reply.
        if (!m_awaitingReply) {
            fail(0,
                 QStringLiteral("The POP3 server %1 sent a reply no command asked for:\n%2")
                     .arg(serverText(), QString::fromUtf8(line->left(300))),
                 QString::fromUtf8(*line));
            return;
        }
        // handle() may send the next command and set m_awaitingReply again; a line still buffered
        // then came before the server saw that command. CapaLines is exempt because its reply
        // spans many lines.
        handle(*line);
        // A reply cannot answer a command the server has not seen yet.
        if (m_running && m_awaitingReply && m_step != Step::CapaLines && m_lines.hasPendingText()) {
            fail(0, QStringLiteral("The POP3 server %1 sent a reply no command asked for.")
                        .arg(serverText()));
            return;
        }
    }
}

void Pop3Check::refusedAt(const QByteArray &reply)
{
    // Capped at 500 bytes; the same text goes into the message and into serverReply.
    const QString text = QString::fromUtf8(reply.left(500));
    QString message;
    switch (m_step) {
    case Step::Greeting:
        message = QStringLiteral("The POP3 server %1 did not greet with \"+OK\":\n%2")
                      .arg(serverText(), text);
        break;
    case Step::User:
        message = QStringLiteral("The POP3 server %1 refused the user name \"%2\":\n%3")
                      .arg(serverText(), m_request.user, text);
        break;
    case Step::Pass:
        message = QStringLiteral("The POP3 server %1 refused the password of \"%2\":\n%3")
                      .arg(serverText(), m_request.user, text);
        break;
    case Step::Stat:
        message = QStringLiteral("The POP3 server %1 did not give the mailbox status (STAT):\n%2")
                      .arg(serverText(), text);
        break;
    case Step::Stls:
        message = QStringLiteral("The POP3 server %1 offers an encrypted connection (STLS) but "
                                 "refused to switch to it:\n%2")
                      .arg(serverText(), text);
        break;
    default:
        message = QStringLiteral("The POP3 server %1 answered:\n%2").arg(serverText(), text);
        break;
    }
    fail(messageNumber(), message, text);
}

void Pop3Check::handle(const QByteArray &line)
{
    // Any line is an answer, so the timer is restarted only where a step keeps waiting.
    m_timer.stop();
    const bool ok = line.startsWith("+OK");
    switch (m_step) {
    case Step::Greeting:
        m_awaitingReply = false;
        if (!ok)
            return refusedAt(line);
        // Encrypted already at the greeting means implicit TLS, so CAPA and STLS are skipped.
        if (m_encrypted) {
            send(Step::User, "USER " + m_request.user.toUtf8() + "\r\n");
            return;
        }
        send(Step::Capa, "CAPA\r\n");
        return;
    case Step::Capa:
        if (!ok) { // a server of old without CAPA: nothing on offer
            m_awaitingReply = false;
            return afterCapabilities();
        }
        // +OK opens a multi-line list; its lines and the closing "." are read in CapaLines.
        m_step = Step::CapaLines;
        m_timer.start(m_options.pop3ReplyTimeoutMs);
        return;
    case Step::CapaLines:
        if (line == ".") {
            m_awaitingReply = false;
            return afterCapabilities();
        }
        // Trimmed and upper-cased, so "stls" or "STLS " count as well.
        if (line.trimmed().toUpper() == "STLS")
            m_offersStls = true;
        m_timer.start(m_options.pop3ReplyTimeoutMs);
        return;
    case Step::Stls:
        m_awaitingReply = false;
        if (!ok)
            return refusedAt(line);
        // Lines already buffered after the +OK came in plain text and would be read as replies on
        // the encrypted connection, so the check ends instead.
        if (m_lines.hasPendingText()) {
            fail(0, QStringLiteral("The POP3 server %1 sent unasked text before the switch to an "
                                   "encrypted connection.")
                        .arg(serverText()));
            return;
        }
        m_step = Step::Handshake;
        m_timer.start(m_options.pop3ReplyTimeoutMs);
        mailtls::prepare(*m_socket, m_options, m_request.host);
        // onEncrypted() goes on with USER once the handshake succeeds; handshake errors arrive in
        // onSocketError() while the step is Handshake.
        m_socket->startClientEncryption();
        return;
    case Step::User:
        m_awaitingReply = false;
        if (!ok)
            return refusedAt(line);
        // Sent only after +OK to USER, so a refused user name never gets a password.
        send(Step::Pass, "PASS " + m_request.password.toUtf8() + "\r\n");
        return;
    case Step::Pass:
        m_awaitingReply = false;
        if (!ok)
            return refusedAt(line);
        send(Step::Stat, "STAT\r\n");
        return;
    case Step::Stat: {
        m_awaitingReply = false;
        if (!ok)
            return refusedAt(line);
        // "+OK 3 1234" gives 3; "+OK" alone passes the +OK test but gives -1 and fails as step 10.
        const int count = countOfStatReply(line);
        if (count < 0) {
            fail(10,
                 QStringLiteral("The POP3 server %1 gave a mailbox status without a message "
                                "count:\n%2")
                     .arg(serverText(), QString::fromUtf8(line.left(300))),
                 QString::fromUtf8(line));
            return;
        }
        Pop3Result result;
        result.ok = true;
        result.count = count;
        result.encrypted = m_encrypted;
        // Marked done before the socket goes, so the socket's later signals and fail() do nothing.
        m_step = Step::Idle;
        m_running = false;
        // Logged out without waiting for the goodbye: the count is all that was wanted.
        if (m_socket) {
            QSslSocket *socket = m_socket;
            m_socket = nullptr;
            socket->disconnect(this);
            // QUIT is written after the socket is detached from this, so the server's answer to it
            // is never read.
            socket->write("QUIT\r\n");
            connect(socket, &QSslSocket::disconnected, socket, &QObject::deleteLater);
            socket->disconnectFromHost();
            // When the socket is closed already, no later disconnected may come, so it is
            // scheduled for deletion here as well.
            if (socket->state() == QAbstractSocket::UnconnectedState)
                socket->deleteLater();
        }
        emit finished(result);
        return;
    }
    case Step::Idle:
    case Step::Connecting:
    case Step::Handshake:
        return;
    }
}

void Pop3Check::afterCapabilities()
{
    if (m_offersStls) {
        // STLS is offered but the system has no TLS support: the check ends rather than going on
        // to USER unencrypted.
        if (!QSslSocket::supportsSsl()) {
            fail(0, QStringLiteral("The POP3 server %1 offers an encrypted connection, but this "
                                   "system cannot encrypt connections (no TLS library).")
                        .arg(serverText()));
            return;
        }
        send(Step::Stls, "STLS\r\n");
        return;
    }
    send(Step::User, "USER " + m_request.user.toUtf8() + "\r\n");
}

void Pop3Check::onSocketError()
{
    if (!m_socket || !m_running)
        return;
    const auto error = m_socket->error();
    // Any error during the handshake, and a failed handshake with implicit TLS while still
    // Connecting, is worded with the certificate errors kept from sslErrors.
    if (error == QAbstractSocket::SslHandshakeFailedError || m_step == Step::Handshake) {
        fail(0, mailtls::failureText(serverText(), m_sslErrors, m_socket->errorString()));
        return;
    }
    if (m_step == Step::Connecting) {
        fail(4, QStringLiteral("Could not connect to the POP3 server %1: %2")
                    .arg(serverText(), m_socket->errorString()));
        return;
    }
    // A close by the server goes through onDisconnected(), which first reads any reply still
    // waiting.
    if (error == QAbstractSocket::RemoteHostClosedError) {
        onDisconnected();
        return;
    }
    fail(messageNumber(), QStringLiteral("The connection to the POP3 server %1 failed: %2")
                              .arg(serverText(), m_socket->errorString()));
}

void Pop3Check::onDisconnected()
{
    if (!m_running)
        return;
    // A last reply may come together with the close; reading it first lets a complete STAT succeed
    // instead of failing here.
    if (m_socket && m_socket->bytesAvailable() > 0)
        onReadyRead();
    if (!m_running)
        return;
    fail(messageNumber(),
         QStringLiteral("The POP3 server %1 closed the connection before the check was done.")
             .arg(serverText()));
}

void Pop3Check::onTimeout()
{
    if (!m_running)
        return;
    // Rounded up to whole seconds: 15000 ms gives 15, 1500 ms gives 2.
    const int seconds = (m_options.pop3ReplyTimeoutMs + 999) / 1000;
    QString what;
    switch (m_step) {
    case Step::Connecting:
        fail(4, QStringLiteral("Could not reach the POP3 server %1 within %2 seconds.")
                    .arg(serverText())
                    .arg(seconds));
        return;
    case Step::Greeting:
        what = QStringLiteral("with its greeting");
        break;
    case Step::User:
        what = QStringLiteral("to the user name (USER)");
        break;
    case Step::Pass:
        what = QStringLiteral("to the password (PASS)");
        break;
    case Step::Stat:
        what = QStringLiteral("to the mailbox status request (STAT)");
        break;
    case Step::Capa:
    case Step::CapaLines:
        what = QStringLiteral("to the capability request (CAPA)");
        break;
    case Step::Stls:
    case Step::Handshake:
        what = QStringLiteral("to the switch to encryption (STLS)");
        break;
    case Step::Idle:
        return;
    }
    fail(messageNumber(), QStringLiteral("The POP3 server %1 did not answer %2 within %3 seconds.")
                              .arg(serverText(), what)
                              .arg(seconds));
}

void Pop3Check::fail(int step, const QString &message, const QString &reply)
{
    // Only the first failure of a run reports, so finished() comes once even when an error and a
    // close both call fail().
    if (!m_running)
        return;
    Pop3Result result;
    result.failedStep = step;
    result.message = message;
    result.serverReply = reply;
    result.encrypted = m_encrypted;
    m_step = Step::Idle;
    m_running = false;
    m_timer.stop();
    // The timer is stopped and the socket dropped before the emit, so a handler that calls start()
    // again finds nothing left of this run.
    dropSocket();
    emit finished(result);
}

} // namespace orvana
