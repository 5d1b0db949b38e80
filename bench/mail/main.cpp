// The mail benchmark: sends N mails of about 1 KB with the program's SMTP conversation and
// runs N POP3 checks with its checker, against the local test servers, and has Python's
// smtplib and poplib do the same for comparison; then measures the CPU the program uses while
// a server that accepted the connection says nothing for 5 s. Prints `name value` lines.
//
// usage: bench_mail REFERENCE_PY [N]   (the servers of scripts/mailpeers.sh must run)
#include "MailText.h"
#include "Pop3Check.h"
#include "SmtpConversation.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QTcpServer>
#include <QTemporaryFile>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <sys/resource.h>

using namespace orvana;

namespace {

// The address, ports and account of the local test servers; the same values go to the reference
// script, so both clients talk to the same servers as the same user.
const QString kHost = QStringLiteral("127.0.0.1");
constexpr quint16 kSmtpPort = 2525;
constexpr quint16 kPop3Port = 1110;
const QString kUser = QStringLiteral("tester4");
const QString kPassword = QStringLiteral("testpass4");

// Takes the list by value, so sorting leaves the caller's samples as they were. An even count
// averages the two middle values: {1, 3, 5, 7} gives 4. An empty list gives 0.
double median(QList<double> values)
{
    std::sort(values.begin(), values.end());
    const qsizetype n = values.size();
    if (n == 0)
        return 0;
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// User plus system CPU time of this process, in milliseconds, summed from the seconds and
// microseconds fields that getrusage reports.
double cpuMs()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1000.0 +
           (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1000.0;
}

// The body repeats one sentence until it holds at least 700 characters; with the headers the
// composed mail comes to about 1 KB.
mailtext::MailParts benchMail()
{
    mailtext::MailParts mail;
    mail.fromName = QStringLiteral("Bench");
    mail.fromAddress = QStringLiteral("bench@example.com");
    mail.toName = QStringLiteral("Velmora user");
    mail.toAddress = kUser + QStringLiteral("@localhost");
    mail.subject = QStringLiteral("Benchmark");
    QString body;
    while (body.size() < 700)
        body += QStringLiteral("The quick brown fox jumps over the lazy dog, again and again.\n");
    mail.body = body;
    mail.date = QDateTime::currentDateTime();
    mail.messageIdDomain = QStringLiteral("example.com");
    return mail;
}

// Always returns false, so every caller's `fail(...) ? 0 : 1` prints the reason and exits with 1.
bool fail(const char *what, const QString &why)
{
    std::fprintf(stderr, "bench_mail: %s: %s\n", what, qPrintable(why));
    return false;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 2) {
        std::fprintf(stderr, "usage: bench_mail REFERENCE_PY [N]\n");
        return 2;
    }
    // N defaults to 20. A non-numeric N reads as 0: no rounds run, and the medians and ratios
    // print as 0.
    const int n = args.size() > 2 ? args.at(2).toInt() : 20;
    MailOptions options;
    options.greetingName = QStringLiteral("bench.test");

    // The mail the reference client sends: the same as ours, as the server gets it.
    QTemporaryFile body;
    if (!body.open())
        return fail("temporary file", body.errorString()) ? 0 : 1;
    {
        SmtpConversation::Request request;
        request.mail = benchMail();
        body.write(mailtext::composeMessage(request.mail, true).text);
        // Flushed so that the script, given only the file name, reads the whole message while the
        // file stays open here.
        body.flush();
    }

    // Rounds of ours and theirs in turn, so that a change in the machine's load meets both.
    QList<double> smtp, pop3, smtpRefs, pop3Refs;
    SmtpConversation c(options);
    Pop3Check check(options);
    SmtpConversation::Request request;
    request.host = kHost;
    request.port = kSmtpPort;
    request.mail = benchMail();
    // At most four rounds. k spreads N over them, with the first N % rounds rounds taking one
    // extra: N = 10 gives rounds of 3, 3, 2 and 2.
    const int rounds = std::min(n, 4);
    for (int round = 0; round < rounds; ++round) {
        const int k = n / rounds + (round < n % rounds ? 1 : 0);
        // Ours: each send from connecting until the server has taken the mail.
        for (int i = 0; i < k; ++i) {
            // A local event loop per send makes the asynchronous conversation block until
            // finished, so the clock covers one whole send.
            QEventLoop loop;
            SmtpResult result;
            auto connection =
                QObject::connect(&c, &SmtpConversation::finished, &loop, [&](const SmtpResult &r) {
                    result = r;
                    loop.quit();
                });
            QElapsedTimer clock;
            clock.start();
            c.start(request);
            loop.exec();
            smtp << clock.nsecsElapsed() / 1e6;
            // Dropped before the loop and result go out of scope: the lambda captures both by
            // reference, while the conversation outlives them.
            QObject::disconnect(connection);
            // A failed send ends the run; its time is already in the list but is never printed.
            if (!result.sent())
                return fail("send", result.message) ? 0 : 1;
        }
        for (int i = 0; i < k; ++i) {
            QEventLoop loop;
            Pop3Result result;
            auto connection =
                QObject::connect(&check, &Pop3Check::finished, &loop, [&](const Pop3Result &r) {
                    result = r;
                    loop.quit();
                });
            QElapsedTimer clock;
            clock.start();
            check.start({kHost, kPop3Port, kUser, kPassword});
            loop.exec();
            pop3 << clock.nsecsElapsed() / 1e6;
            QObject::disconnect(connection);
            if (!result.ok)
                return fail("check", result.message) ? 0 : 1;
        }
        QProcess python;
        // The script gets the host, both ports, the recipient address, user, password, the file
        // holding the mail and this round's count k.
        python.start(QStringLiteral("python3"),
                     {args.at(1), kHost, QString::number(kSmtpPort), QString::number(kPop3Port),
                      kUser + QStringLiteral("@localhost"), kUser, kPassword, body.fileName(),
                      QString::number(k)});
        // Waits up to five minutes. A timeout or a non-zero exit ends the run with the script's
        // standard error.
        if (!python.waitForFinished(300000) || python.exitCode() != 0)
            return fail("reference clients", QString::fromLocal8Bit(python.readAllStandardError()))
                       ? 0
                       : 1;
        // Only lines beginning "smtp" or "pop3" count, each adding one sample in milliseconds; any
        // other output is ignored.
        for (const QByteArray &line : python.readAllStandardOutput().split('\n')) {
            const QList<QByteArray> parts = line.split(' ');
            if (parts.value(0) == "smtp")
                smtpRefs << parts.value(1).toDouble();
            else if (parts.value(0) == "pop3")
                pop3Refs << parts.value(1).toDouble();
        }
    }
    const double smtpRef = median(smtpRefs);
    const double pop3Ref = median(pop3Refs);

    // A server that takes the connection and never says a word: both tools wait on it.
    double waitPct = 0;
    {
        // Listens on a free local port and keeps every accepted socket without ever writing to it,
        // so both clients stay waiting for a greeting.
        QTcpServer silent;
        silent.listen(QHostAddress::LocalHost);
        QList<QTcpSocket *> held;
        QObject::connect(&silent, &QTcpServer::newConnection, [&] {
            while (QTcpSocket *s = silent.nextPendingConnection())
                held << s;
        });
        MailOptions patient = options;
        // Raised to 60 s so that neither client gives up within the 5 s being measured.
        patient.smtpReplyTimeoutMs = 60000;
        patient.pop3ReplyTimeoutMs = 60000;
        SmtpConversation c(patient);
        Pop3Check check(patient);
        SmtpConversation::Request request;
        request.host = kHost;
        request.port = silent.serverPort();
        request.mail = benchMail();
        c.start(request);
        check.start({kHost, silent.serverPort(), kUser, kPassword});
        QEventLoop loop;
        // The 200 ms pause lets both clients connect before the CPU count starts.
        QTimer::singleShot(200, &loop, &QEventLoop::quit); // connected and waiting
        loop.exec();
        const double before = cpuMs();
        QElapsedTimer clock;
        clock.start();
        QTimer::singleShot(5000, &loop, &QEventLoop::quit);
        loop.exec();
        // CPU time as a share of wall time: 50 ms of CPU over 5000 ms gives 1 %.
        waitPct = (cpuMs() - before) / double(clock.elapsed()) * 100.0;
        // If either client stopped during the wait, the figure would not be the cost of waiting,
        // so the run fails.
        if (!c.isRunning() || !check.isRunning())
            return fail("silent server", QStringLiteral("a wait ended early")) ? 0 : 1;
    }

    const double smtpMs = median(smtp);
    const double pop3Ms = median(pop3);
    std::printf("smtp_ms %.3f\n", smtpMs);
    std::printf("smtp_ref_ms %.3f\n", smtpRef);
    // A ratio below 1 means this program was faster. A reference median of 0 prints 0 instead of
    // being divided by.
    std::printf("smtp_ratio %.3f\n", smtpRef > 0 ? smtpMs / smtpRef : 0.0);
    std::printf("pop3_ms %.3f\n", pop3Ms);
    std::printf("pop3_ref_ms %.3f\n", pop3Ref);
    std::printf("pop3_ratio %.3f\n", pop3Ref > 0 ? pop3Ms / pop3Ref : 0.0);
    std::printf("wait_cpu_pct %.3f\n", waitPct);
    return 0;
}
