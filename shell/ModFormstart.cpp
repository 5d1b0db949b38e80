#include "ModFormstart.h"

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

// The most history entries read back at start.
constexpr int kMaxHistoryRead = 1000;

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
    case -1: return main.adressbar_prick1();
    case -2: return main.adressbar_prick2();
    case -3: return main.adressbar_bild();
    default: return main.Picture(n);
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

} // namespace

void InitMainWindow(frmMain &main)
{
    if (!main.isLoaded())
        return;
    // One load of the skin: its folder is listed at most once for all the files looked up.
    const SkinLoadScope skinLoad;
    SettingsStore &s = main.store();
    auto get = [&s](const char *section, const QString &key) {
        return s.GetSetting(kApplication, QString::fromLatin1(section), key);
    };
    auto text = [&get](const char *key) { return get(keys::SectionLanguage, QString::fromLatin1(key)); };

    // 1. Skin.
    if (get(keys::SectionSkins, keys::SkinsVald) == QLatin1String("Katalog"))
        applySkin(main, get(keys::SectionSkins, keys::SkinsKatalog));

    // 2. Dots: the first moves right, the second left, towards each other.
    main.adressbar = true;
    main.adressbar_prick1_ror = true;
    main.adressbar_prick2_ror = false;

    // 3, 4. Page 1 on view.
    main.Aktiv_Web = QStringLiteral("1");
    showPages(main, 1);

    // 5. The start page. Page 1 is asked for it once per initialisation, here or in step 16.
    main.startsida = get(keys::SectionStartup, keys::StartupStartpage);
    if (BrowserPage *page = main.WebBrowser(1))
        page->Navigate(main.startsida);

    // 6. Quick links: caption and the address kept with the label.
    const int linkLabels[] = {2, 1, 3, 4};
    for (int i = 0; i < 4; ++i) {
        ClickableLabel *label = main.Label(linkLabels[i]);
        label->setText(get(keys::SectionLinks, QStringLiteral("Link %1a").arg(i + 1)));
        label->setProperty("Tag", get(keys::SectionLinks, QStringLiteral("Link %1b").arg(i + 1)));
    }

    // 7. Captions.
    main.Label(5)->setText(text(keys::LanguageSettings));
    main.Label(13)->setText(text(keys::LanguageAbout));
    main.Label(14)->setText(text(keys::LanguageQuit));
    const QString pageWord = text(keys::LanguagePage);
    for (int n = 1; n <= 6; ++n)
        main.Label(tabLabelNumber(n))->setText(pageWord + QStringLiteral(" %1").arg(n));
    main.Label(12)->setText(text(keys::LanguageBookmarks));
    if (auto size = parseNumber(text(keys::LanguageSettfont)); size && *size > 0 && *size < 200) {
        QFont font = main.Label(5)->font();
        font.setPointSizeF(*size);
        main.Label(5)->setFont(font);
    }

    // 8. Tabs: page 1 looks selected.
    main.Picture(10)->setVisible(false);
    for (int n : {11, 12, 13, 14, 21, 22})
        main.Picture(n)->setVisible(true);
    showPages(main, 1);

    // 9. The saved active page, whatever it holds.
    main.Aktiv_Web = get(keys::SectionStartup, keys::StartupAktivWeb);

    // 10. Address history: "Antal" entries from the oldest key down to "1", and key "0".
    // A count beyond any real history (a damaged or hand-edited store) is cut down, so that
    // it cannot keep the window from opening.
    if (auto antal = parseNumber(get(keys::SectionCboAddress, keys::CboAddressAntal)))
        main.nummer = qint32(std::clamp(*antal, -1.0, double(kMaxHistoryRead)));
    QComboBox *box = main.cboAddress();
    {
        const QSignalBlocker block(box);
        box->setEditText(get(keys::SectionCboAddress, QStringLiteral("0")));
        while (main.nummer >= 1) {
            box->addItem(get(keys::SectionCboAddress, QString::number(main.nummer)));
            --main.nummer;
        }
        box->setEditText(get(keys::SectionCboAddress, QStringLiteral("0")));
    }

    // 11. Start count.
    const QString count = get(keys::SectionStartup, keys::StartupAntaluppstart);
    if (auto n = parseNumber(count))
        s.SaveSetting(kApplication, keys::SectionStartup, keys::StartupAntaluppstart,
                      numberText(*n + 1));
    main.StatusBar1()->setPanelText(4, text(keys::LanguageCountstart1) +
                                           get(keys::SectionStartup, keys::StartupAntaluppstart) +
                                           text(keys::LanguageCountstart2));

    // 12. Background colour, in both background modes. In picture mode the skin folder's
    // background picture ("bak.bmp", what the choosers' View shows) is tiled over that
    // colour behind the frame's elements; the standard skin has no background picture.
    {
        QPalette palette = main.client()->palette();
        QColor colour = palette.color(QPalette::Window);
        bool changed = false;
        if (auto value = parseNumber(get(keys::SectionSkins, keys::SkinsBackcolor))) {
            if (auto stored = colourFromStored(*value)) {
                colour = *stored;
                palette.setColor(QPalette::Window, colour);
                changed = true;
            }
        }
        QImage picture;
        if (get(keys::SectionSkins, keys::SkinsColPic) == QLatin1String("Pic") &&
            get(keys::SectionSkins, keys::SkinsVald) == QLatin1String("Katalog") &&
            loadSkinImage(get(keys::SectionSkins, keys::SkinsKatalog), SkinPicture::Bak,
                          picture)) {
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

    // 13.
    main.ProgressBar1()->hide();

    // 14. Animation switch and speed.
    if (get(keys::SectionSettings, keys::SettingsAni) == QLatin1String("off"))
        main.Timer1()->stop();
    else
        main.Timer1()->start();
    if (auto speed = parseNumber(get(keys::SectionSettings, keys::SettingsSpeed));
        speed && *speed >= 1 && *speed <= 65535)
        main.Timer1()->setInterval(int(*speed));

    // 15.
    main.vald_book = QStringLiteral("Book 1");

    // 16. The saved page is clicked and opens the start page; page 1 already asked for it
    // in step 5. Any value other than "1" to "6" selects page 1 as its tab would, so the
    // commands have a page to act on.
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

} // namespace orvana::modFormstart
