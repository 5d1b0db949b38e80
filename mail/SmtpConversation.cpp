/*
 * Runs one SMTP send over a QSslSocket as a state machine. start() opens the connection.
 * onReadyRead() feeds received bytes to the reply parser and passes each complete reply to
 * handle(), which checks the code against m_step and sends the next command. send() records the
 * step, marks a reply as awaited and restarts the single-shot timer, so each command gets its own
 * time limit. Every ending goes through finish(), directly or by way of fail(); both clear
 * m_running so finished() is emitted once per start(). After the message is accepted the QUIT
 * exchange continues with m_running false, and the handlers then only tidy up the socket.
 */
#include "SmtpConversation.h"

#include "MailTls.h"

#include <QHostInfo>
#include <QSslSocket>

namespace orvana {
namespace {

// Accepts only names made of ASCII letters, digits, dots and hyphens, at most 253 characters long.
// For example, "mail-host.example" passes, while "my host", a name with accented letters, or an
// empty name fail.
bool isPlainHostName(const QString &name)
{
    if (name.isEmpty() || name.size() > 253)
        return false;
    for (QChar c : name)
        if (!(c.isLetterOrNumber() && c.unicode() < 0x80) && c != QLatin1Char('.') &&
            c != QLatin1Char('-'))
            return false;
    return true;
}

} // namespace

SmtpConversation::SmtpConversation(const MailOptions &options, QObject *parent)
    : QObject(parent), m_options(options)
{
    // Single-shot, so each wait ends in at most one onTimeout(); every step that waits restarts
    // it.
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, &SmtpConversation::onTimeout);
}

SmtpConversation::~SmtpConversation()
{
    dropSocket();
}

// The socket's connections to this object are cut before abort(), so the signals raised by
// aborting do not re-enter the state machine. deleteLater() defers destruction, so a socket whose
// signal is still being delivered is not destroyed under it.
void SmtpConversation::dropSocket()
{
    if (!m_socket)
        return;
    QSslSocket *socket = m_socket;
    m_socket = nullptr;
    socket->disconnect(this);
    socket->abort();
    socket->deleteLater();
}

void SmtpConversation::start(const Request &request)
{
    // The old socket is detached rather than aborted. It keeps no link to this object, deletes
    // itself once disconnected or after one reply timeout at the latest, and disconnectFromHost()
    // lets the QUIT already written go out first.
    if (m_socket && m_step == Step::Quit) {
        // The last mail's goodbye is on its way: let it go out on its own.
        QSslSocket *socket = m_socket;
        m_socket = nullptr;
        socket->disconnect(this);
        connect(socket, &QSslSocket::disconnected, socket, &QObject::deleteLater);
        QTimer::singleShot(m_options.smtpReplyTimeoutMs, socket, &QObject::deleteLater);
        socket->disconnectFromHost();
    }
    // With the branch above taken, m_socket is already null here; otherwise any socket left from
    // an earlier run is aborted.
    dropSocket();
    // Resets all per-send state, so nothing from a previous server carries into this send: parser
    // leftovers, offered extensions, TLS errors and sign-in state.
    m_request = request;
    m_parser.clear();
    m_sslErrors.clear();
    m_encrypted = m_authenticated = m_mailFromRetried = m_eightBitMime = false;
    m_offersAuth = m_offersStartTls = false;
    m_authMechanisms.clear();
    m_awaitingReply = false;
    m_composed = {};
    m_running = true;

    auto *socket = new QSslSocket(this);
    m_socket = socket;
    connect(socket, &QSslSocket::connected, this, &SmtpConversation::onConnected);
    connect(socket, &QSslSocket::readyRead, this, &SmtpConversation::onReadyRead);
    connect(socket, &QSslSocket::encrypted, this, &SmtpConversation::onEncrypted);
    connect(socket, &QSslSocket::errorOccurred, this, &SmtpConversation::onSocketError);
    connect(socket, &QSslSocket::disconnected, this, &SmtpConversation::onDisconnected);
    // The errors are only kept, so that a failed handshake can be described in onSocketError().
    connect(socket, &QSslSocket::sslErrors, this,
            [this](const QList<QSslError> &errors) { m_sslErrors = errors; });
    // A long message on a slow line is still moving as long as it is being written.
    connect(socket, &QSslSocket::bytesWritten, this, [this] {
        // QTimer::start() with no argument reuses the current reply timeout; the isActive() check
        // leaves a stopped timer stopped.
        if (m_timer.isActive())
            m_timer.start();
    });
    // Commands are short and each waits for its reply: nothing to gain by holding them back.
    connect(socket, &QSslSocket::connected, socket,
            [socket] { socket->setSocketOption(QAbstractSocket::LowDelayOption, 1); });
    // The timer here bounds the connection attempt itself; onTimeout() reports the Connecting step
    // as NoConnection.
    m_step = Step::Connecting;
    m_timer.start(m_options.smtpReplyTimeoutMs);
    socket->connectToHost(request.host, request.port);
}

QString SmtpConversation::serverText() const
{
    // IPv6 literals contain colons, so they are bracketed to keep the port apart. Host "::1" with
    // port 25 gives "[::1]:25", while "mail.example" gives "mail.example:25".
    const QString host = m_request.host.contains(QLatin1Char(':'))
                             ? QLatin1Char('[') + m_request.host + QLatin1Char(']')
                             : m_request.host;
    return host + QLatin1Char(':') + QString::number(m_request.port);
}

QString SmtpConversation::stepText() const
{
    // The text names the step in progress inside the messages of refused(), fail() and
    // onTimeout(); several steps share one text.
    switch (m_step) {
    case Step::Idle:
    case Step::Connecting:
        return QStringLiteral("the connection");
    case Step::Greeting:
        return QStringLiteral("the connection (its greeting)");
    case Step::Ehlo:
    case Step::EhloAgain:
        return QStringLiteral("the greeting EHLO");
    case Step::Helo:
        return QStringLiteral("the greeting HELO");
    case Step::StartTls:
    case Step::Handshake:
        return QStringLiteral("the switch to an encrypted connection (STARTTLS)");
    case Step::AuthPlain:
    case Step::AuthLogin:
    case Step::AuthLoginUser:
    case Step::AuthLoginPassword:
        return QStringLiteral("the sign-in with the user name \"%1\"").arg(m_request.user);
    case Step::MailFrom:
        return QStringLiteral("the sender address <%1>").arg(m_request.mail.fromAddress);
    case Step::RcptTo:
        return QStringLiteral("the recipient address <%1>").arg(m_request.mail.toAddress);
    case Step::Data:
        return QStringLiteral("the start of the message (DATA)");
    case Step::Body:
        return QStringLiteral("the message");
    case Step::Quit:
        return QStringLiteral("the end of the conversation (QUIT)");
    }
    return {};
}

QByteArray SmtpConversation::greetingName() const
{
    // The configured name is tried first, then the system host name. If neither is plain, the
    // local socket address is used as an address literal, with an "IPv6:" tag for IPv6. With no
    // socket or no address, "localhost" is used.
    QString name = m_options.greetingName;
    if (name.isEmpty())
        name = QHostInfo::localHostName();
    if (isPlainHostName(name))
        return name.toLatin1();
    // A host name a server might not take: the address literal of this end instead.
    const QHostAddress local = m_socket ? m_socket->localAddress() : QHostAddress();
    if (local.protocol() == QAbstractSocket::IPv6Protocol)
        return "[IPv6:" + local.toString().toLatin1() + ']';
    if (!local.isNull())
        return '[' + local.toString().toLatin1() + ']';
    return "localhost";
}

void SmtpConversation::send(Step step, const QByteArray &command)
{
    // The step and the awaited flag are set before writing, so the next reply is matched to this
    // command. They are set even when there is no socket to write to.
    m_step = step;
    m_awaitingReply = true;
    m_timer.start(m_options.smtpReplyTimeoutMs);
    if (m_socket) {
        m_socket->write(command);
        // Out now rather than at the next turn of the event loop: every step waits on it.
        m_socket->flush();
    }
}

// Only the Connecting step moves on. The server speaks first, so its greeting is awaited without
// sending a command.
void SmtpConversation::onConnected()
{
    if (m_step != Step::Connecting)
        return;
    m_step = Step::Greeting;
    m_awaitingReply = true;
    m_timer.start(m_options.smtpReplyTimeoutMs);
}

void SmtpConversation::onReadyRead()
{
    if (!m_socket)
        return;
    m_parser.append(m_socket->readAll());
    // Once the send has finished, only the QUIT reply still matters; any other text is read off
    // the socket and dropped.
    if (!m_running && m_step != Step::Quit)
        return;
    // The condition is checked again on each pass because handle() may end the conversation
    // through fail() or finish().
    while (m_running || m_step == Step::Quit) {
        if (m_parser.failed()) {
            fail(SmtpResult::Outcome::Broken,
                 QStringLiteral("The mail server %1 broke the conversation during %2: %3")
                     .arg(serverText(), stepText(), m_parser.problem()));
            return;
        }
        if (!m_parser.hasReply())
            return;
        const SmtpReply reply = m_parser.takeReply();
        // A reply with no outstanding command ends the send as Broken; for example, text arriving
        // while the handshake runs.
        if (!m_awaitingReply) {
            fail(SmtpResult::Outcome::Broken,
                 QStringLiteral("The mail server %1 sent a reply no command asked for:\n%2")
                     .arg(serverText(), reply.fullText),
                 reply.fullText);
            return;
        }
        // The flag is cleared and the timer stopped before handle(), because handle() may send the
        // next command, which sets both again.
        m_awaitingReply = false;
        m_timer.stop();
        handle(reply);
        // Anything that came with this reply was sent before the server could have read
        // the next command, so it cannot answer it.
        if (m_awaitingReply && m_parser.hasPendingText() && (m_running || m_step == Step::Quit)) {
            // Only a complete extra reply is quoted; a partial one gives the short message ending
            // in a period.
            const SmtpReply extra = m_parser.hasReply() ? m_parser.takeReply() : SmtpReply();
            fail(SmtpResult::Outcome::Broken,
                 QStringLiteral("The mail server %1 sent a reply no command asked for%2")
                     .arg(serverText(), extra.fullText.isEmpty()
                                            ? QStringLiteral(".")
                                            : QStringLiteral(":\n") + extra.fullText),
                 extra.fullText);
            return;
        }
    }
}

// Dispatches on the step whose command this reply answers. Each step accepts its own success codes
// and passes anything else to refused(); for example, a greeting of 220 leads to EHLO, and any
// other greeting code is refused.
void SmtpConversation::handle(const SmtpReply &reply)
{
    const int code = reply.code;
    switch (m_step) {
    case Step::Greeting:
        if (code != 220)
            return refused(reply);
        send(Step::Ehlo, "EHLO " + greetingName() + "\r\n");
        return;
    case Step::Ehlo:
        if (code == 250)
            return afterGreeting(reply);
        // Only a 5xx answer to EHLO falls back to HELO. For example, 502 leads to HELO, while 421
        // or 451 go to refused().
        if (code >= 500 && code < 600) {
            send(Step::Helo, "HELO " + greetingName() + "\r\n");
            return;
        }
        return refused(reply);
    case Step::Helo:
        if (code != 250)
            return refused(reply);
        // A HELO reply lists no extensions, so STARTTLS, AUTH and 8BITMIME count as not offered.
        // Since m_offersAuth is false, startAuthOrMail() goes straight to MAIL FROM.
        m_offersAuth = m_offersStartTls = m_eightBitMime = false;
        return startAuthOrMail();
    case Step::StartTls:
        if (code != 220)
            return refused(reply);
        if (m_parser.hasPendingText()) {
            // Text after the go-ahead would be taken as if it came encrypted.
            fail(SmtpResult::Outcome::TlsFailed,
                 QStringLiteral("The mail server %1 sent unasked text before the switch to an "
                                "encrypted connection; the mail was not sent.")
                     .arg(serverText()));
            return;
        }
        // The handshake has no reply to wait for. The timer still bounds it, and onEncrypted() or
        // onSocketError() moves on.
        m_step = Step::Handshake;
        m_timer.start(m_options.smtpReplyTimeoutMs);
        mailtls::prepare(*m_socket, m_options, m_request.host);
        m_socket->startClientEncryption();
        return;
    // After TLS the extension list is read anew from the second EHLO. afterGreeting() does not
    // start TLS again, because m_encrypted is already set.
    case Step::EhloAgain:
        if (code != 250)
            return refused(reply);
        return afterGreeting(reply);
    case Step::AuthPlain:
    case Step::AuthLoginPassword:
        if (code != 235)
            return refused(reply);
        m_authenticated = true;
        return sendMailFrom();
    case Step::AuthLogin:
        if (code != 334)
            return refused(reply);
        // Each 334 prompt is answered in turn, first with the user name and then with the
        // password, each UTF-8 encoded in Base64.
        send(Step::AuthLoginUser, m_request.user.toUtf8().toBase64() + "\r\n");
        return;
    case Step::AuthLoginUser:
        if (code != 334)
            return refused(reply);
        send(Step::AuthLoginPassword, m_request.password.toUtf8().toBase64() + "\r\n");
        return;
    case Step::MailFrom:
        if (code == 250) {
            send(Step::RcptTo, "rcpt to:<" +
                                   mailtext::envelopeAddress(m_request.mail.toAddress, nullptr) +
                                   ">\r\n");
            return;
        }
        // This retry after a 530 is allowed once per start(), through m_mailFromRetried, and only
        // over TLS with both credentials. PLAIN is assumed when no mechanism was listed. A 235
        // afterwards leads back to sendMailFrom(), which composes the message and sends MAIL FROM
        // again.
        if (code == 530 && !m_authenticated && !m_mailFromRetried && m_encrypted &&
            !m_request.user.isEmpty() && !m_request.password.isEmpty()) {
            // The server wants a sign-in it did not offer up front: sign in, then ask again.
            m_mailFromRetried = true;
            m_offersAuth = true;
            if (m_authMechanisms.isEmpty())
                m_authMechanisms << "PLAIN";
            return startAuthOrMail();
        }
        return refused(reply);
    case Step::RcptTo:
        // A 251 is accepted along with 250 as a successful RCPT TO.
        if (code != 250 && code != 251)
            return refused(reply);
        send(Step::Data, "data\r\n");
        return;
    case Step::Data:
        if (code != 354)
            return refused(reply);
        send(Step::Body, mailtext::dotStuffed(m_composed.text));
        return;
    case Step::Body: {
        if (code != 250)
            return refused(reply);
        SmtpResult result;
        result.encrypted = m_encrypted;
        result.authenticated = m_authenticated;
        result.messageId = m_composed.messageId;
        // The mail is the server's now; the goodbye runs on its own.
        send(Step::Quit, "quit\r\n");
        // QUIT is sent while m_running is still true, so its step and awaited flag are in place.
        // finish() then clears m_running, and the QUIT reply is handled through the Quit paths of
        // onReadyRead().
        finish(result);
        return;
    }
    case Step::Quit:
        // Any QUIT reply, whatever its code, ends the exchange. onDisconnected() then drops the
        // socket, since m_running is already false.
        m_step = Step::Idle;
        m_timer.stop();
        if (m_socket)
            m_socket->disconnectFromHost();
        return;
    // No command is outstanding in these steps, so a reply needs no handling.
    case Step::Idle:
    case Step::Connecting:
    case Step::Handshake:
        return;
    }
}

void SmtpConversation::afterGreeting(const SmtpReply &ehloReply)
{
    // Skips the first line and reads the first word of each later line, upper-cased. Lines
    // "8BITMIME", "AUTH LOGIN PLAIN" and "AUTH=LOGIN" set m_eightBitMime and m_offersAuth with
    // mechanisms [LOGIN, PLAIN]; the duplicate LOGIN is kept out.
    m_offersStartTls = m_offersAuth = m_eightBitMime = false;
    m_authMechanisms.clear();
    for (qsizetype i = 1; i < ehloReply.lines.size(); ++i) {
        const QByteArray line = ehloReply.lines.at(i).trimmed().toUpper();
        const QByteArrayList words = line.split(' ');
        const QByteArray keyword = words.value(0);
        if (keyword == "STARTTLS") {
            m_offersStartTls = true;
        } else if (keyword == "8BITMIME") {
            m_eightBitMime = true;
        } else if (keyword == "AUTH" || keyword.startsWith("AUTH=")) {
            m_offersAuth = true;
            QByteArrayList mechanisms = words.mid(1);
            if (keyword.startsWith("AUTH="))
                mechanisms.prepend(keyword.mid(5));
            for (const QByteArray &m : mechanisms)
                if (!m.isEmpty() && !m_authMechanisms.contains(m))
                    m_authMechanisms << m;
        }
    }
    // STARTTLS is sent whenever it is offered and the connection is not yet encrypted. Without TLS
    // support the send fails as TlsFailed rather than going on in clear text.
    if (m_offersStartTls && !m_encrypted) {
        if (!QSslSocket::supportsSsl()) {
            fail(SmtpResult::Outcome::TlsFailed,
                 QStringLiteral("The mail server %1 offers an encrypted connection, but this "
                                "system cannot encrypt connections (no TLS library).")
                     .arg(serverText()));
            return;
        }
        send(Step::StartTls, "STARTTLS\r\n");
        return;
    }
    startAuthOrMail();
}

void SmtpConversation::startAuthOrMail()
{
    // Signing in needs AUTH offered, TLS active, no earlier sign-in, and both credentials. PLAIN
    // is preferred over LOGIN; with neither, or without credentials, the conversation goes to MAIL
    // FROM unsigned.
    const bool canSignIn = m_offersAuth && m_encrypted && !m_authenticated &&
                           !m_request.user.isEmpty() && !m_request.password.isEmpty();
    if (canSignIn && m_authMechanisms.contains("PLAIN")) {
        // The token is a NUL byte, the user, a NUL byte and the password, all Base64 encoded: user
        // "a" with password "b" gives "AGEAYg==".
        const QByteArray token =
            ('\0' + m_request.user.toUtf8() + '\0' + m_request.password.toUtf8()).toBase64();
        send(Step::AuthPlain, "AUTH PLAIN " + token + "\r\n");
        return;
    }
    if (canSignIn && m_authMechanisms.contains("LOGIN")) {
        send(Step::AuthLogin, "AUTH LOGIN\r\n");
        return;
    }
    sendMailFrom();
}

void SmtpConversation::sendMailFrom()
{
    // The message is composed only now, once it is known whether the server offered 8BITMIME. If
    // the composed text is 8-bit, BODY=8BITMIME is added; lastMail() returns this result.
    m_composed = mailtext::composeMessage(m_request.mail, m_eightBitMime);
    QByteArray command =
        "mail from:<" + mailtext::envelopeAddress(m_request.mail.fromAddress, nullptr) + '>';
    if (m_composed.eightBit)
        command += " BODY=8BITMIME";
    send(Step::MailFrom, command + "\r\n");
}

void SmtpConversation::onEncrypted()
{
    if (m_step != Step::Handshake)
        return;
    // m_encrypted is set before the second EHLO, so afterGreeting() skips STARTTLS and
    // startAuthOrMail() may sign in.
    m_encrypted = true;
    // What the server said before the switch counts no more.
    m_parser.clear();
    send(Step::EhloAgain, "EHLO " + greetingName() + "\r\n");
}

void SmtpConversation::onSocketError()
{
    if (!m_socket)
        return;
    const QAbstractSocket::SocketError error = m_socket->error();
    // Once the mail has been accepted, an error reports nothing; the step becomes Idle, and if the
    // send has finished the socket is dropped as well.
    if (m_step == Step::Quit || !m_running) {
        if (!m_running)
            dropSocket();
        m_step = Step::Idle;
        return;
    }
    // Any error during the handshake, or a handshake failure reported in another step, counts as
    // TlsFailed, with the certificate errors kept from sslErrors.
    if (m_step == Step::Handshake || error == QAbstractSocket::SslHandshakeFailedError) {
        fail(SmtpResult::Outcome::TlsFailed,
             mailtls::failureText(serverText(), m_sslErrors, m_socket->errorString()) +
                 QStringLiteral("\nThe mail was not sent."));
        return;
    }
    if (m_step == Step::Connecting) {
        fail(SmtpResult::Outcome::NoConnection,
             QStringLiteral("Postrel could not connect to the mail server %1: %2")
                 .arg(serverText(), m_socket->errorString()));
        return;
    }
    // A close by the server goes through onDisconnected(), which first reads the replies that
    // arrived before the close.
    if (error == QAbstractSocket::RemoteHostClosedError) {
        onDisconnected();
        return;
    }
    fail(SmtpResult::Outcome::Broken,
         QStringLiteral("The connection to the mail server %1 failed during %2: %3")
             .arg(serverText(), stepText(), m_socket->errorString()));
}

void SmtpConversation::onDisconnected()
{
    if (!m_running) {
        m_step = Step::Idle;
        m_timer.stop();
        dropSocket();
        return;
    }
    // Replies that came just before the close still count.
    if (m_socket && m_socket->bytesAvailable() > 0)
        onReadyRead();
    // onReadyRead() may already have ended the send, for example with a refusal read just before
    // the close; then no Broken result follows.
    if (!m_running)
        return;
    fail(SmtpResult::Outcome::Broken,
         QStringLiteral("The mail server %1 closed the connection during %2.")
             .arg(serverText(), stepText()));
}

void SmtpConversation::onTimeout()
{
    if (!m_running) {
        // A goodbye that got no answer: nothing is lost, the mail was accepted.
        m_step = Step::Idle;
        dropSocket();
        return;
    }
    // Rounds the limit up to whole seconds: 2500 ms gives 3, and 1000 ms gives 1.
    const int seconds = (m_options.smtpReplyTimeoutMs + 999) / 1000;
    if (m_step == Step::Connecting) {
        fail(SmtpResult::Outcome::NoConnection,
             QStringLiteral("Postrel could not reach the mail server %1 within %2 seconds.")
                 .arg(serverText())
                 .arg(seconds));
        return;
    }
    fail(SmtpResult::Outcome::TimedOut,
         QStringLiteral("SMTP service error, unable to get a response: the mail server %1 did not "
                        "answer %2 within %3 seconds.")
             .arg(serverText(), stepText())
             .arg(seconds));
}

void SmtpConversation::refused(const SmtpReply &reply)
{
    QString message = QStringLiteral("The mail server %1 refused %2:\n%3")
                          .arg(serverText(), stepText(), reply.fullText);
    // A 530 refusal gets a hint: sign-in needs TLS when the connection is not encrypted, and
    // missing credentials must be entered.
    if (reply.code == 530 && !m_encrypted)
        message += QStringLiteral("\nPostrel signs in only over an encrypted connection, which "
                                  "this server does not offer.");
    else if (reply.code == 530 && (m_request.user.isEmpty() || m_request.password.isEmpty()))
        message += QStringLiteral("\nThe server wants a sign-in: enter the user name and "
                                  "password in the Email Checker settings.");
    fail(SmtpResult::Outcome::Refused, message, reply.fullText);
}

void SmtpConversation::fail(SmtpResult::Outcome outcome, const QString &message,
                            const QString &reply)
{
    // Only the first ending of a send is reported; later calls return at once.
    if (!m_running)
        return;
    SmtpResult result;
    result.outcome = outcome;
    result.message = message;
    result.serverReply = reply;
    result.encrypted = m_encrypted;
    result.authenticated = m_authenticated;
    // The state is reset and the socket dropped before finished() is emitted, so a slot connected
    // to finished() may call start() again.
    m_step = Step::Idle;
    m_timer.stop();
    dropSocket();
    finish(result);
}

void SmtpConversation::finish(SmtpResult result)
{
    if (!m_running)
        return;
    // m_running is cleared before emitting, so isRunning() is already false inside the slots
    // connected to finished().
    m_running = false;
    emit finished(result);
}

} // namespace orvana
