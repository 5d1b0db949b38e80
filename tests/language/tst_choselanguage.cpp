/*
 * Qt Test cases for the language chooser form, driven by clicks, keys, direct handler calls and
 * accessibility press actions. ChooserFixture adds the chooser to the shell fixture's registry and
 * collects every problem the store reports. A pick is held in the chooser's pickedLanguage and
 * shown as an upper-cased caption. Continue (Label4) then does one of three things: it asks for a
 * pick, it keeps the chooser open after a refused write, or it writes the language reset and
 * unloads the chooser. After a successful Continue the main window shows, or the form registered
 * as frmSelectSkin does if one exists. Each slot builds its own fixture, so no store or form state
 * carries from one slot to the next.
 */
#include "Accessibility.h"
#include "ClickableLabel.h"
#include "DialogService.h"
#include "ExpectedResetTable.h"
#include "FrmChoseLanguage.h"
#include "ModLanguage.h"
#include "StatusBar.h"
#include "shell/ShellFixture.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using namespace orvana;
using namespace orvana::test;

namespace {

/// The shell's forms and the chooser, on a fresh store.
struct ChooserFixture : ShellFixture
{
    // The registry owns the chooser, since it is added as a unique_ptr. The chooser field is only
    // a pointer into the registry and is valid while the fixture lives.
    ChooserFixture()
    {
        chooser = &registry->add(std::make_unique<frmChoseLanguage>(*registry));
        // The reporter captures this, so messages are collected only while this fixture exists.
        // Tests count them after a refused write: one refused key gives one entry.
        store->setProblemReporter([this](const QString &message) { problems << message; });
    }

    /// A start: the main window loads; the hidden splash is kept from counting, so the test
    /// decides when the main window shows.
    void startProgram()
    {
        // On an empty store, Load shows the chooser and leaves the main window hidden.
        main->Load();
        // The splash's Timer1 is only touched when Load actually loaded the splash. Stopping it
        // keeps the splash from moving the start on before the test clicks.
        if (splash->isLoaded())
            splash->Timer1()->stop();
    }

    // English maps to Label2, Svenska to Label3 and Deutsch to Label5; Label4 is Continue. A value
    // outside the enum, such as Language(3), falls through to nullptr.
    ClickableLabel *pick(Language language) const
    {
        switch (language) {
        case Language::English:
            return chooser->Label2();
        case Language::Svenska:
            return chooser->Label3();
        case Language::Deutsch:
            return chooser->Label5();
        }
        return nullptr;
    }

    // Captions come in display order, and the picked one is upper-cased. For example, after a
    // Svenska click this gives {"English", "SVENSKA", "Deutsch"}.
    QStringList captions() const
    {
        return {chooser->Label2()->text(), chooser->Label3()->text(), chooser->Label5()->text()};
    }

    frmChoseLanguage *chooser = nullptr;
    QStringList problems;
};

/// A stand-in for the first-start skin chooser, which only has to be shown.
class SkinChooserStandIn : public Form
{
public:
    // The form is registered under frmSelectSkin, the name looked up by registry.find in
    // rapidPressesAroundTheMessageBox.
    explicit SkinChooserStandIn(FormRegistry &registry)
        : Form(registry, QStringLiteral("frmSelectSkin"))
    {}

protected:
    // The window is an empty QWidget, so the only thing a test can observe is that the form is
    // loaded and visible.
    QWidget *createWindow() override { return new QWidget; }
};

// Reads a text from the Language section. The key is a Latin-1 C string such as
// keys::LanguageLanguage.
QString languageText(const ShellFixture &f, const char *key)
{
    return f.get(keys::SectionLanguage, QString::fromLatin1(key));
}

} // namespace

class TestChoseLanguage : public QObject
{
    Q_OBJECT

private slots:
    // Runs once before every other slot, so the accessibility queries below run with it installed.
    void initTestCase() { installAccessibility(); }

    void windowAsDesigned()
    {
        ChooserFixture f;
        f.chooser->Show();
        QWidget *window = f.chooser->window();
        QVERIFY(window && window->isVisible());
        QCOMPARE(window->windowTitle(), QStringLiteral("Chose Language, Orvana"));
        QCOMPARE(window->findChild<QLabel *>(QStringLiteral("Label1"))->text(),
                 QStringLiteral("Language/Sprache/Språk"));
        // Maps each object name to its expected caption; Label4 is Continue and is not one of the
        // three picks.
        const std::pair<const char *, const char *> picks[] = {{"Label2", "English"},
                                                               {"Label3", "Svenska"},
                                                               {"Label5", "Deutsch"},
                                                               {"Label4", "Continue"}};
        for (const auto &[name, caption] : picks) {
            auto *label = window->findChild<ClickableLabel *>(QString::fromLatin1(name));
            // QVERIFY2 reports the object name, so a missing label fails with the name that was
            // not found.
            QVERIFY2(label, name);
            QCOMPARE(label->text(), QString::fromLatin1(caption));
            // A button to assistive technology, named by its caption, that can be pressed.
            QAccessibleInterface *a = QAccessible::queryAccessibleInterface(label);
            QVERIFY(a);
            QCOMPARE(a->role(), QAccessible::Button);
            QCOMPARE(a->text(QAccessible::Name), QString::fromLatin1(caption));
            // The press action is what rapidPressesAroundTheMessageBox triggers in place of a
            // mouse click.
            QVERIFY(a->actionInterface()->actionNames().contains(
                QAccessibleActionInterface::pressAction()));
        }
        // The accessors must return the very widgets in the shown window, not other objects of the
        // same name.
        QCOMPARE(f.chooser->Label2(),
                 window->findChild<ClickableLabel *>(QStringLiteral("Label2")));
        QCOMPARE(f.chooser->Label4(),
                 window->findChild<ClickableLabel *>(QStringLiteral("Label4")));
    }

    // The clicks column holds Language values as ints. A later click replaces an earlier one
    // (English then Deutsch leaves only DEUTSCH upper-cased), and a second click on the same name
    // keeps it picked rather than clearing it.
    void pickIsHeldInTheCaptions_data()
    {
        QTest::addColumn<QList<int>>("clicks");
        QTest::addColumn<QStringList>("captions");
        QTest::addColumn<int>("language"); // -1: none picked
        const QStringList plain{"English", "Svenska", "Deutsch"};
        QTest::newRow("nothing picked") << QList<int>{} << plain << -1;
        QTest::newRow("English") << QList<int>{int(Language::English)}
                                 << QStringList{"ENGLISH", "Svenska", "Deutsch"}
                                 << int(Language::English);
        QTest::newRow("Svenska") << QList<int>{int(Language::Svenska)}
                                 << QStringList{"English", "SVENSKA", "Deutsch"}
                                 << int(Language::Svenska);
        QTest::newRow("Deutsch") << QList<int>{int(Language::Deutsch)}
                                 << QStringList{"English", "Svenska", "DEUTSCH"}
                                 << int(Language::Deutsch);
        QTest::newRow("English, then Deutsch")
            << QList<int>{int(Language::English), int(Language::Deutsch)}
            << QStringList{"English", "Svenska", "DEUTSCH"} << int(Language::Deutsch);
        QTest::newRow("Deutsch, then Svenska")
            << QList<int>{int(Language::Deutsch), int(Language::Svenska)}
            << QStringList{"English", "SVENSKA", "Deutsch"} << int(Language::Svenska);
        QTest::newRow("Svenska twice")
            << QList<int>{int(Language::Svenska), int(Language::Svenska)}
            << QStringList{"English", "SVENSKA", "Deutsch"} << int(Language::Svenska);
    }

    void pickIsHeldInTheCaptions()
    {
        QFETCH(QList<int>, clicks);
        QFETCH(QStringList, captions);
        QFETCH(int, language);
        ChooserFixture f;
        f.chooser->Show();
        // Each int is cast back to Language and mapped to its label through pick.
        for (int click : clicks)
            QTest::mouseClick(f.pick(Language(click)), Qt::LeftButton);
        QCOMPARE(f.captions(), captions);
        // An empty optional means nothing was picked; it corresponds to the -1 rows.
        QCOMPARE(f.chooser->pickedLanguage().has_value(), language >= 0);
        if (language >= 0)
            QCOMPARE(int(*f.chooser->pickedLanguage()), language);

        // Continue acts on that pick: the reset of the picked language, or nothing at all.
        const QStringList before = storeContents(*f.store);
        QTest::mouseClick(f.chooser->Label4(), Qt::LeftButton);
        // With no pick, Continue leaves every store entry as it was and keeps the chooser loaded.
        // With a pick, the stored language name changes and the chooser unloads.
        if (language < 0) {
            QCOMPARE(storeContents(*f.store), before);
            QVERIFY(f.chooser->isLoaded());
        } else {
            QCOMPARE(languageText(f, keys::LanguageLanguage),
                     modLanguage::languageName(Language(language)));
            QVERIFY(!f.chooser->isLoaded());
        }
    }

    void continueWithNothingPickedWritesNothing()
    {
        ChooserFixture f;
        // These values are set beforehand so that a Continue without a pick can be shown to leave
        // them unchanged too, including the first-start flag Nej and AktivWeb 4.
        f.set(keys::SectionFirstStart, keys::FirstStartStartad, QStringLiteral("Nej"));
        f.set(keys::SectionStartup, keys::StartupAktivWeb, QStringLiteral("4"));
        f.chooser->Show();
        const QStringList before = storeContents(*f.store);

        // Calls the handler directly, so no mouse or key path is involved.
        f.chooser->Label4_Click();

        // Exactly one dialog is expected, and it is an information message rather than a critical
        // one.
        QCOMPARE(f.dialogs.shown.size(), 1);
        const ScriptedDialogs::Shown &box = f.dialogs.shown.first();
        QCOMPARE(box.kind, QStringLiteral("message"));
        QCOMPARE(box.text, QStringLiteral("Please select language"));
        QCOMPARE(box.title, QStringLiteral("Language"));
        QCOMPARE(box.icon, DialogService::Icon::Information);
        QCOMPARE(storeContents(*f.store), before);
        QVERIFY(f.chooser->isLoaded());
        QVERIFY(f.chooser->window()->isVisible());
    }

    // Each row gives the texts the main window should show in that language after the first run.
    // The count reads 2 in every row, and the settings label's font size differs per row.
    void firstStartEndsInTheChosenLanguage_data()
    {
        QTest::addColumn<int>("language");
        QTest::addColumn<QString>("countText");
        QTest::addColumn<QString>("settingsCaption");
        QTest::addColumn<QString>("firstTab");
        QTest::addColumn<qreal>("settingsPoints");
        QTest::newRow("English") << int(Language::English)
                                 << QStringLiteral("You have ran Orvana 2 time.")
                                 << QStringLiteral("Settings") << QStringLiteral("Page 1") << 9.0;
        QTest::newRow("Svenska") << int(Language::Svenska)
                                 << QStringLiteral("Du har kört Orvana 2 gånger.")
                                 << QStringLiteral("Alternativ") << QStringLiteral("Sida 1") << 9.0;
        QTest::newRow("Deutsch") << int(Language::Deutsch)
                                 << QStringLiteral("Sie haben Orvana 2 mal gestartet.")
                                 << QStringLiteral("Einstellungen") << QStringLiteral("Seite 1")
                                 << 7.0;
    }

    void firstStartEndsInTheChosenLanguage()
    {
        QFETCH(int, language);
        QFETCH(QString, countText);
        QFETCH(QString, settingsCaption);
        QFETCH(QString, firstTab);
        QFETCH(qreal, settingsPoints);
        ChooserFixture f;

        // An empty store is a first start: the chooser shows, the main window waits hidden.
        f.startProgram();
        QVERIFY(f.chooser->isLoaded());
        QVERIFY(f.chooser->window()->isVisible());
        QVERIFY(!f.main->window()->isVisible());

        // One pick followed by Continue completes the whole first start.
        QTest::mouseClick(f.pick(Language(language)), Qt::LeftButton);
        QTest::mouseClick(f.chooser->Label4(), Qt::LeftButton);

        // No dialog at all, so neither the missing-pick message nor a critical box for a refused
        // write appeared.
        QVERIFY(f.dialogs.shown.isEmpty());
        QVERIFY(!f.chooser->isLoaded());
        QVERIFY(f.main->window()->isVisible());
        // The first-start flag becomes Ja, AktivWeb becomes 1 and the start counter reads 2 after
        // this single run.
        QCOMPARE(f.get(keys::SectionFirstStart, keys::FirstStartStartad), QStringLiteral("Ja"));
        QCOMPARE(f.get(keys::SectionStartup, keys::StartupAktivWeb), QStringLiteral("1"));
        QCOMPARE(f.get(keys::SectionStartup, keys::StartupAntaluppstart), QStringLiteral("2"));
        QCOMPARE(languageText(f, keys::LanguageLanguage),
                 modLanguage::languageName(Language(language)));
        // Panel 4 of the status bar carries the start count in the picked language's wording.
        QCOMPARE(f.main->StatusBar1()->panelText(4), countText);
        QCOMPARE(f.main->Label(5)->text(), settingsCaption);
        QCOMPARE(f.main->Label(5)->font().pointSizeF(), settingsPoints);
        QCOMPARE(f.main->Label(6)->text(), firstTab);
        // Label(2) caption and Tag, and the main form's startsida and Aktiv_Web, are compared
        // against kWebMail and kStartPage from ExpectedResetTable.h.
        QCOMPARE(f.main->Label(2)->text(), QStringLiteral("Hotmail"));
        QCOMPARE(f.main->Label(2)->property("Tag").toString(), QString::fromLatin1(kWebMail));
        QCOMPARE(f.main->startsida, QString::fromLatin1(kStartPage));
        QCOMPARE(f.main->Aktiv_Web, QStringLiteral("1"));
        // No store problem was reported during the whole start.
        QVERIFY(f.problems.isEmpty());
    }

    // Presses as a screen reader gives them, in quick succession: Continue with nothing
    // picked, then OK in the box, Svenska and Continue before the box's loop has returned.
    // The chooser (the box's parent) goes while its box is still on the stack; and while the
    // box is up, the window under it takes no presses.
    void rapidPressesAroundTheMessageBox()
    {
        // This slot builds its own store, registry and forms rather than ChooserFixture. It uses
        // QtDialogService so that a real QMessageBox becomes QApplication's active modal widget.
        QTemporaryDir dir;
        SettingsStore store(dir.filePath(QStringLiteral("settings.db")));
        QtDialogService dialogs;
        FakeBrowserPageFactory pages;
        FormRegistry registry(store, dialogs, &pages);
        // Forms are added in the order main, splash, chooser, then the frmSelectSkin form; the
        // last one is where Continue hands over at the end.
        auto *main = &registry.add(std::make_unique<frmMain>(registry));
        auto *splash = &registry.add(std::make_unique<frmLoading>(registry));
        auto *chooser = &registry.add(std::make_unique<frmChoseLanguage>(registry));
        registry.add(std::make_unique<SkinChooserStandIn>(registry));
        main->Load();
        // Stopping the splash keeps it from moving the start on while the box is open.
        splash->Timer1()->stop();
        QVERIFY(chooser->window()->isVisible());

        // Presses go through the accessibility action interface, as a screen reader sends them,
        // not as mouse events.
        const auto press = [](QWidget *w) {
            QAccessibleInterface *a = QAccessible::queryAccessibleInterface(w);
            a->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        };
        // The QPointers become null when the chooser's labels are deleted. The queued lambdas
        // check them before pressing.
        QPointer<ClickableLabel> svenska = chooser->Label3();
        QPointer<ClickableLabel> next = chooser->Label4();
        bool boxSeen = false;
        bool blockedPressIgnored = false;
        // press(next) at the end of the slot opens the box and blocks in its loop. This 50 ms
        // timer therefore fires inside that loop, while the box is the active modal widget.
        QTimer::singleShot(50, [&] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!box)
                return;
            boxSeen = true;
            // While the box is up, the result is checked as follows: Svenska's caption stays
            // plain, the chooser stays loaded and the box is still visible.
            press(svenska); // under the box: both ignored
            press(next);
            // Gives those two presses time to take effect before the result is read.
            QTest::qWait(30);
            blockedPressIgnored = svenska && svenska->text() == QLatin1String("Svenska") &&
                                  chooser->isLoaded() && box->isVisible();
            QPointer<QAbstractButton> ok = box->button(QMessageBox::Ok);
            // The three queued calls run after this callback returns, in the order posted: OK
            // closes the box, Svenska is picked, then Continue.
            QMetaObject::invokeMethod(
                qApp,
                [ok] {
                    if (ok)
                        ok->click();
                },
                Qt::QueuedConnection);
            QMetaObject::invokeMethod(
                qApp,
                [=] {
                    if (svenska)
                        press(svenska);
                },
                Qt::QueuedConnection);
            QMetaObject::invokeMethod(
                qApp,
                [=] {
                    if (next)
                        press(next);
                },
                Qt::QueuedConnection);
        });
        // With nothing picked this opens the box and returns only when the box's loop ends.
        press(next);
        QTRY_VERIFY(boxSeen);
        QVERIFY(blockedPressIgnored);
        // The chooser unloads once the queued Continue runs with Svenska picked.
        QTRY_VERIFY(!chooser->isLoaded());
        // Sida in LanguagePage shows that the Svenska reset was written.
        QCOMPARE(store.GetSetting(kApplication, keys::SectionLanguage, keys::LanguagePage),
                 QStringLiteral("Sida"));
        QTest::qWait(50); // deferred deletes run: nothing of the box may be touched after
        // The handover to frmSelectSkin happened after the chooser went away.
        QVERIFY(registry.find(QStringLiteral("frmSelectSkin"))->window()->isVisible());
    }

    void continueHandsOverToTheSkinChooser()
    {
        ChooserFixture f;
        // The frmSelectSkin form is registered before the start, so Continue shows it instead of
        // the main window.
        auto &skins = f.registry->add(std::make_unique<SkinChooserStandIn>(*f.registry));
        f.startProgram();
        f.chooser->Label2_Click();
        f.chooser->Label4_Click();

        QVERIFY(skins.isLoaded());
        QVERIFY(skins.window()->isVisible());
        // The skin chooser re-creates and shows the main window when it is done.
        QVERIFY(!f.main->window()->isVisible());
        QVERIFY(!f.chooser->isLoaded());
        // The status bar already shows the English count, so the main window was dressed even
        // though it stays hidden.
        QCOMPARE(f.main->StatusBar1()->panelText(4), QStringLiteral("You have ran Orvana 2 time."));
    }

    void continueAfterASettingsResetLoadsTheMainWindow()
    {
        // The settings dialog closes the main window and asks for a language again later in
        // the same run.
        ChooserFixture f;
        // The store is prepared as after an earlier English run, with a count of 7 and the
        // first-start flag Nej.
        QVERIFY(modLanguage::ResetToLanguage(*f.store, Language::English));
        f.set(keys::SectionStartup, keys::StartupAntaluppstart, QStringLiteral("7"));
        f.set(keys::SectionFirstStart, keys::FirstStartStartad, QStringLiteral("Nej"));
        f.main->startat = QStringLiteral("ja");
        f.chooser->Show();

        f.chooser->Label5_Click();
        f.chooser->Label4_Click();

        QVERIFY(f.main->isLoaded());
        QVERIFY(f.main->window()->isVisible());
        QVERIFY(!f.splash->isLoaded());
        // Counted once: the load that dresses the window is the initialisation.
        QCOMPARE(f.get(keys::SectionStartup, keys::StartupAntaluppstart), QStringLiteral("2"));
        QCOMPARE(f.main->StatusBar1()->panelText(4),
                 QStringLiteral("Sie haben Orvana 2 mal gestartet."));
        QCOMPARE(f.main->Label(5)->text(), QStringLiteral("Einstellungen"));
    }

    void refusedWritesKeepTheChooserOpen()
    {
        ChooserFixture f;
        QVERIFY(modLanguage::ResetToLanguage(*f.store, Language::English));
        f.set(keys::SectionStartup, keys::StartupAktivWeb, QStringLiteral("3"));
        f.set(keys::SectionFirstStart, keys::FirstStartStartad, QStringLiteral("Nej"));
        f.startProgram();
        const QStringList before = storeContents(*f.store);
        // An empty returned string means the refusal of Booktext writes was set up.
        QCOMPARE(refuseWritesOf(f.store->filePath(), QStringLiteral("Booktext")), QString());

        f.chooser->Label3_Click();
        f.chooser->Label4_Click();

        // Nothing written, not even the active page; the user is told and can try again.
        QCOMPARE(storeContents(*f.store), before);
        // One critical dialog titled Language is shown, and the store is unchanged.
        QCOMPARE(f.dialogs.shown.size(), 1);
        QCOMPARE(f.dialogs.shown.first().icon, DialogService::Icon::Critical);
        QCOMPARE(f.dialogs.shown.first().title, QStringLiteral("Language"));
        QVERIFY(f.chooser->isLoaded());
        QVERIFY(f.chooser->window()->isVisible());
        // The Svenska pick survives the failure, so the retry below needs only Continue.
        QCOMPARE(f.captions(), (QStringList{"English", "SVENSKA", "Deutsch"}));
        QVERIFY(!f.main->window()->isVisible());
        // QTRY_COMPARE waits, so a report delivered after the event loop runs is still counted.
        QTRY_COMPARE(f.problems.size(), 1);

        QCOMPARE(acceptWritesAgain(f.store->filePath()), QString());
        // The retry uses the kept pick and succeeds now that writes are accepted.
        f.chooser->Label4_Click();
        QVERIFY(!f.chooser->isLoaded());
        QCOMPARE(languageText(f, keys::LanguageLanguage), QStringLiteral("Svenska"));
        QCOMPARE(f.main->StatusBar1()->panelText(4),
                 QStringLiteral("Du har kört Orvana 2 gånger."));
    }

    void keyboard()
    {
        ChooserFixture f;
        f.chooser->Show();
        QWidget *window = f.chooser->window();
        // Focus starts on Label2.
        QCOMPARE(window->focusWidget(), f.chooser->Label2());

        // Tab walks the names in their order, then Continue.
        const QList<QWidget *> order{f.chooser->Label3(), f.chooser->Label5(), f.chooser->Label4(),
                                     f.chooser->Label2()};
        // Four Tabs go Label3, Label5, Label4 and then back round to Label2.
        for (QWidget *next : order) {
            QTest::keyClick(window->focusWidget(), Qt::Key_Tab);
            QCOMPARE(window->focusWidget(), next);
        }

        // Enter with nothing picked asks for a pick, like Continue.
        QTest::keyClick(window->focusWidget(), Qt::Key_Return);
        // Return with nothing picked gives the missing-pick message.
        QCOMPARE(f.dialogs.messages(), QStringList{QStringLiteral("Please select language")});

        // Space picks the focused name.
        QTest::keyClick(f.chooser->Label2(), Qt::Key_Tab);
        // Keys go to the widgets directly, wherever focus sits after the message.
        QTest::keyClick(f.chooser->Label3(), Qt::Key_Space);
        QCOMPARE(f.captions(), (QStringList{"English", "SVENSKA", "Deutsch"}));

        // Escape closes nothing.
        QTest::keyClick(f.chooser->Label3(), Qt::Key_Escape);
        QVERIFY(f.chooser->isLoaded());
        QVERIFY(window->isVisible());
        // Still only the one message from the Return above.
        QCOMPARE(f.dialogs.shown.size(), 1);

        // Key_Enter continues as Return does; with Svenska picked, the chooser unloads and the
        // name is stored.
        QTest::keyClick(f.chooser->Label3(), Qt::Key_Enter);
        QVERIFY(!f.chooser->isLoaded());
        QCOMPARE(languageText(f, keys::LanguageLanguage), QStringLiteral("Svenska"));
    }

    void aNewShowingStartsWithNoPick()
    {
        ChooserFixture f;
        f.chooser->Show();
        f.chooser->Label5_Click();
        // Closing the window unloads the chooser without going through Continue.
        f.chooser->window()->close();
        QVERIFY(!f.chooser->isLoaded());
        f.chooser->Show();
        // The new Show starts with plain captions, so the earlier Deutsch pick is gone.
        QCOMPARE(f.captions(), (QStringList{"English", "Svenska", "Deutsch"}));
    }
};

// QTEST_MAIN creates the QApplication that the widgets need; the moc include builds the Q_OBJECT
// class defined in this file.
QTEST_MAIN(TestChoseLanguage)
#include "tst_choselanguage.moc"
