/*
 * Tests the shell's main window through ShellFixture, with no X server needed: each test builds
 * its own fixture, seeds the store with normalStart (or a language reset), overrides single keys
 * with set, and only then calls loadMain, because the window reads the store while it loads. After
 * that the test reads widgets back through the window's accessors and compares them with the
 * designed layout, the stored values and the skin pictures. The dots are driven either by calling
 * Timer1_Timer by hand on a stopped timer or by letting the BatchedTimer run and counting its
 * ticks and batches. Sizes in the store and in the resize rule are in twips; at the window sizes
 * used here 15 twips make one pixel.
 */
#include "AnimationWidget.h"
#include "BatchedTimer.h"
#include "ClickableLabel.h"
#include "DotTrack.h"
#include "ModLanguage.h"
#include "PictureBox.h"
#include "ShellFixture.h"
#include "SkinFolder.h"
#include "StatusBar.h"
#include "Twips.h"

#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QProgressBar>
#include <QTest>
#include <QTimer>

using namespace orvana;
using namespace orvana::test;

namespace {

// Brings the main window up as a normal start does, without waiting for the splash.
QImage imageOf(const PictureBox *box)
{
    // Converts to RGB32 so that a comparison depends only on the colours and not on the pixmap's
    // internal format or alpha channel.
    return box->picture().toImage().convertToFormat(QImage::Format_RGB32);
}

} // namespace

// Every slot builds its own ShellFixture, so nothing a test writes to the store or the window
// carries into the next one; each slot ending in _data supplies the rows for the slot of the same
// name.
class TestMainWindow : public QObject
{
    Q_OBJECT

private slots:
    void standardSkinAtDesignedPlaces()
    {
        ShellFixture f;
        f.normalStart();
        f.loadMain();
        // A few elements of every kind, checked against the layout in pixels.
        QCOMPARE(f.main->Picture(16)->geometry(), QRect(8, 8, 25, 25));
        QCOMPARE(f.main->Picture(15)->geometry(), QRect(0, 0, 169, 25));
        // The menu panel starts 8 pixels left of the client area, so a negative x is part of the
        // layout here.
        QCOMPARE(f.main->Picture(32)->geometry(), QRect(-8, 48, 80, 175));
        QCOMPARE(f.main->Picture(10)->geometry(), QRect(8, 240, 105, 33));
        QCOMPARE(f.main->Picture(25)->geometry(), QRect(72, 240, 41, 33));
        QCOMPARE(f.main->adressbar_bild()->geometry(), QRect(184, 32, 353, 9));
        QCOMPARE(f.main->cboAddress()->geometry(), QRect(184, 8, 349, 21));
        QCOMPARE(f.main->Label(6)->geometry(), QRect(0, 8, 105, 25));
        // Label(6) is a child of the page 1 tab Picture(10), so its geometry is relative to that
        // box and not to the client area.
        QCOMPARE(f.main->Label(6)->parentWidget(), f.main->Picture(10));
        QCOMPARE(f.main->WebBrowser(3)->widget()->pos(), QPoint(104, 72));
        for (SkinPicture p : kAllSkinPictures)
            QVERIFY2(!standardSkinPicture(p).isNull(), qPrintable(skinFileName(p)));
        QCOMPARE(f.main->Picture(17)->picture().size(), QSize(25, 25));
        // Stacking: the tab of page 1 lies above its stub, the menu panel below the buttons.
        const QObjectList order = f.main->client()->children();
        // A widget's children list follows its stacking order, with later children drawn above
        // earlier ones, so a higher index means the element lies on top.
        QVERIFY(order.indexOf(f.main->Picture(10)) > order.indexOf(f.main->Picture(25)));
        QVERIFY(order.indexOf(f.main->Picture(1)) > order.indexOf(f.main->Picture(32)));
        QCOMPARE(f.main->menuItem(QStringLiteral("quit"))->text(), QStringLiteral("Quit"));
        QCOMPARE(f.main->menuItem(QStringLiteral("orvapaint"))->text(),
                 QStringLiteral("OrvaSkinEditor!"));
    }

    // In every language, at the window's first size: no caption cut in its label (a long one
    // is drawn smaller, never under 6 points), no status text cut in its panel.
    void textsFitInEveryLanguage_data()
    {
        QTest::addColumn<int>("language");
        // -1 leaves the store as normalStart writes it; the other rows replace it with a full
        // language reset instead.
        QTest::newRow("built in") << -1;
        QTest::newRow("English") << int(Language::English);
        QTest::newRow("Svenska") << int(Language::Svenska);
        QTest::newRow("Deutsch") << int(Language::Deutsch);
    }
    void textsFitInEveryLanguage()
    {
        QFETCH(int, language);
        ShellFixture f;
        // ResetToLanguage stands in for normalStart here and must succeed, or the store would hold
        // no texts to load.
        if (language >= 0)
            QVERIFY(modLanguage::ResetToLanguage(*f.store, Language(language)));
        else
            f.normalStart();
        f.loadMain();
        f.main->window()->show();
        QVERIFY(QTest::qWaitForWindowExposed(f.main->window()));
        for (ClickableLabel *label : f.main->window()->findChildren<ClickableLabel *>()) {
            if (label->text().isEmpty() || !label->isVisibleTo(f.main->window()))
                continue;
            QFont font = label->font();
            // The size the label really draws with, which can be smaller than its font's size when
            // a long caption is shrunk to fit.
            const qreal size = label->shownPointSize();
            QVERIFY2(size >= 6, qPrintable(label->text()));
            font.setPointSizeF(size);
            // Measures the wrapped, centred caption at the drawn size inside the label's contents
            // rectangle; the half-pixel slack below absorbs rounding in fractional font metrics.
            const QRectF needed = QFontMetricsF(font).boundingRect(
                QRectF(label->contentsRect()), Qt::TextWordWrap | Qt::AlignCenter, label->text());
            QVERIFY2(needed.width() <= label->contentsRect().width() + 0.5 &&
                         needed.height() <= label->contentsRect().height() + 0.5,
                     qPrintable(QStringLiteral("%1 at %2 pt").arg(label->text()).arg(size)));
        }
        if (language >= 0) {
            // The "Settfont" value from each language reset sets the Settings caption size: 7
            // points for German and 9 for the others.
            QCOMPARE(f.main->Label(5)->font().pointSizeF(),
                     language == int(Language::Deutsch) ? 7.0 : 9.0); // "Settfont"
            for (int n : {1, 4}) {
                QLabel *panel = f.main->StatusBar1()->panel(n);
                const int needed = panel->fontMetrics().horizontalAdvance(panel->text());
                // The panel must keep at least 8 pixels beyond the text's advance, and an empty
                // tooltip shows that the text was not cut.
                QVERIFY2(panel->contentsRect().width() - 8 >= needed, qPrintable(panel->text()));
                QVERIFY(panel->toolTip().isEmpty());
            }
        }
        // An address too long for its panel is cut with an ellipsis and shown whole on hover.
        const QString longAddress = QStringLiteral("http://example.test/") + QString(300, u'x');
        // panelText returns the whole text even when the panel shows it cut, and the tooltip
        // carries the whole text only while it is cut: going back to a short text clears it.
        f.main->StatusBar1()->setPanelText(3, longAddress);
        QCOMPARE(f.main->StatusBar1()->panelText(3), longAddress);
        QCOMPARE(f.main->StatusBar1()->panel(3)->toolTip(), longAddress);
        f.main->StatusBar1()->setPanelText(3, QStringLiteral("short"));
        QVERIFY(f.main->StatusBar1()->panel(3)->toolTip().isEmpty());
    }

    void pictureButtonsAnswerThePointer()
    {
        ShellFixture f;
        f.normalStart();
        f.loadMain();
        f.main->window()->show();
        QVERIFY(QTest::qWaitForWindowExposed(f.main->window()));
        // Each picture button's box number with the tooltip it must show.
        const QList<std::pair<int, const char *>> buttons{{16, "Back"},    {17, "Stop"},
                                                          {18, "Forward"}, {19, "Refresh"},
                                                          {20, "Home"},    {9, "Add link"}};
        for (const auto &[number, name] : buttons) {
            PictureBox *box = f.main->Picture(number);
            QCOMPARE(box->toolTip(), QString::fromLatin1(name));
            QCOMPARE(box->cursor().shape(), Qt::PointingHandCursor);
        }
        PictureBox *back = f.main->Picture(16);
        const QImage plain = back->grab().toImage();
        // The enter event is sent straight to the box instead of moving the real pointer, so the
        // hover picture appears whatever the pointer's actual position.
        QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), back->mapToGlobal(QPointF(5, 5)));
        QApplication::sendEvent(back, &enter);
        const QImage hovered = back->grab().toImage();
        QVERIFY(hovered != plain);
        // The press happens inside the box, so the pressed picture must differ from both the
        // hovered and the plain one; after release and leave the box must return exactly to its
        // plain picture.
        QTest::mousePress(back, Qt::LeftButton, {}, QPoint(5, 5));
        const QImage pressed = back->grab().toImage();
        QVERIFY(pressed != hovered && pressed != plain);
        QTest::mouseRelease(back, Qt::LeftButton, {}, QPoint(5, 5));
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(back, &leave);
        QCOMPARE(back->grab().toImage(), plain);
    }

    void initialisationFromTheStore()
    {
        ShellFixture f;
        f.normalStart();
        const char *L = keys::SectionLanguage;
        f.set(keys::SectionStartup, keys::StartupStartpage, QStringLiteral("http://start.test/"));
        // The stored start count of 41 is raised to 42 on loading and written back; status panel 4
        // joins Countstart1, the new count and Countstart2.
        f.set(keys::SectionStartup, keys::StartupAntaluppstart, QStringLiteral("41"));
        f.set(L, keys::LanguageCountstart1, QStringLiteral("You have ran Orvana "));
        f.set(L, keys::LanguageCountstart2, QStringLiteral(" time."));
        f.set(L, keys::LanguagePage, QStringLiteral("Sida"));
        f.set(L, keys::LanguageSettings, QStringLiteral("Inställningar"));
        f.set(L, keys::LanguageSettfont, QStringLiteral("7"));
        f.set(keys::SectionLinks, keys::Link1Caption, QStringLiteral("Mail"));
        f.set(keys::SectionLinks, keys::Link1Address, QStringLiteral("http://mail.test/"));
        // The background is stored as one number with red in the lowest byte, so 255 gives pure
        // red.
        f.set(keys::SectionSkins, keys::SkinsBackcolor, QStringLiteral("255"));
        f.set(keys::SectionSettings, keys::SettingsSpeed, QStringLiteral("200"));
        f.loadMain();

        QCOMPARE(f.main->startsida, QStringLiteral("http://start.test/"));
        QCOMPARE(f.pages.page(1)->navigated, QStringList{"http://start.test/"});
        QCOMPARE(f.get(keys::SectionStartup, keys::StartupAntaluppstart), QStringLiteral("42"));
        QCOMPARE(f.main->StatusBar1()->panelText(4),
                 QStringLiteral("You have ran Orvana 42 time."));
        // Each page caption is the stored "Page" text, a space and the page number: Label(6) is
        // page 1 and Label(11) page 6.
        QCOMPARE(f.main->Label(6)->text(), QStringLiteral("Sida 1"));
        QCOMPARE(f.main->Label(11)->text(), QStringLiteral("Sida 6"));
        QCOMPARE(f.main->Label(5)->text(), QStringLiteral("Inställningar"));
        QCOMPARE(f.main->Label(5)->font().pointSizeF(), 7.0);
        QCOMPARE(f.main->Label(20)->text(), QStringLiteral("Postrel"));
        QCOMPARE(f.main->Label(2)->text(), QStringLiteral("Mail"));
        // A link label keeps its address in its "Tag" property and shows only its caption.
        QCOMPARE(f.main->Label(2)->property("Tag").toString(), QStringLiteral("http://mail.test/"));
        QCOMPARE(f.main->client()->palette().color(QPalette::Window), QColor(255, 0, 0));
        // The status bar keeps readable system colours on any background.
        QCOMPARE(f.main->StatusBar1()->palette().color(QPalette::Window),
                 QApplication::palette().color(QPalette::Window));
        // The stored speed becomes the timer interval in milliseconds.
        QCOMPARE(f.main->Timer1()->interval(), 200);
        QVERIFY(f.main->Timer1()->isActive());
        QVERIFY(f.main->ProgressBar1()->isHidden());
        QVERIFY(f.main->Frame1()->isHidden());
        QCOMPARE(f.main->vald_book, QStringLiteral("Book 1"));
        QCOMPARE(f.main->Aktiv_Web, QStringLiteral("1"));
        // Page 1 is active, so its tab box is hidden while the tab box of the next page stays
        // shown.
        QVERIFY(f.main->Picture(10)->isHidden());
        QVERIFY(!f.main->Picture(11)->isHidden());
    }

    void oddStoreValues_data()
    {
        QTest::addColumn<QString>("count");
        QTest::addColumn<QString>("speed");
        QTest::addColumn<QString>("ani");
        QTest::addColumn<QString>("backcolor");
        QTest::addColumn<QString>("countAfter");
        QTest::addColumn<int>("interval");
        QTest::addColumn<bool>("timerOn");
        // With nothing stored, the count stays empty rather than being counted up, the interval
        // falls back to 10 ms and the timer runs.
        QTest::newRow("all missing")
            << QString() << QString() << QString() << QString() << QString() << 10 << true;
        // Values that are not numbers are kept or ignored: the count stays "x", the speed falls
        // back to 10 and the background to the designed colour.
        QTest::newRow("not numbers") << "x"
                                     << "fast"
                                     << "on"
                                     << "red"
                                     << "x" << 10 << true;
        // Exactly "off" stops the timer; a background of 0 decodes to black.
        QTest::newRow("animation off") << "1"
                                       << "50"
                                       << "off"
                                       << "0"
                                       << "2" << 50 << false;
        // The check is case-sensitive, so "Off" leaves the timer running; 65280 is 0x00FF00, which
        // decodes to red 0, green 255, blue 0.
        QTest::newRow("Off is not off") << "1"
                                        << "1"
                                        << "Off"
                                        << "65280"
                                        << "2" << 1 << true;
    }
    void oddStoreValues()
    {
        QFETCH(QString, count);
        QFETCH(QString, speed);
        QFETCH(QString, ani);
        QFETCH(QString, backcolor);
        QFETCH(QString, countAfter);
        QFETCH(int, interval);
        QFETCH(bool, timerOn);
        ShellFixture f;
        f.normalStart();
        if (!count.isNull())
            f.set(keys::SectionStartup, keys::StartupAntaluppstart, count);
        if (!speed.isNull())
            f.set(keys::SectionSettings, keys::SettingsSpeed, speed);
        if (!ani.isNull())
            f.set(keys::SectionSettings, keys::SettingsAni, ani);
        if (!backcolor.isNull())
            f.set(keys::SectionSkins, keys::SkinsBackcolor, backcolor);
        // Read before loading so that the expected colour does not depend on anything loadMain
        // changes.
        const QColor designed = QColor(standardSkinBackground());
        f.loadMain();
        QCOMPARE(f.get(keys::SectionStartup, keys::StartupAntaluppstart), countAfter);
        QCOMPARE(f.main->StatusBar1()->panelText(4), countAfter);
        QCOMPARE(f.main->Timer1()->interval(), interval);
        QCOMPARE(f.main->Timer1()->isActive(), timerOn);
        bool numeric = false;
        const uint stored = backcolor.toUInt(&numeric);
        // Decodes the stored number as the window should: the lowest byte is red, the next green
        // and the third blue.
        const QColor expected =
            numeric ? QColor(stored & 0xff, (stored >> 8) & 0xff, (stored >> 16) & 0xff) : designed;
        QCOMPARE(f.main->client()->palette().color(QPalette::Window), expected);
    }

    void addressHistoryFromTheStore()
    {
        ShellFixture f;
        f.normalStart();
        // The count is 3 but only keys 1 and 3 exist: the box lists the entries from the highest
        // key down, key 2 becomes an empty item, and key 0 never becomes an entry.
        f.set(keys::SectionCboAddress, keys::CboAddressAntal, QStringLiteral("3"));
        f.set(keys::SectionCboAddress, QStringLiteral("1"), QStringLiteral("a"));
        f.set(keys::SectionCboAddress, QStringLiteral("3"), QStringLiteral("c"));
        f.set(keys::SectionCboAddress, QStringLiteral("0"), QStringLiteral("typed"));
        f.loadMain();
        QComboBox *box = f.main->cboAddress();
        QCOMPARE(box->count(), 3);
        QCOMPARE(box->itemText(0), QStringLiteral("c"));
        QCOMPARE(box->itemText(1), QString());
        QCOMPARE(box->itemText(2), QStringLiteral("a"));
        QCOMPARE(f.main->nummer, 0);
    }

    void absurdHistoryCountIsCut()
    {
        ShellFixture f;
        f.normalStart();
        // A count of two billion is cut to 1000 entries; since the list runs from the highest key
        // down, key 1 lands last, at index 999.
        f.set(keys::SectionCboAddress, keys::CboAddressAntal, QStringLiteral("2000000000"));
        f.set(keys::SectionCboAddress, QStringLiteral("1"), QStringLiteral("a"));
        f.loadMain();
        QCOMPARE(f.main->cboAddress()->count(), 1000);
        QCOMPARE(f.main->cboAddress()->itemText(999), QStringLiteral("a"));
        QCOMPARE(f.main->nummer, 0);
    }

    void savedActivePage_data()
    {
        QTest::addColumn<QString>("saved");
        QTest::addColumn<int>("shown");
        QTest::addColumn<QStringList>("page1Loads");
        QTest::addColumn<QStringList>("shownLoads");
        // In every row the start page is loaded once on page 1 and once on the shown page; when
        // page 1 is the shown page both checks read the same list.
        const QStringList once{QStringLiteral("http://start.test/")};
        QTest::newRow("page 1 asked once") << "1" << 1 << once << once;
        QTest::newRow("page 4") << "4" << 4 << once << once;
        // 0, a missing value and 7 all lie outside pages 1 to 6 and select page 1.
        QTest::newRow("0 selects page 1") << "0" << 1 << once << once;
        QTest::newRow("missing selects page 1") << QString() << 1 << once << once;
        QTest::newRow("7 selects page 1") << "7" << 1 << once << once;
    }
    void savedActivePage()
    {
        QFETCH(QString, saved);
        QFETCH(int, shown);
        QFETCH(QStringList, page1Loads);
        QFETCH(QStringList, shownLoads);
        ShellFixture f;
        f.normalStart();
        f.set(keys::SectionStartup, keys::StartupStartpage, QStringLiteral("http://start.test/"));
        if (!saved.isNull())
            f.set(keys::SectionStartup, keys::StartupAktivWeb, saved);
        f.loadMain();
        QCOMPARE(f.main->Aktiv_Web, QString::number(shown));
        QVERIFY(f.main->activePage() == f.main->WebBrowser(shown));
        for (int n = 1; n <= 6; ++n) {
            // Only the active page's browser is shown, and its tab box is the only one hidden.
            QCOMPARE(f.main->WebBrowser(n)->widget()->isHidden(), n != shown);
            QCOMPARE(f.main->Picture(tabBoxNumber(n))->isHidden(), n == shown);
        }
        QCOMPARE(f.pages.page(1)->navigated, page1Loads);
        QCOMPARE(f.pages.page(shown)->navigated, shownLoads);
    }

    void skinFolderWithOnlyStop()
    {
        ShellFixture f;
        f.normalStart();
        QTemporaryDir skin;
        QImage red(25, 25, QImage::Format_RGB32);
        red.fill(Qt::red);
        // A folder holding just stop.bmp: that picture replaces the standard one, every other
        // picture stays standard, and with no clip file the animation is not opened.
        QVERIFY(red.save(skin.filePath(QStringLiteral("stop.bmp")), "BMP"));
        f.set(keys::SectionSkins, keys::SkinsVald, QStringLiteral("Katalog"));
        f.set(keys::SectionSkins, keys::SkinsKatalog, skin.path());
        f.loadMain();
        QCOMPARE(imageOf(f.main->Picture(17)).pixel(3, 3), QColor(Qt::red).rgb());
        const QImage standardBack =
            standardSkinPicture(SkinPicture::Bak).toImage().convertToFormat(QImage::Format_RGB32);
        QCOMPARE(imageOf(f.main->Picture(16)), standardBack);
        QVERIFY(!f.main->Animation1()->isOpen());
    }

    void sampleSkinWithItsAnimation()
    {
        ShellFixture f;
        f.normalStart();
        // ORVANA_SOURCE_DIR is a build definition that points at the sample skins in the source
        // tree.
        const QString graphite = QStringLiteral(ORVANA_SOURCE_DIR "/assets/skins/Graphite");
        f.set(keys::SectionSkins, keys::SkinsVald, QStringLiteral("Katalog"));
        f.set(keys::SectionSkins, keys::SkinsKatalog, graphite);
        f.loadMain();
        QVERIFY(f.main->Animation1()->isOpen());
        QVERIFY(!f.main->Animation1()->isPlaying());
        QImage expected;
        QVERIFY(expected.load(graphite + QStringLiteral("/menu.bmp")));
        QCOMPARE(imageOf(f.main->Picture(32)), expected.convertToFormat(QImage::Format_RGB32));
        // Downloads start and stop it.
        emit f.pages.page(2)->DownloadBegin();
        QVERIFY(f.main->Animation1()->isPlaying());
        emit f.pages.page(2)->DownloadComplete();
        QVERIFY(!f.main->Animation1()->isPlaying());
    }

    void skinIgnoredUnlessKatalog_data()
    {
        QTest::addColumn<QString>("vald");
        QTest::newRow("Standard") << "Standard";
        QTest::newRow("Ja") << "Ja";
        // Only the exact, case-sensitive value "Katalog" selects the folder skin; every other
        // value, and a missing one, keeps the standard stop picture.
        QTest::newRow("lower-case katalog") << "katalog";
        QTest::newRow("missing") << QString();
    }
    void skinIgnoredUnlessKatalog()
    {
        QFETCH(QString, vald);
        ShellFixture f;
        f.normalStart();
        QTemporaryDir skin;
        QImage red(25, 25, QImage::Format_RGB32);
        red.fill(Qt::red);
        red.save(skin.filePath(QStringLiteral("stop.bmp")), "BMP");
        if (!vald.isNull())
            f.set(keys::SectionSkins, keys::SkinsVald, vald);
        f.set(keys::SectionSkins, keys::SkinsKatalog, skin.path());
        f.loadMain();
        QVERIFY(imageOf(f.main->Picture(17)).pixel(3, 3) != QColor(Qt::red).rgb());
    }

    void dotsTurn()
    {
        ShellFixture f;
        f.normalStart();
        f.loadMain();
        // Stopping the timer leaves only the explicit Timer1_Timer calls below to move the dots,
        // from their starting places of 3000 and 7500 twips.
        f.main->Timer1()->stop();
        QCOMPARE(f.main->dotLeft(1), 3000.0);
        QCOMPARE(f.main->dotLeft(2), 7500.0);
        double max1 = 0, min1 = 1e9, min2 = 1e9, max2 = 0;
        // Steps are 70 twips: dot 1 reaches 3000 + 65 × 70 = 7550, the first value past 7500, then
        // turns, and going back it reaches 2930 before turning again; dot 2 mirrors this from
        // 7500, giving 2950 and 7570. A sweep is about 66 steps, so 400 ticks hold several turns.
        for (int tick = 0; tick < 400; ++tick) {
            f.main->Timer1_Timer();
            max1 = std::max(max1, f.main->dotLeft(1));
            min1 = std::min(min1, f.main->dotLeft(1));
            max2 = std::max(max2, f.main->dotLeft(2));
            min2 = std::min(min2, f.main->dotLeft(2));
        }
        // Dot 1 goes right from 3000 in steps of 70 and turns after passing 7500.
        QCOMPARE(max1, 7550.0);
        QCOMPARE(min1, 2930.0);
        QCOMPARE(max2, 7570.0);
        QCOMPARE(min2, 2950.0);
        // One step after the start they have moved towards each other.
        ShellFixture g;
        g.normalStart();
        g.loadMain();
        g.main->Timer1_Timer();
        QCOMPARE(g.main->dotLeft(1), 3070.0);
        QCOMPARE(g.main->dotLeft(2), 7430.0);
        // At 15 twips per pixel 3070 twips are 204.67 pixels, rounded to 205.
        QCOMPARE(g.main->adressbar_prick1()->x(), 205); // 3070 twips, rounded to a pixel

        // With adressbar false a tick leaves the dots where they are.
        g.main->adressbar = false;
        g.main->Timer1_Timer();
        QCOMPARE(g.main->dotLeft(1), 3070.0);
    }

    // On the running timer every tick moves the dots' positions, and their pictures go there
    // once a batch: one repaint of the track they run on per batch, however many ticks it held.
    void dotsReachTheScreenOncePerBatch()
    {
        ShellFixture f;
        f.normalStart();
        f.loadMain();
        f.main->window()->show();
        QVERIFY(QTest::qWaitForWindowExposed(f.main->window()));
        PictureBox *dot = f.main->adressbar_prick1();
        auto *track = f.main->client()->findChild<DotTrack *>(QStringLiteral("adressbar_track"));
        QVERIFY(track);
        // The track paints the dots; their boxes only keep their places and pictures.
        QVERIFY(!dot->isVisible());
        QVERIFY(track->geometry().contains(dot->geometry()));
        QTest::qWait(100);
        // Counts the paint events that reach the track without consuming them, since the filter
        // returns false.
        struct PaintCounter : QObject
        {
            int paints = 0;
            bool eventFilter(QObject *, QEvent *event) override
            {
                paints += event->type() == QEvent::Paint;
                return false;
            }
        } counter;
        track->installEventFilter(&counter);
        int ticks = 0;
        int batches = 0;
        bool placed = true;
        // timeout fires once per tick and batchDelivered once per batch of ticks.
        connect(f.main->Timer1(), &BatchedTimer::timeout, this, [&] { ++ticks; });
        // Connected after the window's own handler, so it sees the batch's end result.
        connect(f.main->Timer1(), &BatchedTimer::batchDelivered, this, [&] {
            ++batches;
            // Once one batch finds the box away from its twip position, placed stays false for the
            // rest of the test.
            placed = placed && dot->x() == twipsToPx(f.main->dotLeft(1));
        });
        QTRY_VERIFY(batches >= 5);
        QVERIFY(placed);
        QVERIFY(ticks > batches); // 10 ms ticks come several to a batch
        // Without an X server the track repaints through Qt: once per batch at most.
        QVERIFY(counter.paints <= batches + 1);
        // One paint of slack on either side covers a repaint already pending when the filter was
        // installed and a batch whose repaint has not yet arrived.
        QVERIFY(counter.paints >= batches - 1);
    }

    void resizeRule()
    {
        ShellFixture f;
        f.normalStart();
        f.loadMain();
        // At 15 twips per pixel, 800 × 600 is 12000 × 9000 twips; the pages take the size less
        // 1720 by 2070 twips, and the progress bar sits 1830 and 945 twips in from the right and
        // bottom.
        f.main->window()->resize(800, 600); // 12000 × 9000 twips
        f.main->Form_Resize();
        for (int n = 1; n <= 6; ++n)
            QCOMPARE(f.main->WebBrowser(n)->widget()->size(),
                     QSize(twipsToPx(12000 - 1720), twipsToPx(9000 - 2070)));
        QCOMPARE(f.main->ProgressBar1()->pos(),
                 QPoint(twipsToPx(12000 - 1830), twipsToPx(9000 - 945)));
        const QRect bar = f.main->StatusBar1()->geometry();
        // The status bar spans the whole client width along its bottom row.
        QCOMPARE(bar.bottom(), f.main->client()->height() - 1);
        QCOMPARE(bar.width(), f.main->client()->width());

        // Too small for the pages: each dimension that would go negative keeps its value.
        f.main->window()->setMinimumSize(0, 0);
        f.main->window()->resize(100, 120);
        f.main->Form_Resize();
        const double W = f.main->widthTwips();
        const double H = f.main->heightTwips();
        // A dimension whose subtraction would go negative keeps the size from the 800 × 600
        // layout.
        QCOMPARE(f.main->WebBrowser(1)->widget()->width(),
                 W < 1720 ? twipsToPx(12000 - 1720) : twipsToPx(W - 1720));
        QCOMPARE(f.main->WebBrowser(1)->widget()->height(),
                 H < 2070 ? twipsToPx(9000 - 2070) : twipsToPx(H - 2070));
        // Makes sure this part of the test really took the too-small branch for the height.
        QVERIFY(H < 2070);
    }
};

// QTEST_MAIN creates the application and runs the slots in order; the moc include is needed
// because the Q_OBJECT class lives in this source file.
QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
