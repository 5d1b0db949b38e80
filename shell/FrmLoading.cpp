/*
 * Runs the splash form. createWindow builds a frameless, fixed-size window with the splash picture
 * as its background, a progress bar and a status label. Form_Load masks and centres it, then
 * starts an 80 ms timer whose ticks advance m_counter, the bar and the label until the nineteenth
 * tick unloads the splash and shows the main form. An event filter on the window and its direct
 * children sends mouse presses to Form_MouseDown, which moves the window through the window system
 * or falls back to following the mouse itself.
 */
#include "FrmLoading.h"

#include "Assets.h"
#include "FormRegistry.h"
#include "FrmMain.h"
#include "SplashRegion.h"
#include "Twips.h"

#include <QLabel>
#include <QMouseEvent>
#include <QProgressBar>
#include <QScreen>
#include <QTimer>
#include <QWindow>

namespace orvana {

frmLoading::frmLoading(FormRegistry &registry) : Form(registry, QStringLiteral("frmLoading")) {}

QWidget *frmLoading::createWindow()
{
    initAssets();
    auto *window = new QWidget(nullptr, Qt::SplashScreen | Qt::FramelessWindowHint);
    window->setWindowTitle(QStringLiteral("ShapedForm"));
    window->setFixedSize(twipsSize(4050, 2400));
    window->setAutoFillBackground(true);
    QPalette palette = window->palette();
    // The picture is the window brush, painted behind the children; the label's transparent
    // background lets it show through.
    palette.setBrush(QPalette::Window, QPixmap(splashResourcePath()));
    window->setPalette(palette);

    m_progressBar1 = new QProgressBar(window);
    m_progressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    m_progressBar1->setGeometry(twipsRect(360, 1440, 3375, 255));
    // Range matches the countdown: ticks raise the bar from 1 to 19, so it is full on the tick
    // before the splash closes.
    m_progressBar1->setRange(0, 19);
    m_progressBar1->setTextVisible(false);

    m_label3 = new QLabel(QStringLiteral("Label1"), window);
    m_label3->setObjectName(QStringLiteral("Label3"));
    m_label3->setGeometry(twipsRect(480, 1800, 3135, 255));
    m_label3->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_label3->setStyleSheet(QStringLiteral("color: rgb(255, 255, 0); background: transparent;"));

    m_timer1 = new QTimer(window);
    m_timer1->setObjectName(QStringLiteral("Timer1"));
    m_timer1->setInterval(80);
    connect(m_timer1, &QTimer::timeout, this, &frmLoading::Timer1_Timer);

    window->installEventFilter(this);
    // findChildren searches all descendants, but eventFilter only acts on the window and its
    // direct children.
    for (QWidget *child : window->findChildren<QWidget *>())
        child->installEventFilter(this);
    return window;
}

void frmLoading::Form_Load()
{
    window()->setMask(splashMask(MakeSplashRegion(1, 1, 0, 0)));
    if (QScreen *screen = window()->screen())
        window()->move(screen->availableGeometry().center() - window()->rect().center());
    // Each load restarts the countdown, so it runs 19 ticks, about 1.5 s.
    m_counter = 1;
    m_progressBar1->setValue(1);
    m_timer1->start();
}

void frmLoading::Timer1_Timer()
{
    // Tested before the label is set: the nineteenth tick only closes.
    if (m_counter == 19) {
        Unload();
        if (auto *main = registry().get<frmMain>()) {
            main->applySavedGeometry();
            // With startat "ja", frmMain::Form_Load does not show the splash again when the main
            // window loads.
            main->startat = QStringLiteral("ja");
            // A main window closed meanwhile (the settings dialog closes it while it is open)
            // comes back through whoever closed it, not in front of that window. One already
            // on view (a quick first start showed it) stays where it is: the user may be
            // typing in a window above it.
            if (main->isLoaded() && !main->window()->isVisible())
                main->Show();
        }
        return; // nothing of the splash is touched after it has closed
    }

    const int c = m_counter;
    // Every counter from 1 to 18 has a text: tick 16 shows "Address Bar".
    if (c >= 1 && c <= 3)
        m_label3->setText(QStringLiteral("Language"));
    else if (c >= 4 && c <= 7)
        m_label3->setText(QStringLiteral("Skin"));
    else if (c >= 8 && c <= 10)
        m_label3->setText(QStringLiteral("Orvana Settings"));
    else if (c == 11 || c == 12)
        m_label3->setText(QStringLiteral("Postrel Settings"));
    else if (c >= 13 && c <= 15)
        m_label3->setText(QStringLiteral("Orvana Tools"));
    else if (c == 16)
        m_label3->setText(QStringLiteral("Address Bar"));
    else if (c == 17 || c == 18)
        m_label3->setText(QStringLiteral("Screen Settings"));

    ++m_counter;
    if (m_counter < 20)
        m_progressBar1->setValue(m_counter);
}

void frmLoading::Form_MouseDown(Qt::MouseButton, const QPoint &globalPos)
{
    // Let the window system move it as if its title bar were held; where it cannot (no
    // window manager), follow the mouse ourselves.
    QWidget *w = window();
    if (!w)
        return;
    // startSystemMove returns false where the window system cannot move the window; then the
    // filter's MouseMove drags it.
    if (w->windowHandle() && w->windowHandle()->startSystemMove())
        return;
    m_dragging = true;
    // Press at (500,300) with the window at (400,250) keeps (100,50); the mouse at (520,310) then
    // puts the window at (420,260).
    m_dragOffset = globalPos - w->pos();
}

bool frmLoading::eventFilter(QObject *watched, QEvent *event)
{
    if (window() && (watched == window() || watched->parent() == window())) {
        switch (event->type()) {
        case QEvent::MouseButtonPress: {
            auto *mouse = static_cast<QMouseEvent *>(event);
            Form_MouseDown(mouse->button(), mouse->globalPosition().toPoint());
            // The press is consumed, so the progress bar and label never see it.
            return true;
        }
        case QEvent::MouseMove:
            if (m_dragging) {
                auto *mouse = static_cast<QMouseEvent *>(event);
                window()->move(mouse->globalPosition().toPoint() - m_dragOffset);
                return true;
            }
            break;
        case QEvent::MouseButtonRelease:
            // The release ends a manual drag and still passes on to Form::eventFilter.
            m_dragging = false;
            break;
        default:
            break;
        }
    }
    return Form::eventFilter(watched, event);
}

} // namespace orvana
