// The settings dialog offscreen: how it loads from the store, what OK writes and what Cancel
// does not, the language options, the two ways in, Reset Settings, the resolution combo and
// the keyboard. Keys go to whatever widget has the focus in the shown window.
#include "Accessibility.h"
#include "DirListBox.h"
#include "DisplayModesPicture.h"
#include "SettingsFixture.h"
#include "XRandrDisplayModes.h"
#include "language/ExpectedResetTable.h"

#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>

using namespace orvana;
using namespace orvana::test;

namespace {

// Returns whichever widget holds the keyboard focus at the moment of the call. The tests send
// their keys there, so a key lands where a real key press would. Without an active window this can
// be null.
QWidget *focused()
{
    return QApplication::focusWidget();
}

/// Brings the dialog's window to the keyboard, as the window system does when it opens.
bool activate(frmSettings *settings)
{
    // The offscreen platform does not activate a shown window by itself. Until this runs, no
    // widget of the dialog has the focus, and key clicks sent through focused() reach nothing.
    settings->window()->activateWindow();
    // Returns false if the window does not become active before QtTest's default timeout. Callers
    // wrap the result in QVERIFY so the test stops there.
    return QTest::qWaitForWindowActive(settings->window());
}

// Replaces whatever the box held with exactly the given text. Ctrl+A selects all and Delete
// removes it, so a box that held "Server:" or a stored value ends up with only the new text. For
// the editable resolution combo, the typed text becomes its current text; the combo tests check
// this.
void typeInto(QWidget *box, const QString &text)
{
    // The focus is given with the reason a Tab press would give. The box then sees the same kind
    // of focus arrival as a keyboard user would cause.
    box->setFocus(Qt::TabFocusReason);
    QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(box, Qt::Key_Delete);
    QTest::keyClicks(box, text);
}

QString accessibleName(QWidget *widget)
{
    // queryAccessibleInterface may return null for a widget with no interface. In that case the
    // name is empty, so a comparison fails instead of dereferencing null.
    QAccessibleInterface *a = QAccessible::queryAccessibleInterface(widget);
    return a ? a->text(QAccessible::Name) : QString();
}

/// Entries that differ between two snapshots of the store.
QStringList added(const QStringList &before, const QStringList &after)
{
    // Only lines present in the second snapshot and absent from the first are kept, in the order
    // of the second. A value that changed shows up as its new line. A removed entry does not
    // appear at all.
    QStringList changed;
    for (const QString &line : after)
        if (!before.contains(line))
            changed << line;
    return changed;
}

} // namespace

// Every slot builds its own SettingsFixture. Each test therefore starts from a fresh store, a
// fresh registry of forms and a fake display at its initial mode.
class TestSettingsDialog : public QObject
{
    Q_OBJECT

private slots:
    // QtTest calls this once, before the first test slot. The accessibility setup it makes is
    // shared by every accessibility check below.
    void initTestCase() { installAccessibility(); }

    // The dialog is shown without start(), so no language has been chosen and the store holds
    // nothing. Every value seen here comes from the dialog's own defaults.
    void anEmptyStoreLoadsTheDefaults()
    {
        SettingsFixture f;
        f.settings->Show();
        frmSettings *s = f.settings;
        QCOMPARE(s->window()->windowTitle(), QStringLiteral("Settings, Brivani"));
        QCOMPARE(s->Text(1)->text(), QString());
        QCOMPARE(s->Text(2)->text(), QStringLiteral("Server:"));
        QCOMPARE(s->Text(3)->text(), QString());
        QCOMPARE(s->Text(4)->text(), QString());
        QVERIFY(s->Check(1)->isChecked());
        QVERIFY(s->Check(2)->isChecked());
        QVERIFY(s->Check(3)->isChecked());
        // None of the three language options is preselected on load. Only a click on one of them
        // asks for a language reset.
        for (int n = 1; n <= 3; ++n)
            QVERIFY(!s->Option(n)->isChecked());
        QCOMPARE(s->Combo1()->currentText(), QStringLiteral("640 * 480"));
        // Reads all entries in order. The test pins both the contents and the order of the five
        // sizes offered.
        QStringList list;
        for (int i = 0; i < s->Combo1()->count(); ++i)
            list << s->Combo1()->itemText(i);
        QCOMPARE(list, (QStringList{"640 * 480", "800 * 600", "1024 * 768", "1152 * 864",
                                    "1280 * 1024"}));
        // Captions from language keys that hold nothing are empty; the kept ones stay.
        QCOMPARE(s->Frame(2)->title(), QString());
        QCOMPARE(s->Command(6)->text(), QString());
        QCOMPARE(s->Frame(1)->title(), QStringLiteral("Language / Sprache / Språk "));
        QCOMPARE(s->Frame(3)->title(), QStringLiteral("Postrel"));
        QCOMPARE(s->Command(5)->text(), QStringLiteral("Ok"));
        QCOMPARE(s->Command(7)->text(), QStringLiteral("Email checker"));
        QCOMPARE(s->Command(8)->text(), QStringLiteral("SystemSettings"));
        QCOMPARE(s->Label(5)->text(), QStringLiteral("Animation Speed (lower is faster):"));
        // Loading writes nothing.
        QVERIFY(storeContents(*f.store).isEmpty());
    }

    // Each row stores one value for both cache keys and compares Check1 and Check2 against the
    // same flag. Only the exact string "No" clears the cache boxes, and only the exact "off"
    // clears Check3. A speed is accepted from 1 to 200 and rounded half to even: 12.6 gives 13,
    // 12.5 gives 12. A speed that is not a number, is out of range or is missing leaves the slider
    // at 10.
    void loadingReadsTheStore_data()
    {
        QTest::addColumn<QString>("readCache");
        QTest::addColumn<QString>("ani");
        QTest::addColumn<QString>("speed");
        QTest::addColumn<bool>("check1");
        QTest::addColumn<bool>("check3");
        QTest::addColumn<int>("slider"); // 10: where it starts

        QTest::newRow("No clears") << "No"
                                   << "on"
                                   << "50" << false << true << 50;
        QTest::newRow("no in lower case is not No") << "no"
                                                    << ""
                                                    << "1" << true << true << 1;
        // With animations "off", the stored speed 50 is ignored and the slider stays at 10. The
        // speed is only read when animations are on.
        QTest::newRow("off leaves the slider") << "Yes"
                                               << "off"
                                               << "50" << true << false << 10;
        QTest::newRow("Off is not off") << ""
                                        << "Off"
                                        << "200" << true << true << 200;
        QTest::newRow("a fraction rounds") << ""
                                           << "on"
                                           << "12.6" << true << true << 13;
        QTest::newRow("a half rounds to even") << ""
                                               << "on"
                                               << "12.5" << true << true << 12;
        QTest::newRow("not a number") << ""
                                      << "on"
                                      << "fast" << true << true << 10;
        QTest::newRow("below the range") << ""
                                         << "on"
                                         << "0" << true << true << 10;
        QTest::newRow("above the range") << ""
                                         << "on"
                                         << "201" << true << true << 10;
        QTest::newRow("missing speed") << ""
                                       << "on"
                                       << "" << true << true << 10;
    }

    // The snapshot is taken after all the set() calls. Comparing it afterwards proves that showing
    // the dialog writes nothing back, even a value it would have rounded, such as "12.6".
    void loadingReadsTheStore()
    {
        QFETCH(QString, readCache);
        QFETCH(QString, ani);
        QFETCH(QString, speed);
        QFETCH(bool, check1);
        QFETCH(bool, check3);
        QFETCH(int, slider);
        SettingsFixture f;
        f.set(keys::SectionBrowse, keys::BrowseReadCache, readCache);
        f.set(keys::SectionBrowse, keys::BrowseWriteCache, readCache);
        f.set(keys::SectionSettings, keys::SettingsAni, ani);
        f.set(keys::SectionSettings, keys::SettingsSpeed, speed);
        f.set(keys::SectionStartup, keys::StartupStartpage, QStringLiteral("http://127.0.0.1/"));
        f.set(keys::SectionPostrel, keys::PostrelServer, QString());
        f.set(keys::SectionPostrel, keys::PostrelName, QStringLiteral("Åsa Öberg"));
        const QStringList before = storeContents(*f.store);

        f.settings->Show();
        QCOMPARE(f.settings->Check(1)->isChecked(), check1);
        QCOMPARE(f.settings->Check(2)->isChecked(), check1);
        QCOMPARE(f.settings->Check(3)->isChecked(), check3);
        QCOMPARE(f.settings->Slider1()->value(), slider);
        QCOMPARE(f.settings->Text(1)->text(), QStringLiteral("http://127.0.0.1/"));
        QCOMPARE(f.settings->Text(2)->text(), QString()); // stored empty is no placeholder
        QCOMPARE(f.settings->Text(4)->text(), QStringLiteral("Åsa Öberg"));
        QCOMPARE(storeContents(*f.store), before);
    }

    // The Deutsch row expects the same five captions and reset text as English. Only the Svenska
    // row differs for these controls.
    void captionsAndNamesFollowTheLanguage_data()
    {
        QTest::addColumn<int>("language");
        QTest::addColumn<QStringList>("boxes"); // Text1 to Text4, Combo1
        QTest::addColumn<QString>("reset");
        QTest::newRow("English") << int(Language::English)
                                 << QStringList{"Start page:", "Server:", "Email:", "Name:",
                                                "Screen resolution:"}
                                 << "Reset Orvana Settings";
        QTest::newRow("Svenska") << int(Language::Svenska)
                                 << QStringList{"Start page:", "Email Server:", "Email adress:",
                                                "Namn:", "Skärm upplösning:"}
                                 << "Återställ Orvana Orginalkonfiguration";
        QTest::newRow("Deutsch") << int(Language::Deutsch)
                                 << QStringList{"Start page:", "Server:", "Email:", "Name:",
                                                "Screen resolution:"}
                                 << "Reset Orvana Settings";
    }

    // The language is reset in the store before the dialog is first shown, so the captions it
    // loads come from that language. Labels 1 to 4 caption Text1 to Text4, and Label 7 captions
    // the combo; the order of the captions follows the order of boxes.
    void captionsAndNamesFollowTheLanguage()
    {
        QFETCH(int, language);
        QFETCH(QStringList, boxes);
        QFETCH(QString, reset);
        SettingsFixture f;
        modLanguage::ResetToLanguage(*f.store, Language(language));
        f.settings->Show();
        frmSettings *s = f.settings;
        // Each box is named by the caption shown beside it. An editable combo box's name on
        // Linux is its text; its caption reaches assistive technology as its label.
        const QList<QWidget *> named{s->Text(1), s->Text(2), s->Text(3), s->Text(4)};
        QStringList names, captions;
        for (QWidget *box : named)
            names << accessibleName(box);
        // The combo's accessibleName property is read here, not its interface's name. The check
        // below confirms that its caption also arrives through a label relation.
        names << s->Combo1()->accessibleName();
        QAccessibleInterface *combo = QAccessible::queryAccessibleInterface(s->Combo1());
        const auto labels = combo->relations(QAccessible::Label);
        // Passes if any one label relation carries the combo's caption. Other relations the combo
        // may have do not matter.
        QVERIFY(std::any_of(labels.begin(), labels.end(), [&](const auto &relation) {
            return relation.first->text(QAccessible::Name) == boxes.last();
        }));
        for (int n : {1, 2, 3, 4, 7})
            captions << s->Label(n)->text();
        QCOMPARE(names, boxes);
        QCOMPARE(captions, boxes);
        QCOMPARE(s->Frame(2)->title(), QStringLiteral("Startup"));
        QCOMPARE(s->Command(6)->text(), reset);
        // Buttons, options, check boxes and the slider by their captions.
        QCOMPARE(accessibleName(s->Command(6)), reset);
        QCOMPARE(accessibleName(s->Command(5)), QStringLiteral("Ok"));
        // Command 1 ("OK") and Command 5 ("Ok") are different buttons. Other tests show that
        // Command 1 saves and closes, while Command 5 applies the resolution and leaves the dialog
        // open.
        QCOMPARE(accessibleName(s->Command(1)), QStringLiteral("OK"));
        QCOMPARE(accessibleName(s->Option(2)), QStringLiteral("Svenska"));
        QCOMPARE(QAccessible::queryAccessibleInterface(s->Option(3))->role(),
                 QAccessible::RadioButton);
        QCOMPARE(accessibleName(s->Check(3)), QStringLiteral("Animations on/off"));
        QCOMPARE(accessibleName(s->Slider1()),
                 QStringLiteral("Animation Speed (lower is faster):"));
        // Nothing is cut off: every caption fits its control.
        for (QWidget *w : s->window()->findChildren<QWidget *>()) {
            // Hidden children are skipped, since their geometry need not be laid out. Every
            // visible one must be at least as wide as its minimum size hint.
            if (!w->isVisible())
                continue;
            QVERIFY2(w->width() >= w->minimumSizeHint().width(), qPrintable(w->objectName()));
            // Labels get a stricter check: the full text advance in the label's own font must fit
            // its width. This catches a caption that the Svenska texts lengthen.
            if (auto *label = qobject_cast<QLabel *>(w))
                QVERIFY2(label->width() >= label->fontMetrics().horizontalAdvance(label->text()),
                         qPrintable(label->text()));
        }
        // And the whole dialog fits on the smallest screen it offers.
        QVERIFY(s->window()->frameGeometry().width() <= 640);
        // 640 × 480 is the smallest size the resolution combo offers. The dialog must fit on that
        // screen for every language row.
        QVERIFY(s->window()->frameGeometry().height() <= 480);
    }

    void okOnAnEmptyStoreWritesExactlyTheChangedValues()
    {
        SettingsFixture f;
        f.settings->Show();
        QVERIFY(activate(f.settings));
        QTest::mouseClick(f.settings->Command(1), Qt::LeftButton);
        // The cache keys always; the two mail boxes because "" is not their placeholder;
        // neither the start page (empty as stored) nor the untouched "Server:".
        QCOMPARE(storeContents(*f.store), (QStringList{entryLine("Browse", "ReadCache", "Yes"),
                                                       entryLine("Browse", "WriteCache", "Yes"),
                                                       entryLine("Postrel", "Email", ""),
                                                       entryLine("Postrel", "Name", "")}));
        // OK hides the window, but the form stays loaded. A later open from the menu can show it
        // again with its state kept.
        QVERIFY(!f.settings->window()->isVisible());
        QVERIFY(f.settings->isLoaded());
    }

    // The dialog is reached the way a user reaches it: the main window is shown, then its Settings
    // button is clicked. Clicking Check2 clears the write cache, so the two cache keys end up
    // "Yes" and "No".
    void okWritesWhatWasChanged()
    {
        SettingsFixture f;
        f.start();
        f.openByButton();
        QVERIFY(activate(f.settings));
        frmSettings *s = f.settings;
        typeInto(s->Text(1), QStringLiteral("http://127.0.0.1:8080/home"));
        typeInto(s->Text(2), QStringLiteral("127.0.0.1"));
        typeInto(s->Text(3), QStringLiteral("anna@example.org"));
        typeInto(s->Text(4), QStringLiteral("Anna"));
        QTest::mouseClick(s->Check(2), Qt::LeftButton);
        // The snapshot is taken after the typing but before OK. The check on added() below
        // therefore sees only what OK itself wrote.
        const QStringList before = storeContents(*f.store);
        QTest::mouseClick(s->Command(1), Qt::LeftButton);

        QCOMPARE(f.get(keys::SectionStartup, keys::StartupStartpage),
                 QStringLiteral("http://127.0.0.1:8080/home"));
        QCOMPARE(f.get(keys::SectionPostrel, keys::PostrelServer), QStringLiteral("127.0.0.1"));
        QCOMPARE(f.get(keys::SectionPostrel, keys::PostrelEmail),
                 QStringLiteral("anna@example.org"));
        QCOMPARE(f.get(keys::SectionPostrel, keys::PostrelName), QStringLiteral("Anna"));
        QCOMPARE(f.get(keys::SectionBrowse, keys::BrowseReadCache), QStringLiteral("Yes"));
        QCOMPARE(f.get(keys::SectionBrowse, keys::BrowseWriteCache), QStringLiteral("No"));
        // The main window is back, made anew: it opens the new start page.
        QVERIFY(f.main->isLoaded() && f.main->window()->isVisible());
        // The main window is built anew after OK, so its start page field holds the value that OK
        // just stored.
        QCOMPARE(f.main->startsida, QStringLiteral("http://127.0.0.1:8080/home"));
        QVERIFY(added(before, storeContents(*f.store))
                    .contains(entryLine("Startup", "Startpage", "http://127.0.0.1:8080/home")));
    }

    void aLanguageOptionResetsOverATypedStartPage()
    {
        SettingsFixture f;
        f.start(Language::English);
        f.openByButton();
        QVERIFY(activate(f.settings));
        // Option 3 selects Deutsch, as the stored language below shows. The option is chosen
        // before the start page is typed, yet the reset it causes still overwrites the typed page.
        QTest::mouseClick(f.settings->Option(3), Qt::LeftButton);
        typeInto(f.settings->Text(1), QStringLiteral("http://127.0.0.1/mine"));
        // Return in Text1 acts as OK; enterIsOk covers the other controls.
        QTest::keyClick(focused(), Qt::Key_Return);

        QCOMPARE(f.get(keys::SectionStartup, keys::StartupStartpage),
                 QString::fromLatin1(kStartPage));
        QCOMPARE(f.get(keys::SectionLanguage, keys::LanguageLanguage), QStringLiteral("Deutsch"));
        QCOMPARE(f.get(keys::SectionStartup, keys::StartupHeight), QStringLiteral("8160"));
        QCOMPARE(f.get(keys::SectionStartup, keys::StartupWidth), QStringLiteral("9255"));
        QVERIFY(f.main->isLoaded() && f.main->window()->isVisible());
        QCOMPARE(f.main->Label(5)->text(), QStringLiteral("Einstellungen"));
        QCOMPARE(f.main->Label(13)->text(), QStringLiteral("Ob"));
    }

    // The menu path unloads the main window and keeps the dialog's own window between openings.
    // The Settings button path builds a fresh one. The QPointer turns null if the first window is
    // destroyed.
    void theMenuShowsTheDialogAsItWasLeft()
    {
        SettingsFixture f;
        f.start(Language::English);
        f.openFromMenu();
        QVERIFY(!f.main->isLoaded());
        QVERIFY(f.settings->window()->isVisible());
        QPointer<QWidget> first = f.settings->window();
        QTest::mouseClick(f.settings->Option(2), Qt::LeftButton);
        QTest::mouseClick(f.settings->Command(1), Qt::LeftButton);
        QCOMPARE(f.get(keys::SectionLanguage, keys::LanguageLanguage), QStringLiteral("Svenska"));

        // Something the reset puts back, changed meanwhile.
        f.set(keys::SectionStartup, keys::StartupStartpage, QStringLiteral("http://127.0.0.1/"));
        f.openFromMenu();
        QCOMPARE(f.settings->window(), first.data());
        QVERIFY(f.settings->Option(2)->isChecked());
        // The window was not loaded again: its captions are still the English ones.
        QCOMPARE(f.settings->Label(2)->text(), QStringLiteral("Server:"));
        QTest::mouseClick(f.settings->Command(1), Qt::LeftButton);
        QCOMPARE(f.get(keys::SectionStartup, keys::StartupStartpage),
                 QString::fromLatin1(kStartPage));
        // "Alternativ" shows that the main window was rebuilt with the Svenska texts that the
        // first OK stored.
        QCOMPARE(f.main->Label(5)->text(), QStringLiteral("Alternativ"));

        // The Settings button starts afresh: nothing selected, the captions of the store.
        f.openByButton();
        // Both outcomes are accepted: the old window may already be destroyed, or still exist but
        // no longer be the form's window. Comparing against first.data() alone could not tell
        // these apart once the pointer is null.
        QVERIFY(first.isNull() || f.settings->window() != first.data());
        for (int n = 1; n <= 3; ++n)
            QVERIFY(!f.settings->Option(n)->isChecked());
        // "Email Server:" is the Svenska caption. A fresh load reads the captions from the store,
        // which now holds Svenska.
        QCOMPARE(f.settings->Label(2)->text(), QStringLiteral("Email Server:"));
        QVERIFY(f.settings->window()->isVisible());
        QVERIFY(!f.main->isLoaded());
    }

    // The main window is unloaded and loaded again, so it rereads the skin keys. Its Stop picture
    // then has skin 3's colour, which makes the later switch to the built-in skin visible.
    void cancelKeepsWhatWroteAtOnceAndNothingElse()
    {
        SettingsFixture f;
        const QString skin =
            f.completeSkin(QStringLiteral("Own"), 3); // a whole skin, in use at first
        f.start();
        f.set(keys::SectionSkins, keys::SkinsVald, QStringLiteral("Katalog"));
        f.set(keys::SectionSkins, keys::SkinsKatalog, skin);
        f.main->Unload();
        f.main->Load();
        f.main->Show();
        QCOMPARE(firstPixel(f.main->Picture(17)->picture()),
                 ChooserFixture::colourOf(3, SkinPicture::Stop));

        f.openByButton();
        QVERIFY(activate(f.settings));
        frmSettings *s = f.settings;
        typeInto(s->Text(1), QStringLiteral("http://127.0.0.1/not-kept"));
        QTest::mouseClick(s->Option(3), Qt::LeftButton);
        // The Standard Skin button, the animations box and the slider write to the store at once.
        // The QCOMPAREs straight after each of them prove this before Cancel is pressed.
        QTest::mouseClick(s->Command(3), Qt::LeftButton); // Standard Skin
        QCOMPARE(f.get(keys::SectionSkins, keys::SkinsVald), QStringLiteral("Standard"));
        QTest::mouseClick(s->Check(3), Qt::LeftButton);
        QCOMPARE(f.get(keys::SectionSettings, keys::SettingsAni), QStringLiteral("off"));
        s->Slider1()->setFocus();
        // End moves the slider to its maximum, 200. Left then steps it down by one, to 199, and
        // each step is written as it happens.
        QTest::keyClick(focused(), Qt::Key_End);
        QCOMPARE(f.get(keys::SectionSettings, keys::SettingsSpeed), QStringLiteral("200"));
        QTest::keyClick(focused(), Qt::Key_Left);
        QCOMPARE(f.get(keys::SectionSettings, keys::SettingsSpeed), QStringLiteral("199"));

        s->Text(4)->setFocus();
        // Escape is sent while Text4 has the focus, and the dialog takes it as Cancel. The typed
        // start page and the Deutsch option are dropped, but the writes made at once stay.
        QTest::keyClick(focused(), Qt::Key_Escape);
        QVERIFY(!s->window()->isVisible());
        QVERIFY(f.main->isLoaded() && f.main->window()->isVisible());
        // The built-in skin, the English texts, the old start page.
        QCOMPARE(firstPixel(f.main->Picture(17)->picture()),
                 firstPixel(standardSkinPicture(SkinPicture::Stop)));
        QCOMPARE(f.main->Label(5)->text(), QStringLiteral("Settings"));
        QCOMPARE(f.get(keys::SectionStartup, keys::StartupStartpage),
                 QString::fromLatin1(kStartPage));
        QCOMPARE(f.get(keys::SectionSettings, keys::SettingsAni), QStringLiteral("off"));
        // The animations box was cleared before Cancel, so the rebuilt main window starts with
        // Timer1 stopped.
        QCOMPARE(f.main->Timer1()->isActive(), false);
    }

    void theCloseBoxIsCancel()
    {
        SettingsFixture f;
        f.start();
        f.openByButton();
        typeInto(f.settings->Text(1), QStringLiteral("http://127.0.0.1/closed"));
        // close() returns false because the close event was not accepted. The window is hidden
        // anyway, and the form stays loaded, as the menu check below shows.
        QVERIFY(f.settings->window()->close() == false);
        QVERIFY(!f.settings->window()->isVisible());
        QVERIFY(f.main->isLoaded() && f.main->window()->isVisible());
        QCOMPARE(f.get(keys::SectionStartup, keys::StartupStartpage),
                 QString::fromLatin1(kStartPage));
        // Only hidden: the menu brings back what was typed.
        f.openFromMenu();
        QCOMPARE(f.settings->Text(1)->text(), QStringLiteral("http://127.0.0.1/closed"));
    }

    // Load Skin rebuilds the main window while the dialog is still open. OK must then rebuild that
    // window again so it picks up the new start page, while keeping skin 5.
    void okRemakesAMainWindowThatLoadSkinBroughtBack()
    {
        SettingsFixture f;
        f.start();
        f.openByButton();
        const QString skin = f.completeSkin(QStringLiteral("Chosen"), 5);
        QTest::mouseClick(f.settings->Command(2), Qt::LeftButton); // Load Skin
        QVERIFY(f.loadSkin->window() && f.loadSkin->window()->isVisible());
        QVERIFY(f.loadSkin->Dir1()->setPath(skin));
        QTest::mouseClick(f.loadSkin->Command1(), Qt::LeftButton);
        // The chooser made the main window again while the dialog is still open.
        QVERIFY(f.main->isLoaded());
        QPointer<QWidget> byChooser = f.main->window();
        typeInto(f.settings->Text(1), QStringLiteral("http://127.0.0.1/after-skin"));
        QTest::mouseClick(f.settings->Command(1), Qt::LeftButton);
        // The window is replaced, and the old one may be deleted later. QTRY_VERIFY keeps
        // processing events until the QPointer turns null or the default timeout passes.
        QTRY_VERIFY(byChooser.isNull());
        QVERIFY(f.main->window()->isVisible());
        QCOMPARE(f.main->startsida, QStringLiteral("http://127.0.0.1/after-skin"));
        QCOMPARE(firstPixel(f.main->Picture(17)->picture()),
                 ChooserFixture::colourOf(5, SkinPicture::Stop));
    }

    void theFirstStartsSplashLeavesTheDialogAlone()
    {
        // A first start: the hidden splash counts on while the user picks a language and
        // opens the settings; its end must not bring the main window back over the dialog.
        SettingsFixture f;
        // On a fresh store, Load shows the splash with its timer running, then the language and
        // skin choosers follow. The clicks on Label2 and Label4 go through the language chooser,
        // and closing the skin chooser reveals the main window.
        f.main->Load();
        QVERIFY(f.splash->isLoaded() && f.splash->Timer1()->isActive());
        QTest::mouseClick(f.chooser->Label2(), Qt::LeftButton);
        QTest::mouseClick(f.chooser->Label4(), Qt::LeftButton);
        f.selectSkin->window()->close();
        QVERIFY(f.main->window()->isVisible());
        f.openByButton();
        QVERIFY(f.splash->isLoaded());
        // Waits up to 10 seconds for the splash timer to finish. The dialog must still be showing
        // afterwards, with the main window unloaded.
        QTRY_VERIFY_WITH_TIMEOUT(!f.splash->isLoaded(), 10000);
        QCOMPARE(f.main->startat, QStringLiteral("ja"));
        QVERIFY(!f.main->isLoaded());
        QVERIFY(f.settings->window()->isVisible());
        QTest::mouseClick(f.settings->Command(1), Qt::LeftButton);
        QVERIFY(f.main->window()->isVisible());
        QVERIFY(!f.splash->isLoaded()); // no second splash
    }

    // Command 7 opens the email checker and Command 8 the system settings. The layout shown at
    // first is the fake display's starting mode, 1600 × 1200.
    void buttonsOpenTheirWindows()
    {
        SettingsFixture f;
        f.start();
        f.openByButton();
        QTest::mouseClick(f.settings->Command(7), Qt::LeftButton);
        QVERIFY(f.echecker->window() && f.echecker->window()->isVisible());
        QTest::mouseClick(f.settings->Command(8), Qt::LeftButton);
        QVERIFY(f.system->window() && f.system->window()->isVisible());
        QCOMPARE(f.system->window()->windowTitle(),
                 QStringLiteral("<-- Orvana --> System Settings"));
        QCOMPARE(f.system->shownLayout().outputs.first().current.size, QSize(1600, 1200));
        QVERIFY(!f.system->Picture1()->picture().isNull());
        // The settings stay open meanwhile, the main window closed.
        QVERIFY(f.settings->window()->isVisible());
        QVERIFY(!f.main->isLoaded());
        // Closed, the picture window is only hidden; shown again, it draws the new size.
        typeInto(f.settings->Combo1(), QStringLiteral("800 * 600"));
        // Command 5 applies 800 × 600 to the fake display before the picture window is closed and
        // shown again. The reused window must then draw the new current size.
        QTest::mouseClick(f.settings->Command(5), Qt::LeftButton);
        QPointer<QWidget> picture = f.system->window();
        picture->close();
        QVERIFY(f.system->isLoaded() && !picture->isVisible());
        QTest::mouseClick(f.settings->Command(8), Qt::LeftButton);
        // The same window comes back, so closing it only hid it.
        QCOMPARE(f.system->window(), picture.data());
        QCOMPARE(f.system->shownLayout().outputs.first().current.size, QSize(800, 600));
    }

    void resetSettingsLeadsThroughTheLanguageChooser()
    {
        SettingsFixture f;
        f.start(Language::Deutsch);
        f.set(keys::SectionStartup, keys::StartupStartpage, QStringLiteral("http://127.0.0.1/"));
        f.openByButton();
        // Reset sets the first-start flag to "Nej" and unloads both the dialog and the main
        // window. It then opens the language chooser, as at a first start.
        QTest::mouseClick(f.settings->Command(6), Qt::LeftButton);
        QCOMPARE(f.get(keys::SectionFirstStart, keys::FirstStartStartad), QStringLiteral("Nej"));
        QVERIFY(!f.settings->isLoaded());
        QVERIFY(!f.main->isLoaded());
        QVERIFY(f.chooser->window() && f.chooser->window()->isVisible());

        QTest::mouseClick(f.chooser->Label3(), Qt::LeftButton); // Svenska
        QTest::mouseClick(f.chooser->Label4(), Qt::LeftButton); // Continue
        // Continue in the chooser sets the flag back to "Ja" and resets the store for Svenska.
        // This reset is also what puts the default start page back.
        QCOMPARE(f.get(keys::SectionFirstStart, keys::FirstStartStartad), QStringLiteral("Ja"));
        QCOMPARE(f.get(keys::SectionStartup, keys::StartupStartpage),
                 QString::fromLatin1(kStartPage));
        QVERIFY(f.main->isLoaded());
        QCOMPARE(f.main->Label(5)->text(), QStringLiteral("Alternativ"));
        // Then the skin chooser, as at a first start; leaving it shows the main window.
        QVERIFY(f.selectSkin->window() && f.selectSkin->window()->isVisible());
        f.selectSkin->window()->close();
        QVERIFY(f.main->window()->isVisible());
    }

    // A typed size is only asked for when it matches one of the five entries exactly. Missing
    // spaces, a trailing space, "x" for "*", a size not listed and empty text all ask nothing. An
    // invalid QSize in the asked column marks those rows.
    void theResolutionComboComparesExactly_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QSize>("asked"); // invalid: nothing asked
        QTest::newRow("800 * 600") << "800 * 600" << QSize(800, 600);
        QTest::newRow("1280 * 1024") << "1280 * 1024" << QSize(1280, 1024);
        QTest::newRow("without spaces") << "800*600" << QSize();
        QTest::newRow("a space too many") << "800 * 600 " << QSize();
        QTest::newRow("x for *") << "800 x 600" << QSize();
        QTest::newRow("a size not listed") << "1600 * 1200" << QSize();
        QTest::newRow("empty") << "" << QSize();
    }

    void theResolutionComboComparesExactly()
    {
        QFETCH(QString, typed);
        QFETCH(QSize, asked);
        SettingsFixture f;
        f.start();
        f.openByButton();
        QVERIFY(activate(f.settings));
        typeInto(f.settings->Combo1(), typed);
        QCOMPARE(f.settings->Combo1()->currentText(), typed);
        QTest::mouseClick(f.settings->Command(5), Qt::LeftButton);
        if (asked.isValid()) {
            QCOMPARE(f.display.requests.size(), 1);
            QCOMPARE(f.display.requests.first().size, asked);
            // The request names the output by the screen that holds the dialog's window. The fake
            // display's current mode is then expected to take the asked size.
            QCOMPARE(f.display.requests.first().output, f.settings->window()->screen()->name());
            QCOMPARE(f.display.output.current.size, asked);
        } else {
            QVERIFY(f.display.requests.isEmpty());
        }
        // A typed size that matches nothing asks nothing and shows no message. The dialog stays
        // open in every row because Command 5 does not close it.
        QVERIFY(f.dialogs.shown.isEmpty());
        // Typing never adds to the list.
        QCOMPARE(f.settings->Combo1()->count(), 5);
        QVERIFY(f.settings->window()->isVisible());
    }

    void aPickFromTheListAppliesWithTheKeyboard()
    {
        SettingsFixture f;
        f.start();
        f.openByButton();
        QVERIFY(activate(f.settings));
        f.settings->Combo1()->setFocus(Qt::TabFocusReason);
        // Two Down presses move from index 0, "640 * 480", to index 2, "1024 * 768". The pick
        // changes the current text, but the display is only asked when Ok is pressed.
        QTest::keyClick(focused(), Qt::Key_Down);
        QTest::keyClick(focused(), Qt::Key_Down);
        QCOMPARE(f.settings->Combo1()->currentText(), QStringLiteral("1024 * 768"));
        QTest::keyClick(focused(), Qt::Key_Tab);
        QCOMPARE(focused(), f.settings->Command(5));
        QTest::keyClick(focused(), Qt::Key_Space);
        QCOMPARE(f.display.requests.size(), 1);
        QCOMPARE(f.display.requests.first().size, QSize(1024, 768));
        // Enter on the focused Ok applies there, and does not close the dialog.
        QTest::keyClick(focused(), Qt::Key_Return);
        QCOMPARE(f.display.requests.size(), 2);
        QVERIFY(f.settings->window()->isVisible());
    }

    // Both rows give the same message text and use "×" where the combo uses "*". One row asks for
    // a mode the fake display lacks; the other makes the fake display report that switching is not
    // supported.
    void aSizeTheDisplayCannotTakeIsSaid_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("notSupported");
        QTest::addColumn<QString>("message");
        QTest::newRow("no such mode")
            << "1152 * 864" << false << "This display cannot switch to 1152 × 864.";
        QTest::newRow("not X11") << "800 * 600" << true
                                 << "This display cannot switch to 800 × 600.";
    }

    void aSizeTheDisplayCannotTakeIsSaid()
    {
        QFETCH(QString, typed);
        QFETCH(bool, notSupported);
        QFETCH(QString, message);
        SettingsFixture f;
        f.display.notSupported = notSupported;
        f.start();
        f.openByButton();
        typeInto(f.settings->Combo1(), typed);
        QTest::mouseClick(f.settings->Command(5), Qt::LeftButton);
        // The request is still made, once. The fake display stays at 1600 × 1200, and exactly one
        // information dialog reports the failure.
        QCOMPARE(f.display.requests.size(), 1);
        QCOMPARE(f.display.output.current.size, QSize(1600, 1200));
        QCOMPARE(f.dialogs.shown.size(), 1);
        QCOMPARE(f.dialogs.shown.first().text, message);
        QCOMPARE(f.dialogs.shown.first().icon, DialogService::Icon::Information);
        QVERIFY(f.settings->window()->isVisible());
    }

    void offX11TheProgramCannotSwitch()
    {
        // Offscreen here, as on Wayland: the program's service refuses, and says so.
        const std::unique_ptr<DisplayModes> modes = XRandrDisplayModes::forApplication();
        // The real service is used here, under the offscreen platform, with an empty output name.
        // It answers NotSupported and reports no outputs at all.
        QCOMPARE(modes->switchTo(QString(), QSize(800, 600)).result,
                 DisplayModes::Result::NotSupported);
        QVERIFY(modes->layout().outputs.isEmpty());
    }

    void aSwitchKeepsTheDialogOnTheSmallerScreen()
    {
        SettingsFixture f;
        f.start();
        f.openByButton();
        QWidget *w = f.settings->window();
        // (1000, 700) lies wholly outside an 800 × 600 screen. After the switch, the window's
        // frame must lie inside that rectangle.
        w->move(1000, 700);
        typeInto(f.settings->Combo1(), QStringLiteral("800 * 600"));
        QTest::mouseClick(f.settings->Command(5), Qt::LeftButton);
        QVERIFY(QRect(0, 0, 800, 600).contains(w->frameGeometry()));
        QVERIFY(w->isVisible());
    }

    void theKeyboardWalksTheDialogInOrder()
    {
        SettingsFixture f;
        f.start();
        f.openByButton();
        QVERIFY(activate(f.settings));
        frmSettings *s = f.settings;
        // The first Tab press moves from Text1 to Option 1. The list ends with Text1 again, so the
        // walk covers one full cycle and proves that the order wraps.
        QCOMPARE(focused(), s->Text(1));
        // One radio button stands for its group; the arrows move within it.
        const QList<QWidget *> order{s->Option(1),  s->Text(2),    s->Text(3),    s->Text(4),
                                     s->Combo1(),   s->Command(5), s->Check(1),   s->Check(2),
                                     s->Check(3),   s->Slider1(),  s->Command(2), s->Command(3),
                                     s->Command(7), s->Command(8), s->Command(6), s->Command(1),
                                     s->Command(4), s->Text(1)};
        QList<QWidget *> walked;
        // Exactly one Tab is pressed per expected stop, so an extra or a missing stop shifts every
        // later entry and the comparison fails.
        for (qsizetype i = 0; i < order.size(); ++i) {
            QTest::keyClick(focused(), Qt::Key_Tab);
            walked << focused();
        }
        QCOMPARE(walked, order);
    }

    void enterIsOk_data()
    {
        QTest::addColumn<QString>("control");
        // The row names are object names. enterIsOk looks each control up by that name with
        // findChild.
        for (const char *name :
             {"Text1", "Text2", "Text3", "Text4", "Combo1", "Check1", "Slider1", "Option2"})
            QTest::newRow(name) << QString::fromLatin1(name);
    }

    void enterIsOk()
    {
        QFETCH(QString, control);
        SettingsFixture f;
        f.start();
        f.openByButton();
        QVERIFY(activate(f.settings));
        QWidget *widget = f.settings->window()->findChild<QWidget *>(control);
        QVERIFY(widget);
        widget->setFocus(Qt::TabFocusReason);
        // Space toggles Check1 and selects Option2, and gives the other controls a key press
        // before Return. typeInto then moves the focus to Text3, so the focus is set back on the
        // control before Return.
        QTest::keyClick(focused(), Qt::Key_Space); // a pick, where the control takes one
        typeInto(f.settings->Text(3), QStringLiteral("me@127.0.0.1"));
        widget->setFocus(Qt::TabFocusReason);
        QCOMPARE(focused(), widget);
        QTest::keyClick(focused(), Qt::Key_Return);
        QVERIFY(!f.settings->window()->isVisible());
        QCOMPARE(f.get(keys::SectionPostrel, keys::PostrelEmail), QStringLiteral("me@127.0.0.1"));
        QVERIFY(f.main->window()->isVisible());
        // Return from any of these controls, the combo included, saves and closes without asking
        // the display for a mode.
        QVERIFY(f.display.requests.isEmpty());
    }

    void thePictureShowsTheModesToScale()
    {
        // A single 800 × 600 output is drawn, with a second mode of 1600 × 1200. The current mode
        // is half as wide and half as high as the largest.
        DisplayLayout layout;
        layout.screenSize = QSize(800, 600);
        DisplayOutput output;
        output.name = QStringLiteral("DP-1");
        output.geometry = QRect(0, 0, 800, 600);
        output.current = {QSize(800, 600), 60};
        output.modes = {{QSize(1600, 1200), 60}, output.current};
        layout.outputs = {output};
        const QSize size(480, 320);
        QWidget probe;
        const QImage picture = drawDisplayModes(layout, size, probe.palette(), probe.font());
        QCOMPARE(picture.size(), size);

        // The filled size is a quarter of the largest, from the same corner.
        const QRect current = currentModeRect(layout, size, probe.font(), 0);
        QVERIFY(current.isValid());
        const QPoint inside = current.topLeft() + QPoint(current.width() / 4, current.height() / 4);
        const QPoint outside =
            current.bottomRight() + QPoint(current.width() / 2, current.height() / 2);
        QVERIFY(QRect(QPoint(), size).contains(outside));
        const QColor base = probe.palette().color(QPalette::Base);
        QVERIFY(picture.pixelColor(inside) != base);
        QCOMPARE(picture.pixelColor(outside), base);

        // Without outputs: the heading only, nothing filled.
        const QImage unread =
            drawDisplayModes({QSize(800, 600), {}, {}}, size, probe.palette(), probe.font());
        QCOMPARE(unread.pixelColor(inside), base);
    }
};

// QTEST_MAIN creates the QApplication and runs every private slot in order. The .moc include is
// needed because the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TestSettingsDialog)
#include "tst_settingsdialog.moc"
