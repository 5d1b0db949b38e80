#include "FrmMain.h"

#include "AddressHistory.h"
#include "Assets.h"
#include "DialogService.h"
#include "DotTrack.h"
#include "FileDownloads.h"
#include "FindBox.h"
#include "FormRegistry.h"
#include "FrmLoading.h"
#include "KeptPages.h"
#include "MainWindowElements.h"
#include "MainWindowMenu.h"
#include "ModBlandat.h"
#include "ModFormstart.h"
#include "SettingKeys.h"
#include "SettingsStore.h"
#include "SkinFolder.h"
#include "Twips.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QGuiApplication>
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

const int kTabLabels[] = {0, 6, 7, 8, 9, 10, 11};
const int kTabBoxes[] = {0, 10, 11, 12, 13, 14, 21};

} // namespace

int tabLabelNumber(int page)
{
    return page >= 1 && page <= 6 ? kTabLabels[page] : 0;
}

int tabBoxNumber(int page)
{
    return page >= 1 && page <= 6 ? kTabBoxes[page] : 0;
}

frmMain::frmMain(FormRegistry &registry) : Form(registry, QStringLiteral("frmMain"))
{
    // Every way out of the program that is not a crash or a kill passes here.
    if (QCoreApplication *app = QCoreApplication::instance())
        connect(app, &QCoreApplication::aboutToQuit, this, &frmMain::endRun);
}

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
    releaseControls();
    buildMainMenu(*this, window);
    buildClient(window);
    buildIndicators(window);
    buildElements();
    buildDots(window);
    connectButtons();
    buildMainShortcuts(*this, window);
    window->installEventFilter(this);
    // The built-in client area; the menu bar comes on top of it.
    window->resize(twipsToPx(10590), twipsToPx(8295) + window->menuBar()->sizeHint().height());
    return window;
}

void frmMain::openForm(const QString &name)
{
    // Windows that are not part of this build yet simply do not open.
    if (Form *form = registry().find(name))
        form->Show();
}

void frmMain::settings_Click()
{
    if (isLoaded())
        emit settingsRequested(false);
}

void frmMain::Label5_Click()
{
    if (isLoaded())
        emit settingsRequested(true);
}

void frmMain::buildClient(QMainWindow *window)
{
    m_client = new QWidget(window);
    m_client->setObjectName(QStringLiteral("client"));
    m_client->setAutoFillBackground(true);
    QPalette palette = m_client->palette();
    palette.setColor(QPalette::Window, standardSkinBackground());
    m_client->setPalette(palette);
    window->setCentralWidget(m_client);
}

void frmMain::buildIndicators(QMainWindow *window)
{
    m_frame1 = new QGroupBox(QStringLiteral("Bookmarks"), m_client);
    m_frame1->setObjectName(QStringLiteral("Frame1"));
    m_frame1->setGeometry(twipsRect(1680, 1200, 7935, 6855));
    m_frame1->hide(); // only the bookmark tab shows it
    m_bookmarks = new BookmarkPanel(m_frame1, vald_book, store(), dialogs());
    connect(m_bookmarks, &BookmarkPanel::statusText, this, [this](const QString &text) {
        if (m_statusBar1)
            m_statusBar1->setPanelText(3, text);
    });
    connect(m_bookmarks, &BookmarkPanel::openRequested, this,
            [this](int page, const QString &address) {
                const int target = page >= 1 && page <= 6 ? page : m_lastPage;
                if (BrowserPage *p = m_pages[std::size_t(target)])
                    p->Navigate(address);
                tabClick(target);
            });

    m_timer3 = new QTimer(window);
    m_timer3->setObjectName(QStringLiteral("Timer3"));
    m_timer3->setInterval(10000);

    m_progressBar1 = new QProgressBar(m_client);
    m_progressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    m_progressBar1->setRange(0, 10000);
    m_progressBar1->setTextVisible(false);
    m_progressBar1->setGeometry(twipsRect(8880, 8040, 1455, 255));

    m_statusBar1 = new StatusBar(4, m_client);
    m_statusBar1->setObjectName(QStringLiteral("StatusBar1"));
    m_statusBar1->setGeometry(twipsRect(0, 8040, 10590, 255));

    m_animation1 = new AnimationWidget(m_client);
    m_animation1->setObjectName(QStringLiteral("Animation1"));
    m_animation1->setGeometry(twipsRect(8880, 0, 1335, 735));

    m_findBox = new FindBox(m_client);
    m_findBox->hide();
    connect(m_findBox, &FindBox::findRequested, this, &frmMain::findInPage);
    connect(m_findBox, &FindBox::closeRequested, this, &frmMain::closeFindBox);

    // Downloads belong to the run, not to this window: the window shows them while it lives.
    if (BrowserPageFactory *factory = registry().pages())
        if (FileDownloads *downloads = factory->downloads())
            connect(downloads, &FileDownloads::changed, m_statusBar1,
                    [this](const FileDownload &download) { onFileDownload(download); });
}

void frmMain::buildElements()
{
    QList<QWidget *> stack{m_frame1, m_progressBar1, m_statusBar1, m_animation1}; // top first
    for (const PictureElement &element : mainWindowPictures()) {
        PictureBox *box = makePictureElement(element, m_client);
        stack << box;
        switch (element.number) {
        case -1:
            m_prick1 = box;
            break;
        case -2:
            m_prick2 = box;
            break;
        case -3:
            m_bild = box;
            break;
        default:
            m_pictures[std::size_t(element.number)] = box;
            break;
        }
        if (element.label)
            m_labels[std::size_t(element.label)] = makeElementLabel(element, box);

        if (element.number == kWebBrowser1After) {
            if (QWidget *page = buildPage(1))
                stack << page;
        } else if (element.number == kAddressBoxAfter) {
            stack << buildAddressBox();
        } else if (element.number == kOtherPagesAfter) {
            for (int n = 2; n <= 6; ++n)
                if (QWidget *page = buildPage(n))
                    stack << page;
        }
    }
    for (auto it = stack.crbegin(); it != stack.crend(); ++it)
        (*it)->raise();
}

QWidget *frmMain::buildPage(int n)
{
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
    connect(page, &BrowserPage::newWindowRequested, this,
            [this, n](const QString &url) { onNewWindowRequested(n, url); });
    connect(page, &BrowserPage::findTextResult, this,
            [this, n](const QString &text, bool found) { onFindTextResult(n, text, found); });
    if (m_zoom[std::size_t(n)] != 1.0)
        page->setZoomFactor(m_zoom[std::size_t(n)]);
    return w;
}

QWidget *frmMain::buildAddressBox()
{
    m_cboAddress = new AddressBox(m_client);
    m_cboAddress->setObjectName(QStringLiteral("cboAddress"));
    m_cboAddress->setMaxVisibleItems(15);
    m_cboAddress->setGeometry(twipsRect(2760, 120, 5235, 315));
    m_cboAddress->setEditText(QStringLiteral("cboAddress"));
    m_cboAddress->setAccessibleName(QStringLiteral("Address"));
    connect(m_cboAddress, &AddressBox::enterPressed, this, [this] { cboAddress_KeyPress(13); });
    // Only the user's pick from the list opens an address; the program's own changes to the
    // list or the text never do.
    connect(m_cboAddress, &QComboBox::activated, this, [this] { cboAddress_Click(); });
    return m_cboAddress;
}

void frmMain::buildDots(QMainWindow *window)
{
    // The dots turn once past 3000 and 7500 twips, so they stay within 2930 to 7570.
    m_track = new DotTrack(twipsRect(2925, 480, 7830 - 2925, 255), m_bild, m_prick1, m_prick2);

    m_timer1 = new BatchedTimer(window);
    m_timer1->setObjectName(QStringLiteral("Timer1"));
    m_timer1->setInterval(10);
    connect(m_timer1, &BatchedTimer::timeout, this, &frmMain::Timer1_Timer);
    // The ticks of a batch move the dots' positions; the pictures go there once a batch.
    connect(m_timer1, &BatchedTimer::batchDelivered, this, &frmMain::placeDots);
    connect(m_timer1, &BatchedTimer::scheduleChanged, this, &frmMain::dotScheduleChanged);
    // While the window does not show the dots' boxes (the track moves the dots on the screen
    // itself, or the window is not shown), the ticks only keep the boxes up to date: a batch
    // a minute is enough. Once they show again, the boxes first catch up. Each batch wakes
    // the whole window's code, which on an idle machine costs more than the dots themselves.
    auto followBoxes = [this](bool shown) {
        constexpr int kUnseenBatchMs = 60000;
        if (!m_timer1)
            return;
        if (shown)
            m_timer1->deliverDue();
        m_timer1->setFrameInterval(shown ? BatchedTimer::kFrameMs : kUnseenBatchMs);
    };
    connect(m_track, &DotTrack::boxesShownChanged, this, followBoxes);
    m_dot1Left = 3000;
    m_dot2Left = 7500;
    m_timer1->start();
    // The track may have changed its mind before anybody listened.
    followBoxes(m_track->boxesShown());
}

void frmMain::connectButtons()
{
    connect(m_labels[5], &ClickableLabel::clicked, this, &frmMain::Label5_Click);
    connect(m_labels[13], &ClickableLabel::clicked, this,
            [this] { openForm(QStringLiteral("frmAbout")); });
    connect(m_labels[14], &ClickableLabel::clicked, this,
            [this] { modBlandat::QuitProgram(registry()); });
    connect(m_labels[20], &ClickableLabel::clicked, this,
            [this] { openForm(QStringLiteral("frmPostrel")); });
    connect(m_pictures[16], &PictureBox::clicked, this, [this] { modBlandat::NavBack(*this); });
    connect(m_pictures[17], &PictureBox::clicked, this, [this] { modBlandat::NavStop(*this); });
    connect(m_pictures[18], &PictureBox::clicked, this, [this] { modBlandat::NavForward(*this); });
    connect(m_pictures[19], &PictureBox::clicked, this, [this] { modBlandat::NavRefresh(*this); });
    connect(m_pictures[20], &PictureBox::clicked, this, [this] { modBlandat::NavHome(*this); });
    connect(m_pictures[9], &PictureBox::clicked, this,
            [this] { openForm(QStringLiteral("frmAddLink")); });
    for (int label : {2, 1, 3, 4})
        connect(m_labels[std::size_t(label)], &ClickableLabel::clicked, this,
                [this, label] { quickLinkClick(label); });
    connect(m_labels[12], &ClickableLabel::clicked, this, &frmMain::Label12_Click);
    for (int page = 1; page <= 6; ++page) {
        ClickableLabel *tab = m_labels[std::size_t(tabLabelNumber(page))];
        tab->setAcceptDrops(true);
        connect(tab, &ClickableLabel::clicked, this, [this, page] { tabClick(page); });
        connect(tab, &ClickableLabel::dropped, this,
                [this, page](const QMimeData *data) { tabDrop(page, data); });
    }
}

void frmMain::releaseControls()
{
    // The pages die with the window, later: until then nothing they say may reach the form.
    for (const QPointer<BrowserPage> &page : m_pages)
        if (page)
            page->disconnect(this);
    m_client = nullptr;
    m_pictures.fill(nullptr);
    m_labels.fill(nullptr);
    m_prick1 = m_prick2 = m_bild = nullptr;
    m_track = nullptr;
    m_cboAddress = nullptr;
    m_timer1 = nullptr;
    m_timer3 = nullptr;
    m_progressBar1 = nullptr;
    m_statusBar1 = nullptr;
    m_animation1 = nullptr;
    m_frame1 = nullptr;
    m_bookmarks = nullptr;
    m_pages.fill(nullptr);
    m_findBox = nullptr;
    m_findPage = nullptr;
}

void frmMain::Form_Load()
{
    SettingsStore &s = store();
    const bool firstOfRun = !m_runBegun;
    if (firstOfRun) {
        m_runBegun = true;
        m_interruptedRun = keptPages::interruptedRun(s);
    }
    const bool normalStart = s.GetSetting(kApplication, keys::SectionFirstStart,
                                          keys::FirstStartStartad) == QLatin1String("Ja");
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
        // The pages come back where they were when the window is made again within a run,
        // and after a run that ended without the quit path; a normal start has them empty.
        if (!firstOfRun || m_interruptedRun)
            reopenKeptPages(firstOfRun && m_interruptedRun);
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
    saveState();
    if (m_timer1)
        m_timer1->stop();
    releaseControls();
}

void frmMain::reopenKeptPages(bool afterInterruptedRun)
{
    for (int n = 2; n <= 6; ++n) {
        const QString address = keptPages::address(store(), n);
        if (!address.isEmpty() && m_pages[std::size_t(n)])
            m_pages[std::size_t(n)]->Navigate(address);
    }
    if (afterInterruptedRun) {
        const QString first = keptPages::address(store(), 1);
        if (!first.isEmpty() && m_cboAddress)
            addressHistory::moveToTop(*m_cboAddress, first);
    }
}

void frmMain::endRun()
{
    if (m_runBegun)
        keptPages::endRun(store());
}

void frmMain::saveState()
{
    if (!isLoaded())
        return;
    writeGeometry({keys::StartupHeight, keys::StartupWidth, keys::StartupTop, keys::StartupLeft});
    store().SaveSetting(kApplication, keys::SectionStartup, keys::StartupAktivWeb, Aktiv_Web);
    writeHistory();
}

void frmMain::writeHistory()
{
    if (!m_cboAddress)
        return;
    const BrowserPage *page = activePage();
    addressHistory::write(store(), *m_cboAddress, page ? page->loadingAddress() : QString());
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
    placeFindBox();
    // The status bar keeps to the bottom edge of the client area.
    const int barHeight = twipsToPx(255);
    m_statusBar1->setGeometry(0, m_client->height() - barHeight, m_client->width(), barHeight);
}

void frmMain::setDotLeft(int dot, double twips)
{
    (dot == 1 ? m_dot1Left : m_dot2Left) = twips;
    // Within a batch of ticks only the last position reaches the screen.
    if (!m_timer1 || !m_timer1->isDelivering())
        placeDots();
}

void frmMain::placeDots()
{
    if (!m_track)
        return;
    m_track->moveDots(twipsToPx(m_dot1Left), twipsToPx(m_dot2Left));
    if (m_timer1)
        m_track->setMotion(dotMotion(), m_timer1->nextTickDue(), m_timer1->interval(),
                           m_timer1->isActive());
}

DotMotion frmMain::dotMotion() const
{
    DotMotion motion;
    motion.left[0] = m_dot1Left;
    motion.left[1] = m_dot2Left;
    motion.movingRight[0] = adressbar_prick1_ror;
    motion.movingRight[1] = adressbar_prick2_ror;
    motion.moving = adressbar;
    return motion;
}

void frmMain::dotScheduleChanged()
{
    if (!m_track || !m_timer1)
        return;
    if (!m_timer1->isActive() && m_track->movesOnItsOwn()) {
        // The screen is ahead of the last batch of ticks: the dots stay where they are seen.
        m_track->setMotion(dotMotion(), m_timer1->nextTickDue(), m_timer1->interval(), false);
        const DotMotion shown = m_track->shownMotion();
        m_dot1Left = shown.left[0];
        m_dot2Left = shown.left[1];
        adressbar_prick1_ror = shown.movingRight[0];
        adressbar_prick2_ror = shown.movingRight[1];
    }
    placeDots();
}

void frmMain::Timer1_Timer()
{
    if (!isLoaded())
        return;
    auto step = [this](int dot, bool &movingRight) {
        double left = dotLeft(dot);
        if (DotMotion::step(left, movingRight, adressbar))
            setDotLeft(dot, left);
    };
    step(1, adressbar_prick1_ror);
    step(2, adressbar_prick2_ror);
}

BrowserPage *frmMain::activePage() const
{
    if (!isLoaded())
        return nullptr;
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
    // The find box belongs to the page it searched.
    if (m_findBox && !m_findBox->isHidden() && Aktiv_Web != QString::number(page))
        closeFindBox();
    // The selected tab's box is hidden so that its stub shows.
    for (int n = 1; n <= 6; ++n)
        m_pictures[std::size_t(tabBoxNumber(n))]->setVisible(n != page);
    m_pictures[22]->setVisible(true);
    for (int n = 1; n <= 6; ++n)
        if (m_pages[std::size_t(n)])
            m_pages[std::size_t(n)]->widget()->setVisible(n == page);
    m_frame1->setVisible(false);
    Aktiv_Web = QString::number(page);
    m_lastPage = page;
}

void frmMain::quickLinkClick(int label)
{
    if (BrowserPage *page = activePage(); page && m_labels[std::size_t(label)])
        page->Navigate(m_labels[std::size_t(label)]->property("Tag").toString());
}

void frmMain::Label12_Click()
{
    if (!isLoaded())
        return;
    closeFindBox();
    for (int n = 1; n <= 6; ++n)
        m_pictures[std::size_t(tabBoxNumber(n))]->setVisible(true);
    m_pictures[22]->setVisible(false);
    for (int n = 1; n <= 6; ++n)
        if (m_pages[std::size_t(n)])
            m_pages[std::size_t(n)]->widget()->setVisible(false);
    m_frame1->setVisible(true);
    m_frame1->raise();
    Aktiv_Web = QStringLiteral("0");
    m_cboAddress->setEditText(
        store().GetSetting(kApplication, keys::SectionSettings, keys::SettingsCboBook));
    m_cboAddress->setEnabled(false);
}

void frmMain::cboAddress_KeyPress(int keyAscii)
{
    if (keyAscii != 13 || !m_cboAddress)
        return;
    if (BrowserPage *page = activePage())
        page->Navigate(m_cboAddress->currentText());
}

void frmMain::cboAddress_Click()
{
    if (!m_cboAddress)
        return;
    if (BrowserPage *page = activePage())
        page->Navigate(m_cboAddress->currentText());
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
    return Form::eventFilter(watched, event);
}

} // namespace orvana
