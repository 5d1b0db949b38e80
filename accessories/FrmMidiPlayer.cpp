#include "FrmMidiPlayer.h"

#include "DialogService.h"
#include "MediaControl.h"
#include "Twips.h"

#include <QEvent>
#include <QToolButton>

namespace orvana {

namespace {
constexpr double kMarginTwips = 120;
constexpr double kWidthAfterChoice = 1665;
} // namespace

frmMidiPlayer::frmMidiPlayer(FormRegistry &registry)
    : Form(registry, QStringLiteral("frmMidiPlayer"))
{}

QStringList frmMidiPlayer::fileFilters()
{
    return {QStringLiteral("All Files (*.*)"), QStringLiteral("Midi(*.mid)"),
            QStringLiteral("Wave (*.wav)")};
}

QWidget *frmMidiPlayer::createWindow()
{
    auto *window = new QWidget(nullptr, Qt::Window);
    window->setWindowTitle(QStringLiteral("MIDI PLAYER!"));
    window->resize(twipsSize(6030, 4785));

    m_mmControl1 = new MediaControl(window);
    m_mmControl1->setObjectName(QStringLiteral("MMControl1"));
    // Eject is where a file is chosen here; say so to whoever hovers over it.
    m_mmControl1->button(MediaControl::Eject)->setToolTip(tr("Eject: open a MIDI or wave file"));
    connect(m_mmControl1, &MediaControl::ButtonClick, this,
            [this](MediaControl::Button button, bool &cancel) {
                if (button == MediaControl::Eject)
                    MMControl1_EjectClick(cancel);
            });
    placeControl();
    return window;
}

void frmMidiPlayer::Form_Load()
{
    // Nothing is open yet: only the button that opens a file is any use.
    m_mmControl1->setButtonEnabled(MediaControl::Play, false);
    m_mmControl1->setButtonEnabled(MediaControl::Pause, false);
    m_mmControl1->setButtonEnabled(MediaControl::Stop, false);
    m_mmControl1->setButtonEnabled(MediaControl::Eject, true);
    m_mmControl1->setButtonVisible(MediaControl::Eject, true);
}

void frmMidiPlayer::MMControl1_EjectClick(bool &Cancel)
{
    Q_UNUSED(Cancel);
    const std::optional<QString> file =
        dialogs().openFile(window(), QString(), fileFilters(), kSelectedFilter, QString());
    if (!file || !m_mmControl1)
        return;
    if (!m_mmControl1->setFileName(*file))
        return; // the control says why; the window stays as it was
    for (MediaControl::Button button :
         {MediaControl::Play, MediaControl::Pause, MediaControl::Stop, MediaControl::Eject})
        m_mmControl1->setButtonEnabled(button, true);
    for (MediaControl::Button button :
         {MediaControl::Play, MediaControl::Pause, MediaControl::Stop})
        m_mmControl1->setButtonVisible(button, true);
    window()->resize(twipsToPx(kWidthAfterChoice), window()->height());
}

bool frmMidiPlayer::eventFilter(QObject *watched, QEvent *event)
{
    // The control grows when it has more to say; the window's size sets its width.
    if (watched == window() &&
        (event->type() == QEvent::Resize || event->type() == QEvent::LayoutRequest ||
         event->type() == QEvent::Show))
        placeControl();
    return Form::eventFilter(watched, event);
}

void frmMidiPlayer::placeControl()
{
    // The control spans the window less a margin; its buttons wrap to fit the width left.
    QWidget *w = m_mmControl1 ? m_mmControl1->parentWidget() : nullptr;
    if (!w)
        return;
    const int margin = twipsToPx(kMarginTwips);
    const int width = std::max(1, w->width() - 2 * margin);
    m_mmControl1->setGeometry(margin, margin, width, m_mmControl1->heightForWidth(width));
}

} // namespace orvana
