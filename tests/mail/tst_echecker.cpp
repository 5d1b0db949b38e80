/*
 * Tests the email checker: its settings window and the timed check it drives. MailFixture tests
 * show frmEChecker, fill in or click its controls, and read back what OK wrote to the store.
 * WatchFixture starts the program normally, points the checker at a ScriptedServer that plays POP3
 * replies, and installs MailWatch through modCheckEmail::installChecker. Loading the main window
 * then starts Timer3 and adds the count label to its status bar. Each check is awaited through the
 * checked signal, and its results are read from the label, the new-mail window and the dialogs the
 * fixture records.
 */
#include "ClickableLabel.h"
#include "MailFixture.h"
#include "MailWatch.h"
#include "ModCheckEmail.h"
#include "ScriptedServer.h"
#include "StatusBar.h"

#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QSlider>
#include <QTest>
#include <QTimer>

using namespace orvana;
using namespace orvana::test;

namespace {

QString stored(MailFixture &f, const char *key)
{
    return f.get(keys::SectionEmailChecker, QString::fromLatin1(key));
}

// One full check as the server expects it: CAPA refused, USER and PASS sign-in, STAT with the
// given reply (message count first), then QUIT. Scripts join one of these per expected check. The
// server uses up steps in order, so a missing, extra or reordered command ends up in mismatches.
QList<ScriptedServer::Exchange> check(const QByteArray &stat)
{
    return {{"CAPA", "-ERR\r\n"},
            {"USER", "+OK\r\n"},
            {"PASS", "+OK\r\n"},
            {"STAT", stat},
            {"QUIT", "+OK\r\n"}};
}

// A 2000 ms reply timeout lets a silent server fail a check well inside the tests' 5000 ms waits.
MailOptions fastOptions()
{
    MailOptions options;
    options.pop3ReplyTimeoutMs = 2000;
    return options;
}

/// The main window with the watch on it, as the program sets them up.
struct WatchFixture : MailFixture
{
    WatchFixture()
    {
        normalStart();
        // Set before any client connects, since the server sends the greeting as soon as each
        // connection arrives.
        server.greeting = "+OK ready\r\n";
        watch = modCheckEmail::installChecker(*registry, fastOptions());
    }

    // Loads the main window and unloads the splash if it is still loaded, leaving the main window
    // as the program's own.
    void startMain()
    {
        main->Load();
        if (splash->isLoaded())
            splash->Unload();
    }

    QTimer *timer3() const { return main->Timer3(); }

    ScriptedServer server;
    MailWatch *watch = nullptr;
};

} // namespace

class TestEChecker : public QObject
{
    Q_OBJECT

private slots:
    void windowAsDesigned()
    {
        MailFixture f;
        f.checker->Show();
        QCOMPARE(f.checker->window()->windowTitle(),
                 QStringLiteral("<-- Orvana --> Email Checker"));
        const QStringList captions{"Pop3 Host:",
                                   "Pop3 Port:",
                                   "Pop3 UserName:",
                                   "Pop3 Password:",
                                   "Email Checker Intervall:",
                                   "0 s",
                                   "150 s",
                                   "300 s"};
        for (int n = 1; n <= 8; ++n) {
            QCOMPARE(f.checker->Label(n)->text(), captions.at(n - 1));
            // The caption serves as the failure message, naming the label whose text would be
            // clipped.
            QVERIFY2(f.checker->Label(n)->sizeHint().width() <= f.checker->Label(n)->width(),
                     qPrintable(captions.at(n - 1)));
        }
        const QList<QLineEdit *> boxes{f.checker->Text1(), f.checker->Text2(), f.checker->Text3(),
                                       f.checker->Text4()};
        // Each text box's accessible name matches the caption beside it, in the order of the first
        // four captions.
        for (int i = 0; i < 4; ++i)
            QCOMPARE(boxes.at(i)->accessibleName(), captions.at(i));
        QCOMPARE(f.checker->Text4()->echoMode(), QLineEdit::Password);
        QCOMPARE(f.checker->Slider1()->minimum(), 0);
        QCOMPARE(f.checker->Slider1()->maximum(), 60000);
        QCOMPARE(f.checker->Option1()->text(), QStringLiteral("Email Checker Enabled"));
        QCOMPARE(f.checker->Command1()->text(), QStringLiteral("OK"));
        // A fresh store: empty boxes, and the load writes nothing.
        for (QLineEdit *box : boxes)
            QVERIFY(box->text().isEmpty());
        QVERIFY(!f.checker->Option1()->isChecked());
        QVERIFY(!f.store->hasSetting(kApplication, keys::SectionEmailChecker,
                                     keys::EmailCheckerEnabled));
    }

    void loadsWhatIsStored_data()
    {
        QTest::addColumn<QString>("enabled");
        QTest::addColumn<bool>("checked");
        // Only the exact text "True" ticks the box; "False" and any other text such as "Ja" leave
        // it unticked.
        QTest::newRow("True") << QStringLiteral("True") << true;
        QTest::newRow("False") << QStringLiteral("False") << false;
        QTest::newRow("Ja") << QStringLiteral("Ja") << false;
    }

    void loadsWhatIsStored()
    {
        QFETCH(QString, enabled);
        QFETCH(bool, checked);
        // Every run shows the stored values, so OK never stores empty ones over them.
        for (int run = 0; run < 2; ++run) {
            MailFixture f;
            f.setChecker(QStringLiteral("pop.example.org"), QStringLiteral("0110 "),
                         QStringLiteral("anna"), QStringLiteral("s3cret"), enabled,
                         QStringLiteral("12000"));
            f.checker->Show();
            QCOMPARE(f.checker->Text1()->text(), QStringLiteral("pop.example.org"));
            QCOMPARE(f.checker->Text2()->text(), QStringLiteral("0110 "));
            QCOMPARE(f.checker->Text3()->text(), QStringLiteral("anna"));
            QCOMPARE(f.checker->Text4()->text(), QStringLiteral("s3cret"));
            QCOMPARE(f.checker->Slider1()->value(), 12000);
            QCOMPARE(f.checker->Option1()->isChecked(), checked);
            // Showing the window must not rewrite the Enabled value, even when the stored value is
            // not "True".
            QCOMPARE(stored(f, keys::EmailCheckerEnabled), enabled);
            // OK writes back what the window loaded, so host and password survive a save without
            // any change.
            QTest::mouseClick(f.checker->Command1(), Qt::LeftButton);
            QCOMPARE(stored(f, keys::EmailCheckerHost), QStringLiteral("pop.example.org"));
            QCOMPARE(stored(f, keys::EmailCheckerPassword), QStringLiteral("s3cret"));
        }
    }

    void okStoresAndTheCheckerSwitchesOnAndOff()
    {
        MailFixture f;
        f.checker->Show();
        f.checker->Text1()->setText(QStringLiteral("127.0.0.1"));
        f.checker->Text2()->setText(QStringLiteral(" 995"));
        f.checker->Text3()->setText(QStringLiteral("anna"));
        f.checker->Text4()->setText(QStringLiteral("pa ss"));
        f.checker->Slider1()->setValue(30000);
        QSignalSpy saved(f.checker, &frmEChecker::settingsSaved);
        QTest::mouseClick(f.checker->Option1(), Qt::LeftButton);
        QVERIFY(f.checker->Option1()->isChecked());
        QTest::mouseClick(f.checker->Command1(), Qt::LeftButton);
        QCOMPARE(saved.size(), 1);
        QVERIFY(!f.checker->window()->isVisible());
        QCOMPARE(stored(f, keys::EmailCheckerHost), QStringLiteral("127.0.0.1"));
        // The port is stored as typed, including its leading space; the interval is the slider
        // value as text.
        QCOMPARE(stored(f, keys::EmailCheckerPort), QStringLiteral(" 995")); // as typed
        QCOMPARE(stored(f, keys::EmailCheckerUserName), QStringLiteral("anna"));
        QCOMPARE(stored(f, keys::EmailCheckerPassword), QStringLiteral("pa ss"));
        QCOMPARE(stored(f, keys::EmailCheckerIntervall), QStringLiteral("30000"));
        QCOMPARE(stored(f, keys::EmailCheckerEnabled), QStringLiteral("True"));
        // And off again.
        f.checker->Show();
        QTest::mouseClick(f.checker->Option1(), Qt::LeftButton);
        QVERIFY(!f.checker->Option1()->isChecked());
        QTest::mouseClick(f.checker->Command1(), Qt::LeftButton);
        QCOMPARE(stored(f, keys::EmailCheckerEnabled), QStringLiteral("False"));
        // The store with the password in it is the user's alone.
        const QFile::Permissions mode = QFile::permissions(f.store->filePath());
        // The settings file must be readable by its owner and neither readable nor writable by
        // group or others.
        QVERIFY(mode & QFile::ReadOwner);
        QVERIFY(!(mode &
                  (QFile::ReadGroup | QFile::ReadOther | QFile::WriteGroup | QFile::WriteOther)));
    }

    void lineBreakInTheSignInIsRefused_data()
    {
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("password");
        QTest::newRow("user name") << QStringLiteral("anna\r\nDELE 1") << QStringLiteral("x");
        QTest::newRow("password") << QStringLiteral("anna") << QStringLiteral("x\nDELE 1");
    }

    void lineBreakInTheSignInIsRefused()
    {
        QFETCH(QString, user);
        QFETCH(QString, password);
        MailFixture f;
        f.checker->Show();
        f.checker->Text3()->setText(user);
        f.checker->Text4()->setText(password);
        // A line break in either the user name or the password makes OK show one message, keep the
        // window open and store nothing.
        QTest::mouseClick(f.checker->Command1(), Qt::LeftButton);
        QCOMPARE(f.dialogs.messages().size(), 1);
        QVERIFY(f.dialogs.messages().first().contains(QStringLiteral("line break")));
        QVERIFY(f.checker->window()->isVisible());
        QVERIFY(!f.store->hasSetting(kApplication, keys::SectionEmailChecker,
                                     keys::EmailCheckerUserName));
        // One that reached the store some other way is not sent either.
        f.setChecker(QStringLiteral("127.0.0.1"), QStringLiteral("110"), user, password);
        QString problem;
        // Values written straight into the store are still refused: storedRequest reports a
        // problem for them.
        QVERIFY(!modCheckEmail::storedRequest(*f.store).problem.isEmpty());
    }

    void intervalOfTheTimedCheck_data()
    {
        QTest::addColumn<QString>("intervall");
        QTest::addColumn<int>("ms");
        // The interval in ms is five times the stored slider value, which matches the captions 0
        // s, 150 s and 300 s for slider values 0 to 60000. The result is clamped to 30000..300000.
        // For example, "4000" gives 20000, which rises to 30000; "900000" gives 4500000, which
        // falls to 300000. Text that is not a number, or a missing value, gives 30000.
        QTest::newRow("0: the shortest") << QStringLiteral("0") << 30000;
        QTest::newRow("20 s is too often") << QStringLiteral("4000") << 30000;
        QTest::newRow("60 s") << QStringLiteral("12000") << 60000;
        QTest::newRow("the slider's end, 300 s") << QStringLiteral("60000") << 300000;
        QTest::newRow("beyond the slider") << QStringLiteral("900000") << 300000;
        QTest::newRow("not a number") << QStringLiteral("often") << 30000;
        QTest::newRow("missing") << QString() << 30000;
    }

    void intervalOfTheTimedCheck()
    {
        QFETCH(QString, intervall);
        QFETCH(int, ms);
        QCOMPARE(modCheckEmail::checkIntervalMs(intervall), ms);
    }

    void countOnTheMainWindow()
    {
        WatchFixture f;
        // Three checks are scripted: a count of 3, the same count of 3 again, then 5.
        f.server.script =
            check("+OK 3 1234\r\n") + check("+OK 3 1500\r\n") + check("+OK 5 2000\r\n");
        f.setChecker(QStringLiteral("127.0.0.1"), QString::number(f.server.port()),
                     QStringLiteral("anna"), QStringLiteral("pw"), QStringLiteral("True"),
                     QStringLiteral("12000"));
        QSignalSpy checked(f.watch, &MailWatch::checked);
        f.startMain();
        QVERIFY(f.timer3()->isActive());
        // A stored value of "12000" times five gives the 60000 ms interval.
        QCOMPARE(f.timer3()->interval(), 60000);
        // The first check runs at once.
        QVERIFY(checked.wait(5000));
        QLabel *count = f.watch->countLabel();
        QVERIFY(count);
        QCOMPARE(count->parentWidget(), f.main->StatusBar1());
        // The label can only be visible when its window is shown, so a hidden main window is
        // accepted.
        QVERIFY(count->isVisible() || !f.main->window()->isVisible());
        QCOMPARE(count->text(), QStringLiteral("Mail: 3"));
        QVERIFY(f.shown(f.newMail));
        QCOMPARE(f.newMail->Label1()->text(), QStringLiteral("You have 3 messages waiting."));
        f.newMail->Hide();
        // A link under the pointer does not cover it.
        f.main->onStatusTextChange(1, QStringLiteral("http://example.org/some/long/link"));
        QCOMPARE(count->text(), QStringLiteral("Mail: 3"));
        // Timer3's own ticks, made quick: the same count again gives no notice.
        f.timer3()->setInterval(50);
        QVERIFY(checked.wait(5000));
        QVERIFY(!f.shown(f.newMail));
        // More mail: the notice comes back.
        QVERIFY(checked.wait(5000));
        // Stopped after the third check: a fourth would find the script used up, get "500" replies
        // and fill mismatches.
        f.timer3()->stop();
        QCOMPARE(count->text(), QStringLiteral("Mail: 5"));
        QVERIFY(f.shown(f.newMail));
        QVERIFY(f.dialogs.shown.isEmpty());
        QVERIFY(f.server.mismatches.isEmpty());
    }

    void failureIsShownOnce()
    {
        WatchFixture f;
        // Nothing listens on closedPort, so every check fails to connect.
        f.setChecker(QStringLiteral("127.0.0.1"), QString::number(closedPort()),
                     QStringLiteral("anna"), QStringLiteral("pw"));
        QSignalSpy checked(f.watch, &MailWatch::checked);
        f.startMain();
        QVERIFY(checked.wait(5000));
        QCOMPARE(f.dialogs.messages().size(), 1);
        QVERIFY(f.dialogs.messages().first().contains(QStringLiteral("Could not connect")));
        QCOMPARE(f.dialogs.shown.first().icon, DialogService::Icon::Critical);
        QCOMPARE(f.watch->countLabel()->text(), QStringLiteral("Mail: ?"));
        f.timer3()->setInterval(50);
        // Two more failing checks on quick ticks add no second message.
        for (int tick = 0; tick < 2; ++tick)
            QVERIFY(checked.wait(5000));
        QCOMPARE(f.dialogs.messages().size(), 1);
        // Settings saved anew may be wrong anew: that is told again.
        f.checker->Show();
        // Saving the settings again, here with the same loaded values, lets the next failure be
        // reported again.
        QTest::mouseClick(f.checker->Command1(), Qt::LeftButton);
        QVERIFY(checked.wait(5000));
        QCOMPARE(f.dialogs.messages().size(), 2);
    }

    void switchedFromTheSettingsWindow()
    {
        WatchFixture f;
        f.server.script = check("+OK 0 0\r\n");
        f.setChecker(QStringLiteral("127.0.0.1"), QString::number(f.server.port()),
                     QStringLiteral("anna"), QStringLiteral("pw"), QStringLiteral("False"));
        f.startMain();
        QVERIFY(!f.timer3()->isActive());
        QVERIFY(f.watch->countLabel()->isHidden());
        QSignalSpy checked(f.watch, &MailWatch::checked);
        f.checker->Show();
        QTest::mouseClick(f.checker->Option1(), Qt::LeftButton);
        QTest::mouseClick(f.checker->Command1(), Qt::LeftButton);
        QVERIFY(f.timer3()->isActive());
        // The default stored interval of "0" gives the 30000 ms minimum.
        QCOMPARE(f.timer3()->interval(), 30000);
        QVERIFY(!f.watch->countLabel()->isHidden());
        QVERIFY(checked.wait(5000));
        QCOMPARE(f.watch->countLabel()->text(), QStringLiteral("Mail: 0"));
        // A count of 0 does not bring up the new-mail window.
        QVERIFY(!f.newMail->isLoaded());
        // Off again stops the timer.
        f.checker->Show();
        QTest::mouseClick(f.checker->Option1(), Qt::LeftButton);
        QTest::mouseClick(f.checker->Command1(), Qt::LeftButton);
        QVERIFY(!f.timer3()->isActive());
        QVERIFY(f.watch->countLabel()->isHidden());
    }

    void recreatedMainWindowIsWatchedAgain()
    {
        WatchFixture f;
        f.server.script = check("+OK 2 10\r\n") + check("+OK 2 10\r\n");
        f.setChecker(QStringLiteral("127.0.0.1"), QString::number(f.server.port()),
                     QStringLiteral("anna"), QStringLiteral("pw"));
        QSignalSpy checked(f.watch, &MailWatch::checked);
        f.startMain();
        QVERIFY(checked.wait(5000));
        f.main->Unload();
        // Runs the pending deleteLater deletions, so the objects Unload released are gone before
        // the window is loaded again.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        f.main->Load();
        QVERIFY(f.timer3()->isActive());
        QVERIFY(checked.wait(5000));
        QCOMPARE(f.watch->countLabel()->text(), QStringLiteral("Mail: 2"));
        // Exactly one label named "MailCount" in the new status bar: watching the rebuilt window
        // adds no second label.
        QCOMPARE(f.main->StatusBar1()->findChildren<QLabel *>(QStringLiteral("MailCount")).size(),
                 1);
    }
};

QTEST_MAIN(TestEChecker)
#include "tst_echecker.moc"
