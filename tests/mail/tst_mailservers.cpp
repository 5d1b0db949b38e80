/*
 * Runs end-to-end checks of the SMTP sender and the POP3 mailbox counter against mail servers on
 * the loopback address, reached through the peers helpers. Each test builds a request with
 * request(), drives one conversation to its finished signal through send() or check(), and
 * compares the reported outcome, the encryption and sign-in flags and the quoted server reply with
 * its data row. Delivery tests also read the stored mail files through the peers helpers, so they
 * clear their mailbox first and poll until the expected number of files appears. init() runs the
 * peers requirement macro before every test.
 */
#include "MailPeers.h"
#include "Pop3Check.h"
#include "SmtpConversation.h"

#include <QSignalSpy>
#include <QTest>

using namespace orvana;
using namespace orvana::test;
namespace peers = orvana::test::mailpeers;
using Outcome = SmtpResult::Outcome;

namespace {

// Each test program has mailboxes of its own, so programs can run side by side.
const QString kUser = QStringLiteral("tester");
const QString kPassword = QStringLiteral("testpass");
const QString kCountUser = QStringLiteral("tester2");
const QString kCountPassword = QStringLiteral("testpass2");

// Aims at the loopback address on the given port with a fixed sender, subject and body and the
// current time; no user or password is set here, so each test adds them when a row needs sign-in.
SmtpConversation::Request request(quint16 port, const QString &to)
{
    SmtpConversation::Request r;
    r.host = QStringLiteral("127.0.0.1");
    r.port = port;
    r.mail.fromName = QStringLiteral("Anna Berg");
    r.mail.fromAddress = QStringLiteral("anna@example.com");
    r.mail.toName = QStringLiteral("Velmora user");
    r.mail.toAddress = to;
    r.mail.subject = QStringLiteral("Test");
    r.mail.body = QStringLiteral("Hello");
    r.mail.date = QDateTime::currentDateTime();
    r.mail.messageIdDomain = QStringLiteral("example.com");
    return r;
}

// Waits up to 30 seconds for finished; a timeout returns a Broken result whose message is "no
// end", so a hung server fails the test instead of stalling it.
SmtpResult send(SmtpConversation &c, const SmtpConversation::Request &r)
{
    QSignalSpy spy(&c, &SmtpConversation::finished);
    c.start(r);
    if (!spy.wait(30000))
        return {Outcome::Broken, QStringLiteral("no end"), {}, false, false, {}};
    // The result travels as the signal's first argument inside a QVariant, which is why
    // initTestCase registers the type.
    return spy.first().first().value<SmtpResult>();
}

// Works like send() but builds a fresh Pop3Check for each call from the given options; on timeout
// only the message of a default result is set.
Pop3Result check(const MailOptions &options, quint16 port, const QString &user,
                 const QString &password)
{
    Pop3Check c(options);
    QSignalSpy spy(&c, &Pop3Check::finished);
    c.start({QStringLiteral("127.0.0.1"), port, user, password});
    if (!spy.wait(30000)) {
        Pop3Result none;
        none.message = QStringLiteral("no end");
        return none;
    }
    return spy.first().first().value<Pop3Result>();
}

} // namespace

class TestMailServers : public QObject
{
    Q_OBJECT

private slots:
    // Without these registrations QSignalSpy could not store the finished arguments and value<>()
    // could not get them back.
    void initTestCase()
    {
        qRegisterMetaType<SmtpResult>();
        qRegisterMetaType<Pop3Result>();
    }

    void init() { ORVANA_REQUIRE_MAILPEERS(); }

    void deliveredByteForByte_data()
    {
        QTest::addColumn<int>("port");
        QTest::addColumn<QString>("subject");
        QTest::addColumn<QString>("body");
        QTest::addColumn<bool>("encrypted");
        QTest::addColumn<QByteArray>("encoding");
        // All ASCII, so 7bit is expected even though the body has lone-dot lines, leading dots and
        // LF, CRLF and bare CR endings mixed together.
        QTest::newRow("plain server, lines that end a mail early elsewhere")
            << int(peers::kSmtp) << QStringLiteral("Dots")
            << QStringLiteral("Note: not a header\n.\n..\n.hidden\r\nCRLF\rCR\nend") << false
            << QByteArray("7bit");
        QTest::newRow("plain server, text beyond ASCII")
            << int(peers::kSmtp) << QStringLiteral("Grüße från Åsa — 日本")
            << QStringLiteral("Smörgås och kaffe ☕\nZweite Zeile: Öl") << false
            << QByteArray("8bit");
        // This row expects both encrypted and authenticated to be true, because the test compares
        // both flags against the one encrypted column.
        QTest::newRow("STARTTLS and sign-in")
            << int(peers::kSmtpTls) << QStringLiteral("Krypterat") << QStringLiteral("Hemligt: å")
            << true << QByteArray("8bit");
    }

    void deliveredByteForByte()
    {
        QFETCH(int, port);
        QFETCH(QString, subject);
        QFETCH(QString, body);
        QFETCH(bool, encrypted);
        QFETCH(QByteArray, encoding);
        // Clearing first makes the single file waited for below this test's mail.
        peers::clearMailbox(kUser);
        SmtpConversation c(peers::trustingOptions());
        auto r = request(quint16(port), kUser + QStringLiteral("@localhost"));
        r.mail.subject = subject;
        r.mail.body = body;
        // Credentials are set on every row, yet on the plain port authenticated is still expected
        // to be false.
        r.user = kUser;
        r.password = kPassword;
        const SmtpResult result = send(c, r);
        QVERIFY2(result.sent(), qPrintable(result.message));
        QCOMPARE(result.encrypted, encrypted);
        QCOMPARE(result.authenticated, encrypted);
        // The file can appear after the conversation ends, so this polls for up to 10 seconds for
        // exactly one file.
        QTRY_COMPARE_WITH_TIMEOUT(peers::messageFiles(kUser).size(), 1, 10000);
        const QByteArray storedMail = peers::readFile(peers::messageFiles(kUser).first());
        // The composed text, turned into its stored form, must be the tail of the file, which
        // leaves room for lines the server adds in front.
        const QByteArray sent = peers::asStored(c.lastMail().text);
        QVERIFY2(storedMail.endsWith(sent), storedMail.constData());
        // The stored form is matched with LF line ends, so the header is searched for between two
        // LFs.
        QVERIFY(sent.contains("\nContent-Transfer-Encoding: " + encoding + "\n"));
        QVERIFY(sent.contains("\n\n")); // headers, an empty line, the body
    }

    void refusalsQuoteTheServer_data()
    {
        QTest::addColumn<int>("port");
        QTest::addColumn<QString>("to");
        QTest::addColumn<bool>("signIn");
        QTest::addColumn<QString>("reply");
        QTest::newRow("unknown user") << int(peers::kSmtp) << QStringLiteral("nobody@localhost")
                                      << false << QStringLiteral("User unknown");
        QTest::newRow("another domain") << int(peers::kSmtp) << QStringLiteral("a@elsewhere.test")
                                        << false << QStringLiteral("Relay access denied");
        QTest::newRow("no sign-in where one is needed")
            << int(peers::kSmtpTls) << kUser + QStringLiteral("@localhost") << false
            << QStringLiteral("Access denied");
        // This row matches on the reply code alone, not on reply wording.
        QTest::newRow("wrong password")
            << int(peers::kSmtpTls) << kUser + QStringLiteral("@localhost") << true
            << QStringLiteral("535");
    }

    void refusalsQuoteTheServer()
    {
        QFETCH(int, port);
        QFETCH(QString, to);
        QFETCH(bool, signIn);
        QFETCH(QString, reply);
        SmtpConversation c(peers::trustingOptions());
        auto r = request(quint16(port), to);
        // Only sign-in rows set a user, and they always use a wrong password.
        if (signIn) {
            r.user = kUser;
            r.password = QStringLiteral("wrong");
        }
        const SmtpResult result = send(c, r);
        QCOMPARE(int(result.outcome), int(Outcome::Refused));
        QVERIFY2(result.serverReply.contains(reply), qPrintable(result.serverReply));
        // The message meant for the user must embed the server's reply word for word.
        QVERIFY(result.message.contains(result.serverReply));
    }

    void untrustedCertificateSendsNothing()
    {
        peers::clearMailbox(kUser);
        MailOptions options = peers::trustingOptions();
        options.extraCaCertificates.clear(); // only the system's authorities
        SmtpConversation c(options);
        auto r = request(peers::kSmtpTls, kUser + QStringLiteral("@localhost"));
        r.user = kUser;
        r.password = kPassword;
        // The expected TLS failure has to come before sign-in, so authenticated stays false and
        // nothing reaches the mailbox.
        const SmtpResult result = send(c, r);
        QCOMPARE(int(result.outcome), int(Outcome::TlsFailed));
        QVERIFY2(result.message.contains(QStringLiteral("127.0.0.1:%1").arg(peers::kSmtpTls)),
                 qPrintable(result.message));
        QVERIFY2(result.message.contains(QStringLiteral("certificate")),
                 qPrintable(result.message));
        QVERIFY(!result.authenticated);
        // The mailbox was cleared at the start, so an immediate empty check shows that no mail was
        // handed over.
        QVERIFY(peers::messageFiles(kUser).isEmpty());
    }

    void countsTheMailbox_data()
    {
        QTest::addColumn<int>("port");
        QTest::addColumn<bool>("encrypted");
        QTest::newRow("clear text") << int(peers::kPop3) << false;
        QTest::newRow("STLS") << int(peers::kPop3Stls) << true;
        QTest::newRow("implicit TLS") << int(peers::kPop3s) << true;
    }

    void countsTheMailbox()
    {
        QFETCH(int, port);
        QFETCH(bool, encrypted);
        peers::clearMailbox(kCountUser);
        SmtpConversation c(peers::trustingOptions());
        // Both mails go through the plain SMTP port, whatever POP3 port the row tests.
        for (int i = 0; i < 2; ++i)
            QVERIFY(
                send(c, request(peers::kSmtp, kCountUser + QStringLiteral("@example.com"))).sent());
        // Waits for both files before checking, so the POP3 count cannot catch the mailbox halfway
        // through.
        QTRY_COMPARE_WITH_TIMEOUT(peers::messageFiles(kCountUser).size(), 2, 10000);
        const Pop3Result result =
            check(peers::trustingOptions(), quint16(port), kCountUser, kCountPassword);
        QVERIFY2(result.ok, qPrintable(result.message));
        // Exactly two, because the mailbox was cleared before sending.
        QCOMPARE(result.count, 2);
        QCOMPARE(result.encrypted, encrypted);
    }

    void checkFailures_data()
    {
        QTest::addColumn<int>("port");
        QTest::addColumn<QString>("password");
        QTest::addColumn<bool>("trusted");
        QTest::addColumn<int>("step");
        QTest::addColumn<QString>("words");
        // The step values are the failedStep numbers Pop3Check reports, fixed per row; the
        // wrong-password row also expects the server's -ERR line quoted in full.
        QTest::newRow("wrong password") << int(peers::kPop3) << QStringLiteral("wrong") << true << 8
                                        << QStringLiteral("-ERR [AUTH] Authentication failed.");
        QTest::newRow("untrusted certificate, STLS") << int(peers::kPop3Stls) << kCountPassword
                                                     << false << 0 << QStringLiteral("certificate");
        QTest::newRow("untrusted certificate, implicit TLS")
            << int(peers::kPop3s) << kCountPassword << false << 0 << QStringLiteral("certificate");
    }

    void checkFailures()
    {
        QFETCH(int, port);
        QFETCH(QString, password);
        QFETCH(bool, trusted);
        QFETCH(int, step);
        QFETCH(QString, words);
        MailOptions options = peers::trustingOptions();
        if (!trusted)
            options.extraCaCertificates.clear();
        // The mailbox is not cleared, because failing checks do not depend on what it holds.
        const Pop3Result result = check(options, quint16(port), kCountUser, password);
        QVERIFY(!result.ok);
        QCOMPARE(result.failedStep, step);
        QVERIFY2(result.message.contains(words), qPrintable(result.message));
        // Every failure message names the address and port that were tried.
        QVERIFY(result.message.contains(QStringLiteral("127.0.0.1:%1").arg(port)));
    }
};

QTEST_GUILESS_MAIN(TestMailServers)
#include "tst_mailservers.moc"
