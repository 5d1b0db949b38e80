/*
 * Drives SmtpConversation against a ScriptedServer on the loopback address. The server answers
 * each expected command with a scripted reply and records the commands it received, the message
 * text and any mismatches. Each test builds a server, sets its greeting and script (usually
 * plainSmtp with one exchange changed), runs one send through run(), and then checks the
 * SmtpResult outcome and message against what the server recorded. Rows cover replies sent whole
 * or byte by byte, refusals and silence at each step, stray or malformed replies, hang-ups, and
 * STARTTLS handling. The short reply timeout in fastOptions keeps the silent-server cases quick.
 */
#include "ScriptedServer.h"
#include "SmtpConversation.h"

#include <QHostInfo>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>

using namespace orvana;
using namespace orvana::test;
using Exchange = ScriptedServer::Exchange;
using Outcome = SmtpResult::Outcome;

// Lets a list of scripted exchanges be a QTest data column, which refusalEndsTheSend_data and its
// QFETCH need.
Q_DECLARE_METATYPE(QList<ScriptedServer::Exchange>)

namespace {

// A 400 ms reply timeout makes the silent-server tests end quickly; silenceGivesUpAfterTheLimit
// checks the elapsed time against it. The fixed greeting name makes the first command exactly
// "EHLO client.test".
MailOptions fastOptions()
{
    MailOptions options;
    options.smtpReplyTimeoutMs = 400;
    options.greetingName = QStringLiteral("client.test");
    return options;
}

SmtpConversation::Request request(quint16 port)
{
    SmtpConversation::Request r;
    r.host = QStringLiteral("127.0.0.1");
    r.port = port;
    r.mail.fromName = QStringLiteral("Anna");
    r.mail.fromAddress = QStringLiteral("anna@example.com");
    r.mail.toName = QStringLiteral("Velmora user");
    r.mail.toAddress = QStringLiteral("bo@example.org");
    r.mail.subject = QStringLiteral("Hi");
    r.mail.body = QStringLiteral("Body\n.\nend");
    r.mail.date = QDateTime::currentDateTime();
    return r;
}

/// Runs one send to its end and gives its result.
SmtpResult run(SmtpConversation &c, const SmtpConversation::Request &r, int timeoutMs = 10000)
{
    // The spy exists before start() so that an emission made during start itself is still counted.
    QSignalSpy spy(&c, &SmtpConversation::finished);
    c.start(r);
    // If no finished arrives in time, a Broken result with "no end" is returned, so the caller's
    // outcome checks fail instead of the test hanging.
    if (!spy.wait(timeoutMs))
        return {SmtpResult::Outcome::Broken, QStringLiteral("no end"), {}, false, false, {}};
    // QCOMPARE returns from the function it sits in, so it is wrapped in a void lambda while run()
    // returns an SmtpResult. It records a failure if more than one finished arrived before wait
    // returned.
    [&] { QCOMPARE(spy.size(), 1); }();
    // Takes the only argument of the first emission out of its QVariant, which works because
    // initTestCase registers SmtpResult.
    return spy.first().first().value<SmtpResult>();
}

} // namespace

class TestSmtpConversation : public QObject
{
    Q_OBJECT

private slots:
    // SmtpResult is registered at run time so that QSignalSpy can store the argument of finished.
    void initTestCase() { qRegisterMetaType<SmtpResult>(); }

    void sendsOneMail_data()
    {
        QTest::addColumn<bool>("inPieces");
        QTest::addColumn<QByteArray>("ehloReply");
        // The EHLO reply and everything after it arrive in one piece.
        QTest::newRow("one piece, one-line EHLO") << false << QByteArray("250 test.example\r\n");
        // The multi-line EHLO reply is written one byte at a time, so reply lines must be put back
        // together across many reads.
        QTest::newRow("byte by byte, multi-line EHLO")
            << true
            << QByteArray("250-test.example\r\n250-PIPELINING\r\n250-SIZE 1000\r\n250 DSN\r\n");
    }

    void sendsOneMail()
    {
        QFETCH(bool, inPieces);
        QFETCH(QByteArray, ehloReply);
        // plainSmtp, given a custom EHLO reply, scripts the whole exchange up to quit.
        ScriptedServer server;
        server.greeting = "220 test.example ESMTP\r\n";
        server.script = ScriptedServer::plainSmtp(ehloReply);
        server.inPieces = inPieces;
        SmtpConversation c(fastOptions());
        const SmtpResult result = run(c, request(server.port()));
        QVERIFY2(result.sent(), qPrintable(result.message));
        // The server offers no STARTTLS and the request has no user, so neither flag may be set.
        QVERIFY(!result.encrypted && !result.authenticated);
        QVERIFY(server.mismatches.isEmpty());
        // The client sends its MAIL FROM, RCPT TO and DATA commands in lower case.
        QCOMPARE(server.commands.mid(0, 4),
                 (QByteArrayList{"EHLO client.test", "mail from:<anna@example.com>",
                                 "rcpt to:<bo@example.org>", "data"}));
        // The server records the message body as the single entry "<message>" and keeps its text
        // in server.message.
        QCOMPARE(server.commands.value(4), QByteArray("<message>"));
        // The lone dot of the body went doubled, and the mail ends with its own dot line.
        QVERIFY(server.message.contains("\r\nBody\r\n..\r\nend\r\n.\r\n"));
        // The Message-ID header in the sent text must equal the one the result reports.
        QVERIFY(server.message.contains("\r\nMessage-ID: " + result.messageId + "\r\n"));
        // QTRY_ waits because the quit can reach the server after finished has already been
        // emitted.
        QTRY_COMPARE(server.commands.value(5), QByteArray("quit"));
    }

    void refusalEndsTheSend_data()
    {
        QTest::addColumn<QList<Exchange>>("script");
        QTest::addColumn<QByteArray>("greeting");
        QTest::addColumn<QString>("step");
        QTest::addColumn<QString>("reply");
        const QByteArray hello = "220 test.example ESMTP\r\n";
        // Default plain script by index: 0 EHLO, 1 mail from, 2 rcpt to, 3 data, 4 the message, 5
        // quit.
        QList<Exchange> s = ScriptedServer::plainSmtp();
        // An empty script, because the 554 greeting refuses before any command is sent.
        QTest::newRow("greeting") << QList<Exchange>{} << QByteArray("554 5.3.2 No service\r\n")
                                  << QStringLiteral("the connection")
                                  << QStringLiteral("554 5.3.2 No service");
        // Keeps exchanges 0..n and swaps in the refusal as the reply of exchange n, so the script
        // ends at the refusal. For example, n=2 keeps EHLO and mail from and answers rcpt to with
        // a 550.
        auto refusedAt = [&](int n, const QByteArray &reply) {
            QList<Exchange> script = s.mid(0, n + 1);
            script[n].reply = reply;
            return script;
        };
        // HELO's "250" is still the last good reply when the sender address is refused.
        QTest::newRow("sender") << refusedAt(1, "553 5.1.8 Sender address rejected\r\n") << hello
                                << QStringLiteral("sender address <anna@example.com>")
                                << QStringLiteral("553 5.1.8 Sender address rejected");
        QTest::newRow("recipient") << refusedAt(2, "550 5.1.1 <bo@example.org>: User unknown\r\n")
                                   << hello << QStringLiteral("recipient address <bo@example.org>")
                                   << QStringLiteral("550 5.1.1 <bo@example.org>: User unknown");
        QTest::newRow("data") << refusedAt(3, "554 5.5.1 No valid recipients\r\n") << hello
                              << QStringLiteral("DATA")
                              << QStringLiteral("554 5.5.1 No valid recipients");
        QTest::newRow("message") << refusedAt(4, "552 5.3.4 Message too big\r\n") << hello
                                 << QStringLiteral("the message")
                                 << QStringLiteral("552 5.3.4 Message too big");
        // The expected serverReply joins the reply's lines with "\n" and drops the CRLFs.
        QTest::newRow("multi-line refusal")
            << refusedAt(2, "550-5.1.1 No such user\r\n550 5.1.1 Try another\r\n") << hello
            << QStringLiteral("recipient")
            << QStringLiteral("550-5.1.1 No such user\n550 5.1.1 Try another");
        // Both greetings are refused, so the message must name HELO, the last step tried.
        QTest::newRow("EHLO and HELO refused")
            << QList<Exchange>{{"EHLO", "502 5.5.2 No EHLO\r\n"}, {"HELO", "550 Go away\r\n"}}
            << hello << QStringLiteral("HELO") << QStringLiteral("550 Go away");
        // A 421 closing reply to MAIL FROM is still expected to count as Refused, not Broken.
        QTest::newRow("service closing")
            << refusedAt(1, "421 4.3.2 Shutting down\r\n") << hello << QStringLiteral("sender")
            << QStringLiteral("421 4.3.2 Shutting down");
    }

    void refusalEndsTheSend()
    {
        QFETCH(QList<Exchange>, script);
        QFETCH(QByteArray, greeting);
        QFETCH(QString, step);
        QFETCH(QString, reply);
        ScriptedServer server;
        server.greeting = greeting;
        server.script = script;
        SmtpConversation c(fastOptions());
        const SmtpResult result = run(c, request(server.port()));
        QCOMPARE(int(result.outcome), int(Outcome::Refused));
        // serverReply holds the refusing text without its trailing CRLF.
        QCOMPARE(result.serverReply, reply);
        QVERIFY2(result.message.contains(reply), qPrintable(result.message));
        QVERIFY2(result.message.contains(step), qPrintable(result.message));
        // Every refusal message names the host and port the client talked to.
        QVERIFY(result.message.contains(QStringLiteral("127.0.0.1:%1").arg(server.port())));
        // Nothing follows the refused step.
        QVERIFY(server.script.isEmpty());
        // Any command that did not match its scripted exchange would show up in mismatches.
        QVERIFY2(server.mismatches.isEmpty(), server.mismatches.join(", ").constData());
        // The client closes the connection after a refusal; QTRY_ allows for the close arriving
        // after finished.
        QTRY_COMPARE(server.socket()->state(), QAbstractSocket::UnconnectedState);
    }

    void ehloRefusedFallsBackToHelo()
    {
        ScriptedServer server;
        server.greeting = "220 old.example\r\n";
        server.script = ScriptedServer::plainSmtp();
        // EHLO gets a 500, and a HELO exchange is inserted before mail from, so the rest of the
        // plain script still follows.
        server.script[0] = {"EHLO", "500 5.5.1 Command unrecognized\r\n"};
        server.script.insert(1, {"HELO", "250 old.example\r\n"});
        SmtpConversation c(fastOptions());
        const SmtpResult result = run(c, request(server.port()));
        QVERIFY2(result.sent(), qPrintable(result.message));
        QCOMPARE(server.commands.mid(0, 2),
                 (QByteArrayList{"EHLO client.test", "HELO client.test"}));
    }

    void greetsWithThisMachinesName()
    {
        // With no name set, the greeting names this machine, as the server's logs expect; a
        // name no server would take (blanks, odd characters) becomes this end's address.
        ScriptedServer server;
        server.greeting = "220 test.example\r\n";
        server.script = ScriptedServer::plainSmtp();
        MailOptions options = fastOptions();
        options.greetingName.clear();
        SmtpConversation c(options);
        const SmtpResult result = run(c, request(server.port()));
        QVERIFY2(result.sent(), qPrintable(result.message));
        const QString host = QHostInfo::localHostName();
        const QByteArray first = server.commands.value(0);
        if (QRegularExpression(QStringLiteral("^[A-Za-z0-9.-]+$")).match(host).hasMatch())
            QCOMPARE(first, "EHLO " + host.toLatin1());
        else
            QCOMPARE(first, QByteArray("EHLO [127.0.0.1]"));
    }

    void eightBitOnlyWhenOffered_data()
    {
        QTest::addColumn<QByteArray>("ehloReply");
        QTest::addColumn<QByteArray>("mailFrom");
        QTest::addColumn<QByteArray>("encoding");
        // With 8BITMIME offered, MAIL FROM carries BODY=8BITMIME and the body is sent 8bit.
        QTest::newRow("offered") << QByteArray("250-test.example\r\n250 8BITMIME\r\n")
                                 << QByteArray("mail from:<anna@example.com> BODY=8BITMIME")
                                 << QByteArray("8bit");
        // Without the offer, the same non-ASCII body is sent quoted-printable.
        QTest::newRow("not offered")
            << QByteArray("250 test.example\r\n") << QByteArray("mail from:<anna@example.com>")
            << QByteArray("quoted-printable");
    }

    void eightBitOnlyWhenOffered()
    {
        QFETCH(QByteArray, ehloReply);
        QFETCH(QByteArray, mailFrom);
        QFETCH(QByteArray, encoding);
        ScriptedServer server;
        server.greeting = "220 test.example\r\n";
        server.script = ScriptedServer::plainSmtp(ehloReply);
        SmtpConversation c(fastOptions());
        auto r = request(server.port());
        // Non-ASCII letters force a choice between 8-bit and an encoding.
        r.mail.body = QStringLiteral("Grüße");
        QVERIFY(run(c, r).sent());
        QCOMPARE(server.commands.value(1), mailFrom);
        QVERIFY(server.message.contains("Content-Transfer-Encoding: " + encoding + "\r\n"));
    }

    void silenceGivesUpAfterTheLimit_data()
    {
        // silentAt is the index of the exchange whose reply is cleared, and -1 means no greeting
        // at all. For example, 3 leaves DATA unanswered.
        QTest::addColumn<int>("silentAt");
        QTest::addColumn<QString>("step");
        QTest::newRow("greeting") << -1 << QStringLiteral("greeting");
        QTest::newRow("EHLO") << 0 << QStringLiteral("EHLO");
        QTest::newRow("recipient") << 2 << QStringLiteral("recipient");
        QTest::newRow("data") << 3 << QStringLiteral("DATA");
        QTest::newRow("message") << 4 << QStringLiteral("the message");
    }

    void silenceGivesUpAfterTheLimit()
    {
        QFETCH(int, silentAt);
        QFETCH(QString, step);
        ScriptedServer server;
        // An empty greeting makes the server accept the connection but say nothing.
        server.greeting = silentAt < 0 ? QByteArray() : QByteArray("220 test.example\r\n");
        server.script = ScriptedServer::plainSmtp();
        if (silentAt >= 0)
            server.script[silentAt].reply.clear();
        SmtpConversation c(fastOptions());
        QElapsedTimer clock;
        clock.start();
        const SmtpResult result = run(c, request(server.port()));
        QCOMPARE(int(result.outcome), int(Outcome::TimedOut));
        QVERIFY2(result.message.contains(step), qPrintable(result.message));
        QVERIFY(clock.elapsed() >= 350); // coarse timers may end a little early
        // After finished, the conversation must no longer count as running.
        QVERIFY(!c.isRunning());
    }

    void repliesNoCommandAskedForEndTheSend_data()
    {
        QTest::addColumn<int>("at");
        QTest::addColumn<QByteArray>("reply");
        // The second "250" must not pass for the answer to the next command.
        QTest::newRow("two replies to MAIL FROM") << 1 << QByteArray("250 Ok\r\n250 Ok\r\n");
        // "25" is the start of a reply that arrives before the next command was sent.
        QTest::newRow("a reply begun early") << 1 << QByteArray("250 Ok\r\n25");
        // The 250 after the 354 comes before any message text was sent.
        QTest::newRow("extra reply to DATA") << 3 << QByteArray("354 Go\r\n250 Ok\r\n");
    }

    void repliesNoCommandAskedForEndTheSend()
    {
        QFETCH(int, at);
        QFETCH(QByteArray, reply);
        ScriptedServer server;
        server.greeting = "220 test.example\r\n";
        server.script = ScriptedServer::plainSmtp();
        server.script[at].reply = reply;
        SmtpConversation c(fastOptions());
        const SmtpResult result = run(c, request(server.port()));
        QCOMPARE(int(result.outcome), int(Outcome::Broken));
        QVERIFY2(result.message.contains(QStringLiteral("no command asked for")),
                 qPrintable(result.message));
        // The client sends nothing after the command whose reply held the extra text. For example,
        // at=1 leaves only EHLO and mail from.
        QCOMPARE(server.commands.size(), at + 1);
    }

    void brokenReplies_data()
    {
        QTest::addColumn<QByteArray>("reply");
        // A line with no reply code at all.
        QTest::newRow("no code") << QByteArray("hello there\r\n");
        // A continuation line with 250 and a final line with 550 give one reply two different
        // codes.
        QTest::newRow("two codes in one reply") << QByteArray("250-a\r\n550 b\r\n");
    }

    void brokenReplies()
    {
        QFETCH(QByteArray, reply);
        ScriptedServer server;
        server.greeting = "220 test.example\r\n";
        server.script = ScriptedServer::plainSmtp();
        server.script[0].reply = reply;
        SmtpConversation c(fastOptions());
        const SmtpResult result = run(c, request(server.port()));
        QCOMPARE(int(result.outcome), int(Outcome::Broken));
        // The broken EHLO reply ends the send before any further command.
        QCOMPARE(server.commands.size(), 1);
    }

    void serverClosingMidwayEndsTheSend()
    {
        ScriptedServer server;
        server.greeting = "220 test.example\r\n";
        server.script = ScriptedServer::plainSmtp();
        // Mail from gets no reply, and the server hangs up after it. The expected outcome is
        // Broken with "closed the connection", not TimedOut.
        server.script[1].reply.clear();
        server.closeAfter = "mail from";
        SmtpConversation c(fastOptions());
        const SmtpResult result = run(c, request(server.port()));
        QCOMPARE(int(result.outcome), int(Outcome::Broken));
        QVERIFY2(result.message.contains(QStringLiteral("closed the connection")),
                 qPrintable(result.message));
    }

    void noServerListening()
    {
        SmtpConversation c(fastOptions());
        // No server listens on this port, so the connection itself fails.
        const quint16 port = closedPort();
        const SmtpResult result = run(c, request(port));
        QCOMPARE(int(result.outcome), int(Outcome::NoConnection));
        QVERIFY2(result.message.contains(QStringLiteral("could not connect")),
                 qPrintable(result.message));
        QVERIFY(result.message.contains(QStringLiteral("127.0.0.1:%1").arg(port)));
    }

    void unansweredGoodbyeStillSent()
    {
        ScriptedServer server;
        server.greeting = "220 test.example\r\n";
        server.script = ScriptedServer::plainSmtp();
        // Quit is left unanswered; the send must still count as sent.
        server.script.last().reply.clear();
        SmtpConversation c(fastOptions());
        QVERIFY(run(c, request(server.port())).sent());
    }

    void secondSendWaitsForItsOwnGreeting()
    {
        ScriptedServer server;
        server.greeting = "220 test.example\r\n";
        // Two full scripts, one for each send. Each send must open its own connection and wait for
        // its own 220 before EHLO, or the server records mismatches.
        server.script = ScriptedServer::plainSmtp() + ScriptedServer::plainSmtp();
        SmtpConversation c(fastOptions());
        QVERIFY(run(c, request(server.port())).sent());
        QVERIFY(run(c, request(server.port())).sent());
        QCOMPARE(server.connections, 2);
        QTRY_VERIFY(server.script.isEmpty());
        QVERIFY(server.mismatches.isEmpty());
    }

    void signInNeedsEncryption()
    {
        // A server in clear text that wants a sign-in: the password is never sent.
        ScriptedServer server;
        server.greeting = "220 test.example\r\n";
        // AUTH is offered over a connection that is not encrypted.
        server.script = {{"EHLO", "250-test.example\r\n250 AUTH PLAIN LOGIN\r\n"},
                         {"mail from:", "530 5.7.0 Authentication required\r\n"}};
        SmtpConversation c(fastOptions());
        auto r = request(server.port());
        r.user = QStringLiteral("anna");
        r.password = QStringLiteral("secret");
        const SmtpResult result = run(c, r);
        QCOMPARE(int(result.outcome), int(Outcome::Refused));
        QVERIFY(result.message.contains(QStringLiteral("530 5.7.0 Authentication required")));
        // The refusal message has to point at the missing encryption as well as quote the 530.
        QVERIFY(result.message.contains(QStringLiteral("encrypted")));
        // No command, whatever its case, may start with AUTH.
        for (const QByteArray &command : server.commands)
            QVERIFY2(!command.toUpper().startsWith("AUTH"), command.constData());
    }

    void textBeforeTheEncryptionIsRefused()
    {
        // Text that follows the go-ahead for STARTTLS in the same piece would be read as if it
        // came over the encrypted connection.
        ScriptedServer server;
        server.greeting = "220 test.example\r\n";
        server.script = {{"EHLO", "250-test.example\r\n250 STARTTLS\r\n"},
                         {"STARTTLS", "220 Go ahead\r\n250 injected\r\n"}};
        SmtpConversation c(fastOptions());
        const SmtpResult result = run(c, request(server.port()));
        QCOMPARE(int(result.outcome), int(Outcome::TlsFailed));
        // Only EHLO and STARTTLS reach the server; nothing is sent after the failed switch.
        QCOMPARE(server.commands.size(), 2);
    }

    void notEncryptingEndsTheSend()
    {
        // The server offers STARTTLS and then hangs up instead of encrypting: no fall back to
        // clear text.
        ScriptedServer server;
        server.greeting = "220 test.example\r\n";
        server.script = {{"EHLO", "250-test.example\r\n250 STARTTLS\r\n"},
                         {"STARTTLS", "220 Go ahead\r\n"}};
        // The server hangs up after its go-ahead instead of starting the encryption.
        server.closeAfter = "STARTTLS";
        SmtpConversation c(fastOptions());
        const SmtpResult result = run(c, request(server.port()));
        QCOMPARE(int(result.outcome), int(Outcome::TlsFailed));
        QCOMPARE(server.commands.size(), 2);
        QVERIFY2(result.message.contains(QStringLiteral("127.0.0.1:%1").arg(server.port())),
                 qPrintable(result.message));
    }
};

// Runs the tests under a QCoreApplication, whose event loop the sockets, spy waits and QTRY_
// checks rely on.
QTEST_GUILESS_MAIN(TestSmtpConversation)
#include "tst_smtpconversation.moc"
