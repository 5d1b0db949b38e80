// The Printer menu: Print's message, and the print settings window with its copies and
// orientation kept on the main window for the run.
#include "FrmPrintSett.h"
#include "shell/ShellFixture.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace orvana;
using namespace orvana::test;

namespace {

// The settings form is registered first. The shell is then started, the main window loaded and the
// splash unloaded, so each test begins with the main window up and the settings form not yet
// loaded.
struct PrintFixture : ShellFixture
{
    PrintFixture()
    {
        settings = &registry->add(std::make_unique<frmPrintSett>(*registry));
        normalStart();
        main->Load();
        splash->Unload();
    }

    void openSettings()
    {
        // QVERIFY inside a void helper only returns from the helper. A failure here is still
        // recorded, but the test body goes on.
        main->menuItem(QStringLiteral("printsett"))->trigger();
        QVERIFY(settings->window()->isVisible());
        // Making the window active lets setFocus and the key clicks in retype reach its widgets.
        QApplication::setActiveWindow(settings->window());
    }
    /// Types @p text over what the box holds, as a user does, into the focused widget.
    static void retype(QWidget *box, const QString &text)
    {
        // Focus arrives through events, so it is polled until the box holds it before any key is
        // sent. Ctrl+A then Delete empties the box. keyClicks types one character at a time, so
        // every intermediate text fires the form's change handling.
        box->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), box);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Delete);
        QTest::keyClicks(QApplication::focusWidget(), text);
    }
    QComboBox *orientationEdit() const { return settings->Combo1(); }
    // The settings form keeps its values in the main window's CommonDialog1, so these read the
    // effect of typing, not the widgets.
    qint16 copies() const { return main->CommonDialog1.Copies; }
    qint16 orientation() const { return main->CommonDialog1.Orientation; }

    frmPrintSett *settings = nullptr;
};

} // namespace

class TestPrintSett : public QObject
{
    Q_OBJECT

private slots:
    // Print does nothing but show its message, each time it is triggered. The stored values stay
    // as set, and the settings form is never loaded.
    void printOnlyTellsWhereToPrint()
    {
        PrintFixture f;
        // Non-default values are set first, so the checks below show that Print leaves them alone.
        f.main->CommonDialog1 = {3, PrintSettings::Landscape};
        QAction *print = f.main->menuItem(QStringLiteral("print"));
        QCOMPARE(print->text(), QStringLiteral("Print"));
        print->trigger();
        print->trigger();
        QCOMPARE(f.dialogs.shown.size(), 2);
        for (const auto &box : f.dialogs.shown) {
            QCOMPARE(box.kind, QStringLiteral("message"));
            QCOMPARE(box.text,
                     QStringLiteral("Right click on the browser window and press print!"));
            QCOMPARE(box.title, QStringLiteral("Print"));
            QCOMPARE(box.icon, DialogService::Icon::Information);
        }
        QCOMPARE(f.copies(), 3);
        QCOMPARE(f.orientation(), PrintSettings::Landscape);
        QVERIFY(!f.settings->isLoaded());
    }

    void windowAsDesigned()
    {
        PrintFixture f;
        QCOMPARE(f.main->menuItem(QStringLiteral("printsett"))->text(), QStringLiteral("Settings"));
        f.openSettings();
        QWidget *w = f.settings->window();
        QCOMPARE(w->windowTitle(), QStringLiteral("<--Orvana--> Printer Settings"));
        QCOMPARE(f.settings->Label1()->text(), QStringLiteral("Copies"));
        QCOMPARE(f.settings->Label2()->text(), QStringLiteral("Orientation"));
        QCOMPARE(f.settings->Text1()->text(), QStringLiteral("1"));
        QCOMPARE(f.settings->Command1()->text(), QStringLiteral("OK"));
        QCOMPARE(f.settings->Text1()->accessibleName(), QStringLiteral("Copies"));
        QCOMPARE(f.settings->Combo1()->accessibleName(), QStringLiteral("Orientation"));
        // The list holds the two words, the box itself starts empty.
        QComboBox *combo = f.settings->Combo1();
        QVERIFY(combo->isEditable());
        QCOMPARE(combo->count(), 2);
        QCOMPARE(combo->itemText(0), QStringLiteral("Landscape"));
        QCOMPARE(combo->itemText(1), QStringLiteral("Portrait"));
        // Although the combo holds two items, it starts with no current text.
        QCOMPARE(combo->currentText(), QString());
        // Loading changed nothing yet.
        QCOMPARE(f.copies(), 1);
        QCOMPARE(f.orientation(), PrintSettings::Portrait);
        // Every control is whole inside the window.
        for (QWidget *child : w->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
            QVERIFY2(w->rect().contains(child->geometry()), qPrintable(child->objectName()));
        QCOMPARE(w->findChild<QLineEdit *>(QStringLiteral("Text1")), f.settings->Text1());
        QCOMPARE(w->findChild<QComboBox *>(QStringLiteral("Combo1")), combo);
    }

    // Only the exact text "Landscape" gives Landscape. Any other text, including other cases, a
    // trailing space, a prefix or an empty box, gives Portrait.
    void orientationFollowsTheExactText_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("orientation");
        QTest::newRow("Landscape") << "Landscape" << int(PrintSettings::Landscape);
        QTest::newRow("Portrait") << "Portrait" << int(PrintSettings::Portrait);
        QTest::newRow("lower case") << "landscape" << int(PrintSettings::Portrait);
        QTest::newRow("upper case") << "LANDSCAPE" << int(PrintSettings::Portrait);
        QTest::newRow("trailing space") << "Landscape " << int(PrintSettings::Portrait);
        QTest::newRow("part of it") << "Land" << int(PrintSettings::Portrait);
        QTest::newRow("anything else") << "sideways" << int(PrintSettings::Portrait);
        QTest::newRow("emptied") << "" << int(PrintSettings::Portrait);
    }

    void orientationFollowsTheExactText()
    {
        QFETCH(QString, typed);
        QFETCH(int, orientation);
        PrintFixture f;
        f.openSettings();
        // Without a completer, typing "Land" is not completed inline to "Landscape", so each row's
        // text reaches the form exactly.
        f.settings->Combo1()->setCompleter(nullptr); // typed exactly as given, no completion
        // Setting Landscape first means every Portrait row shows a change back, not just the
        // starting value.
        PrintFixture::retype(f.orientationEdit(), QStringLiteral("Landscape"));
        QCOMPARE(f.orientation(), PrintSettings::Landscape);
        PrintFixture::retype(f.orientationEdit(), typed);
        // This confirms the combo kept exactly what was typed before the orientation is checked.
        QCOMPARE(f.settings->Combo1()->currentText(), typed);
        QCOMPARE(f.orientation(), orientation);
        // Editing the orientation never touches the copies.
        QCOMPARE(f.copies(), 1);
    }

    void pickingFromTheListSetsTheOrientation()
    {
        PrintFixture f;
        f.openSettings();
        QComboBox *combo = f.settings->Combo1();
        combo->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), combo);
        // The first Down selects item 0 and the second selects item 1. Each selection must update
        // the orientation at once.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
        QCOMPARE(combo->currentText(), QStringLiteral("Landscape"));
        QCOMPARE(f.orientation(), PrintSettings::Landscape);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
        QCOMPARE(combo->currentText(), QStringLiteral("Portrait"));
        QCOMPARE(f.orientation(), PrintSettings::Portrait);

        // With the pointer, from the open list.
        combo->showPopup();
        QAbstractItemView *list = combo->view();
        QTRY_VERIFY(list->isVisible());
        // Rows are placed in the view's coordinates, and item views take mouse input on their
        // viewport. That is why the click lands on the viewport at the centre of row 0.
        const QRect landscape = list->visualRect(combo->model()->index(0, 0));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, landscape.center());
        // The popup closes and applies the choice through events, so the text is polled.
        QTRY_COMPARE(combo->currentText(), QStringLiteral("Landscape"));
        QCOMPARE(f.orientation(), PrintSettings::Landscape);
        // Enter in the box does not add to the list.
        QTest::keyClick(combo->lineEdit(), Qt::Key_Return);
        QCOMPARE(combo->count(), 2);
    }

    void copiesTakeWholeNumbersFromOneTo999_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("copies");
        QTest::addColumn<bool>("marked");
        // Each row types over "4", key by key: every change counts, so what is left is the
        // last text on the way that was a valid number.
        QTest::newRow("two") << "2" << 2 << false;
        QTest::newRow("the most") << "999" << 999 << false;
        // Spaces on either side of the digits are accepted.
        QTest::newRow("spaces around") << " 3 " << 3 << false;
        // "0" is rejected, then "07" is read as 7.
        QTest::newRow("leading zero") << "07" << 7 << false;
        // The box is emptied before "0" is typed, and neither the empty text nor "0" is a valid
        // number, so the earlier 4 stays, with the mark.
        QTest::newRow("nought") << "0" << 4 << true;
        // Typing goes "1", "10", "100", then "1000", which is over 999. The last valid value, 100,
        // is kept, and the box is marked.
        QTest::newRow("one too many") << "1000" << 100 << true;
        // "7", "70" and "700" are accepted. "7000" is already over 999, so the value stops at 700.
        QTest::newRow("beyond 16 bits") << "70000" << 700 << true;
        // Neither "-" nor "-2" is a valid number, so nothing after the 4 is taken.
        QTest::newRow("negative") << "-2" << 4 << true;
        // "2" is accepted, but "2." and "2.5" are not, leaving 2.
        QTest::newRow("a fraction") << "2.5" << 2 << true;
        QTest::newRow("letters") << "two" << 4 << true;
        QTest::newRow("empty") << "" << 4 << true;
    }

    void copiesTakeWholeNumbersFromOneTo999()
    {
        QFETCH(QString, typed);
        QFETCH(int, copies);
        QFETCH(bool, marked);
        PrintFixture f;
        f.openSettings();
        QLineEdit *text1 = f.settings->Text1();
        // The base colour is read before any typing, as the look of an unmarked box.
        const QColor plain = text1->palette().color(QPalette::Base);
        PrintFixture::retype(text1, QStringLiteral("4"));
        QCOMPARE(f.copies(), 4);
        PrintFixture::retype(text1, typed);
        QCOMPARE(text1->text(), typed);
        QCOMPARE(f.copies(), copies);
        QCOMPARE(f.settings->copiesMarked(), marked);
        // A mark shows in two ways, a changed base colour and a non-empty tooltip, and both must
        // follow copiesMarked().
        QCOMPARE(text1->palette().color(QPalette::Base) != plain, marked);
        QCOMPARE(text1->toolTip().isEmpty(), !marked);
        // Editing the copies never touches the orientation.
        QCOMPARE(f.orientation(), PrintSettings::Portrait);

        // A valid number afterwards clears the mark.
        PrintFixture::retype(text1, QStringLiteral("5"));
        QCOMPARE(f.copies(), 5);
        QVERIFY(!f.settings->copiesMarked());
        QCOMPARE(text1->palette().color(QPalette::Base), plain);
    }

    // Each row is one way the window can go away. None of them may undo what was typed.
    void okHidesAndTheValuesLastTheRun_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("OK clicked") << "click";
        QTest::newRow("Enter in Copies") << "enter";
        QTest::newRow("Escape") << "escape";
        QTest::newRow("close box") << "close";
    }

    void okHidesAndTheValuesLastTheRun()
    {
        QFETCH(QString, how);
        PrintFixture f;
        f.openSettings();
        QWidget *window = f.settings->window();
        PrintFixture::retype(f.settings->Text1(), QStringLiteral("2"));
        PrintFixture::retype(f.orientationEdit(), QStringLiteral("Landscape"));
        if (how == "click") {
            QTest::mouseClick(f.settings->Command1(), Qt::LeftButton);
        } else if (how == "close") {
            window->close();
        } else {
            // The copies are typed again so that focus sits in Text1 and the key goes there.
            // Retyping "2" leaves the value unchanged.
            PrintFixture::retype(f.settings->Text1(), QStringLiteral("2"));
            QTest::keyClick(QApplication::focusWidget(),
                            how == "enter" ? Qt::Key_Return : Qt::Key_Escape);
        }
        // The window is only hidden; the form stays loaded.
        QVERIFY(!window->isVisible());
        QVERIFY(f.settings->isLoaded());
        // The values were taken while typing, so they survive even Escape or the close box.
        QCOMPARE(f.copies(), 2);
        QCOMPARE(f.orientation(), PrintSettings::Landscape);

        // Shown again, it is the same window with what was typed in it.
        f.openSettings();
        // Reopening shows the same window object, not a new one.
        QCOMPARE(f.settings->window(), window);
        QCOMPARE(f.settings->Text1()->text(), QStringLiteral("2"));
        QCOMPARE(f.settings->Combo1()->currentText(), QStringLiteral("Landscape"));

        // The main window keeps them when it is made again, as the settings dialog does.
        f.main->Unload();
        // Unloading and reloading the main window must keep the values for the rest of the run.
        f.main->Load();
        QCOMPARE(f.copies(), 2);
        QCOMPARE(f.orientation(), PrintSettings::Landscape);
    }

    void aNewRunStartsAtOneCopyInPortrait()
    {
        PrintFixture f;
        QCOMPARE(f.copies(), 1);
        QCOMPARE(f.orientation(), PrintSettings::Portrait);
        // Nothing of it is in the store.
        f.openSettings();
        // The application's entries are counted once the form is open, so only the typing and OK
        // below can change the count.
        const auto before = f.store->entries(kApplication).size();
        PrintFixture::retype(f.settings->Text1(), QStringLiteral("6"));
        PrintFixture::retype(f.orientationEdit(), QStringLiteral("Landscape"));
        QTest::mouseClick(f.settings->Command1(), Qt::LeftButton);
        QCOMPARE(f.store->entries(kApplication).size(), before);
        // No entry may hold the typed values. On failure, the section and key of the entry are
        // shown.
        for (const auto &entry : f.store->entries(kApplication))
            QVERIFY2(entry.value != QLatin1String("6") && entry.value != QLatin1String("Landscape"),
                     qPrintable(entry.section + "/" + entry.key));
    }
};

QTEST_MAIN(TestPrintSett)
#include "tst_printsett.moc"
