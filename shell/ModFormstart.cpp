#include "ModFormstart.h"

#include "AddressHistory.h"
#include "AnimationWidget.h"
#include "BatchedTimer.h"
#include "BrowserPage.h"
#include "ClickableLabel.h"
#include "FormRegistry.h"
#include "FrmMain.h"
#include "PictureBox.h"
#include "SettingKeys.h"
#include "SettingsStore.h"
#include "SkinFolder.h"
#include "StatusBar.h"
#include "Values.h"

#include <QComboBox>
#include <QGroupBox>
#include <QPainter>
#include <QProgressBar>
#include <QTimer>

namespace orvana::modFormstart {
namespace {

// Which elements show which skin file, in the order they are loaded.
struct SkinTarget
{
    SkinPicture picture;
    std::initializer_list<int> elements; // Picture numbers; -1..-3 the address-bar pictures
};

const SkinTarget kSkinTargets[] = {
    {SkinPicture::MenuItem, {1, 2}},
    {SkinPicture::Link, {3, 4, 5}},
    {SkinPicture::MenuItem, {6, 7}},
    {SkinPicture::Link, {8}},
    {SkinPicture::Add, {9}},
    {SkinPicture::PgrItem, {10, 11, 12, 13, 14}},
    {SkinPicture::Control, {15}},
    {SkinPicture::Bak, {16}},
    {SkinPicture::Stop, {17}},
    {SkinPicture::Fram, {18}},
    {SkinPicture::Ref, {19}},
    {SkinPicture::Home, {20}},
    {SkinPicture::PgrItem, {21, 22}},
    {SkinPicture::Pager, {24}},
    {SkinPicture::PgrItemB, {25, 26, 27, 28, 29, 30, 31}},
    {SkinPicture::Menu, {32}},
    {SkinPicture::AdrDot1, {-1}},
    {SkinPicture::AdrDot2, {-2}},
    {SkinPicture::AdrBar, {-3}},
};

PictureBox *element(const frmMain &main, int n)
{
    switch (n) {
    case -1:
        return main.adressbar_prick1();
    case -2:
        return main.adressbar_prick2();
    case -3:
        return main.adressbar_bild();
    default:
        return main.Picture(n);
    }
}

void applySkin(frmMain &main, const QString &folder)
{
    const QString clip = skinAnimationPath(folder);
    if (!clip.isEmpty())
        main.Animation1()->open(clip);
    for (const SkinTarget &target : kSkinTargets) {
        // One picture for all its elements, decoded no larger than the largest of them
        // shows; one that does not load leaves every element as it was.
        QSize shown;
        for (int n : target.elements)
            if (PictureBox *box = element(main, n))
                shown = shown.expandedTo(box->size());
        QPixmap picture;
        if (!loadSkinPicture(folder, target.picture, picture, shown))
            continue;
        for (int n : target.elements)
            if (PictureBox *box = element(main, n))
                box->setPicture(picture);
    }
}

void showPages(frmMain &main, int shown)
{
    for (int n = 1; n <= 6; ++n)
        if (BrowserPage *page = main.WebBrowser(n))
            page->widget()->setVisible(n == shown);
    main.Frame1()->setVisible(false);
}

// Reads the store for one initialisation.
struct Reader
{
    const SettingsStore &store;
    QString get(const char *section, const QString &key) const
    {
        return store.GetSetting(kApplication, QString::fromLatin1(section), key);
    }
    QString text(const char *key) const
    {
        return get(keys::SectionLanguage, QString::fromLatin1(key));
    }
};

void resetDots(frmMain &main)
{
    // The first dot moves right, the second left, towards each other.
    main.adressbar = true;
    main.adressbar_prick1_ror = true;
    main.adressbar_prick2_ror = false;
}

void openStartPage(frmMain &main, const Reader &r)
{
    // Page 1 is asked for the start page once per initialisation, here or when the saved
    // page is selected.
    main.startsida = r.get(keys::SectionStartup, keys::StartupStartpage);
    if (BrowserPage *page = main.WebBrowser(1))
        page->Navigate(main.startsida);
}

void loadQuickLinks(frmMain &main, const Reader &r)
{
    // Caption, and the address kept with the label.
    const int linkLabels[] = {2, 1, 3, 4};
    for (int i = 0; i < 4; ++i) {
        ClickableLabel *label = main.Label(linkLabels[i]);
        label->setText(r.get(keys::SectionLinks, QString::fromLatin1(keys::LinkCaption[i])));
        label->setProperty("Tag",
                           r.get(keys::SectionLinks, QString::fromLatin1(keys::LinkAddress[i])));
    }
}

void loadCaptions(frmMain &main, const Reader &r)
{
    main.Label(5)->setText(r.text(keys::LanguageSettings));
    main.Label(13)->setText(r.text(keys::LanguageAbout));
    main.Label(14)->setText(r.text(keys::LanguageQuit));
    const QString pageWord = r.text(keys::LanguagePage);
    for (int n = 1; n <= 6; ++n)
        main.Label(tabLabelNumber(n))->setText(pageWord + QStringLiteral(" %1").arg(n));
    main.Label(12)->setText(r.text(keys::LanguageBookmarks));
    if (auto size = parseNumber(r.text(keys::LanguageSettfont)); size && *size > 0 && *size < 200) {
        QFont font = main.Label(5)->font();
        font.setPointSizeF(*size);
        main.Label(5)->setFont(font);
    }
}

void markFirstTab(frmMain &main)
{
    main.Picture(10)->setVisible(false);
    for (int n : {11, 12, 13, 14, 21, 22})
        main.Picture(n)->setVisible(true);
    showPages(main, 1);
}

void countStart(frmMain &main, const Reader &r)
{
    const QString count = r.get(keys::SectionStartup, keys::StartupAntaluppstart);
    if (auto n = parseNumber(count))
        main.store().SaveSetting(kApplication, keys::SectionStartup, keys::StartupAntaluppstart,
                                 numberText(*n + 1));
    main.StatusBar1()->setPanelText(4, r.text(keys::LanguageCountstart1) +
                                           r.get(keys::SectionStartup, keys::StartupAntaluppstart) +
                                           r.text(keys::LanguageCountstart2));
}

void applyBackground(frmMain &main, const Reader &r)
{
    // The colour holds in both background modes. In picture mode the skin folder's own
    // background picture is tiled over it behind the frame's elements; a folder without one
    // shows the colour alone.
    QPalette palette = main.client()->palette();
    QColor colour = palette.color(QPalette::Window);
    bool changed = false;
    if (auto value = parseNumber(r.get(keys::SectionSkins, keys::SkinsBackcolor))) {
        if (auto stored = colourFromStored(*value)) {
            colour = *stored;
            palette.setColor(QPalette::Window, colour);
            changed = true;
        }
    }
    QImage picture;
    if (r.get(keys::SectionSkins, keys::SkinsColPic) == QLatin1String("Pic") &&
        r.get(keys::SectionSkins, keys::SkinsVald) == QLatin1String("Katalog") &&
        loadSkinBackground(r.get(keys::SectionSkins, keys::SkinsKatalog), picture)) {
        // The colour shows through wherever the picture is transparent.
        QPixmap tile(picture.size());
        tile.fill(colour);
        QPainter painter(&tile);
        painter.drawImage(0, 0, picture);
        painter.end();
        palette.setBrush(QPalette::Window, QBrush(colour, tile));
        changed = true;
    }
    if (changed)
        main.client()->setPalette(palette);
}

void applyAnimationSwitch(frmMain &main, const Reader &r)
{
    if (r.get(keys::SectionSettings, keys::SettingsAni) == QLatin1String("off"))
        main.Timer1()->stop();
    else
        main.Timer1()->start();
    if (auto speed = parseNumber(r.get(keys::SectionSettings, keys::SettingsSpeed));
        speed && *speed >= 1 && *speed <= 65535)
        main.Timer1()->setInterval(int(*speed));
}

void selectSavedPage(frmMain &main)
{
    // The saved page is clicked and opens the start page; page 1 has already asked for it.
    // Any value other than "1" to "6" selects page 1 as its tab would, so the commands have
    // a page to act on.
    int page = 1;
    for (int n = 1; n <= 6; ++n)
        if (main.Aktiv_Web == QString::number(n))
            page = n;
    main.tabClick(page);
    if (page != 1) {
        if (BrowserPage *p = main.WebBrowser(page))
            p->Navigate(main.startsida);
    }
}

} // namespace

void InitMainWindow(frmMain &main)
{
    if (!main.isLoaded())
        return;
    // One load of the skin: its folder is listed at most once for all the files looked up.
    const SkinLoadScope skinLoad;
    const Reader r{main.store()};
    if (r.get(keys::SectionSkins, keys::SkinsVald) == QLatin1String("Katalog"))
        applySkin(main, r.get(keys::SectionSkins, keys::SkinsKatalog));
    resetDots(main);
    main.Aktiv_Web = QStringLiteral("1");
    showPages(main, 1);
    openStartPage(main, r);
    loadQuickLinks(main, r);
    loadCaptions(main, r);
    markFirstTab(main);
    main.Aktiv_Web = r.get(keys::SectionStartup, keys::StartupAktivWeb);
    addressHistory::read(main.store(), *main.cboAddress(), main.nummer);
    countStart(main, r);
    applyBackground(main, r);
    main.ProgressBar1()->hide();
    applyAnimationSwitch(main, r);
    main.vald_book = QStringLiteral("Book 1");
    if (BookmarkPanel *bookmarks = main.bookmarks())
        bookmarks->reload();
    selectSavedPage(main);
}

} // namespace orvana::modFormstart
