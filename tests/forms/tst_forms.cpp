/*
 * Tests the form layer: forms load on first Show, lose their window on Unload while the form
 * object and its fields stay, and obey the close box by unloading or hiding. Other tests cover the
 * registry's last-window handler, the Qt dialog service, the accessible clickable label and
 * picture box, the batched timer, and the cursor blink timeout. initTestCase builds one shared
 * fixture: a settings store in a temporary directory and a registry holding frmMain (unloads on
 * close) and frmTool (hides on close). Slots run in declaration order and the counters carry over,
 * so expected counts depend on earlier slots; tests that need fresh state build their own
 * registry.
 */
#include "Accessibility.h"
#include "BatchedTimer.h"
#include "ClickableLabel.h"
#include "CursorBlinkTimeout.h"
#include "DialogService.h"
#include "Form.h"
#include "FormRegistry.h"
#include "PictureBox.h"
#include "ScriptedDialogs.h"
#include "SettingsStore.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QStyleHints>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

using namespace orvana;

namespace {

// A form that counts its load and unload steps and keeps a variable across re-creations,
// the way the main window keeps its active page.
class CountingForm : public Form
{
public:
    // unloadOnClose is returned by closeUnloads, so it picks between unloading and hiding when the
    // close box is used.
    CountingForm(FormRegistry &registry, const QString &name, bool unloadOnClose)
        : Form(registry, name), m_unloadOnClose(unloadOnClose)
    {}
    // Counts Form_Load calls, including ones that give up part way.
    int loads = 0;
    int unloads = 0;
    // When set, Form_Load unloads the form from inside its own load step.
    bool giveUpInLoad = false;
    // A plain member of the form object, so it keeps its value while the window is destroyed and
    // re-created.
    QString variable;
    ClickableLabel *label = nullptr;

protected:
    // Called for each load, so label is reassigned to the new window's label every time; tests
    // read it only after Show.
    QWidget *createWindow() override
    {
        auto *window = new QWidget;
        label = new ClickableLabel(QStringLiteral("Page 1"), window);
        label->setObjectName(QStringLiteral("Label6"));
        return window;
    }
    void Form_Load() override
    {
        ++loads;
        if (giveUpInLoad)
            Unload();
    }
    void Form_Unload() override { ++unloads; }
    // True makes the close box unload the form; false makes it only hide the window.
    bool closeUnloads() const override { return m_unloadOnClose; }

private:
    bool m_unloadOnClose;
};

} // namespace

class TestForms : public QObject
{
    Q_OBJECT

private slots:
    // Runs once before every other slot. The store's file lives in m_dir, so the directory must be
    // valid first.
    void initTestCase()
    {
        installAccessibility();
        QVERIFY(m_dir.isValid());
        m_store = std::make_unique<SettingsStore>(m_dir.filePath(QStringLiteral("s.db")));
        m_registry = std::make_unique<FormRegistry>(*m_store, m_dialogs);
        // add takes ownership and returns a reference to the stored form; the raw pointers stay
        // valid as long as m_registry lives.
        m_main = &m_registry->add(
            std::make_unique<CountingForm>(*m_registry, QStringLiteral("frmMain"), true));
        m_tool = &m_registry->add(
            std::make_unique<CountingForm>(*m_registry, QStringLiteral("frmTool"), false));
    }

    void loadShowHideUnload()
    {
        QVERIFY(!m_main->isLoaded());
        m_main->variable = QStringLiteral("4");
        m_main->Show();
        QVERIFY(m_main->isLoaded());
        QVERIFY(m_main->window()->isVisible());
        QCOMPARE(m_main->loads, 1);
        m_main->Show(); // already loaded: no second load
        QCOMPARE(m_main->loads, 1);
        m_main->Hide();
        QVERIFY(m_main->isLoaded());
        QVERIFY(!m_main->window()->isVisible());

        // QPointer turns null once the window is deleted; the check is polled because deletion may
        // wait for the event loop.
        QPointer<QWidget> old = m_main->window();
        m_main->Unload();
        QVERIFY(!m_main->isLoaded());
        QCOMPARE(m_main->unloads, 1);
        QTRY_VERIFY(old.isNull());
        QCOMPARE(m_main->variable, QStringLiteral("4")); // the form object outlives its window

        // A Show after Unload loads again, so loads goes from 1 to 2 and a new window is created.
        m_main->Show();
        QCOMPARE(m_main->loads, 2);
        QVERIFY(m_main->window() != nullptr);
        m_main->Unload();
    }

    // unloads expects 3: loadShowHideUnload unloaded frmMain twice, and this close box adds the
    // third.
    void closeBoxUnloadsOrHides()
    {
        m_main->Show();
        m_main->window()->close();
        QVERIFY(!m_main->isLoaded());
        QCOMPARE(m_main->unloads, 3);

        m_tool->Show();
        // close() returns false because frmTool's close only hides, so the form stays loaded and
        // Form_Unload is not called.
        QVERIFY(!m_tool->window()->close());
        QVERIFY(m_tool->isLoaded());
        QVERIFY(!m_tool->window()->isVisible());
        QCOMPARE(m_tool->unloads, 0);
        m_tool->Unload();
    }

    // The run ends when its last window goes, whichever way it goes; a window closed and
    // another opened in the same handler is no end, nor is a form that works on unseen.
    void lastWindowGoneEndsTheRun()
    {
        // Keeps the run alive while loaded and counting, even with no window shown.
        class Countdown : public CountingForm
        {
        public:
            using CountingForm::CountingForm;
            bool counting = true;
            bool keepsRunAlive() const override { return counting && isLoaded(); }
        };
        // A local registry, so its handler and forms leave the shared fixture untouched.
        FormRegistry registry(*m_store, m_dialogs);
        auto &main =
            registry.add(std::make_unique<CountingForm>(registry, QStringLiteral("frmMain"), true));
        auto &tool = registry.add(
            std::make_unique<CountingForm>(registry, QStringLiteral("frmTool"), false));
        auto &countdown = registry.add(
            std::make_unique<Countdown>(registry, QStringLiteral("frmCountdown"), true));
        int ended = 0;
        registry.setLastWindowGoneHandler([&ended] { ++ended; });
        // Waiting lets any queued last-window check run before asserting that it did not fire.
        const auto settle = [] { QTest::qWait(20); };

        main.Show();
        tool.Show();
        main.window()->close(); // close box: unloads
        settle();
        QCOMPARE(ended, 0);               // the tool window is still up
        QVERIFY(!tool.window()->close()); // close box: only hides
        // The handler fires later, so the count is polled; it goes from 0 to 1 once no window is
        // left.
        QTRY_COMPARE(ended, 1);

        main.Show();
        // Unload followed by Show in the same turn of the event loop leaves a window up, so ended
        // stays 1.
        main.Unload(); // a re-creation: gone and back in one handler
        main.Show();
        settle();
        QCOMPARE(ended, 1);

        // Loaded but never shown, countdown alone keeps the run going after main hides; once it
        // stops counting and unloads, ended goes to 2.
        countdown.Load(); // loaded, never shown
        main.Hide();
        settle();
        QCOMPARE(ended, 1);
        countdown.counting = false;
        countdown.Unload();
        QTRY_COMPARE(ended, 2);
    }

    // A handler running inside a box's event loop may destroy the box's parent window; the
    // box goes with it and the call returns as cancelled, with nothing left to touch.
    void dialogOutlivesNothingOfItsParent()
    {
        QtDialogService dialogs;
        // Runs one box of each kind: message, input, color and sign-in.
        for (int kind = 0; kind < 4; ++kind) {
            auto *parent = new QWidget;
            parent->show();
            // parent is the timer's context, so the deletion runs 30 ms later, inside the box's
            // own event loop.
            QTimer::singleShot(30, parent, [parent] { delete parent; });
            switch (kind) {
            case 0:
                // The message box gives nothing back; the test only needs the call to return after
                // its parent is gone.
                dialogs.messageBox(parent, QStringLiteral("text"), DialogService::Icon::Information,
                                   QStringLiteral("title"));
                break;
            case 1:
                // A destroyed box counts as cancelled, so the result is empty.
                QVERIFY(!dialogs.inputBox(parent, QStringLiteral("p"), QStringLiteral("t"),
                                          QStringLiteral("d")));
                break;
            case 2:
                QVERIFY(!dialogs.chooseColor(parent, Qt::red));
                break;
            case 3:
                QVERIFY(!dialogs.signIn(parent, QStringLiteral("site"), QStringLiteral("realm")));
                break;
            }
        }
    }

    // The sign-in box as a person meets it: the site and realm shown, the user name typed
    // first, Tab to the password, which is not shown, then OK; Cancel gives nothing.
    void signInBoxAsksForUserNameAndPassword_data()
    {
        QTest::addColumn<bool>("ok");
        QTest::newRow("OK") << true;
        QTest::newRow("Cancel") << false;
    }

    void signInBoxAsksForUserNameAndPassword()
    {
        QFETCH(bool, ok);
        QtDialogService dialogs;
        QWidget parent;
        parent.show();
        QString shownText;
        bool passwordHidden = false;
        QStringList names;
        // A zero timeout fires once the modal box's event loop runs, so activeModalWidget is the
        // sign-in box.
        QTimer::singleShot(0, this, [&] {
            QWidget *box = QApplication::activeModalWidget();
            QVERIFY(box);
            QCOMPARE(box->windowTitle(), QStringLiteral("Sign in"));
            for (QWidget *child : box->findChildren<QWidget *>())
                if (!child->accessibleName().isEmpty())
                    names << child->accessibleName();
            // The site label's text is saved here and checked after signIn returns.
            shownText = box->findChild<QLabel *>(QStringLiteral("site"))->text();
            // Focus goes to the user name field only once the box is the active window.
            QVERIFY(QTest::qWaitForWindowActive(box));
            QVERIFY(QApplication::focusWidget());
            QCOMPARE(QApplication::focusWidget()->accessibleName(), QStringLiteral("User name:"));
            QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("reader"));
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            auto *password = qobject_cast<QLineEdit *>(QApplication::focusWidget());
            QVERIFY(password);
            passwordHidden = password->echoMode() == QLineEdit::Password;
            // The angle brackets check that the password comes back exactly as typed.
            QTest::keyClicks(password, QStringLiteral("p <w>"));
            for (QPushButton *button : box->findChildren<QPushButton *>())
                if (button->accessibleName() == (ok ? "OK" : "Cancel"))
                    QTest::mouseClick(button, Qt::LeftButton);
        });
        // Should a check above fail, the box still goes.
        QTimer::singleShot(10000, &parent, [] {
            if (QWidget *box = QApplication::activeModalWidget())
                box->close();
        });
        // The realm holds markup-like text, which must appear in the label unchanged inside the
        // quotes.
        const auto answer = dialogs.signIn(&parent, QStringLiteral("127.0.0.1:8080"),
                                           QStringLiteral("Staff <b>only</b>"));
        QCOMPARE(shownText,
                 QStringLiteral("127.0.0.1:8080 asks you to sign in to \"Staff <b>only</b>\"."));
        QVERIFY(passwordHidden);
        for (const char *name : {"User name:", "Password:", "OK", "Cancel"})
            QVERIFY2(names.contains(QLatin1String(name)), name);
        // The answer is present only when OK was pressed.
        QCOMPARE(answer.has_value(), ok);
        if (ok) {
            QCOMPARE(answer->userName, QStringLiteral("reader"));
            QCOMPARE(answer->password, QStringLiteral("p <w>"));
        }
    }

    // Form_Load unloads at once, so Show leaves the form unloaded: one load, one unload, an
    // unloaded signal but no loaded signal.
    void formThatGivesUpInItsLoadStep()
    {
        FormRegistry registry(*m_store, m_dialogs);
        auto &form = registry.add(
            std::make_unique<CountingForm>(registry, QStringLiteral("frmGivesUp"), true));
        form.giveUpInLoad = true;
        QSignalSpy loaded(&form, &Form::loaded);
        QSignalSpy unloaded(&form, &Form::unloaded);
        form.Show();
        QVERIFY(!form.isLoaded());
        QCOMPARE(form.loads, 1);
        QCOMPARE(form.unloads, 1);
        QCOMPARE(loaded.count(), 0);
        QCOMPARE(unloaded.count(), 1);
        // The next showing tries again.
        form.giveUpInLoad = false;
        // With giveUpInLoad cleared, the same form loads and shows normally and emits loaded once.
        form.Show();
        QVERIFY(form.isLoaded());
        QVERIFY(form.window()->isVisible());
        QCOMPARE(loaded.count(), 1);
    }

    void registryFindsByName()
    {
        // The lookup ignores case: "frmmain" finds frmMain. An unknown name gives nullptr.
        QCOMPARE(m_registry->find(QStringLiteral("frmmain")), m_main);
        QCOMPARE(m_registry->find(QStringLiteral("frmNothing")), nullptr);
        // Only the two forms of the shared registry count; forms from the local registries in
        // other tests are not in it.
        QCOMPARE(m_registry->forms().size(), 2);
    }

    void labelIsAnAccessibleButton()
    {
        m_main->Show();
        ClickableLabel *label = m_main->label;
        QSignalSpy clicks(label, &ClickableLabel::clicked);

        QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(label);
        QVERIFY(iface);
        QCOMPARE(iface->role(), QAccessible::Button);
        QCOMPARE(iface->text(QAccessible::Name), QStringLiteral("Page 1"));
        QAccessibleActionInterface *actions = iface->actionInterface();
        QVERIFY(actions);
        QVERIFY(actions->actionNames().contains(QAccessibleActionInterface::pressAction()));

        // The press action is queued, so clicked has not fired when doAction returns.
        actions->doAction(QAccessibleActionInterface::pressAction());
        QCOMPARE(clicks.size(), 0); // queued, so a modal box it opens cannot block the caller
        QTRY_COMPARE(clicks.size(), 1);

        // A real mouse click is delivered directly, so the count reaches 2 with no wait.
        QTest::mouseClick(label, Qt::LeftButton);
        QCOMPARE(clicks.size(), 2);
        m_main->Unload();
    }

    void pictureButtonNamedByWhatItDoes()
    {
        QWidget parent;
        // Only a clickable picture with a name is exposed as a Button; the plain one keeps another
        // role.
        auto *picture = new PictureBox(&parent);
        picture->setClickable(true);
        picture->setAccessibleName(QStringLiteral("Back"));
        auto *decoration = new PictureBox(&parent);

        QAccessibleInterface *button = QAccessible::queryAccessibleInterface(picture);
        QCOMPARE(button->role(), QAccessible::Button);
        QCOMPARE(button->text(QAccessible::Name), QStringLiteral("Back"));
        QAccessibleInterface *plain = QAccessible::queryAccessibleInterface(decoration);
        QVERIFY(plain->role() != QAccessible::Button);

        QSignalSpy clicks(picture, &PictureBox::clicked);
        // The resize makes the click point (5, 5) fall inside the picture.
        picture->resize(25, 25);
        QTest::mouseClick(picture, Qt::LeftButton, {}, QPoint(5, 5));
        QCOMPARE(clicks.size(), 1);
    }

    void batchedTimerDeliversEveryTickInBatches()
    {
        BatchedTimer timer;
        timer.setInterval(5);
        int ticks = 0;
        int batches = 0;
        int batchEnds = 0;
        int ticksAtLastEnd = 0;
        bool inBatch = false;
        bool deliveringInTicks = true;
        // The first tick of a batch sets inBatch and queues its reset; later ticks before control
        // returns to the event loop belong to the same batch.
        connect(&timer, &BatchedTimer::timeout, this, [&] {
            ++ticks;
            // Stays true only if isDelivering reported true during every tick.
            deliveringInTicks = deliveringInTicks && timer.isDelivering();
            if (!inBatch) {
                inBatch = true;
                ++batches;
                // The batch ends when control returns to the event loop.
                QMetaObject::invokeMethod(
                    this, [&] { inBatch = false; }, Qt::QueuedConnection);
            }
        });
        // Once after every batch, when all its ticks are out.
        connect(&timer, &BatchedTimer::batchDelivered, this, [&] {
            // batchDelivered must come before the queued reset runs, so inBatch is still true and
            // at least one new tick arrived.
            QVERIFY(inBatch);
            QVERIFY(!timer.isDelivering());
            QVERIFY(ticks > ticksAtLastEnd);
            ticksAtLastEnd = ticks;
            ++batchEnds;
        });
        QElapsedTimer clock;
        clock.start();
        timer.start();
        QTRY_VERIFY(ticks >= 20);
        timer.stop();
        // No more ticks than intervals passed, and several ticks per wake-up.
        QVERIFY(ticks <= clock.elapsed() / 5);
        // Fewer batches than ticks means at least one wake-up delivered several ticks.
        QVERIFY(batches < ticks);
        QVERIFY(deliveringInTicks);
        QCOMPARE(batchEnds, batches);
        QCOMPARE(ticksAtLastEnd, ticks);
        // After stop, 50 ms pass with no further tick, and the interval is left as set.
        const int stopped = ticks;
        QTest::qWait(50);
        QCOMPARE(ticks, stopped);
        QCOMPARE(timer.interval(), 5);
    }

    // Left alone, a text field's cursor stops blinking (and stops waking the program); a key
    // or a click sets it blinking again, until it is left alone once more. A focus move the
    // program makes (as when a page has loaded) is not the user's and leaves it still.
    void cursorStopsBlinkingWhenLeftAlone()
    {
        QStyleHints *hints = QGuiApplication::styleHints();
        // The platform flash time is kept to check that it is restored.
        const int flashTime = hints->cursorFlashTime();
        QVERIFY(flashTime > 0);
        QWidget window;
        auto *field = new QLineEdit(&window);
        auto *other = new QLineEdit(&window);
        other->move(0, 40);
        window.show();
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        field->setFocus();
        {
            // Scoped, so its destructor runs before the final check; 200 ms without user input
            // stops the blinking by setting the flash time to 0.
            CursorBlinkTimeout timeout(200);
            QVERIFY(!timeout.isStopped());
            QTRY_VERIFY(timeout.isStopped());
            QCOMPARE(hints->cursorFlashTime(), 0);

            QCOMPARE(QApplication::focusWidget(), field);
            // A key press from the user restores the platform flash time until the next 200 ms of
            // quiet.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_A);
            QCOMPARE(field->text(), QStringLiteral("a"));
            QVERIFY(!timeout.isStopped());
            QCOMPARE(hints->cursorFlashTime(), flashTime);
            QTRY_VERIFY(timeout.isStopped());

            // A focus change made by code does not restart blinking, even after 50 ms.
            other->setFocus();
            QCOMPARE(QApplication::focusWidget(), other);
            QTest::qWait(50);
            QVERIFY(timeout.isStopped());
            QCOMPARE(hints->cursorFlashTime(), 0);

            // A mouse click counts as user input and restarts blinking.
            QTest::mouseClick(field, Qt::LeftButton);
            QCOMPARE(QApplication::focusWidget(), field);
            QVERIFY(!timeout.isStopped());
            QTRY_VERIFY(timeout.isStopped());
        }
        // Gone, it leaves the cursor blinking as the platform wants it.
        QCOMPARE(hints->cursorFlashTime(), flashTime);
    }

private:
    // Declared before the store and registry so the directory outlives the database file; the
    // registry, built from m_store and m_dialogs, is destroyed before either of them.
    QTemporaryDir m_dir;
    test::ScriptedDialogs m_dialogs;
    std::unique_ptr<SettingsStore> m_store;
    std::unique_ptr<FormRegistry> m_registry;
    // These point into forms owned by m_registry.
    CountingForm *m_main = nullptr;
    CountingForm *m_tool = nullptr;
};

// Creates the application object and runs the slots in order; the moc include below is needed
// because the Q_OBJECT class is defined in this file.
QTEST_MAIN(TestForms)
#include "tst_forms.moc"
