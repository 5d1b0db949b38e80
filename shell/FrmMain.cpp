#include "FrmMain.h"

#include "AddressHistory.h"
#include "AnimationWidget.h"
#include "BatchedTimer.h"
#include "Assets.h"
#include "BrowserPage.h"
#include "ClickableLabel.h"
#include "DialogService.h"
#include "FormRegistry.h"
#include "FrmLoading.h"
#include "ModBlandat.h"
#include "ModFormstart.h"
#include "PictureBox.h"
#include "SettingKeys.h"
#include "SettingsStore.h"
#include "SkinFolder.h"
#include "StatusBar.h"
#include "Twips.h"
#include "Values.h"
#include "WindowPlacement.h"

#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenuBar>
#include <QMimeData>
#include <QProgressBar>
#include <QScreen>
#include <QShortcut>
#include <QTimer>

namespace orvana {
namespace {

enum class LabelStyle { Menu, Link, Tab };

// A picture element of the frame, with the label it contains, in twips.
struct PictureElement
{
    int number; // Picture<number>; 0 for the three address-bar pictures
    const char *name;
    int left, top, width, height;
    SkinPicture skin;
    int label = 0; // Label<label> inside, 0 for none
    const char *caption = nullptr;
    LabelStyle style = LabelStyle::Menu;
    const char *accessibleName = nullptr; // for clickable pictures without a caption
};

// Every picture element in the frame's stacking order: an element listed earlier lies above
// the ones listed later. Pages and the other controls are slotted in by buildControls().
const PictureElement kPictures[] = {
    {7, "Picture7", 120, 2040, 1215, 495, SkinPicture::MenuItem, 20, "Postrel", LabelStyle::Menu},
    {5, "Picture5", 7200, 720, 1575, 375, SkinPicture::Link, 4, "Link 4", LabelStyle::Link},
    {4, "Picture4", 5400, 720, 1575, 375, SkinPicture::Link, 3, "Link 3", LabelStyle::Link},
    {3, "Picture3", 3600, 720, 1575, 375, SkinPicture::Link, 1, "Link 2", LabelStyle::Link},
    {8, "Picture8", 1800, 720, 1575, 375, SkinPicture::Link, 2, "Link 1", LabelStyle::Link},
    {6, "Picture6", 120, 2640, 1215, 495, SkinPicture::MenuItem, 14, "Quit", LabelStyle::Menu},
    {2, "Picture2", 120, 1440, 1215, 495, SkinPicture::MenuItem, 13, "About", LabelStyle::Menu},
    {1, "Picture1", 120, 840, 1200, 480, SkinPicture::MenuItem, 5, "Alternativ", LabelStyle::Menu},
    {20, "Picture20", 2040, 120, 375, 375, SkinPicture::Home, 0, nullptr, LabelStyle::Menu, "Home"},
    {19, "Picture19", 1560, 120, 375, 375, SkinPicture::Ref, 0, nullptr, LabelStyle::Menu,
     "Refresh"},
    {18, "Picture18", 1080, 120, 375, 375, SkinPicture::Fram, 0, nullptr, LabelStyle::Menu,
     "Forward"},
    {17, "Picture17", 600, 120, 375, 375, SkinPicture::Stop, 0, nullptr, LabelStyle::Menu, "Stop"},
    {16, "Picture16", 120, 120, 375, 375, SkinPicture::Bak, 0, nullptr, LabelStyle::Menu, "Back"},
    {15, "Picture15", 0, 0, 2535, 375, SkinPicture::Control},
    {-2, "adressbar_prick2", 7500, 480, 255, 255, SkinPicture::AdrDot2},
    {-1, "adressbar_prick1", 3000, 480, 255, 255, SkinPicture::AdrDot1},
    {-3, "adressbar_bild", 2760, 480, 5295, 135, SkinPicture::AdrBar},
    {9, "Picture9", 8040, 120, 735, 735, SkinPicture::Add, 0, nullptr, LabelStyle::Menu,
     "Add link"},
    {24, "Picture24", 1320, 3360, 375, 4575, SkinPicture::Pager},
    {22, "Picture22", 0, 7200, 1575, 495, SkinPicture::PgrItem, 12, "Bookmarks", LabelStyle::Tab},
    {21, "Picture21", 120, 6600, 1575, 495, SkinPicture::PgrItem, 11, "Page6", LabelStyle::Tab},
    {14, "Picture14", 120, 6000, 1575, 495, SkinPicture::PgrItem, 10, "Page5", LabelStyle::Tab},
    {13, "Picture13", 120, 5400, 1575, 495, SkinPicture::PgrItem, 9, "Page4", LabelStyle::Tab},
    {12, "Picture12", 120, 4800, 1575, 495, SkinPicture::PgrItem, 8, "Page3", LabelStyle::Tab},
    {11, "Picture11", 120, 4200, 1575, 495, SkinPicture::PgrItem, 7, "Page2", LabelStyle::Tab},
    {31, "Picture31", 1080, 7200, 615, 495, SkinPicture::PgrItemB},
    {30, "Picture30", 1080, 6600, 615, 495, SkinPicture::PgrItemB},
    {29, "Picture29", 1080, 6000, 615, 495, SkinPicture::PgrItemB},
    {28, "Picture28", 1080, 5400, 615, 495, SkinPicture::PgrItemB},
    {27, "Picture27", 1080, 4800, 615, 495, SkinPicture::PgrItemB},
    {26, "Picture26", 1080, 4200, 615, 495, SkinPicture::PgrItemB},
    {32, "Picture32", -120, 720, 1200, 2625, SkinPicture::Menu},
    {10, "Picture10", 120, 3600, 1575, 495, SkinPicture::PgrItem, 6, "Page1", LabelStyle::Tab},
    {25, "Picture25", 1080, 3600, 615, 495, SkinPicture::PgrItemB},
};

// Where the pages and the remaining controls sit in that order: after which picture.
constexpr int kWebBrowser1After = 7;  // WebBrowser1 lies below Picture7
constexpr int kAddressBoxAfter = 1;   // cboAddress lies below Picture1
constexpr int kOtherPagesAfter = 9;   // WebBrowser2 to 6 lie below Picture9

const int kTabLabels[] = {0, 6, 7, 8, 9, 10, 11};
const int kTabBoxes[] = {0, 10, 11, 12, 13, 14, 21};

QString lang(const FormRegistry &registry, const char *key)
{
    return registry.store().GetSetting(kApplication, keys::SectionLanguage, key);
}

} // namespace

int tabLabelNumber(int page)
{
    return page >= 1 && page <= 6 ? kTabLabels[page] : 0;
}

int tabBoxNumber(int page)
{
    return page >= 1 && page <= 6 ? kTabBoxes[page] : 0;
}

frmMain::frmMain(FormRegistry &registry) : Form(registry, QStringLiteral("frmMain")) {}

frmMain::~frmMain() = default;

QString frmMain::captionPrefix()
{
    return QStringLiteral("< - - O r v a n a - - >   ");
}

QMainWindow *frmMain::mainWindow() const
{
    return qobject_cast<QMainWindow *>(window());
}

QAction *frmMain::menuItem(const QString &name) const
{
    return window() ? window()->findChild<QAction *>(name) : nullptr;
}

QWidget *frmMain::createWindow()
{
    auto *window = new QMainWindow;
    window->setWindowTitle(QStringLiteral(" < - - O r v a n a - - >"));
    window->setWindowIcon(appIcon());
    m_pictures.fill(nullptr);
    m_labels.fill(nullptr);
    m_pages.fill(nullptr);
    buildMenu(window);
    buildControls(window);
    window->installEventFilter(this);
    // The built-in client area; the menu bar comes on top of it.
    window->resize(twipsToPx(10590), twipsToPx(8295) + window->menuBar()->sizeHint().height());
    return window;
}

void frmMain::buildMenu(QMainWindow *window)
{
    QMenuBar *bar = window->menuBar();
    auto item = [this](QMenu *menu, const char *name, const QString &caption, auto handler) {
        QAction *action = menu->addAction(caption);
        action->setObjectName(QString::fromLatin1(name));
        connect(action, &QAction::triggered, this, handler);
        return action;
    };
    auto menu = [bar](const char *name, const QString &caption) {
        QMenu *m = bar->addMenu(caption);
        m->setObjectName(QString::fromLatin1(name));
        return m;
    };

    QMenu *file = menu("file", QStringLiteral("File"));
    item(file, "settings", QStringLiteral("Settings"), [this] { emit settingsRequested(); });
    item(file, "quit", QStringLiteral("Quit"), [this] { modBlandat::QuitProgram(registry()); });

    QMenu *navigate = menu("navigate", QStringLiteral("Navigate"));
    item(navigate, "back", QStringLiteral("Back"), [this] { modBlandat::NavBack(*this); });
    item(navigate, "forward", QStringLiteral("Forward"), [this] { modBlandat::NavForward(*this); });
    item(navigate, "stop", QStringLiteral("Stop"), [this] { modBlandat::NavStop(*this); });
    item(navigate, "refresh", QStringLiteral("Refresh"), [this] { modBlandat::NavRefresh(*this); });
    item(navigate, "home", QStringLiteral("Home"), [this] { modBlandat::NavHome(*this); });

    QMenu *accessories = menu("accessories", QStringLiteral("Accessories"));
    item(accessories, "cdplayer", QStringLiteral("CD-Player"),
         [this] { showForm(QStringLiteral("frmCdPlayer")); });
    item(accessories, "midiplayer", QStringLiteral("MIDI Player"),
         [this] { showForm(QStringLiteral("frmMidiPlayer")); });
    item(accessories, "postrel", QStringLiteral("Postrel!"),
         [this] { showForm(QStringLiteral("frmPostrel")); });
    item(accessories, "orvapaint", QStringLiteral("OrvaSkinEditor!"),
         [this] { showForm(QStringLiteral("frmRita")); });

    QMenu *printer = menu("printer", QStringLiteral("Printer"));
    item(printer, "print", QStringLiteral("Print"), [this] {
        dialogs().messageBox(this->window(),
                             QStringLiteral("Right click on the browser window and press print!"),
                             DialogService::Icon::Information, QStringLiteral("Print"));
    });
    item(printer, "printsett", QStringLiteral("Settings"),
         [this] { showForm(QStringLiteral("frmPrintSett")); });

    QMenu *help = menu("help", QStringLiteral("Help"));
    item(help, "about", QStringLiteral("About"), [this] { showForm(QStringLiteral("frmAbout")); });
}

void frmMain::showForm(const QString &name)
{
    // Windows that are not part of this build yet simply do not open.
    if (Form *form = registry().find(name))
        form->Show();
}

void frmMain::buildControls(QMainWindow *window)
{
    m_client = new QWidget(window);
    m_client->setObjectName(QStringLiteral("client"));
    m_client->setAutoFillBackground(true);
    QPalette palette = m_client->palette();
    palette.setColor(QPalette::Window, standardSkinBackground());
    m_client->setPalette(palette);
    window->setCentralWidget(m_client);

    QList<QWidget *> stack; // top first

    m_frame1 = new QGroupBox(QStringLiteral("Bookmarks"), m_client);
    m_frame1->setObjectName(QStringLiteral("Frame1"));
    m_frame1->setGeometry(twipsRect(1680, 1200, 7935, 6855));
    stack << m_frame1;

    m_timer3 = new QTimer(window);
    m_timer3->setObjectName(QStringLiteral("Timer3"));
    m_timer3->setInterval(10000);

    m_progressBar1 = new QProgressBar(m_client);
    m_progressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    m_progressBar1->setRange(0, 10000);
    m_progressBar1->setTextVisible(false);
    m_progressBar1->setGeometry(twipsRect(8880, 8040, 1455, 255));
    stack << m_progressBar1;

    m_statusBar1 = new StatusBar(4, m_client);
    m_statusBar1->setObjectName(QStringLiteral("StatusBar1"));
    m_statusBar1->setGeometry(twipsRect(0, 8040, 10590, 255));
    stack << m_statusBar1;

    m_animation1 = new AnimationWidget(m_client);
    m_animation1->setObjectName(QStringLiteral("Animation1"));
    m_animation1->setGeometry(twipsRect(8880, 0, 1335, 735));
    stack << m_animation1;

    auto makePage = [this](int n) -> QWidget * {
        BrowserPageFactory *factory = registry().pages();
        if (!factory)
            return nullptr;
        BrowserPage *page = factory->createPage(n, m_client);
        m_pages[std::size_t(n)] = page;
        QWidget *w = page->widget();
        w->setObjectName(QStringLiteral("WebBrowser%1").arg(n));
        w->move(twipsToPx(1560), twipsToPx(1080));
        connect(page, &BrowserPage::StatusTextChange, this,
                [this, n](const QString &text) { onStatusTextChange(n, text); });
        connect(page, &BrowserPage::ProgressChange, this,
                [this, n](qint32 p, qint32 m) { onProgressChange(n, p, m); });
        connect(page, &BrowserPage::DownloadBegin, this, [this, n] { onDownloadBegin(n); });
        connect(page, &BrowserPage::DownloadComplete, this, [this, n] { onDownloadComplete(n); });
        connect(page, &BrowserPage::NavigateComplete2, this,
                [this, n](const QString &url) { onNavigateComplete2(n, url); });
        return w;
    };

    for (const PictureElement &element : kPictures) {
        auto *box = new PictureBox(m_client);
        box->setObjectName(QString::fromLatin1(element.name));
        box->setGeometry(twipsRect(element.left, element.top, element.width, element.height));
        box->setPicture(standardSkinPicture(element.skin));
        stack << box;
        if (element.number > 0)
            m_pictures[std::size_t(element.number)] = box;
        else if (element.number == -1)
            m_prick1 = box;
        else if (element.number == -2)
            m_prick2 = box;
        else
            m_bild = box;
        if (element.accessibleName) {
            box->setClickable(true);
            box->setAccessibleName(QString::fromLatin1(element.accessibleName));
            box->setCursor(Qt::PointingHandCursor);
        }

        if (element.label) {
            auto *label = new ClickableLabel(QString::fromLatin1(element.caption), box);
            label->setObjectName(QStringLiteral("Label%1").arg(element.label));
            label->setAlignment(Qt::AlignCenter);
            label->setAttribute(Qt::WA_TranslucentBackground);
            label->setCursor(Qt::PointingHandCursor);
            QFont font = label->font();
            font.setBold(true);
            QColor colour;
            switch (element.style) {
            case LabelStyle::Menu:
                label->setGeometry(twipsRect(120, 120, 975, element.label == 5 ? 375 : 255));
                font.setFamilies({QStringLiteral("Arial"), QStringLiteral("Liberation Sans"),
                                  QStringLiteral("DejaVu Sans")});
                font.setPointSizeF(9);
                colour = QColor(192, 64, 0);
                break;
            case LabelStyle::Link:
                label->setGeometry(twipsRect(120, 120, 1335, 255));
                font.setPointSizeF(8.25);
                colour = QColor(192, 64, 0);
                break;
            case LabelStyle::Tab:
                label->setGeometry(twipsRect(0, 120, 1575, 375));
                font.setFamilies({QStringLiteral("MS Sans Serif"), QStringLiteral("DejaVu Sans"),
                                  QStringLiteral("Sans Serif")});
                font.setPointSizeF(8.25);
                colour = QColor(192, 192, 0);
                break;
            }
            label->setFont(font);
            QPalette lp = label->palette();
            lp.setColor(QPalette::WindowText, colour);
            label->setPalette(lp);
            m_labels[std::size_t(element.label)] = label;
        }

        if (element.number == kWebBrowser1After) {
            if (QWidget *page = makePage(1))
                stack << page;
        } else if (element.number == kAddressBoxAfter) {
            m_cboAddress = new QComboBox(m_client);
            m_cboAddress->setObjectName(QStringLiteral("cboAddress"));
            m_cboAddress->setEditable(true);
            m_cboAddress->setInsertPolicy(QComboBox::NoInsert);
            m_cboAddress->setMaxVisibleItems(15);
            m_cboAddress->setGeometry(twipsRect(2760, 120, 5235, 315));
            m_cboAddress->setEditText(QStringLiteral("cboAddress"));
            m_cboAddress->setAccessibleName(QStringLiteral("Address"));
            m_addressEdit = m_cboAddress->lineEdit();
            m_addressEdit->installEventFilter(this);
            // Only the user's pick from the list opens an address; the program's own
            // changes to the list or the text never do.
            connect(m_cboAddress, &QComboBox::activated, this, [this] { cboAddress_Click(); });
            stack << m_cboAddress;
        } else if (element.number == kOtherPagesAfter) {
            for (int n = 2; n <= 6; ++n)
                if (QWidget *page = makePage(n))
                    stack << page;
        }
    }

    m_timer1 = new BatchedTimer(window);
    m_timer1->setObjectName(QStringLiteral("Timer1"));
    m_timer1->setInterval(10);
    connect(m_timer1, &BatchedTimer::timeout, this, &frmMain::Timer1_Timer);
    m_timer1->start();
    m_dot1Left = 3000;
    m_dot2Left = 7500;

    for (auto it = stack.crbegin(); it != stack.crend(); ++it)
        (*it)->raise();

    // Clicks, drops and the picture buttons.
    connect(m_labels[5], &ClickableLabel::clicked, this, [this] { emit settingsRequested(); });
    connect(m_labels[13], &ClickableLabel::clicked, this,
            [this] { showForm(QStringLiteral("frmAbout")); });
    connect(m_labels[14], &ClickableLabel::clicked, this,
            [this] { modBlandat::QuitProgram(registry()); });
    connect(m_labels[20], &ClickableLabel::clicked, this,
            [this] { showForm(QStringLiteral("frmPostrel")); });
    connect(m_pictures[16], &PictureBox::clicked, this, [this] { modBlandat::NavBack(*this); });
    connect(m_pictures[17], &PictureBox::clicked, this, [this] { modBlandat::NavStop(*this); });
    connect(m_pictures[18], &PictureBox::clicked, this, [this] { modBlandat::NavForward(*this); });
    connect(m_pictures[19], &PictureBox::clicked, this, [this] { modBlandat::NavRefresh(*this); });
    connect(m_pictures[20], &PictureBox::clicked, this, [this] { modBlandat::NavHome(*this); });
    connect(m_pictures[9], &PictureBox::clicked, this,
            [this] { showForm(QStringLiteral("frmAddLink")); });
    buildShortcuts(window);
    for (int page = 1; page <= 6; ++page) {
        ClickableLabel *tab = m_labels[std::size_t(tabLabelNumber(page))];
        tab->setAcceptDrops(true);
        connect(tab, &ClickableLabel::clicked, this, [this, page] { tabClick(page); });
        connect(tab, &ClickableLabel::dropped, this,
                [this, page](const QMimeData *data) { tabDrop(page, data); });
    }
}

void frmMain::buildShortcuts(QMainWindow *window)
{
    // The keys desktop browsers use, acting through the same routines as the buttons, so
    // they too do nothing while no page is active.
    auto bind = [this, window](const QKeySequence &keys, auto handler) {
        auto *shortcut = new QShortcut(keys, window);
        connect(shortcut, &QShortcut::activated, this, handler);
    };
    auto focusAddress = [this] {
        m_cboAddress->setFocus(Qt::ShortcutFocusReason);
        m_cboAddress->lineEdit()->selectAll();
    };
    bind(QKeySequence(Qt::CTRL | Qt::Key_L), focusAddress);
    bind(QKeySequence(Qt::Key_F6), focusAddress);
    bind(QKeySequence(Qt::ALT | Qt::Key_Left), [this] { modBlandat::NavBack(*this); });
    bind(QKeySequence(Qt::ALT | Qt::Key_Right), [this] { modBlandat::NavForward(*this); });
    bind(QKeySequence(Qt::Key_F5), [this] { modBlandat::NavRefresh(*this); });
    bind(QKeySequence(Qt::CTRL | Qt::Key_R), [this] { modBlandat::NavRefresh(*this); });
    bind(QKeySequence(Qt::Key_Escape), [this] { modBlandat::NavStop(*this); });
    for (int page = 1; page <= 6; ++page)
        bind(QKeySequence(Qt::CTRL | Qt::Key(Qt::Key_0 + page)), [this, page] { tabClick(page); });
}

void frmMain::Form_Load()
{
    SettingsStore &s = store();
    const bool normalStart =
        s.GetSetting(kApplication, keys::SectionFirstStart, keys::FirstStartStartad) ==
        QLatin1String("Ja");
    if (normalStart) {
        Form *splash = registry().find(QStringLiteral("frmLoading"));
        // The splash belongs to the run's first creation only. After a first start the
        // hidden splash may still be counting when the main window is re-created; it is
        // that same splash, and it shows the window when it ends.
        const bool splashCounting = splash && splash->isLoaded();
        if (startat != QLatin1String("ja") && !splashCounting) {
            window()->hide();
            if (splash)
                splash->Show();
            startat = QStringLiteral("ja");
        } else {
            // A re-creation keeps the size and place the user gave the window.
            applySavedGeometry();
        }
        modFormstart::InitMainWindow(*this);
    } else {
        if (Form *splash = registry().find(QStringLiteral("frmLoading")))
            splash->Load();
        window()->hide();
        if (Form *chooser = registry().find(QStringLiteral("frmChoseLanguage")))
            chooser->Show();
    }
}

void frmMain::Form_Unload()
{
    {
        SettingsStore &s = store();
        s.SaveSetting(kApplication, keys::SectionStartup, keys::StartupHeight,
                      numberText(heightTwips()));
        s.SaveSetting(kApplication, keys::SectionStartup, keys::StartupWidth,
                      numberText(widthTwips()));
        s.SaveSetting(kApplication, keys::SectionStartup, keys::StartupTop, numberText(topTwips()));
        s.SaveSetting(kApplication, keys::SectionStartup, keys::StartupLeft,
                      numberText(leftTwips()));
        s.SaveSetting(kApplication, keys::SectionStartup, keys::StartupAktivWeb, Aktiv_Web);
    }
    writeHistory();
    m_timer1->stop();
}

void frmMain::writeHistory()
{
    if (!m_cboAddress)
        return;
    QStringList entries;
    for (int i = 0; i < m_cboAddress->count(); ++i)
        entries << m_cboAddress->itemText(i);
    const BrowserPage *page = activePage();
    writeAddressHistory(store(), entries, m_cboAddress->currentText(),
                        page ? page->loadingAddress() : QString());
}

// The size is the window's own, menu bar included and the window manager's decorations
// excluded, and the position is where those decorations begin (what move() takes), so that
// saving and restoring never drifts whatever the decorations measure.
double frmMain::heightTwips() const
{
    return window() ? pxToTwips(window()->height()) : 0;
}

double frmMain::widthTwips() const
{
    return window() ? pxToTwips(window()->width()) : 0;
}

double frmMain::leftTwips() const
{
    return window() ? pxToTwips(window()->pos().x()) : 0;
}

double frmMain::topTwips() const
{
    return window() ? pxToTwips(window()->pos().y()) : 0;
}

void frmMain::saveGeometry()
{
    SettingsStore &s = store();
    s.SaveSetting(kApplication, keys::SectionStartup, keys::StartupHeight,
                  numberText(heightTwips()));
    s.SaveSetting(kApplication, keys::SectionStartup, keys::StartupWidth, numberText(widthTwips()));
    s.SaveSetting(kApplication, keys::SectionStartup, keys::StartupLeft, numberText(leftTwips()));
    s.SaveSetting(kApplication, keys::SectionStartup, keys::StartupTop, numberText(topTwips()));
}

void frmMain::applySavedGeometry()
{
    QWidget *w = window();
    if (!w)
        return;
    SettingsStore &s = store();
    auto read = [&](const char *key) {
        return parseNumber(s.GetSetting(kApplication, keys::SectionStartup, key));
    };
    const SavedPlacement saved{read(keys::StartupHeight), read(keys::StartupWidth),
                               read(keys::StartupLeft), read(keys::StartupTop)};
    // Kept on the screen it lands on and large enough to use (the store keeps what was
    // written): a size of millions of pixels would take all memory, one of a pixel would
    // hide the menu.
    const QRect placed = placeWindow(QRect(w->pos(), w->size()), frameMargins(w), saved,
                                     availableScreenAreas(), minimumRestoredSize());
    w->resize(placed.size());
    if (placed.topLeft() != w->pos())
        w->move(placed.topLeft());
}

void frmMain::Form_Resize()
{
    QWidget *w = window();
    if (!w || !m_client)
        return;
    const double W = widthTwips();
    const double H = heightTwips();
    for (int n = 1; n <= 6; ++n) {
        BrowserPage *page = m_pages[std::size_t(n)];
        if (!page)
            continue;
        QWidget *pw = page->widget();
        if (W - 1720 >= 0)
            pw->resize(twipsToPx(W - 1720), pw->height());
        if (H - 2070 >= 0)
            pw->resize(pw->width(), twipsToPx(H - 2070));
    }
    m_progressBar1->move(twipsToPx(W - 1830), twipsToPx(H - 945));
    // The status bar keeps to the bottom edge of the client area.
    const int barHeight = twipsToPx(255);
    m_statusBar1->setGeometry(0, m_client->height() - barHeight, m_client->width(), barHeight);
}

void frmMain::setDotLeft(int dot, double twips)
{
    PictureBox *box = dot == 1 ? m_prick1 : m_prick2;
    (dot == 1 ? m_dot1Left : m_dot2Left) = twips;
    if (box)
        box->move(twipsToPx(twips), box->y());
}

void frmMain::Timer1_Timer()
{
    auto step = [this](int dot, bool &movingRight) {
        if (dotLeft(dot) > 7500)
            movingRight = false;
        if (dotLeft(dot) < 3000)
            movingRight = true;
        if (adressbar)
            setDotLeft(dot, dotLeft(dot) + (movingRight ? 70 : -70));
    };
    step(1, adressbar_prick1_ror);
    step(2, adressbar_prick2_ror);
}

BrowserPage *frmMain::activePage() const
{
    for (int n = 1; n <= 6; ++n)
        if (Aktiv_Web == QString::number(n))
            return m_pages[std::size_t(n)];
    return nullptr;
}

void frmMain::tabClick(int page)
{
    if (!isLoaded() || page < 1 || page > 6)
        return;
    selectPage(page);
    m_cboAddress->setEnabled(true);
    BrowserPage *shown = m_pages[std::size_t(page)];
    m_cboAddress->setEditText(shown ? shown->LocationURL() : QString());
    showCaptionOf(shown);
}

void frmMain::tabDrop(int page, const QMimeData *data)
{
    if (!isLoaded() || page < 1 || page > 6)
        return;
    // What was dropped opens; the status text (the link last pointed at in a page) only
    // when the drop carries neither an address nor text.
    QString address;
    if (data && data->hasUrls() && !data->urls().isEmpty())
        address = data->urls().constFirst().toString();
    else if (data && data->hasText())
        address = data->text();
    else
        address = m_statusBar1->panelText(3);
    if (BrowserPage *target = m_pages[std::size_t(page)])
        target->Navigate(address);
    selectPage(page);
}

void frmMain::selectPage(int page)
{
    // The selected tab's box is hidden so that its stub shows.
    for (int n = 1; n <= 6; ++n)
        m_pictures[std::size_t(tabBoxNumber(n))]->setVisible(n != page);
    m_pictures[22]->setVisible(true);
    for (int n = 1; n <= 6; ++n)
        if (m_pages[std::size_t(n)])
            m_pages[std::size_t(n)]->widget()->setVisible(n == page);
    m_frame1->setVisible(false);
    Aktiv_Web = QString::number(page);
}

void frmMain::cboAddress_KeyPress(int keyAscii)
{
    if (keyAscii != 13)
        return;
    if (BrowserPage *page = activePage())
        page->Navigate(m_cboAddress->currentText());
}

void frmMain::cboAddress_Click()
{
    if (BrowserPage *page = activePage())
        page->Navigate(m_cboAddress->currentText());
}

void frmMain::onStatusTextChange(int, const QString &text)
{
    if (m_statusBar1)
        m_statusBar1->setPanelText(3, text);
}

void frmMain::onProgressChange(int, qint32 progress, qint32 progressMax)
{
    if (!m_progressBar1)
        return;
    if (progressMax > 0)
        m_progressBar1->setMaximum(progressMax);
    const qint32 value = progress > 0 ? progress : progressMax;
    if (value >= m_progressBar1->minimum() && value <= m_progressBar1->maximum())
        m_progressBar1->setValue(value);
}

void frmMain::onDownloadBegin(int page)
{
    if (!isLoaded())
        return;
    BrowserPage *source = m_pages[std::size_t(page)];
    m_progressBar1->show();
    m_statusBar1->setPanelVisible(4, false);
    m_statusBar1->setPanelText(2, source ? source->LocationURL() : QString());
    showCaptionOf(pageOnView(page));
    m_animation1->play();
    m_statusBar1->setPanelText(1, lang(registry(), keys::LanguageLoading));
}

void frmMain::onDownloadComplete(int page)
{
    if (!isLoaded())
        return;
    m_progressBar1->hide();
    m_statusBar1->setPanelVisible(4, true);
    BrowserPage *shown = pageOnView(page);
    showCaptionOf(shown);
    m_animation1->stop();
    m_statusBar1->setPanelText(1, lang(registry(), keys::LanguageNotloading));
    // The address box belongs to the page on view.
    if (shown && m_cboAddress->isEnabled())
        m_cboAddress->setEditText(shown->LocationURL());
}

BrowserPage *frmMain::pageOnView(int page) const
{
    return Aktiv_Web == QString::number(page) ? m_pages[std::size_t(page)] : nullptr;
}

void frmMain::showCaptionOf(BrowserPage *page)
{
    // The caption belongs to the page on view; other pages leave it alone.
    if (page)
        window()->setWindowTitle(captionPrefix() + page->LocationName());
}

void frmMain::onNavigateComplete2(int page, const QString &)
{
    if (!isLoaded() || Aktiv_Web != QString::number(page))
        return;
    BrowserPage *source = m_pages[std::size_t(page)];
    if (!source)
        return;
    const QString address = source->LocationURL();
    // Blocked so that moving entries around never counts as the user's pick.
    const QSignalBlocker block(m_cboAddress);
    const QString typed = m_cboAddress->currentText();
    const int found = m_cboAddress->findText(address, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (found >= 0) {
        m_cboAddress->removeItem(found);
        nja = QStringLiteral("nja");
    }
    m_cboAddress->insertItem(0, address);
    if (nja != QLatin1String("nja"))
        m_cboAddress->setCurrentIndex(0); // shown as selected, but not opened again
    else
        m_cboAddress->setEditText(typed);
}

bool frmMain::eventFilter(QObject *watched, QEvent *event)
{
    // The event type is tested first: the filter also sees the events the widgets send
    // while they are being destroyed, when they can no longer be asked anything.
    if (event->type() == QEvent::Resize && window() && watched == window()) {
        const bool handled = Form::eventFilter(watched, event);
        Form_Resize();
        return handled;
    }
    if (event->type() == QEvent::KeyPress && m_addressEdit && watched == m_addressEdit) {
        auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)
            cboAddress_KeyPress(13);
        return false; // the key goes on unchanged
    }
    return Form::eventFilter(watched, event);
}

} // namespace orvana
