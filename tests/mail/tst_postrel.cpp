/*
 * Tests the Postrel compose window, frmPostrel, through a fixture that points the sender setting
 * at a local ScriptedServer speaking plain SMTP. Tests fill the fields by typing or through
 * compose, press Label5 to send or Label4 to quit, and watch sendFinished, whose first argument
 * tells success. Results are read from the window title, Timer1 and ProgressBar1, the success and
 * failed notices, and the message boxes the fixture records in dialogs. The commands, message text
 * and connection count the server saw are checked as well. Other tests cover layout and
 * accessibility, refusal of unsafe input before any connection, bad server settings, keyboard
 * shortcuts and how long notices stay up.
 */
#include "Accessibility.h"
#include "ClickableLabel.h"
#include "MailFixture.h"
#include "PictureBox.h"
#include "ScriptedServer.h"
#include "Typing.h"

#include <QAccessible>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QSignalSpy>
#include <QTest>
#include <QTextEdit>
#include <QTimer>

using namespace orvana;
using namespace orvana::test;

namespace {

// Five seconds for each server reply, and a fixed greeting name for the client.
MailOptions fastOptions()
{
    MailOptions options;
    options.smtpReplyTimeoutMs = 5000;
    options.greetingName = QStringLiteral("client.test");
    return options;
}

struct PostrelFixture : MailFixture
{
    PostrelFixture() : MailFixture(fastOptions())
    {
        server.greeting = "220 test.example ESMTP\r\n";
        server.script = ScriptedServer::plainSmtp();
        setSender(QStringLiteral("127.0.0.1:%1").arg(server.port()));
    }

    // Sets the fields directly, without typing, for tests where the keyboard path is not under
    // test; Show comes first so the window exists and is up.
    void compose(const QString &to, const QString &subject, const QString &text)
    {
        postrel->Show();
        postrel->Text1()->setText(to);
        postrel->Text3()->setText(subject);
        postrel->Message()->setPlainText(text);
    }

    ScriptedServer server;
};

} // namespace

class TestPostrel : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { installAccessibility(); }

    void windowAsDesigned()
    {
        PostrelFixture f;
        f.postrel->Show();
        QWidget *w = f.postrel->window();
        // The title is a single space until a send starts; later tests see it change to Working
        // and Ready.
        QCOMPARE(w->windowTitle(), QStringLiteral(" "));
        QCOMPARE(f.postrel->Label1()->text(), QStringLiteral("Email address:"));
        QCOMPARE(f.postrel->Label3()->text(), QStringLiteral("Subject:"));
        QCOMPARE(f.postrel->Label6()->text(), QStringLiteral("Your message:"));
        QCOMPARE(f.postrel->Label5()->text(), QStringLiteral("Send"));
        QCOMPARE(f.postrel->Label4()->text(), QStringLiteral("Quit"));
        QCOMPARE(f.postrel->Text1()->parentWidget(), f.postrel->Frame1());
        QCOMPARE(f.postrel->Text3()->parentWidget(), f.postrel->Frame1());
        QCOMPARE(f.postrel->Message()->parentWidget(), f.postrel->Frame2());
        QCOMPARE(f.postrel->Label5()->parentWidget(), f.postrel->Image2());
        QCOMPARE(f.postrel->Label4()->parentWidget(), f.postrel->Image1());
        QCOMPARE(f.postrel->ProgressBar1()->minimum(), 0);
        QCOMPARE(f.postrel->ProgressBar1()->maximum(), 100);
        QCOMPARE(f.postrel->ProgressBar1()->value(), 0);
        // Timer1 ticks every 70 ms, but only while a send runs.
        QCOMPARE(f.postrel->Timer1()->interval(), 70);
        QVERIFY(!f.postrel->Timer1()->isActive());
        // Each widget must carry its object name so that findChild can locate it.
        for (const char *name :
             {"Frame1", "Frame2", "Label1", "Text1", "Label3", "Text3", "Label6", "Message",
              "Label5", "Label4", "Image1", "Image2", "ProgressBar1", "Timer1"})
            QVERIFY2(w->findChild<QObject *>(QString::fromLatin1(name)), name);
        // Screen readers find each box by its label and the two captions as buttons.
        QCOMPARE(f.postrel->Text1()->accessibleName(), QStringLiteral("Email address:"));
        QCOMPARE(f.postrel->Text3()->accessibleName(), QStringLiteral("Subject:"));
        QCOMPARE(f.postrel->Message()->accessibleName(), QStringLiteral("Your message:"));
        for (ClickableLabel *button : {f.postrel->Label5(), f.postrel->Label4()}) {
            QAccessibleInterface *a = QAccessible::queryAccessibleInterface(button);
            QVERIFY(a);
            QCOMPARE(a->role(), QAccessible::Button);
            QCOMPARE(a->text(QAccessible::Name), button->text());
        }
        // Every text fits its place.
        for (QLabel *label : {f.postrel->Label1(), f.postrel->Label3(), f.postrel->Label6()})
            QVERIFY2(label->sizeHint().width() <= label->width(), qPrintable(label->text()));
    }

    void sendsWhatWasTyped()
    {
        PostrelFixture f;
        f.postrel->Show();
        QTest::keyClicks(f.postrel->Text1(), QStringLiteral("bo@example.org"));
        QTest::keyClicks(f.postrel->Text3(), QStringLiteral("Fika?"));
        typeText(f.postrel->Message()->viewport(), QStringLiteral("Kl. 15 i köket."));
        QSignalSpy finished(f.postrel, &frmPostrel::sendFinished);
        QTest::mouseClick(f.postrel->Label5(), Qt::LeftButton);
        // The title turns to Working and Timer1 starts during the click itself, before the server
        // has answered.
        QCOMPARE(f.postrel->window()->windowTitle(),
                 QStringLiteral("< -- Postrel -- > Working..."));
        QVERIFY(f.postrel->Timer1()->isActive());
        QVERIFY(finished.wait(5000));
        QCOMPARE(finished.first().first().toBool(), true);
        // After success the title reads Ready, the timer stops, the bar returns to 0 and the
        // window hides.
        QCOMPARE(f.postrel->window()->windowTitle(), QStringLiteral("< -- Postrel -- > Ready"));
        QVERIFY(!f.postrel->Timer1()->isActive());
        QCOMPARE(f.postrel->ProgressBar1()->value(), 0);
        QVERIFY(!f.postrel->window()->isVisible());
        QVERIFY(f.shown(f.success));
        QVERIFY(!f.shown(f.failed));
        QVERIFY(f.dialogs.shown.isEmpty());
        // value(2) yields an empty array if fewer than three commands arrived, so a short
        // conversation fails the compare instead of reading out of range; the third command is the
        // recipient.
        QCOMPARE(f.server.commands.value(2), QByteArray("rcpt to:<bo@example.org>"));
        QVERIFY(f.server.message.startsWith("From: Anna <anna@example.com>\r\n"));
        QVERIFY(f.server.message.contains("\r\nTo: Velmora user <bo@example.org>\r\n"));
        QVERIFY(f.server.message.contains("\r\nSubject: Fika?\r\n"));
        // The window keeps what was typed for its next showing.
        f.postrel->Show();
        QCOMPARE(f.postrel->Text1()->text(), QStringLiteral("bo@example.org"));
        QCOMPARE(f.postrel->messageText(), QStringLiteral("Kl. 15 i köket."));
    }

    void failureShowsOneNoticeAndItsReason()
    {
        PostrelFixture f;
        // Exchange 2 of plainSmtp is answered by the rejection and the script ends there; the
        // failed notice and a single message box must quote the server line and name the recipient
        // step.
        f.server.script[2].reply = "550 5.1.1 <nobody@example.org>: Recipient address rejected\r\n";
        f.server.script = f.server.script.mid(0, 3);
        f.compose(QStringLiteral("nobody@example.org"), QStringLiteral("x"), QStringLiteral("y"));
        QSignalSpy finished(f.postrel, &frmPostrel::sendFinished);
        QTest::mouseClick(f.postrel->Label5(), Qt::LeftButton);
        QVERIFY(finished.wait(5000));
        QCOMPARE(finished.first().first().toBool(), false);
        QVERIFY(f.shown(f.failed));
        QVERIFY(!f.shown(f.success));
        QCOMPARE(f.dialogs.messages().size(), 1);
        const auto &box = f.dialogs.shown.first();
        QVERIFY2(box.text.contains(QStringLiteral("550 5.1.1 <nobody@example.org>: Recipient "
                                                  "address rejected")),
                 qPrintable(box.text));
        QVERIFY(box.text.contains(QStringLiteral("recipient address")));
        QCOMPARE(box.title, QStringLiteral("Orvana"));
        QCOMPARE(f.failed->window()->windowTitle(), QStringLiteral("Orvana failed"));
        QCOMPARE(f.failed->Label1()->text(), QStringLiteral("Postrel failed to send your mail."));
        QCOMPARE(f.failed->Label2()->text(),
                 QStringLiteral("Please check your settings and try again."));
        QCOMPARE(f.postrel->window()->windowTitle(), QStringLiteral("< -- Postrel -- > Ready"));
    }

    void barKeepsMovingWhileTheServerIsSlow()
    {
        PostrelFixture f;
        f.server.script[0].reply.clear(); // silent after EHLO
        f.compose(QStringLiteral("bo@example.org"), QStringLiteral("x"), QStringLiteral("y"));
        QSignalSpy finished(f.postrel, &frmPostrel::sendFinished);
        QTest::mouseClick(f.postrel->Label5(), Qt::LeftButton);
        // Three ticks of the real timer prove it runs on its own. The 250 direct Timer1_Timer
        // calls then advance the bar without letting the 5 s reply limit elapse, and the bar must
        // wrap below 100 rather than stop at its end.
        QTRY_VERIFY(f.postrel->ProgressBar1()->value() >= 3); // the real 70 ms timer
        // Long past the bar's end, nothing gives up or claims an outcome: the bar goes round.
        for (int i = 0; i < 250; ++i)
            f.postrel->Timer1_Timer();
        QVERIFY(f.postrel->ProgressBar1()->value() < 100);
        QVERIFY(f.postrel->isSending());
        QVERIFY(!f.failed->isLoaded() && !f.success->isLoaded());
        QCOMPARE(f.postrel->window()->windowTitle(),
                 QStringLiteral("< -- Postrel -- > Working..."));
        // A second Send while this one runs starts nothing.
        QTest::mouseClick(f.postrel->Label5(), Qt::LeftButton);
        // SendEmail itself also refuses while a send runs; the connection count of 1 checked below
        // proves that neither attempt opened a socket.
        QVERIFY(!f.postrel->SendEmail(QStringLiteral("127.0.0.1"), {}, QStringLiteral("a@b.c"), {},
                                      QStringLiteral("d@e.f"), {}, {}));
        // Dropping the connection ends the silent send as a failure, followed by exactly one
        // finished signal and the bar back at 0.
        f.server.socket()->disconnectFromHost();
        QVERIFY(finished.wait(5000));
        QCOMPARE(finished.size(), 1);
        QCOMPARE(f.server.connections, 1);
        QVERIFY(f.shown(f.failed));
        QVERIFY(!f.shown(f.success));
        QCOMPARE(f.postrel->ProgressBar1()->value(), 0);
    }

    // Each row breaks one field with a CR or LF that could inject an SMTP command or header, an
    // empty recipient or sender address, or a space in the recipient. words is a phrase the single
    // message box must hold.
    void unsafeInputIsRefusedBeforeConnecting_data()
    {
        QTest::addColumn<QString>("to");
        QTest::addColumn<QString>("subject");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("email");
        QTest::addColumn<QString>("words");
        const QString to = QStringLiteral("bo@example.org");
        const QString me = QStringLiteral("anna@example.com");
        QTest::newRow("command in the recipient")
            << QStringLiteral("bo@example.org\r\nRCPT TO:<victim@example.net>")
            << QStringLiteral("x") << QStringLiteral("Anna") << me << QStringLiteral("line break");
        QTest::newRow("header in the subject")
            << to << QStringLiteral("x\nBcc: victim@example.net") << QStringLiteral("Anna") << me
            << QStringLiteral("subject");
        QTest::newRow("header in the name")
            << to << QStringLiteral("x") << QStringLiteral("Anna\rBcc: v@example.net") << me
            << QStringLiteral("your name");
        QTest::newRow("command in the address")
            << to << QStringLiteral("x") << QStringLiteral("Anna")
            << QStringLiteral("anna@example.com\nDATA") << QStringLiteral("your address");
        QTest::newRow("no recipient") << QString() << QStringLiteral("x") << QStringLiteral("Anna")
                                      << me << QStringLiteral("No address");
        QTest::newRow("no sender address") << to << QStringLiteral("x") << QStringLiteral("Anna")
                                           << QString() << QStringLiteral("Your own address");
        QTest::newRow("space in the recipient")
            << QStringLiteral("bo @example.org") << QStringLiteral("x") << QStringLiteral("Anna")
            << me << QStringLiteral("space");
    }

    void unsafeInputIsRefusedBeforeConnecting()
    {
        QFETCH(QString, to);
        QFETCH(QString, subject);
        QFETCH(QString, name);
        QFETCH(QString, email);
        QFETCH(QString, words);
        PostrelFixture f;
        f.setSender(QStringLiteral("127.0.0.1:%1").arg(f.server.port()), name, email);
        f.compose(to, subject, QStringLiteral("body"));
        QSignalSpy finished(f.postrel, &frmPostrel::sendFinished);
        QTest::mouseClick(f.postrel->Label5(), Qt::LeftButton);
        // Checked without waiting, because the refusal emits sendFinished during the click, before
        // any connection.
        QCOMPARE(finished.size(), 1);
        QCOMPARE(f.dialogs.messages().size(), 1);
        QVERIFY2(f.dialogs.messages().first().contains(words),
                 qPrintable(f.dialogs.messages().first()));
        QVERIFY(!f.postrel->isSending());
        QVERIFY(f.shown(f.failed));
        QVERIFY(!f.shown(f.success));
        // The window stays up to mend the input, and nothing reached the server.
        QVERIFY(f.postrel->window()->isVisible());
        // The title keeps its single space, so no send began; the 50 ms wait lets a stray
        // connection reach the server before the count is read.
        QCOMPARE(f.postrel->window()->windowTitle(), QStringLiteral(" "));
        QTest::qWait(50);
        QCOMPARE(f.server.connections, 0);
    }

    // An empty setting and a port that is not a number are each refused with one message box and
    // the failed notice.
    void serverSetting_data()
    {
        QTest::addColumn<QString>("server");
        QTest::addColumn<QString>("words");
        QTest::newRow("empty") << QString() << QStringLiteral("No mail server is set");
        QTest::newRow("bad port") << QStringLiteral("127.0.0.1:smtp") << QStringLiteral("port");
    }

    void serverSetting()
    {
        QFETCH(QString, server);
        QFETCH(QString, words);
        PostrelFixture f;
        f.setSender(server);
        f.compose(QStringLiteral("bo@example.org"), QStringLiteral("x"), QStringLiteral("y"));
        QTest::mouseClick(f.postrel->Label5(), Qt::LeftButton);
        QCOMPARE(f.dialogs.messages().size(), 1);
        QVERIFY2(f.dialogs.messages().first().contains(words),
                 qPrintable(f.dialogs.messages().first()));
        QVERIFY(f.shown(f.failed));
    }

    void quitDuringASendHidesAndTheSendGoesOn()
    {
        PostrelFixture f;
        f.server.inPieces = true; // a slow server
        f.compose(QStringLiteral("bo@example.org"), QStringLiteral("x"), QStringLiteral("y"));
        QSignalSpy finished(f.postrel, &frmPostrel::sendFinished);
        QTest::mouseClick(f.postrel->Label5(), Qt::LeftButton);
        // Quit right after Send only hides the window; the send runs on to success, and the window
        // is not shown again when it ends.
        QTest::mouseClick(f.postrel->Label4(), Qt::LeftButton);
        QVERIFY(!f.postrel->window()->isVisible());
        QVERIFY(f.postrel->isSending());
        QVERIFY(finished.wait(10000));
        QCOMPARE(finished.first().first().toBool(), true);
        QVERIFY(!f.postrel->window()->isVisible());
        QVERIFY(f.shown(f.success));
    }

    void keysSendAndQuit()
    {
        PostrelFixture f;
        f.compose(QStringLiteral("bo@example.org"), QStringLiteral("x"), QStringLiteral("y"));
        QSignalSpy finished(f.postrel, &frmPostrel::sendFinished);
        // Keys are sent only once the window is active: Ctrl+Return in the subject sends, and
        // Escape in the message hides the window.
        QVERIFY(QTest::qWaitForWindowActive(f.postrel->window()));
        QTest::keyClick(f.postrel->Text3(), Qt::Key_Return, Qt::ControlModifier);
        QVERIFY(finished.wait(5000));
        QVERIFY(finished.first().first().toBool());
        f.postrel->Show();
        QVERIFY(QTest::qWaitForWindowActive(f.postrel->window()));
        QTest::keyClick(f.postrel->Message(), Qt::Key_Escape);
        QVERIFY(!f.postrel->window()->isVisible());
    }

    void everyShowingOfANoticeGetsItsWholePeriod()
    {
        PostrelFixture f;
        f.success->showNotice();
        QCOMPARE(f.success->Timer1()->interval(), 3000);
        QCOMPARE(f.success->window()->windowTitle(), QStringLiteral("Postrel"));
        QCOMPARE(f.success->Label1()->text(), QStringLiteral("Your email was successfully sent!"));
        // Success stays up 3 s. Once at least 400 ms have passed, showing it again must restart
        // the full period, so more than 2.9 s remain.
        QTRY_VERIFY(f.success->Timer1()->remainingTime() < 2600);
        f.success->showNotice();
        QVERIFY(f.success->Timer1()->remainingTime() > 2900);
        QSignalSpy tick(f.success->Timer1(), &QTimer::timeout);
        QVERIFY(tick.wait(4000));
        QVERIFY(!f.shown(f.success));
        // A press anywhere on it, or a click on its text, hides it too.
        f.success->showNotice();
        QTest::mousePress(f.success->window(), Qt::LeftButton);
        QVERIFY(!f.shown(f.success));
        f.failed->showNotice();
        // The failed notice stays up 6 s, twice as long as the success notice.
        QCOMPARE(f.failed->Timer1()->interval(), 6000);
        QTest::mouseClick(f.failed->Label2(), Qt::LeftButton);
        QVERIFY(!f.shown(f.failed));
        // The close box only hides a notice.
        f.failed->showNotice();
        f.failed->window()->close();
        QVERIFY(f.failed->isLoaded());
    }
};

QTEST_MAIN(TestPostrel)
#include "tst_postrel.moc"
