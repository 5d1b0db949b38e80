/*
 * Drives the Load Skin form and the first-start Select Skin form through their shared SkinChooser
 * interface, on a fixture that makes throwaway skin folders in which each picture has a known
 * colour. A test tells which folder and file a preview came from by comparing its top-left pixel
 * with ChooserFixture::colourOf. It proves that a path wrote nothing by comparing store snapshots
 * taken before and after. Dialogs are answered from the f.dialogs queues and recorded in
 * f.dialogs.shown, so colour choices and error messages are checked without user input. Tests that
 * confirm a chooser bring the main window up first with startMain, because confirming restyles or
 * replaces that window.
 */
#include "AnimationWidget.h"
#include "ChooserFixture.h"
#include "ClickableLabel.h"
#include "DirListBox.h"
#include "DriveListBox.h"
#include "FrmChoseLanguage.h"
#include "PictureBox.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>

using namespace orvana;
using namespace orvana::test;

namespace {

// Which preview shows which skin file.
const std::pair<SkinPicture, int> kPreviews[] = {
    {SkinPicture::AdrBar, 3},    {SkinPicture::Pager, 13},  {SkinPicture::Menu, 11},
    {SkinPicture::Bak, 6},       {SkinPicture::Fram, 8},    {SkinPicture::Home, 9},
    {SkinPicture::Ref, 16},      {SkinPicture::Stop, 17},   {SkinPicture::AdrDot1, 4},
    {SkinPicture::AdrDot2, 5},   {SkinPicture::Control, 7}, {SkinPicture::Add, 2},
    {SkinPicture::MenuItem, 12}, {SkinPicture::Link, 10},   {SkinPicture::PgrItem, 14},
    {SkinPicture::PgrItemB, 15},
};

// The exact error text View shows when the current folder has no picture to display; it is
// compared whole.
const char *const kViewError =
    "<-- Orvana --> Was not possible to find a Background picture in that Path";

// Brings the main window up as a normal start does, without waiting for the splash.
void startMain(ChooserFixture &f)
{
    // If Load brought up the splash, it is unloaded at once, so the main window is up without
    // ticking the splash timer.
    f.normalStart();
    f.main->Load();
    if (f.splash->isLoaded())
        f.splash->Unload();
}

void setSkins(ChooserFixture &f, const char *key, const QString &value)
{
    // Writes one key of the skins section; the key arrives as a Latin-1 C string.
    f.set(keys::SectionSkins, QString::fromLatin1(key), value);
}

} // namespace

// Each slot builds its own fixture, so no test depends on a store or form that another test left
// behind.
class TestSkinChoosers : public QObject
{
    Q_OBJECT

private slots:
    void opensWithTheStoredMode_data()
    {
        QTest::addColumn<QString>("colPic");
        QTest::addColumn<bool>("colour");
        QTest::newRow("Col") << "Col" << true;
        QTest::newRow("Pic") << "Pic" << false;
        // A null string means the key is never written, and the form is expected to open in
        // picture mode.
        QTest::newRow("missing") << QString() << false;
        // The match is case-sensitive: only "Col" selects colour, so "col" falls through to
        // picture mode.
        QTest::newRow("lower-case col") << "col" << false;
    }
    void opensWithTheStoredMode()
    {
        QFETCH(QString, colPic);
        QFETCH(bool, colour);
        // Both forms share SkinChooser, so each row runs once for the first-start form and once
        // for Load Skin, each on a fresh fixture.
        for (const bool firstStart : {false, true}) {
            ChooserFixture f;
            if (!colPic.isNull())
                setSkins(f, keys::SkinsColPic, colPic);
            const QStringList before = f.snapshot();
            SkinChooser *chooser = firstStart ? static_cast<SkinChooser *>(f.selectSkin)
                                              : static_cast<SkinChooser *>(f.loadSkin);
            chooser->Show();
            QCOMPARE(chooser->Option1()->isChecked(), colour);
            QCOMPARE(chooser->Option2()->isChecked(), !colour);
            // The colour swatch Picture(1) shows only in colour mode, and the View button Command3
            // only in picture mode.
            QCOMPARE(chooser->Picture(1)->isHidden(), !colour);
            QCOMPARE(chooser->Command3()->isHidden(), colour);
            // The animation is set to start by itself in either mode.
            QVERIFY(chooser->Animation1()->autoPlay());
            // Opening writes nothing.
            QCOMPARE(f.snapshot(), before);
        }
    }

    void captions()
    {
        ChooserFixture f;
        f.loadSkin->Show();
        QCOMPARE(f.loadSkin->window()->windowTitle(), QStringLiteral("Load Skin, Orvana"));
        QCOMPARE(f.loadSkin->Label1()->text(), QStringLiteral("Please select your new skin path:"));
        QCOMPARE(f.loadSkin->Command1()->text(), QStringLiteral("Save"));
        QCOMPARE(f.loadSkin->Command2()->text(), QStringLiteral("Cancel"));
        QCOMPARE(f.loadSkin->Command3()->text(), QStringLiteral("View"));
        QCOMPARE(f.loadSkin->Option1()->text(), QStringLiteral("Color"));
        // Cancel unloads the form, so the next Show builds its texts again from the language keys
        // written below.
        f.loadSkin->Command2_Click();
        QVERIFY(!f.loadSkin->isLoaded());

        const char *L = keys::SectionLanguage;
        f.set(L, keys::LanguageFrmLoadSkinCaption, QStringLiteral("<-- Orvana --> Ladda Skin"));
        f.set(L, keys::LanguageFrmLoadSkinSelect, QStringLiteral("Välj skin katalog"));
        f.set(L, keys::LanguageOK, QStringLiteral("OK"));
        f.set(L, keys::LanguageCancel, QStringLiteral("Avbryt"));
        f.set(L, keys::LanguageFrmLoadSkinBakPic, QStringLiteral("Bakgrund Färg/Bild"));
        f.set(L, keys::LanguageFrmLoadSkinColor, QStringLiteral("Färg"));
        f.set(L, keys::LanguageFrmLoadSkinPicture, QStringLiteral("Bild"));
        f.loadSkin->Show();
        QCOMPARE(f.loadSkin->window()->windowTitle(), QStringLiteral("<-- Orvana --> Ladda Skin"));
        QCOMPARE(f.loadSkin->Label1()->text(), QStringLiteral("Välj skin katalog"));
        QCOMPARE(f.loadSkin->Command1()->text(), QStringLiteral("OK"));
        QCOMPARE(f.loadSkin->Command2()->text(), QStringLiteral("Avbryt"));
        QCOMPARE(f.loadSkin->Label2()->text(), QStringLiteral("Bakgrund Färg/Bild"));
        QCOMPARE(f.loadSkin->Option1()->text(), QStringLiteral("Färg"));
        QCOMPARE(f.loadSkin->Option2()->text(), QStringLiteral("Bild"));
        // None of the language keys set here covers View, so it keeps its built-in text.
        QCOMPARE(f.loadSkin->Command3()->text(), QStringLiteral("View"));

        // The first-start chooser keeps its own caption and has no Cancel.
        f.selectSkin->Show();
        QCOMPARE(f.selectSkin->window()->windowTitle(), QStringLiteral("Select skin path, Orvana"));
        QCOMPARE(f.selectSkin->Command1()->text(), QStringLiteral("OK"));
        // The first-start form has no Cancel at all: the accessor returns null and no child of
        // that name exists.
        QCOMPARE(f.selectSkin->Command2(), nullptr);
        QVERIFY(!f.selectSkin->window()->findChild<QPushButton *>(QStringLiteral("Command2")));
        // The language text for Option2 applies to this form as well, although its title stays
        // built in.
        QCOMPARE(f.selectSkin->Option2()->text(), QStringLiteral("Bild"));
    }

    void previewsKeptPerFile()
    {
        ChooserFixture f;
        const QString full = f.completeSkin(QStringLiteral("Full"), 1);
        const QString menuOnly = f.makeSkin(QStringLiteral("MenuOnly"), {SkinPicture::Menu}, 2);
        f.loadSkin->Show();
        SkinChooser *c = f.loadSkin;

        // setPath loads every preview from the folder; each must show seed 1's colour at that
        // file's standard size.
        QVERIFY(c->Dir1()->setPath(full));
        for (const auto &[picture, number] : kPreviews) {
            QCOMPARE(firstPixel(c->Picture(number)->picture()),
                     ChooserFixture::colourOf(1, picture));
            QCOMPARE(c->Picture(number)->size(), standardSkinSize(picture));
        }
        // A complete skin carries logo.avi, which the chooser opens and plays.
        QVERIFY(c->Animation1()->isOpen());
        QVERIFY(c->Animation1()->isPlaying());
        QVERIFY(c->Command1()->isEnabled());

        // This folder holds only the menu picture: that preview switches to seed 2, and every
        // other preview keeps its picture from the first folder, because a missing file does not
        // clear it.
        QVERIFY(c->Dir1()->setPath(menuOnly));
        for (const auto &[picture, number] : kPreviews) {
            const int seed = picture == SkinPicture::Menu ? 2 : 1;
            QCOMPARE(firstPixel(c->Picture(number)->picture()),
                     ChooserFixture::colourOf(seed, picture));
        }
        // No "logo.avi" there: the animation is closed, not the old one kept.
        QVERIFY(!c->Animation1()->isOpen());
        // An incomplete folder can still be confirmed.
        QVERIFY(c->Command1()->isEnabled());
    }

    void startsInTheStoredFolder()
    {
        ChooserFixture f;
        const QString full = f.completeSkin(QStringLiteral("Full"), 3);
        // Stored with a trailing slash; the directory list reports the same path without it.
        setSkins(f, keys::SkinsKatalog, full + QStringLiteral("/"));
        f.loadSkin->Show();
        QCOMPARE(f.loadSkin->Dir1()->path(), full);
        // Picture(17) is the Stop preview, per kPreviews.
        QCOMPARE(firstPixel(f.loadSkin->Picture(17)->picture()),
                 ChooserFixture::colourOf(3, SkinPicture::Stop));
        QVERIFY(f.loadSkin->Animation1()->isPlaying());
    }

    void driveRootRefusesConfirm()
    {
        ChooserFixture f;
        const QString full = f.completeSkin(QStringLiteral("Full"), 1);
        f.loadSkin->Show();
        SkinChooser *c = f.loadSkin;
        QVERIFY(c->Dir1()->setPath(full));
        const QStringList before = f.snapshot();

        // The filesystem root may not be confirmed as a skin folder, so Save is disabled.
        QVERIFY(c->Dir1()->setPath(QStringLiteral("/")));
        QVERIFY(!c->Command1()->isEnabled());
        // Previews and animation stay as the last folder left them.
        QCOMPARE(firstPixel(c->Picture(11)->picture()),
                 ChooserFixture::colourOf(1, SkinPicture::Menu));
        QVERIFY(c->Animation1()->isPlaying());
        // A click on the disabled button does nothing, and the direct call to the handler is
        // refused too, so the form stays loaded and the store is unchanged.
        QTest::mouseClick(c->Command1(), Qt::LeftButton);
        c->Command1_Click();
        QVERIFY(c->isLoaded());
        QCOMPARE(f.snapshot(), before);

        // section(1, 1) picks the first directory below the root on the way to the skin, e.g.
        // "tmp" for "/tmp/x/Full"; leaving the root enables Save again.
        QVERIFY(c->Dir1()->openEntry(full.section(QLatin1Char('/'), 1, 1)));
        QVERIFY(c->Dir1()->path() != QStringLiteral("/"));
        QVERIFY(c->Command1()->isEnabled());
    }

    void cancelLeavesTheStoreAsItWas_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("Cancel") << "cancel";
        QTest::newRow("close box") << "close";
    }
    void cancelLeavesTheStoreAsItWas()
    {
        QFETCH(QString, how);
        ChooserFixture f;
        startMain(f);
        QPointer<QWidget> mainWindow = f.main->window();
        const QString full = f.completeSkin(QStringLiteral("Full"), 1);
        const QString menuOnly = f.makeSkin(QStringLiteral("MenuOnly"), {SkinPicture::Menu}, 2);
        // Every skins key gets a known value, so any write made on cancelling shows up in the
        // snapshot.
        setSkins(f, keys::SkinsVald, QStringLiteral("Standard"));
        setSkins(f, keys::SkinsKatalog, QStringLiteral("/nowhere/old"));
        setSkins(f, keys::SkinsColPic, QStringLiteral("Col"));
        setSkins(f, keys::SkinsBackcolor, QStringLiteral("255"));
        setSkins(f, keys::SkinsColorPicture, QStringLiteral("Color"));
        const QStringList before = f.snapshot();

        f.loadSkin->Show();
        SkinChooser *c = f.loadSkin;
        // Visits a complete folder, the root and a partial folder, picks blue in the colour dialog
        // and switches to picture mode, so that each kind of pending change is then discarded.
        QVERIFY(c->Dir1()->setPath(full));
        QVERIFY(c->Dir1()->setPath(QStringLiteral("/")));
        QVERIFY(c->Dir1()->setPath(menuOnly));
        f.dialogs.colourAnswers.push_back(QColor(Qt::blue));
        c->Picture1_Click();
        c->Option2()->click();
        QVERIFY(c->Option2()->isChecked());

        // Both the Cancel button and the window's close box must discard.
        if (how == QLatin1String("cancel"))
            QTest::mouseClick(c->Command2(), Qt::LeftButton);
        else
            c->window()->close();
        QVERIFY(!c->isLoaded());
        QCOMPARE(f.snapshot(), before);
        // Cancelling must not rebuild the main window: the window held before must still be the
        // current one.
        QCOMPARE(f.main->window(), mainWindow.data());
    }

    void saveAtOnce_data()
    {
        QTest::addColumn<QString>("colPic");
        QTest::addColumn<QString>("backcolor");
        QTest::addColumn<QString>("savedColPic");
        QTest::addColumn<QString>("savedColorPicture");
        QTest::addColumn<QString>("savedBackcolor");
        QTest::newRow("colour mode, red") << "Col"
                                          << "255"
                                          << "Col"
                                          << "Color"
                                          << "255";
        QTest::newRow("picture mode, green") << "Pic"
                                             << "65280"
                                             << "Pic"
                                             << "Picture"
                                             << "65280";
        // With nothing stored, Save writes picture mode and the colour 0.
        QTest::newRow("nothing stored") << QString() << QString() << "Pic"
                                        << "Picture"
                                        << "0";
        // A colour that is not a number is saved as 0.
        QTest::newRow("colour not a number") << "Col"
                                             << "red"
                                             << "Col"
                                             << "Color"
                                             << "0";
        // 2147483653 lies above the signed 32-bit range and is still written back unchanged.
        QTest::newRow("system colour kept") << "Col"
                                            << "2147483653"
                                            << "Col"
                                            << "Color"
                                            << "2147483653";
    }
    void saveAtOnce()
    {
        QFETCH(QString, colPic);
        QFETCH(QString, backcolor);
        QFETCH(QString, savedColPic);
        QFETCH(QString, savedColorPicture);
        QFETCH(QString, savedBackcolor);
        ChooserFixture f;
        startMain(f);
        const QString folder = f.makeSkin(QStringLiteral("Current"), {SkinPicture::Stop}, 4);
        setSkins(f, keys::SkinsKatalog, folder);
        if (!colPic.isNull())
            setSkins(f, keys::SkinsColPic, colPic);
        if (!backcolor.isNull())
            setSkins(f, keys::SkinsBackcolor, backcolor);

        f.loadSkin->Show();
        // Save straight after opening, with no choice made, still writes all five keys: Vald
        // becomes "Katalog", Katalog is the folder shown, and ColorPicture follows ColPic, "Color"
        // for "Col" and "Picture" otherwise.
        f.loadSkin->Command1_Click();
        QVERIFY(!f.loadSkin->isLoaded());
        auto skins = [&f](const char *key) {
            return f.get(keys::SectionSkins, QString::fromLatin1(key));
        };
        QCOMPARE(skins(keys::SkinsVald), QStringLiteral("Katalog"));
        QCOMPARE(skins(keys::SkinsKatalog), folder);
        QCOMPARE(skins(keys::SkinsColPic), savedColPic);
        QCOMPARE(skins(keys::SkinsColorPicture), savedColorPicture);
        QCOMPARE(skins(keys::SkinsBackcolor), savedBackcolor);
    }

    void colourDialog()
    {
        ChooserFixture f;
        startMain(f);
        setSkins(f, keys::SkinsColPic, QStringLiteral("Col"));
        setSkins(f, keys::SkinsBackcolor, QStringLiteral("255"));
        f.loadSkin->Show();
        SkinChooser *c = f.loadSkin;
        // 255 in the store's 0x00BBGGRR order is pure red; it paints both the swatch and the
        // form's window background.
        QCOMPARE(c->Picture(1)->backgroundColour(), QColor(Qt::red));
        QCOMPARE(c->window()->palette().color(QPalette::Window), QColor(Qt::red));

        // A real click on the swatch opens the colour dialog at the swatch's colour.
        f.dialogs.colourAnswers.push_back(QColor(0, 128, 255));
        QTest::mouseClick(c->Picture(1), Qt::LeftButton);
        // Exactly one dialog opens; it takes the queued answer and is recorded with the swatch's
        // colour as its starting colour.
        QCOMPARE(f.dialogs.shown.size(), 1);
        QCOMPARE(f.dialogs.shown.at(0).kind, QStringLiteral("colour"));
        QCOMPARE(f.dialogs.shown.at(0).initialColour, QColor(Qt::red));
        QCOMPARE(c->Picture(1)->backgroundColour(), QColor(0, 128, 255));
        QCOMPARE(c->window()->palette().color(QPalette::Window), QColor(0, 128, 255));
        // The labels keep a readable background of their own.
        QVERIFY(c->Label1()->palette().color(QPalette::Window) != QColor(0, 128, 255));

        // Cancelled: the dialog reports the colour it had, which stays.
        c->Picture1_Click();
        // No answer is queued now, so the dialog hands back its starting colour and the swatch
        // keeps it.
        QCOMPARE(f.dialogs.shown.at(1).initialColour, QColor(0, 128, 255));
        QCOMPARE(c->Picture(1)->backgroundColour(), QColor(0, 128, 255));

        // The colour is stored in picture mode as well.
        // On the button's indicator: the empty rest of its row is not part of it.
        QTest::mouseClick(c->Option2(), Qt::LeftButton, {}, QPoint(6, c->Option2()->height() / 2));
        // Picture mode hides the swatch and shows View, but the colour chosen earlier is still the
        // one saved.
        QVERIFY(c->Picture(1)->isHidden());
        QVERIFY(!c->Command3()->isHidden());
        c->Command1_Click();
        // 0, 128, 255 packs as red 0x00 in the low byte, green 0x80 in the middle and blue 0xFF on
        // top, giving 0xFF8000.
        QCOMPARE(f.get(keys::SectionSkins, keys::SkinsBackcolor),
                 QString::number(0xff8000)); // 0x00BBGGRR
        QCOMPARE(f.get(keys::SectionSkins, keys::SkinsColPic), QStringLiteral("Pic"));
        QCOMPARE(f.get(keys::SectionSkins, keys::SkinsColorPicture), QStringLiteral("Picture"));
    }

    void viewer()
    {
        ChooserFixture f;
        const QString bare = f.makeSkin(QStringLiteral("Bare"), {SkinPicture::Menu}, 5);
        const QString full = f.completeSkin(QStringLiteral("Full"), 6);
        setSkins(f, keys::SkinsKatalog, bare);
        f.loadSkin->Show();
        SkinChooser *c = f.loadSkin;
        // No mode is stored, so the form opens in picture mode and View is shown.
        QVERIFY(!c->Command3()->isHidden());

        // The bare folder holds only the menu picture, so View reports an error and leaves the
        // viewer without a picture and unshown.
        QTest::mouseClick(c->Command3(), Qt::LeftButton);
        QCOMPARE(f.dialogs.shown.size(), 1);
        QCOMPARE(f.dialogs.shown.at(0).kind, QStringLiteral("message"));
        QCOMPARE(f.dialogs.shown.at(0).text, QString::fromLatin1(kViewError));
        QCOMPARE(f.dialogs.shown.at(0).title, QStringLiteral("ERROR!!!"));
        QCOMPARE(f.dialogs.shown.at(0).icon, DialogService::Icon::Critical);
        QVERIFY(!f.viewer->hasPicture());
        QVERIFY(!f.viewer->window() || !f.viewer->window()->isVisible());
        // Asked again, it looks again and says so again rather than showing an empty window.
        c->Command3_Click();
        QCOMPARE(f.dialogs.messages().size(), 2);

        // In the complete folder, View opens the viewer with no further message, its picture at
        // the origin showing seed 6's Bak colour.
        QVERIFY(c->Dir1()->setPath(full));
        c->Command3_Click();
        QCOMPARE(f.dialogs.messages().size(), 2);
        QVERIFY(f.viewer->window()->isVisible());
        QCOMPARE(f.viewer->window()->windowTitle(),
                 QStringLiteral("<-- Orvana --> Show Background"));
        QCOMPARE(f.viewer->Picture1()->pos(), QPoint(0, 0));
        QCOMPARE(firstPixel(f.viewer->Picture1()->picture()),
                 ChooserFixture::colourOf(6, SkinPicture::Bak));

        // View again for the same folder shows the same window without reading again.
        QPointer<QWidget> shown = f.viewer->window();
        // With the file gone, a repeat View for the same folder must reuse the window and picture
        // already loaded.
        QFile::remove(full + QStringLiteral("/bak.bmp"));
        c->Command3_Click();
        QCOMPARE(f.viewer->window(), shown.data());
        QVERIFY(f.viewer->hasPicture());

        // Picture1 follows the window's outer size less 120 by 345 twips.
        f.viewer->window()->resize(400, 300);
        const QSize outer = f.viewer->window()->frameGeometry().size();
        // 120 by 345 twips at 15 per pixel is 8 by 23 pixels taken off the frame's outer size.
        QCOMPARE(f.viewer->Picture1()->size(), outer - QSize(8, 23));
    }

    void driveListMovesTheDirectoryList()
    {
        ChooserFixture f;
        const QString full = f.completeSkin(QStringLiteral("Full"), 7);
        const QString gone = f.skins.filePath(QStringLiteral("unplugged"));
        f.loadSkin->Show();
        SkinChooser *c = f.loadSkin;
        const QString start = c->Dir1()->path();
        // Three places: the root, a path that was never created, and the complete skin.
        c->Drive1()->setPlaces({{QStringLiteral("/"), QStringLiteral("/")},
                                {QStringLiteral("USB"), gone},
                                {QStringLiteral("Skins"), full}});

        // Choosing the missing place shows an error naming the path, leaves the directory list
        // where it was, moves the drive selection off that entry and keeps the form loaded.
        c->Drive1()->setCurrentIndex(1);
        c->Drive1_Change();
        QCOMPARE(f.dialogs.messages(),
                 QStringList{QStringLiteral("<-- Orvana --> Was not possible to open ") + gone});
        QCOMPARE(f.dialogs.shown.at(0).title, QStringLiteral("ERROR!!!"));
        QCOMPARE(c->Dir1()->path(), start);
        QVERIFY(c->Drive1()->currentIndex() != 1);
        QVERIFY(c->isLoaded());

        // A reachable place moves the directory list there and reloads the previews; Picture(7) is
        // Control.
        c->Drive1()->setCurrentIndex(2);
        c->Drive1_Change();
        QCOMPARE(c->Dir1()->path(), full);
        QCOMPARE(firstPixel(c->Picture(7)->picture()),
                 ChooserFixture::colourOf(7, SkinPicture::Control));

        // Back at the root, Save is disabled, as in driveRootRefusesConfirm.
        c->Drive1()->setCurrentIndex(0);
        c->Drive1_Change();
        QCOMPARE(c->Dir1()->path(), QStringLiteral("/"));
        QVERIFY(!c->Command1()->isEnabled());
    }

    void confirmRecreatesTheMainWindow()
    {
        ChooserFixture f;
        startMain(f);
        f.main->Show();
        QPointer<QWidget> oldWindow = f.main->window();
        // Before any skin is chosen, the main window shows the standard Stop picture.
        QCOMPARE(firstPixel(f.main->Picture(17)->picture()),
                 firstPixel(standardSkinPicture(SkinPicture::Stop)));
        const QString full = f.completeSkin(QStringLiteral("Full"), 8);

        f.loadSkin->Show();
        QVERIFY(f.loadSkin->Dir1()->setPath(full));
        // Confirming replaces the main window with a new, visible one; the old one goes away only
        // once events run, so QTRY_VERIFY waits for its QPointer to clear.
        QTest::mouseClick(f.loadSkin->Command1(), Qt::LeftButton);
        QVERIFY(!f.loadSkin->isLoaded());
        QVERIFY(f.main->isLoaded());
        QVERIFY(f.main->window() != oldWindow.data());
        QVERIFY(f.main->window()->isVisible());
        QTRY_VERIFY(oldWindow.isNull());
        // The main window numbers its pictures differently from the chooser: here 17 is Stop and
        // 32 is Menu.
        QCOMPARE(firstPixel(f.main->Picture(17)->picture()),
                 ChooserFixture::colourOf(8, SkinPicture::Stop));
        QCOMPARE(firstPixel(f.main->Picture(32)->picture()),
                 ChooserFixture::colourOf(8, SkinPicture::Menu));
        QCOMPARE(firstPixel(f.main->adressbar_bild()->picture()),
                 ChooserFixture::colourOf(8, SkinPicture::AdrBar));
        QVERIFY(f.main->Animation1()->isOpen());
    }

    void firstStartChooser()
    {
        // OK dresses the hidden main window in the chosen skin and shows it.
        {
            ChooserFixture f;
            startMain(f);
            // Hidden first, so that showing it again is the chooser's doing.
            f.main->window()->hide();
            const QString full = f.completeSkin(QStringLiteral("Full"), 9);
            f.selectSkin->Show();
            QVERIFY(f.selectSkin->Dir1()->setPath(full));
            QTest::mouseClick(f.selectSkin->Command1(), Qt::LeftButton);
            QVERIFY(!f.selectSkin->isLoaded());
            QVERIFY(f.main->window()->isVisible());
            QCOMPARE(firstPixel(f.main->Picture(16)->picture()),
                     ChooserFixture::colourOf(9, SkinPicture::Bak));
            // OK stores the chosen folder exactly as makeSkin returned it, already cleaned.
            QCOMPARE(f.get(keys::SectionSkins, keys::SkinsKatalog), full);
        }
        // Closed without OK, it writes nothing and the main window comes up as it is.
        {
            ChooserFixture f;
            startMain(f);
            f.main->window()->hide();
            QPointer<QWidget> mainWindow = f.main->window();
            const QStringList before = f.snapshot();
            f.selectSkin->Show();
            QVERIFY(f.selectSkin->Dir1()->setPath(f.completeSkin(QStringLiteral("Full"), 9)));
            // Closing with a folder selected but not confirmed writes nothing and still shows the
            // old main window.
            f.selectSkin->window()->close();
            QCOMPARE(f.snapshot(), before);
            QCOMPARE(f.main->window(), mainWindow.data());
            QVERIFY(f.main->window()->isVisible());
        }
    }

    void firstStartFromLanguageToSkin()
    {
        ChooserFixture f;
        // With the language form registered, Load brings it up and keeps the main window hidden.
        auto &language = f.registry->add(std::make_unique<frmChoseLanguage>(*f.registry));
        f.main->Load();
        QVERIFY(language.isLoaded());
        QVERIFY(!f.main->window()->isVisible());
        const QString full = f.completeSkin(QStringLiteral("Full"), 12);

        language.Label3_Click(); // Svenska
        language.Label4_Click(); // Continue
        // Continuing opens the first-start chooser, its options already in the chosen language but
        // its title built in.
        QVERIFY(f.selectSkin->isLoaded());
        QVERIFY(f.selectSkin->window()->isVisible());
        QCOMPARE(f.selectSkin->window()->windowTitle(), QStringLiteral("Select skin path, Orvana"));
        QCOMPARE(f.selectSkin->Option1()->text(), QStringLiteral("Färg"));

        QVERIFY(f.selectSkin->Dir1()->setPath(full));
        f.selectSkin->Command1_Click();
        // Confirming may bring up the splash; unloading it lets the main window show without the
        // timer.
        if (f.splash->isLoaded())
            f.splash->Unload();
        QVERIFY(f.main->window()->isVisible());
        QCOMPARE(firstPixel(f.main->Picture(20)->picture()),
                 ChooserFixture::colourOf(12, SkinPicture::Home));
        // "Sida 1" shows that the Swedish choice reached the main window as well.
        QCOMPARE(f.main->Label(6)->text(), QStringLiteral("Sida 1"));
    }

    void mainWindowBackground_data()
    {
        QTest::addColumn<QString>("colPic");
        QTest::addColumn<QString>("vald");
        QTest::addColumn<bool>("withPicture");
        QTest::addColumn<bool>("tiled");
        // A tiled brush is expected only in picture mode, with Vald "Katalog" and a folder that
        // has its own background picture.
        QTest::newRow("picture mode") << "Pic"
                                      << "Katalog" << true << true;
        QTest::newRow("colour mode") << "Col"
                                     << "Katalog" << true << false;
        QTest::newRow("picture mode, standard skin") << "Pic"
                                                     << "Standard" << true << false;
        // The back button's picture is no background: a folder without its own shows the
        // colour alone rather than a wall of back arrows.
        QTest::newRow("picture mode, no background picture") << "Pic"
                                                             << "Katalog" << false << false;
    }
    void mainWindowBackground()
    {
        QFETCH(QString, colPic);
        QFETCH(QString, vald);
        QFETCH(bool, withPicture);
        QFETCH(bool, tiled);
        ChooserFixture f;
        const QString folder =
            f.makeSkin(QStringLiteral("Skin"), {SkinPicture::Stop, SkinPicture::Bak}, 10);
        if (withPicture)
            ChooserFixture::addBackground(folder, 10);
        setSkins(f, keys::SkinsColPic, colPic);
        setSkins(f, keys::SkinsVald, vald);
        setSkins(f, keys::SkinsKatalog, folder);
        // 65280 is 0x00FF00, pure green in 0x00BBGGRR order.
        setSkins(f, keys::SkinsBackcolor, QStringLiteral("65280"));
        // Started after the keys are written, so the main window reads them when it loads.
        startMain(f);

        const QBrush brush = f.main->client()->palette().brush(QPalette::Window);
        QCOMPARE(brush.color(), QColor(0, 255, 0));
        // The brush keeps the colour in every case and carries a texture only when tiled.
        QCOMPARE(brush.texture().isNull(), !tiled);
        // A spot of the frame that no element covers, left of the tabs below the menu panel.
        const QImage shot = f.main->client()->grab().toImage();
        const QColor expected = tiled ? ChooserFixture::backgroundOf(10) : QColor(0, 255, 0);
        // Sampled at two points 25 pixels apart on a diagonal; both must show either the tile
        // colour or plain green.
        QCOMPARE(shot.pixelColor(2, 230), expected);
        QCOMPARE(shot.pixelColor(2 + 25, 230 + 25), expected);
    }

    void pictureModeThroughTheChooser()
    {
        ChooserFixture f;
        startMain(f);
        const QString full = f.completeSkin(QStringLiteral("Full"), 11);
        f.loadSkin->Show();
        QVERIFY(f.loadSkin->Dir1()->setPath(full));
        f.loadSkin->Option2()->click();
        f.loadSkin->Command1_Click();
        const QBrush brush = f.main->client()->palette().brush(QPalette::Window);
        QVERIFY(!brush.texture().isNull());
        // Switching to picture mode in the chooser and saving gives the main window the folder's
        // background tile.
        QCOMPARE(brush.texture().toImage().pixelColor(3, 3), ChooserFixture::backgroundOf(11));
    }
};

// QTEST_MAIN supplies main, creating the application object the widgets need before it runs every
// slot above.
QTEST_MAIN(TestSkinChoosers)
#include "tst_skinchoosers.moc"
