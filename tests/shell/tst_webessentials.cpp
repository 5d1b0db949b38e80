// The main window's side of new windows, find, zoom, downloads and kept pages, with fake
// pages: which page a new window lands in, the find box's keys, zoom steps kept per page,
// the download indicators, and the pages reopened after a re-creation or an interrupted run.
#include "FindBox.h"
#include "KeptPages.h"
#include "ModBlandat.h"
#include "PageRules.h"
#include "PictureBox.h"
#include "ShellFixture.h"
#include "StatusBar.h"

#include <QApplication>
#include <QComboBox>
#include <QProgressBar>
#include <QTest>

using namespace orvana;
using namespace orvana::test;

namespace {

struct Essentials : ShellFixture
{
    Essentials()
    {
        normalStart();
        set(keys::SectionStartup, keys::StartupStartpage, QStringLiteral("http://start.test/"));
        main->Load();
        splash->Unload();
    }
    FakeBrowserPage *page(int n) const { return pages.page(n); }
    QStringList history() const
    {
        QStringList items;
        for (int i = 0; i < main->cboAddress()->count(); ++i)
            items << main->cboAddress()->itemText(i);
        return items;
    }
    /// Shows the window and returns the widget that has the keyboard.
    QWidget *focused()
    {
        main->Show();
        main->window()->activateWindow();
        if (!QTest::qWaitForWindowActive(main->window()))
            return nullptr;
        return QApplication::focusWidget();
    }
};

FileDownload download(quint32 id, const QString &name, qint64 received, qint64 total,
                      FileDownload::State state = FileDownload::State::Running,
                      const QString &error = QString())
{
    FileDownload d;
    d.id = id;
    d.fileName = name;
    d.path = QStringLiteral("/home/me/Downloads/") + name;
    d.receivedBytes = received;
    d.totalBytes = total;
    d.state = state;
    d.error = error;
    return d;
}

} // namespace

class TestWebEssentials : public QObject
{
    Q_OBJECT

private slots:
    void newWindowLandsInOneOfTheSixPages_data()
    {
        QTest::addColumn<QList<int>>("navigated");
        QTest::addColumn<int>("active"); // 0: the bookmark panel is open, page 2 was on view
        QTest::addColumn<int>("target");
        QTest::newRow("the first page that never navigated") << QList<int>{1} << 1 << 2;
        QTest::newRow("a gap among navigated pages") << QList<int>{1, 2, 3, 5, 6} << 6 << 4;
        QTest::newRow("all navigated: the page after the active one")
            << QList<int>{1, 2, 3, 4, 5, 6} << 3 << 4;
        QTest::newRow("all navigated: after page 6 comes page 1")
            << QList<int>{1, 2, 3, 4, 5, 6} << 6 << 1;
        QTest::newRow("bookmark panel open: after the page last on view")
            << QList<int>{1, 2, 3, 4, 5, 6} << 0 << 3;
    }

    void newWindowLandsInOneOfTheSixPages()
    {
        QFETCH(QList<int>, navigated);
        QFETCH(int, active);
        QFETCH(int, target);
        Essentials e;
        for (int n : navigated)
            e.page(n)->url = QStringLiteral("http://%1.test/").arg(n);
        if (active == 0) {
            e.main->tabClick(2);
            e.main->Label12_Click();
        } else {
            e.main->tabClick(active);
        }
        const int asking = active == 0 ? 2 : active;
        emit e.page(asking)->newWindowRequested(QStringLiteral("http://new.test/"));

        QCOMPARE(e.page(target)->navigated.last(), QStringLiteral("http://new.test/"));
        for (int n = 1; n <= 6; ++n)
            if (n != target)
                QVERIFY(!e.page(n)->navigated.contains(QStringLiteral("http://new.test/")));
        // Selected as a tab click selects it.
        QCOMPARE(e.main->Aktiv_Web, QString::number(target));
        QVERIFY(e.main->Picture(tabBoxNumber(target))->isHidden());
        QVERIFY(!e.main->WebBrowser(target)->widget()->isHidden());
        QVERIFY(e.main->Frame1()->isHidden());
        QVERIFY(e.main->cboAddress()->isEnabled());
        QCOMPARE(e.main->cboAddress()->currentText(), e.page(target)->url);
    }

    void findBoxKeys()
    {
        Essentials e;
        FakeBrowserPage *p = e.page(1);
        p->completeLoad(QStringLiteral("http://words.test/"));
        QWidget *focus = e.focused();
        QVERIFY(focus);
        QTest::keyClick(focus, Qt::Key_F, Qt::ControlModifier);
        FindBox *box = e.main->findBox();
        QVERIFY(box->isVisible());
        QCOMPARE(QApplication::focusWidget(), box);
        QCOMPARE(box->accessibleName(), QStringLiteral("Find in page"));
        // Over the page on view.
        QVERIFY(p->widget()->geometry().contains(box->geometry()));

        p->calls.clear();
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("fox"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Enter, Qt::ShiftModifier);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F3);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F3, Qt::ShiftModifier);
        QCOMPARE(p->calls,
                 (QStringList{"findText f", "findText fo", "findText fox", "findText fox",
                              "findText fox backward", "findText fox", "findText fox backward"}));

        // "not found" shows in the box for the text it holds; a late answer for an older
        // text changes nothing.
        emit p->findTextResult(QStringLiteral("fox"), false);
        QVERIFY(box->showsNotFound());
        emit p->findTextResult(QStringLiteral("fo"), true);
        QVERIFY(box->showsNotFound());
        emit p->findTextResult(QStringLiteral("fox"), true);
        QVERIFY(!box->showsNotFound());
        QVERIFY(e.dialogs.shown.isEmpty());

        // Escape closes the box and clears the marks; it does not stop the page.
        p->calls.clear();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QVERIFY(box->isHidden());
        QCOMPARE(p->calls, QStringList{"findText "});

        // F3 with the box closed opens it again and looks for the same text.
        p->calls.clear();
        QTest::keyClick(e.main->window(), Qt::Key_F3);
        QVERIFY(box->isVisible());
        QCOMPARE(p->calls, QStringList{"findText fox"});

        // Another tab: the box goes, with the marks it left.
        e.main->tabClick(2);
        QVERIFY(box->isHidden());
        QCOMPARE(p->calls.last(), QStringLiteral("findText "));

        // With no page active (the bookmark panel) there is nothing to find in.
        e.main->Label12_Click();
        QTest::keyClick(e.main->window(), Qt::Key_F, Qt::ControlModifier);
        QVERIFY(box->isHidden());
    }

    void zoomSteps_data()
    {
        QTest::addColumn<double>("factor");
        QTest::addColumn<int>("direction");
        QTest::addColumn<double>("next");
        QTest::newRow("100 % up") << 1.0 << 1 << 1.1;
        QTest::newRow("100 % down") << 1.0 << -1 << 0.9;
        QTest::newRow("between steps up") << 1.2 << 1 << 1.25;
        QTest::newRow("between steps down") << 1.2 << -1 << 1.1;
        QTest::newRow("500 % is the largest") << 5.0 << 1 << 5.0;
        QTest::newRow("25 % is the smallest") << 0.25 << -1 << 0.25;
        QTest::newRow("400 % up") << 4.0 << 1 << 5.0;
        QTest::newRow("reset") << 3.0 << 0 << 1.0;
    }

    void zoomSteps()
    {
        QFETCH(double, factor);
        QFETCH(int, direction);
        QFETCH(double, next);
        QCOMPARE(nextZoomFactor(factor, direction), next);
    }

    void zoomKeysActOnTheActivePageForTheRun()
    {
        Essentials e;
        QWidget *focus = e.focused();
        QVERIFY(focus);
        QTest::keyClick(focus, Qt::Key_Plus, Qt::ControlModifier);
        QCOMPARE(e.page(1)->zoom, 1.1);
        QCOMPARE(e.main->StatusBar1()->panelText(3), QStringLiteral("Zoom: 110 %"));
        for (int i = 0; i < 3; ++i)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Minus, Qt::ControlModifier);
        QCOMPARE(e.page(1)->zoom, 0.8);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_0, Qt::ControlModifier);
        QCOMPARE(e.page(1)->zoom, 1.0);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Equal, Qt::ControlModifier);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Equal, Qt::ControlModifier);
        QCOMPARE(e.page(1)->zoom, 1.25);

        e.main->tabClick(3);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Minus, Qt::ControlModifier);
        QCOMPARE(e.page(3)->zoom, 0.9);
        QCOMPARE(e.page(1)->zoom, 1.25);

        // The pages of a window made again keep the run's zoom.
        e.main->Unload();
        e.main->Load();
        QCOMPARE(e.page(1)->zoom, 1.25);
        QCOMPARE(e.page(3)->zoom, 0.9);
        QCOMPARE(e.page(2)->zoom, 1.0);
        QCOMPARE(e.main->zoomFactor(1), 1.25);
    }

    void downloadsInTheProgressBarAndStatusBar()
    {
        Essentials e;
        FakeFileDownloads &downloads = e.pages.fileDownloads;
        StatusBar *status = e.main->StatusBar1();
        QProgressBar *bar = e.main->ProgressBar1();
        e.page(1)->completeLoad(QStringLiteral("http://start.test/"));
        QVERIFY(bar->isHidden());

        downloads.report(download(1, QStringLiteral("report.pdf"), 0, 1000));
        QVERIFY(!bar->isHidden());
        QVERIFY(!status->isPanelVisible(4));
        QCOMPARE(status->panelText(1), QStringLiteral("Downloading report.pdf: 0 %"));
        downloads.report(download(1, QStringLiteral("report.pdf"), 450, 1000));
        QCOMPARE(status->panelText(1), QStringLiteral("Downloading report.pdf: 45 %"));
        QCOMPARE(bar->value(), 45);

        // A second one keeps its own progress; the bar shows both by their bytes.
        downloads.report(download(2, QStringLiteral("b.zip"), 2000, 3000));
        QCOMPARE(status->panelText(1),
                 QStringLiteral("Downloading report.pdf: 45 %; Downloading b.zip: 66 %"));
        QCOMPARE(bar->value(), 61);

        downloads.report(
            download(1, QStringLiteral("report.pdf"), 1000, 1000, FileDownload::State::Completed));
        QCOMPARE(status->panelText(1),
                 QStringLiteral("Saved /home/me/Downloads/report.pdf; Downloading b.zip: 66 %"));
        QVERIFY(!bar->isHidden());

        downloads.report(download(2, QStringLiteral("b.zip"), 2100, 3000,
                                  FileDownload::State::Failed, QStringLiteral("Network error")));
        QCOMPARE(status->panelText(1), QStringLiteral("Download of b.zip failed: Network error"));
        QVERIFY(bar->isHidden());
        QVERIFY(status->isPanelVisible(4));

        // A size not known yet: the bytes so far, and a bar that only moves.
        downloads.report(download(3, QStringLiteral("stream.bin"), 2048, -1));
        QVERIFY(status->panelText(1).startsWith(QStringLiteral("Downloading stream.bin: 2")));
        QCOMPARE(bar->maximum(), 0);
        // A page still loading keeps the bar when the last download ends.
        emit e.page(2)->DownloadBegin();
        e.page(2)->loading = QStringLiteral("http://two.test/");
        downloads.report(
            download(3, QStringLiteral("stream.bin"), 4096, 4096, FileDownload::State::Completed));
        QVERIFY(!bar->isHidden());
        QCOMPARE(status->panelText(1), QStringLiteral("Saved /home/me/Downloads/stream.bin"));

        // A window made again while a download runs shows it from its next step.
        downloads.report(download(4, QStringLiteral("late.iso"), 10, 100));
        e.main->Unload();
        e.main->Load();
        downloads.report(download(4, QStringLiteral("late.iso"), 50, 100));
        QCOMPARE(e.main->StatusBar1()->panelText(1), QStringLiteral("Downloading late.iso: 50 %"));
        QVERIFY(!e.main->ProgressBar1()->isHidden());
    }

    void pagesComeBackWhenTheWindowIsMadeAgain()
    {
        Essentials e;
        e.page(1)->completeLoad(QStringLiteral("http://one.test/"));
        e.page(3)->completeLoad(QStringLiteral("http://three.test/"));
        e.page(5)->completeLoad(QStringLiteral("http://five.test/a"));
        e.page(5)->completeLoad(QStringLiteral("http://five.test/b"));
        QCOMPARE(e.get(keys::SectionPages, QStringLiteral("Page 5")),
                 QStringLiteral("http://five.test/b"));

        e.main->Unload();
        e.main->Load();
        QCOMPARE(e.page(3)->navigated, QStringList{"http://three.test/"});
        QCOMPARE(e.page(5)->navigated, QStringList{"http://five.test/b"});
        for (int n : {2, 4, 6})
            QCOMPARE(e.page(n)->navigated, QStringList());
        // Page 1 goes to the start page as designed.
        QCOMPARE(e.page(1)->navigated, QStringList{"http://start.test/"});
    }

    void pagesAfterTheRunEnded_data()
    {
        QTest::addColumn<bool>("quit");
        QTest::newRow("killed: pages 2 to 6 back, page 1 on top of the history") << false;
        QTest::newRow("quit: the pages start empty") << true;
    }

    void pagesAfterTheRunEnded()
    {
        QFETCH(bool, quit);
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("settings.db"));
        {
            ScriptedDialogs dialogs;
            FakeBrowserPageFactory pages;
            SettingsStore store(file);
            store.SaveSetting(kApplication, keys::SectionFirstStart, keys::FirstStartStartad,
                              QStringLiteral("Ja"));
            store.SaveSetting(kApplication, keys::SectionStartup, keys::StartupStartpage,
                              QStringLiteral("http://start.test/"));
            FormRegistry registry(store, dialogs, &pages);
            auto &main = registry.add(std::make_unique<frmMain>(registry));
            registry.add(std::make_unique<frmLoading>(registry));
            main.Load();
            pages.page(1)->completeLoad(QStringLiteral("http://one.test/"));
            pages.page(4)->completeLoad(QStringLiteral("http://four.test/"));
            if (quit)
                modBlandat::QuitProgram(registry);
            // Else the run ends here as a kill would end it: nothing more is written.
        }
        ScriptedDialogs dialogs;
        FakeBrowserPageFactory pages;
        SettingsStore store(file);
        FormRegistry registry(store, dialogs, &pages);
        auto &main = registry.add(std::make_unique<frmMain>(registry));
        registry.add(std::make_unique<frmLoading>(registry));
        main.Load();
        QCOMPARE(pages.page(4)->navigated, quit ? QStringList() : QStringList{"http://four.test/"});
        QCOMPARE(pages.page(1)->navigated, QStringList{"http://start.test/"});
        if (!quit) // a quit keeps the history as designed; here only the kept page has it
            QCOMPARE(main.cboAddress()->itemText(0), QStringLiteral("http://one.test/"));

        // Within that run, a window made again brings back what this run kept, and after a
        // quit nothing of the run before.
        main.Unload();
        main.Load();
        QCOMPARE(pages.page(4)->navigated, quit ? QStringList() : QStringList{"http://four.test/"});
    }

    void keptAddressesInTheirOwnSection()
    {
        QTemporaryDir dir;
        SettingsStore store(dir.filePath(QStringLiteral("settings.db")));
        QVERIFY(!keptPages::interruptedRun(store)); // a first run follows nothing
        // Nothing worth keeping writes nothing.
        keptPages::keep(store, 3, QString());
        keptPages::keep(store, 3, QStringLiteral("about:blank"));
        keptPages::keep(store, 7, QStringLiteral("http://seven.test/"));
        QCOMPARE(store.entries(kApplication, keys::SectionPages).size(), 0);

        keptPages::keep(store, 2, QStringLiteral("http://two.test/"));
        QCOMPARE(keptPages::address(store, 2), QStringLiteral("http://two.test/"));
        QCOMPARE(keptPages::address(store, 3), QString());
        QCOMPARE(store.entries(kApplication, keys::SectionPages).size(), 2); // Page 2, Running
        QVERIFY(keptPages::interruptedRun(store));                           // until the quit
        keptPages::endRun(store);
        QVERIFY(!keptPages::interruptedRun(store));
        QCOMPARE(keptPages::address(store, 2), QString());
        QCOMPARE(store.entries(kApplication, keys::SectionPages).size(), 1); // Running = Nej
    }
};

QTEST_MAIN(TestWebEssentials)
#include "tst_webessentials.moc"
