// SIGTERM and SIGINT: the first starts the quit in the event loop, a second ends the program
// at once, whatever the first quit is waiting for.
#include <QProcess>
#include <QTest>

#include <csignal>

class TestSignalQuit : public QObject
{
    Q_OBJECT

private slots:
    void secondSignalEndsAtOnce_data()
    {
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("second");
        QTest::newRow("TERM, TERM") << int(SIGTERM) << int(SIGTERM);
        QTest::newRow("TERM, INT") << int(SIGTERM) << int(SIGINT);
        QTest::newRow("INT, TERM") << int(SIGINT) << int(SIGTERM);
        QTest::newRow("INT, INT") << int(SIGINT) << int(SIGINT);
    }
    void secondSignalEndsAtOnce()
    {
        QFETCH(int, first);
        QFETCH(int, second);
        QProcess probe;
        probe.start(QStringLiteral(SIGNAL_QUIT_PROBE), QStringList());
        QVERIFY(probe.waitForStarted());
        QVERIFY(probe.waitForReadyRead(20000));
        QCOMPARE(probe.readLine(), QByteArray("ready\n"));

        ::kill(pid_t(probe.processId()), first);
        QVERIFY(probe.waitForReadyRead(20000));
        QCOMPARE(probe.readLine(), QByteArray("quit by signal\n"));
        QCOMPARE(probe.state(), QProcess::Running); // its quit never finishes

        ::kill(pid_t(probe.processId()), second);
        QVERIFY(probe.waitForFinished(20000));
        QCOMPARE(probe.exitStatus(), QProcess::CrashExit); // ended by the signal itself
        QCOMPARE(probe.exitCode(), second);
    }
};

QTEST_GUILESS_MAIN(TestSignalQuit)
#include "tst_signalquit.moc"
