#include "SkinChooser.h"

#include "AnimationWidget.h"
#include "DialogService.h"
#include "DirListBox.h"
#include "DriveListBox.h"
#include "FormRegistry.h"
#include "FrmMain.h"
#include "FrmVisaBakgrundsbild.h"
#include "PictureBox.h"
#include "SettingKeys.h"
#include "SettingsStore.h"
#include "SkinFolder.h"
#include "SkinPlaces.h"
#include "Values.h"

#include <QApplication>
#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace orvana {
namespace {

// The previews in the order a folder is loaded into them, with the picture box each fills.
struct PreviewLoad
{
    SkinPicture picture;
    int number;
};

const PreviewLoad kPreviewOrder[] = {
    {SkinPicture::AdrBar, 3},    {SkinPicture::Pager, 13},  {SkinPicture::Menu, 11},
    {SkinPicture::Bak, 6},       {SkinPicture::Fram, 8},    {SkinPicture::Home, 9},
    {SkinPicture::Ref, 16},      {SkinPicture::Stop, 17},   {SkinPicture::AdrDot1, 4},
    {SkinPicture::AdrDot2, 5},   {SkinPicture::Control, 7}, {SkinPicture::Add, 2},
    {SkinPicture::MenuItem, 12}, {SkinPicture::Link, 10},   {SkinPicture::PgrItem, 14},
    {SkinPicture::PgrItemB, 15},
};

// Where each preview sits in the preview panel, in pixels: the navigation bar with its five
// buttons in the main window's order, the add button and the animation along the top, the
// address strip and its dots below them, then the menu panel, a menu button, a quick link,
// a tab, its stub and the pager strip. Every preview has its picture's standard size.
struct PreviewPlace
{
    int number;
    int x, y;
};

const PreviewPlace kPreviewPlaces[] = {
    {7, 0, 0},     {6, 176, 0},   {17, 204, 0},  {8, 232, 0},   {16, 260, 0}, {9, 288, 0},
    {2, 320, 0},   {3, 0, 56},    {4, 360, 52},  {5, 382, 52},  {11, 0, 80},  {12, 88, 80},
    {10, 88, 120}, {14, 88, 156}, {15, 88, 197}, {13, 200, 80},
};

SkinPicture pictureOf(int number)
{
    for (const PreviewLoad &load : kPreviewOrder)
        if (load.number == number)
            return load.picture;
    return SkinPicture::Menu;
}

const QRect kAnimationPlace(372, 0, 89, 49);
const QSize kPanelSize(462, 384);
const QSize kSwatchSize(61, 21);

// Like the controls of the original dialog, text-bearing controls keep the system's own
// background, so they stay readable whatever colour the dialog itself takes.
void keepOwnBackground(QWidget *widget)
{
    // Set role by role: only roles set explicitly stop following the window's palette.
    QPalette own = QApplication::palette(widget);
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        for (QPalette::ColorRole role : {QPalette::Window, QPalette::WindowText})
            own.setColor(group, role, own.color(group, role));
    widget->setPalette(own);
    widget->setAutoFillBackground(true);
}

} // namespace

SkinChooser::SkinChooser(FormRegistry &registry, const QString &name) : Form(registry, name) {}

SkinChooser::~SkinChooser() = default;

PictureBox *SkinChooser::Picture(int n) const
{
    return n >= 1 && n <= 17 ? m_pictures.at(std::size_t(n)) : nullptr;
}

QWidget *SkinChooser::createWindow()
{
    auto *window = new QWidget(nullptr, Qt::Window);
    window->setWindowTitle(designedCaption());
    window->setAutoFillBackground(true);
    m_pictures.fill(nullptr);

    auto named = [](auto *widget, const char *name) {
        widget->setObjectName(QString::fromLatin1(name));
        return widget;
    };

    m_label1 =
        named(new QLabel(QStringLiteral("Please select your new skin path:"), window), "Label1");
    m_drive1 = named(new DriveListBox(window), "Drive1");
    m_dir1 = named(new DirListBox(window), "Dir1");
    m_dir1->setMinimumWidth(240);
    m_label1->setBuddy(m_dir1);
    m_label2 = named(new QLabel(QStringLiteral("Background Color/Picture"), window), "Label2");
    m_option1 = named(new QRadioButton(QStringLiteral("Color"), window), "Option1");
    m_option2 = named(new QRadioButton(QStringLiteral("Picture"), window), "Option2");
    for (QWidget *w : {static_cast<QWidget *>(m_label1), static_cast<QWidget *>(m_label2),
                       static_cast<QWidget *>(m_option1), static_cast<QWidget *>(m_option2)})
        keepOwnBackground(w);

    auto *swatch = named(new PictureBox(window), "Picture1");
    swatch->setFixedSize(kSwatchSize);
    swatch->setBackgroundColour(Qt::black);
    swatch->setClickable(true);
    swatch->setCursor(Qt::PointingHandCursor);
    swatch->setAccessibleName(m_option1->text());
    m_pictures[1] = swatch;
    m_command3 = named(new QPushButton(QStringLiteral("View"), window), "Command3");
    m_command1 = named(new QPushButton(designedConfirmCaption(), window), "Command1");
    if (hasCancel())
        m_command2 = named(new QPushButton(QStringLiteral("Cancel"), window), "Command2");
    else
        m_command2 = nullptr;

    auto *panel = named(new QWidget(window), "Previews");
    panel->setFixedSize(kPanelSize);
    buildPreviews(panel);

    auto *left = new QVBoxLayout;
    left->addWidget(m_label1);
    left->addWidget(m_drive1);
    left->addWidget(m_dir1, 1);
    left->addSpacing(6);
    left->addWidget(m_label2);
    left->addWidget(m_option1);
    left->addWidget(m_option2);
    auto *swatchRow = new QHBoxLayout;
    swatchRow->addWidget(swatch);
    swatchRow->addWidget(m_command3);
    swatchRow->addStretch(1);
    left->addLayout(swatchRow);

    auto *top = new QHBoxLayout;
    top->addLayout(left, 1);
    top->addSpacing(8);
    top->addWidget(panel, 0, Qt::AlignTop);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_command1);
    if (m_command2)
        buttons->addWidget(m_command2);

    auto *layout = new QVBoxLayout(window);
    layout->addLayout(top, 1);
    layout->addLayout(buttons);

    connect(m_drive1, &QComboBox::activated, this, [this] { Drive1_Change(); });
    connect(m_dir1, &DirListBox::pathChanged, this, [this] { Dir1_Change(); });
    connect(m_dir1, &DirListBox::openFailed, this,
            [this](const QString &folder) { showOpenFailure(folder); });
    // A click selects the option and an option selected by the program counts as a click.
    connect(m_option1, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            Option1_Click();
    });
    connect(m_option2, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            Option2_Click();
    });
    connect(swatch, &PictureBox::clicked, this, [this] { Picture1_Click(); });
    connect(m_command3, &QPushButton::clicked, this, [this] { Command3_Click(); });
    connect(m_command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    if (m_command2)
        connect(m_command2, &QPushButton::clicked, this, [this] { Command2_Click(); });
    return window;
}

void SkinChooser::buildPreviews(QWidget *panel)
{
    for (const PreviewPlace &place : kPreviewPlaces) {
        const SkinPicture picture = pictureOf(place.number);
        auto *box = new PictureBox(panel);
        box->setObjectName(QStringLiteral("Picture%1").arg(place.number));
        box->setGeometry(QRect(QPoint(place.x, place.y), standardSkinSize(picture)));
        box->setPicture(standardSkinPicture(picture));
        box->setToolTip(skinFileName(picture));
        box->setAccessibleName(skinFileName(picture));
        m_pictures[std::size_t(place.number)] = box;
    }
    m_animation1 = new AnimationWidget(panel);
    m_animation1->setObjectName(QStringLiteral("Animation1"));
    m_animation1->setGeometry(kAnimationPlace);
    m_animation1->setAccessibleName(QString::fromLatin1(kLogoAviName));
}

QString SkinChooser::languageText(const char *key, const QString &designed) const
{
    // A store without language texts (never reset) keeps the designed captions rather than
    // leaving buttons blank.
    const QString text = store().GetSetting(kApplication, keys::SectionLanguage, key);
    return text.isEmpty() ? designed : text;
}

void SkinChooser::Form_Load()
{
    m_confirmed = false;
    m_colorPicture.reset();
    m_backcolor = 0;
    SettingsStore &s = store();
    auto skins = [&s](const char *key) {
        return s.GetSetting(kApplication, keys::SectionSkins, key);
    };

    // The background mode as stored; anything but "Col" is the picture mode.
    if (skins(keys::SkinsColPic) == QLatin1String("Col"))
        m_option1->setChecked(true);
    else
        m_option2->setChecked(true);

    m_animation1->setAutoPlay(true);

    if (captionFromLanguage())
        window()->setWindowTitle(languageText(keys::LanguageFrmLoadSkinCaption, designedCaption()));
    m_label1->setText(languageText(keys::LanguageFrmLoadSkinSelect, m_label1->text()));
    m_command1->setText(languageText(keys::LanguageOK, m_command1->text()));
    if (m_command2)
        m_command2->setText(languageText(keys::LanguageCancel, m_command2->text()));
    m_label2->setText(languageText(keys::LanguageFrmLoadSkinBakPic, m_label2->text()));
    m_option1->setText(languageText(keys::LanguageFrmLoadSkinColor, m_option1->text()));
    m_option2->setText(languageText(keys::LanguageFrmLoadSkinPicture, m_option2->text()));
    m_pictures[1]->setAccessibleName(m_option1->text());

    // The dialog and the swatch start from the stored colour, so a confirm without a pick
    // keeps it; black when none is stored.
    if (auto value = parseNumber(skins(keys::SkinsBackcolor))) {
        if (auto colour = colourFromStored(*value)) {
            m_backcolor = quint32(*value);
            m_pictures[1]->setBackgroundColour(*colour);
            setDialogColour(*colour);
        }
    }

    // The lists open on the current skin folder, or the sample skins, and show what is there.
    const QString start =
        skinStartFolder(skins(keys::SkinsKatalog), QCoreApplication::applicationDirPath());
    moveTo(start);
}

void SkinChooser::moveTo(const QString &folder)
{
    // The start folder was found a moment ago but may be unreadable; home and the root
    // keep the lists usable whatever happens.
    for (const QString &candidate : {folder, QDir::homePath(), QStringLiteral("/")})
        if (m_dir1->setPath(candidate))
            return;
}

void SkinChooser::Form_Unload()
{
    m_animation1->close();
    if (!m_confirmed)
        closedWithoutConfirm();
}

void SkinChooser::setDialogColour(const QColor &colour)
{
    QPalette palette = window()->palette();
    palette.setColor(QPalette::Window, colour);
    window()->setPalette(palette);
}

void SkinChooser::showOpenFailure(const QString &place)
{
    dialogs().messageBox(window(),
                         QStringLiteral("<-- Orvana --> Was not possible to open %1")
                             .arg(QDir::toNativeSeparators(place)),
                         DialogService::Icon::Exclamation, QStringLiteral("ERROR!!!"));
}

void SkinChooser::Drive1_Change()
{
    if (!isLoaded())
        return;
    const QString place = m_drive1->currentPath();
    if (place.isEmpty())
        return;
    if (!m_dir1->setPath(place)) {
        // The list goes back to the place the directory list is still in.
        showOpenFailure(place);
        if (isLoaded())
            m_drive1->showPlaceOf(m_dir1->path());
    }
}

void SkinChooser::Dir1_Change()
{
    if (!isLoaded())
        return;
    const QString folder = m_dir1->path();
    m_drive1->showPlaceOf(folder);
    if (isDriveRoot(folder)) {
        // A root is no skin folder: the confirm waits for a move elsewhere, and the previews
        // keep what they show.
        m_command1->setEnabled(false);
        return;
    }
    const SkinLoadScope skinLoad; // the folder is listed at most once for every preview
    const QString clip = skinAnimationPath(folder);
    if (clip.isEmpty())
        m_animation1->close();
    else
        m_animation1->open(clip);
    for (const PreviewLoad &load : kPreviewOrder) {
        PictureBox *preview = m_pictures[std::size_t(load.number)];
        QPixmap picture;
        if (loadSkinPicture(folder, load.picture, picture, preview->size()))
            preview->setPicture(picture);
    }
    m_command1->setEnabled(true);
}

void SkinChooser::Option1_Click()
{
    if (!isLoaded())
        return;
    m_pictures[1]->setVisible(true);
    m_command3->setVisible(false);
    m_colorPicture = QStringLiteral("Color");
}

void SkinChooser::Option2_Click()
{
    if (!isLoaded())
        return;
    m_pictures[1]->setVisible(false);
    m_command3->setVisible(true);
    m_colorPicture = QStringLiteral("Picture");
}

void SkinChooser::Picture1_Click()
{
    if (!isLoaded())
        return;
    const QColor current = m_pictures[1]->backgroundColour();
    const std::optional<QColor> picked = dialogs().chooseColor(window(), current);
    if (!isLoaded())
        return;
    QColor shown = current;
    if (picked && picked->isValid()) {
        shown = QColor(picked->rgb()); // the store keeps no transparency
        m_backcolor = colourToStored(shown);
    }
    m_pictures[1]->setBackgroundColour(shown);
    setDialogColour(shown);
}

void SkinChooser::Command3_Click()
{
    if (!isLoaded())
        return;
    if (auto *viewer = registry().get<frmVisaBakgrundsbild>())
        viewer->showFor(m_dir1->path());
}

void SkinChooser::Command1_Click()
{
    if (!isLoaded() || !m_command1->isEnabled())
        return;
    const QString folder = m_dir1->path();
    const QString colPic = m_option1->isChecked() ? QStringLiteral("Col") : QStringLiteral("Pic");
    const std::optional<QString> colorPicture = m_colorPicture;
    const quint32 backcolor = m_backcolor;

    // Everything at once: a store that refuses part of it keeps the skin it had, and says so
    // through its own problem reporter.
    SettingsStore &s = store();
    s.runTransaction([&] {
        auto save = [&s](const char *key, const QString &value) {
            s.SaveSetting(kApplication, keys::SectionSkins, key, value);
        };
        if (colorPicture)
            save(keys::SkinsColorPicture, *colorPicture);
        save(keys::SkinsColPic, colPic);
        save(keys::SkinsVald, QStringLiteral("Katalog"));
        save(keys::SkinsBackcolor, QString::number(backcolor));
        save(keys::SkinsKatalog, folder);
    });

    m_confirmed = true;
    Unload();

    // The main window reads the skin only while it loads, so it is made again.
    if (auto *main = registry().get<frmMain>()) {
        main->Unload();
        main->Load();
        main->Show();
    }
}

void SkinChooser::Command2_Click()
{
    Unload();
}

} // namespace orvana
