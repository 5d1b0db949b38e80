// The user's way to the player and to printing, in the whole main window with real engine
// pages against a server on 127.0.0.1: from the menu bar to a MIDI file played to its end,
// and to two copies of a page printed in landscape from the page's context menu.
#include "BrowserPage.h"
#include "FormRegistry.h"
#include "FrmLoading.h"
#include "FrmMain.h"
#include "FrmMidiPlayer.h"
#include "FrmPrintSett.h"
#include "LocalHttpServer.h"
#include "MediaControl.h"
#include "MediaFiles.h"
#include "PdfPages.h"
#include "ScriptedDialogs.h"
#include "SettingKeys.h"
#include "SettingsStore.h"
#include "WebEngineBrowserPageFactory.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPrintDialog>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QWebEngineView>

using namespace orvana;
using namespace orvana::test;

// Slots run in declaration order against one main window; initTestCase already shows it with page
// 1 loaded, and the tests then reach each form only through the menu bar.
class TestMediaPrint : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        // Points the XDG data and cache folders into m_dir before the factory and the forms are
        // made, so the paths resolved from these variables fall under the temporary folder.
        qputenv("XDG_DATA_HOME", QFile::encodeName(m_dir.filePath("xdg-data")));
        qputenv("XDG_CACHE_HOME", QFile::encodeName(m_dir.filePath("xdg-cache")));
        QVERIFY(m_server.listen(QHostAddress::LocalHost));
        m_store = std::make_unique<SettingsStore>(m_dir.filePath(QStringLiteral("settings.db")));
        m_pages = std::make_unique<WebEngineBrowserPageFactory>(m_dir.filePath("data"));
        m_registry = std::make_unique<FormRegistry>(*m_store, m_dialogs, m_pages.get());
        m_main = &m_registry->add(std::make_unique<frmMain>(*m_registry));
        m_registry->add(std::make_unique<frmLoading>(*m_registry));
        // The player and print-settings forms are registered up front, so the menu items can open
        // them; the raw pointers stay owned by the registry.
        m_player = &m_registry->add(std::make_unique<frmMidiPlayer>(*m_registry));
        m_printSett = &m_registry->add(std::make_unique<frmPrintSett>(*m_registry));
        // The print test expects the copies chosen in frmPrintSett to show up in the page's print
        // dialog; this call hands the main form's CommonDialog1 to the factory for that.
        m_pages->setPrintSettings(&m_main->CommonDialog1);
        m_store->SaveSetting(kApplication, keys::SectionFirstStart, keys::FirstStartStartad,
                             QStringLiteral("Ja"));
        m_store->SaveSetting(kApplication, keys::SectionStartup, keys::StartupStartpage,
                             url("/short"));

        m_main->Load();
        if (Form *splash = m_registry->find(QStringLiteral("frmLoading")))
            splash->Unload();
        m_main->Show();
        // Clicks and key presses only reach a window that is mapped, so the test waits for it to
        // be exposed.
        QVERIFY(QTest::qWaitForWindowExposed(m_main->window()));
        QTRY_COMPARE_WITH_TIMEOUT(m_main->WebBrowser(1)->LocationURL(), url("/short"), 20000);
    }

    void cleanupTestCase() { m_registry.reset(); }

    void midiFilePlaysFromTheAccessoriesMenu()
    {
        const QString file = m_dir.filePath(QStringLiteral("tune.mid"));
        // Writes a small MIDI file into m_dir; the test stops if it cannot be written.
        QVERIFY(writeMidiFile(file, {60, 64, 67, 72}));
        chooseFromMenu(QStringLiteral("accessories"), QStringLiteral("midiplayer"));
        QTRY_VERIFY(m_player->isLoaded() && m_player->window()->isVisible());
        MediaControl *control = m_player->MMControl1();
        // Play must stay disabled until a file has been opened.
        QVERIFY(!control->button(MediaControl::Play)->isEnabled());

        // The file answer is queued before Eject is clicked, because the click opens the file
        // dialog and the scripted dialogs answer from this queue.
        m_dialogs.fileAnswers.push_back(file);
        QTest::mouseClick(control->button(MediaControl::Eject), Qt::LeftButton);
        // The filter shown as selected in the last dialog must be the MIDI one.
        QCOMPARE(m_dialogs.shown.last().filters.value(m_dialogs.shown.last().selectedFilter),
                 QStringLiteral("Midi(*.mid)"));
        QCOMPARE(m_player->window()->width(), 111);
        QToolButton *play = control->button(MediaControl::Play);
        QVERIFY(play->isEnabled() && play->isVisible());

        // The spy is made before Play is clicked, so a Done signal that comes quickly is not
        // missed.
        QSignalSpy done(control, &MediaControl::Done);
        QTest::mouseClick(play, Qt::LeftButton);
        auto *time = control->findChild<QLabel *>(QStringLiteral("TimeDisplay"));
        // The time label reads "a / b" once playback runs; 15 s allows for the player to start.
        QTRY_VERIFY_WITH_TIMEOUT(time->isVisible() && time->text().contains(" / "), 15000);
        QVERIFY(done.wait(20000));
        // After Done, the position must have reached the full length, and the label must read what
        // timeText gives for that position.
        QCOMPARE(control->position(), control->length());
        QCOMPARE(time->text(), control->timeText());
        m_player->window()->close();
        QVERIFY(!m_player->window()->isVisible());
    }

    void twoCopiesInLandscapeFromThePagesMenu()
    {
        // Printer > Settings: two copies, landscape picked from the list, OK.
        chooseFromMenu(QStringLiteral("printer"), QStringLiteral("printsett"));
        QTRY_VERIFY(m_printSett->isLoaded() && m_printSett->window()->isVisible());
        // Makes the settings window active, so the clicks and keys below go to it and not to the
        // main window.
        QApplication::setActiveWindow(m_printSett->window());
        QLineEdit *copies = m_printSett->Text1();
        QTest::mouseClick(copies, Qt::LeftButton);
        QTRY_COMPARE(QApplication::focusWidget(), copies);
        // Ctrl+A selects the text already in the field, so the typed "2" replaces it instead of
        // being added to it.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("2"));
        QComboBox *orientation = m_printSett->Combo1();
        orientation->showPopup(); // as its arrow does
        QAbstractItemView *list = orientation->view();
        QTRY_VERIFY(list->isVisible());
        // Clicks the centre of row 0 in the open list; the check below shows that row 0 is
        // Landscape.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          list->visualRect(orientation->model()->index(0, 0)).center());
        QTRY_COMPARE(orientation->currentText(), QStringLiteral("Landscape"));
        // Command1 is the confirm button, and clicking it must close the settings window.
        QTest::mouseClick(m_printSett->Command1(), Qt::LeftButton);
        QVERIFY(!m_printSett->window()->isVisible());

        // The page's own menu: Print...
        QApplication::setActiveWindow(m_main->window());
        auto *view = m_main->WebBrowser(1)->widget()->findChild<QWebEngineView *>();
        QVERIFY(view);
        // Without this, the right click could be dropped by a page that has not yet painted.
        QVERIFY(pageTakesInput(view));
        QTest::mouseClick(view->focusProxy(), Qt::RightButton, {}, QPoint(400, 300));
        QMenu *menu = nullptr;
        // The context menu is created as a child of the view; the assignment inside the check
        // keeps the menu for the next steps.
        QTRY_VERIFY((menu = view->findChild<QMenu *>()) && menu->isVisible());
        // The Print item is found by its object name, printAction.
        QAction *print = menu->findChild<QAction *>(QStringLiteral("printAction"));
        QVERIFY(print);
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(print).center());

        // The system's print dialog, with the two copies; print to a file.
        QPrintDialog *dialog = nullptr;
        // The print dialog is created as a child of the view, and it may take a moment to appear.
        QTRY_VERIFY((dialog = view->findChild<QPrintDialog *>()) && dialog->isVisible());
        // The copies chosen in frmPrintSett must have reached the dialog's copies spin box.
        QCOMPARE(dialog->findChild<QSpinBox *>(QStringLiteral("copies"))->value(), 2);
        auto *fileName = dialog->findChild<QLineEdit *>(QStringLiteral("filename"));
        QVERIFY(fileName && fileName->isVisible());
        const QString pdf = m_dir.filePath(QStringLiteral("page.pdf"));
        QApplication::setActiveWindow(dialog);
        QTest::mouseClick(fileName, Qt::LeftButton);
        QTRY_COMPARE(QApplication::focusWidget(), fileName);
        // Selects any name already in the field, so the typed path replaces it.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(QApplication::focusWidget(), pdf);
        QPushButton *printButton = nullptr;
        // Button texts can carry an & for a keyboard shortcut, so it is removed before comparing;
        // only visible buttons are considered.
        for (QPushButton *button : dialog->findChildren<QPushButton *>())
            if (button->isVisible() && button->text().remove('&') == QLatin1String("Print"))
                printButton = button;
        QVERIFY(printButton);
        // printFinished carries whether printing succeeded; its first argument is checked below.
        QSignalSpy printed(view, &QWebEngineView::printFinished);
        QTest::mouseClick(printButton, Qt::LeftButton);
        QVERIFY(printed.wait(20000));
        QCOMPARE(printed.first().first().toBool(), true);

        // Two sheets are expected, one per copy, and each must be wider than it is tall, that is,
        // landscape.
        const QList<QSizeF> sheets = pdfPageSizes(pdf);
        QCOMPARE(sheets.size(), 2);
        for (const QSizeF &sheet : sheets)
            QVERIFY2(sheet.width() > sheet.height() && sheet.height() > 500,
                     qPrintable(QStringLiteral("%1 x %2").arg(sheet.width()).arg(sheet.height())));
    }

private:
    QString url(const char *path) const
    {
        return QStringLiteral("http://127.0.0.1:%1%2")
            .arg(m_server.serverPort())
            .arg(QLatin1String(path));
    }

    /// Opens the main window's menu @p menuName from its bar and clicks its item @p itemName.
    void chooseFromMenu(const QString &menuName, const QString &itemName)
    {
        // The menu bar belongs to mainWindow(), which is what the click coordinates are taken
        // from.
        QMainWindow *window = m_main->mainWindow();
        QApplication::setActiveWindow(window);
        QMenuBar *bar = window->menuBar();
        auto *menu = window->findChild<QMenu *>(menuName);
        QVERIFY(menu);
        // Clicks the centre of the menu's title in the bar, the way a user opens the menu.
        QTest::mouseClick(bar, Qt::LeftButton, {},
                          bar->actionGeometry(menu->menuAction()).center());
        QTRY_VERIFY(menu->isVisible());
        // The item is looked up by name on the main form, then clicked inside the menu that is
        // open.
        QAction *item = m_main->menuItem(itemName);
        QVERIFY(item);
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(item).center());
        // Waits until the menu has closed, so the item's action has been delivered before the
        // caller goes on.
        QTRY_VERIFY(!menu->isVisible());
    }

    /// The engine drops pointer input until the document has painted: move over the page's
    /// link until its address shows, so the next click counts.
    bool pageTakesInput(QWebEngineView *view)
    {
        // StatusTextChange is collected directly from page 1, because this form has no status bar
        // in play here.
        QString status;
        auto connection = connect(m_main->WebBrowser(1), &BrowserPage::StatusTextChange, this,
                                  [&status](const QString &text) { status = text; });
        int step = 0;
        const bool ready = QTest::qWaitFor(
            [&] {
                // Page 1 shows /short, whose link at kNextLink leads to /two; seeing that address
                // means the engine now takes pointer input.
                if (status == url("/two"))
                    return true;
                m_main->window()->raise();
                // The one-pixel alternation from ++step % 2 makes each call a real move.
                QTest::mouseMove(view->focusProxy(), kNextLink + QPoint(++step % 2, 0));
                return false;
            },
            15000);
        // The lambda writes into the local status by reference, so it must be disconnected before
        // this function returns.
        disconnect(connection);
        if (ready) // off the link again, so the right click is on the page itself
            QTest::mouseMove(view->focusProxy(), QPoint(400, 300));
        return ready;
    }

    // Receives the settings, the engine data, the XDG folders, tune.mid and page.pdf, and is
    // removed when the test ends.
    QTemporaryDir m_dir;
    TinyHttpServer m_server;
    ScriptedDialogs m_dialogs;
    std::unique_ptr<SettingsStore> m_store;
    std::unique_ptr<WebEngineBrowserPageFactory> m_pages;
    std::unique_ptr<FormRegistry> m_registry;
    frmMain *m_main = nullptr;
    frmMidiPlayer *m_player = nullptr;
    frmPrintSett *m_printSett = nullptr;
};

QTEST_MAIN(TestMediaPrint)
#include "tst_media_print.moc"
