// The mail tools the way a user drives them: the main window's mail button, keys typed into
// whatever has the focus, the real buttons pressed, and the real servers behind.
#include "Accessibility.h"
#include "ClickableLabel.h"
#include "MailFixture.h"
#include "MailPeers.h"
#include "MailWatch.h"
#include "ModCheckEmail.h"
#include "SmtpConversation.h"
#include "Typing.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTextEdit>

using namespace orvana;
using namespace orvana::test;
namespace peers = orvana::test::mailpeers;

namespace {

// The mailbox user the tests deliver to and log in as: mail goes to this name at localhost, and
// the checker test types this name and password.
const QString kUser = QStringLiteral("tester3");
const QString kPassword = QStringLiteral("testpass3");

// Starts from the shared peer options and only adds the SMTP port, so the fixture, the direct
// SmtpConversation and the installed checker all reach the same local server.
MailOptions options()
{
    MailOptions o = peers::trustingOptions();
    o.smtpPort = peers::kSmtp; // the server setting names no port
    return o;
}

// Keys are sent to whichever widget holds application focus, as a user's keys would be, so each
// step also proves the focus moved where it should.
QWidget *focused()
{
    return QApplication::focusWidget();
}

// Returns the text after "Name: " on the first line that starts with it, or an empty array if no
// line does. Matching is case-sensitive, and a header folded over several lines yields only its
// first line.
QByteArray headerValue(const QByteArray &mail, const QByteArray &name)
{
    for (const QByteArray &line : mail.split('\n'))
        if (line.startsWith(name + ": "))
            return line.mid(name.size() + 2);
    return {};
}

} // namespace

class TestMailWindow : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { installAccessibility(); }
    void init() { ORVANA_REQUIRE_MAILPEERS(); }

    // Drives the compose window as a user would: click the mail button, type the address, Tab, the
    // subject, Tab, the body, press Send, then read the delivered file from the mailbox.
    void composeAndSendFromTheMailButton()
    {
        MailFixture f(options());
        f.normalStart();
        f.setSender(QStringLiteral("localhost"), QStringLiteral("Åsa Öberg"),
                    QStringLiteral("asa@example.com"));
        // Emptied first so that the one file found afterwards is this test's mail.
        peers::clearMailbox(kUser);
        f.main->Load();
        f.splash->Unload();
        f.main->window()->show();
        QVERIFY(QTest::qWaitForWindowExposed(f.main->window()));

        // The caption is checked first so that the click below is known to hit the mail button.
        ClickableLabel *mailButton = f.main->Label(20);
        QCOMPARE(mailButton->text(), QStringLiteral("Postrel"));
        QTest::mouseClick(mailButton, Qt::LeftButton, {}, mailButton->rect().center());
        QVERIFY(f.postrel->window() && f.postrel->window()->isVisible());
        QVERIFY(QTest::qWaitForWindowActive(f.postrel->window()));
        // QTRY, because focus reaches Text1 only after the window's activation has been processed.
        QTRY_COMPARE(focused(), f.postrel->Text1());

        typeText(focused(), kUser + QStringLiteral("@localhost"));
        QTest::keyClick(focused(), Qt::Key_Tab);
        QCOMPARE(focused(), f.postrel->Text3());
        typeText(focused(), QStringLiteral("Möte på fredag"));
        QTest::keyClick(focused(), Qt::Key_Tab);
        QCOMPARE(focused(), f.postrel->Message());
        // The lone dot line would end the SMTP data early unless it is escaped in transit, and "--
        // " ends in a space, so comparing the stored body proves both arrive unchanged.
        const QString body = QStringLiteral("Hej!\n.\nKaffe ☕ klockan 15.\n-- \nÅsa");
        typeText(focused(), body);
        QCOMPARE(f.postrel->messageText(), body);

        // The spy is made before the click so a quick answer is not missed; the signal carries
        // success first and the reason text second, used as the failure message.
        QSignalSpy finished(f.postrel, &frmPostrel::sendFinished);
        QTest::mouseClick(f.postrel->Label5(), Qt::LeftButton, {},
                          f.postrel->Label5()->rect().center());
        QVERIFY(finished.wait(30000));
        QVERIFY2(finished.first().first().toBool(), qPrintable(finished.first().at(1).toString()));
        QVERIFY(f.shown(f.success));
        QVERIFY(!f.shown(f.failed));
        QVERIFY(f.dialogs.shown.isEmpty());
        QVERIFY(!f.postrel->window()->isVisible());

        // The file appears only after the server has accepted the mail, hence the wait of up to 10
        // s for exactly one file.
        QTRY_COMPARE_WITH_TIMEOUT(peers::messageFiles(kUser).size(), 1, 10000);
        const QByteArray stored = peers::readFile(peers::messageFiles(kUser).first());
        // The stored file uses bare line feeds, and its first blank line separates headers from
        // body; the store adds one line feed after the typed body.
        const qsizetype split = stored.indexOf("\n\n");
        QVERIFY(split > 0);
        QCOMPARE(QString::fromUtf8(stored.mid(split + 2)), body + QStringLiteral("\n"));
        QVERIFY(stored.contains("\nContent-Type: text/plain; charset=UTF-8\n"));
        QVERIFY(stored.contains("\nX-Mailer: Quenlix Tech Support Form\n"));
        // The recipient arrives under the fixed display name shown here.
        QVERIFY(headerValue(stored, "To") == "Velmora user <" + kUser.toLatin1() + "@localhost>");
        QVERIFY(headerValue(stored, "From").endsWith(" <asa@example.com>"));
        // The subject holds non-ASCII letters, so it must arrive as a base64 UTF-8 encoded word.
        QVERIFY(headerValue(stored, "Subject").startsWith("=?UTF-8?B?"));
        QVERIFY(!headerValue(stored, "Message-ID").isEmpty());
    }

    // Puts one mail in the mailbox, types the checker's host, STLS port, user and password, saves
    // with Command1, and expects the main window's count label to show that mail.
    void checkerSettingsTypedThenTheCountOnTheMainWindow()
    {
        MailFixture f(options());
        f.normalStart();
        peers::clearMailbox(kUser);
        // One mail waits.
        {
            // Sent straight through SmtpConversation rather than the window, so that only the
            // checker is under test.
            SmtpConversation c(options());
            QSignalSpy done(&c, &SmtpConversation::finished);
            SmtpConversation::Request r;
            r.host = QStringLiteral("127.0.0.1");
            r.port = peers::kSmtp;
            r.mail.fromAddress = QStringLiteral("a@example.com");
            r.mail.toAddress = kUser + QStringLiteral("@localhost");
            r.mail.date = QDateTime::currentDateTime();
            c.start(r);
            QVERIFY(done.wait(30000));
            QVERIFY(done.first().first().value<SmtpResult>().sent());
        }
        QTRY_COMPARE_WITH_TIMEOUT(peers::messageFiles(kUser).size(), 1, 10000);

        // Installed on the fixture's registry before the main window loads; Timer3 must stay idle
        // until the settings are saved.
        MailWatch *watch = modCheckEmail::installChecker(*f.registry, options());
        f.main->Load();
        f.splash->Unload();
        f.main->window()->show();
        QVERIFY(QTest::qWaitForWindowExposed(f.main->window()));
        QVERIFY(!f.main->Timer3()->isActive());

        f.checker->Show();
        QVERIFY(QTest::qWaitForWindowActive(f.checker->window()));
        QTRY_COMPARE(focused(), f.checker->Text1());
        // Every value is followed by Tab, so the four fields get them only if the tab order runs
        // host, port, user, password; Text4 holding the password proves it.
        for (const QString &text :
             {QStringLiteral("127.0.0.1"), QString::number(peers::kPop3Stls), kUser, kPassword}) {
            typeText(focused(), text);
            QTest::keyClick(focused(), Qt::Key_Tab);
        }
        QCOMPARE(f.checker->Text4()->text(), kPassword);
        QTest::mouseClick(f.checker->Option1(), Qt::LeftButton);
        // Spied before Command1 so that a check finishing at once is still caught.
        QSignalSpy checked(watch, &MailWatch::checked);
        QTest::mouseClick(f.checker->Command1(), Qt::LeftButton);
        // Saving hides the settings and starts Timer3; the first result must be a successful,
        // encrypted login that sees the one waiting mail.
        QVERIFY(!f.checker->window()->isVisible());
        QVERIFY(f.main->Timer3()->isActive());
        QVERIFY(checked.wait(30000));
        const Pop3Result result = checked.first().first().value<Pop3Result>();
        QVERIFY2(result.ok, qPrintable(result.message));
        QVERIFY(result.encrypted);
        QCOMPARE(watch->countLabel()->text(), QStringLiteral("Mail: 1"));
        QVERIFY(watch->countLabel()->isVisible());
        QVERIFY(f.shown(f.newMail));
        QVERIFY(f.dialogs.shown.isEmpty());
    }
};

QTEST_MAIN(TestMailWindow)
#include "tst_mailwindow.moc"
