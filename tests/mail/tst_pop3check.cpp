/*
 * Tests Pop3Check against a ScriptedServer that greets, answers each expected command with its
 * scripted reply, and records what it received. Each test builds a script and starts one check
 * through run. It then inspects the Pop3Result (ok, count, failedStep, encrypted and the message
 * text), the commands the server saw, and whether the socket closed. The scripts index exchanges
 * as CAPA 0, USER 1, PASS 2, STAT 3, QUIT 4, and tests change or drop single replies to force each
 * failure. The expected failedStep is 0 on success and for a silent CAPA, 4 for the greeting or a
 * failed connection, 6 for USER, 8 for PASS and 10 for STAT.
 */
#include "Pop3Check.h"
#include "ScriptedServer.h"

#include <QSignalSpy>
#include <QTest>

using namespace orvana;
using namespace orvana::test;
using Exchange = ScriptedServer::Exchange;

Q_DECLARE_METATYPE(QList<ScriptedServer::Exchange>)

namespace {

// A 400 ms reply limit keeps the silence tests short; the failure message reports it rounded up as
// "within 1 seconds".
MailOptions fastOptions()
{
    MailOptions options;
    options.pop3ReplyTimeoutMs = 400;
    return options;
}

// Host, port, user and password in the Request's field order; the user and password match the USER
// and PASS lines the scripts expect.
Pop3Check::Request request(quint16 port)
{
    return {QStringLiteral("127.0.0.1"), port, QStringLiteral("anna"), QStringLiteral("secret")};
}

// A server that refuses CAPA and so offers no STLS, letting the check log in with USER and PASS in
// clear text; the STAT reply can be swapped to vary the count.
QList<Exchange> oldServer(const QByteArray &stat = "+OK 3 1234\r\n")
{
    return {{"CAPA", "-ERR unknown command\r\n"},
            {"USER anna", "+OK\r\n"},
            {"PASS secret", "+OK Logged in.\r\n"},
            {"STAT", stat},
            {"QUIT", "+OK Logging out.\r\n"}};
}

// Waits up to 10 s for finished; if it never comes, a default result with the message "no end" is
// returned, so the caller's own checks report the hang.
Pop3Result run(Pop3Check &check, const Pop3Check::Request &r)
{
    QSignalSpy spy(&check, &Pop3Check::finished);
    check.start(r);
    if (!spy.wait(10000)) {
        Pop3Result none;
        none.message = QStringLiteral("no end");
        return none;
    }
    return spy.first().first().value<Pop3Result>();
}

} // namespace

class TestPop3Check : public QObject
{
    Q_OBJECT

private slots:
    // Registered so the spy's stored argument can be turned back into a Pop3Result.
    void initTestCase() { qRegisterMetaType<Pop3Result>(); }

    // Only a +OK line whose first word is a non-negative count that fits an int yields a number,
    // and the size word may be missing. Every other shape yields -1, including 99999999999, which
    // exceeds the int range.
    void countOfStatReply_data()
    {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<int>("count");
        QTest::newRow("three") << QByteArray("+OK 3 1234") << 3;
        QTest::newRow("twelve") << QByteArray("+OK 12 3456") << 12;
        QTest::newRow("empty mailbox") << QByteArray("+OK 0 0") << 0;
        QTest::newRow("count only") << QByteArray("+OK 5") << 5;
        QTest::newRow("no count") << QByteArray("+OK") << -1;
        QTest::newRow("not a number") << QByteArray("+OK many 12") << -1;
        QTest::newRow("negative") << QByteArray("+OK -1 0") << -1;
        QTest::newRow("refusal") << QByteArray("-ERR 3 4") << -1;
        QTest::newRow("absurdly large") << QByteArray("+OK 99999999999 1") << -1;
    }

    void countOfStatReply()
    {
        QFETCH(QByteArray, reply);
        QFETCH(int, count);
        QCOMPARE(Pop3Check::countOfStatReply(reply), count);
    }

    void countsTheMailbox_data()
    {
        QTest::addColumn<bool>("inPieces");
        QTest::addColumn<QByteArray>("capa");
        // The second row answers CAPA with a multi-line list ending in a lone dot, with a
        // dot-stuffed line inside. It also sends every reply a byte at a time, so replies must be
        // assembled across reads.
        QTest::newRow("server of old, one piece") << false << QByteArray("-ERR unknown\r\n");
        QTest::newRow("CAPA without STLS, byte by byte")
            << true << QByteArray("+OK\r\nUSER\r\nUIDL\r\n..dotted\r\n.\r\n");
    }

    void countsTheMailbox()
    {
        QFETCH(bool, inPieces);
        QFETCH(QByteArray, capa);
        ScriptedServer server;
        server.greeting = "+OK ready.\r\n";
        server.script = oldServer("+OK 12 3456\r\n");
        server.script[0].reply = capa;
        server.inPieces = inPieces;
        Pop3Check check(fastOptions());
        const Pop3Result result = run(check, request(server.port()));
        QVERIFY2(result.ok, qPrintable(result.message));
        QCOMPARE(result.count, 12);
        QCOMPARE(result.failedStep, 0);
        QVERIFY(!result.encrypted);
        // QTRY lets the server record commands that arrive after finished; the unconnected socket
        // shows the check hung up after QUIT.
        QTRY_COMPARE(server.commands,
                     (QByteArrayList{"CAPA", "USER anna", "PASS secret", "STAT", "QUIT"}));
        QVERIFY(server.mismatches.isEmpty());
        QTRY_COMPARE(server.socket()->state(), QAbstractSocket::UnconnectedState);
    }

    // refusedAt -1 makes the greeting itself the refusal; otherwise it indexes the exchange whose
    // reply is replaced. step is the expected failedStep, and words is a phrase the message must
    // hold.
    void failures_data()
    {
        QTest::addColumn<QByteArray>("greeting");
        QTest::addColumn<int>("refusedAt");
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<int>("step");
        QTest::addColumn<QString>("words");
        QTest::newRow("greeting") << QByteArray("-ERR go away\r\n") << -1 << QByteArray() << 4
                                  << QStringLiteral("did not greet");
        QTest::newRow("user name")
            << QByteArray("+OK\r\n") << 1 << QByteArray("-ERR no such user\r\n") << 6
            << QStringLiteral("refused the user name \"anna\"");
        QTest::newRow("password") << QByteArray("+OK\r\n") << 2
                                  << QByteArray("-ERR [AUTH] Authentication failed.\r\n") << 8
                                  << QStringLiteral("refused the password");
        QTest::newRow("status") << QByteArray("+OK\r\n") << 3
                                << QByteArray("-ERR mailbox locked\r\n") << 10
                                << QStringLiteral("mailbox status");
        QTest::newRow("status without a count")
            << QByteArray("+OK\r\n") << 3 << QByteArray("+OK\r\n") << 10
            << QStringLiteral("without a message count");
    }

    void failures()
    {
        QFETCH(QByteArray, greeting);
        QFETCH(int, refusedAt);
        QFETCH(QByteArray, reply);
        QFETCH(int, step);
        QFETCH(QString, words);
        ScriptedServer server;
        server.greeting = greeting;
        server.script = oldServer();
        // The script is cut after the refused exchange, so the server has no reply for anything
        // the check might send next.
        if (refusedAt >= 0) {
            server.script[refusedAt].reply = reply;
            server.script = server.script.mid(0, refusedAt + 1);
        }
        Pop3Check check(fastOptions());
        const Pop3Result result = run(check, request(server.port()));
        QVERIFY(!result.ok);
        QCOMPARE(result.failedStep, step);
        QVERIFY2(result.message.contains(words), qPrintable(result.message));
        // The message must quote the refusing line without its CRLF and name the host and port;
        // for the greeting row, that line is the greeting.
        const QByteArray quoted = (refusedAt >= 0 ? reply : greeting).trimmed();
        QVERIFY2(result.message.contains(QString::fromUtf8(quoted)), qPrintable(result.message));
        QVERIFY(result.message.contains(QStringLiteral("127.0.0.1:%1").arg(server.port())));
        QVERIFY(server.mismatches.isEmpty());
        QTRY_COMPARE(server.socket()->state(), QAbstractSocket::UnconnectedState);
    }

    // silentAt -1 sends no greeting; otherwise that exchange's reply is cleared, so the server
    // reads the command and never answers it. Each row expects the silent step to be named in the
    // message.
    void silenceGivesUpAfterTheLimit_data()
    {
        QTest::addColumn<int>("silentAt");
        QTest::addColumn<int>("step");
        QTest::addColumn<QString>("words");
        QTest::newRow("greeting") << -1 << 4 << QStringLiteral("greeting");
        QTest::newRow("CAPA") << 0 << 0 << QStringLiteral("CAPA");
        QTest::newRow("USER") << 1 << 6 << QStringLiteral("USER");
        QTest::newRow("PASS") << 2 << 8 << QStringLiteral("PASS");
        QTest::newRow("STAT") << 3 << 10 << QStringLiteral("STAT");
    }

    void silenceGivesUpAfterTheLimit()
    {
        QFETCH(int, silentAt);
        QFETCH(int, step);
        QFETCH(QString, words);
        ScriptedServer server;
        server.greeting = silentAt < 0 ? QByteArray() : QByteArray("+OK\r\n");
        server.script = oldServer();
        if (silentAt >= 0)
            server.script[silentAt].reply.clear();
        Pop3Check check(fastOptions());
        const Pop3Result result = run(check, request(server.port()));
        QVERIFY(!result.ok);
        QCOMPARE(result.failedStep, step);
        QVERIFY2(result.message.contains(words), qPrintable(result.message));
        QVERIFY2(result.message.contains(QStringLiteral("within 1 seconds")),
                 qPrintable(result.message));
    }

    void replyNoCommandAskedFor()
    {
        // A second "+OK" in the answer to USER must not pass for the answer to PASS.
        ScriptedServer server;
        server.greeting = "+OK\r\n";
        server.script = oldServer();
        // Both lines arrive in one reply, and the check sees the second before it has sent PASS,
        // so it must fail, and PASS must never go out.
        server.script[1].reply = "+OK\r\n+OK\r\n";
        Pop3Check check(fastOptions());
        const Pop3Result result = run(check, request(server.port()));
        QVERIFY(!result.ok);
        QVERIFY2(result.message.contains(QStringLiteral("no command asked for")),
                 qPrintable(result.message));
        QCOMPARE(server.commands, (QByteArrayList{"CAPA", "USER anna"}));
    }

    void noServerListening()
    {
        Pop3Check check(fastOptions());
        // closedPort supplies a port with nothing listening; the refused connection reports the
        // same step, 4, as a bad greeting.
        const quint16 port = closedPort();
        const Pop3Result result = run(check, request(port));
        QCOMPARE(result.failedStep, 4);
        QVERIFY2(result.message.contains(QStringLiteral("Could not connect")),
                 qPrintable(result.message));
    }

    void offeredStlsIsUsedOrTheCheckEnds()
    {
        // STLS on offer: no USER goes out in clear text, whatever happens after.
        ScriptedServer server;
        server.greeting = "+OK\r\n";
        server.script = {{"CAPA", "+OK\r\nSTLS\r\nUSER\r\n.\r\n"}, {"STLS", "+OK Begin TLS\r\n"}};
        // The server hangs up once STLS is answered, so the TLS handshake cannot complete; the
        // check must fail rather than go on in clear text.
        server.closeAfter = "STLS";
        Pop3Check check(fastOptions());
        const Pop3Result result = run(check, request(server.port()));
        QVERIFY(!result.ok);
        QCOMPARE(server.commands, (QByteArrayList{"CAPA", "STLS"}));
    }

    void refusedStlsEndsTheCheck()
    {
        ScriptedServer server;
        server.greeting = "+OK\r\n";
        // Here STLS is refused outright; the check ends quoting the refusal and still sends no
        // USER.
        server.script = {{"CAPA", "+OK\r\nSTLS\r\n.\r\n"}, {"STLS", "-ERR not now\r\n"}};
        Pop3Check check(fastOptions());
        const Pop3Result result = run(check, request(server.port()));
        QVERIFY(!result.ok);
        QVERIFY2(result.message.contains(QStringLiteral("-ERR not now")),
                 qPrintable(result.message));
        QCOMPARE(server.commands, (QByteArrayList{"CAPA", "STLS"}));
    }
};

QTEST_GUILESS_MAIN(TestPop3Check)
#include "tst_pop3check.moc"
