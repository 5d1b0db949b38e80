/*
 * Builds and drives a small notice window that hides itself. The constructor only stores the
 * caption, lines and period. createWindow makes the labels and the timer when the form is first
 * loaded, so setLine keeps its text in m_lines and touches a label only once the window exists.
 * showNotice and the Show event both start the timer, while its tick and the Hide event stop it; a
 * click on the window or on a label hides it.
 */
#include "MailNotice.h"

#include "ClickableLabel.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

namespace orvana {

MailNotice::MailNotice(FormRegistry &registry, const QString &name, const QString &caption,
                       const QStringList &lines, int periodMs)
    : Form(registry, name), m_caption(caption), m_lines(lines), m_periodMs(periodMs)
{}

QWidget *MailNotice::createWindow()
{
    auto *window = new QWidget(nullptr, Qt::Dialog);
    window->setWindowTitle(m_caption);
    window->setAccessibleName(m_caption);
    auto *layout = new QVBoxLayout(window);
    layout->setContentsMargins(24, 18, 24, 18);
    layout->setSpacing(8);
    QFont font = window->font();
    font.setFamilies({QStringLiteral("Arial Black"), QStringLiteral("Arial"),
                      QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")});
    font.setBold(true);
    font.setPointSizeF(10);
    auto makeLabel = [&](int n) {
        // value() yields an empty string when fewer lines were given, so Label1 exists even for an
        // empty list.
        auto *label = new ClickableLabel(m_lines.value(n - 1), window);
        label->setObjectName(QStringLiteral("Label%1").arg(n));
        label->setFont(font);
        label->setAlignment(Qt::AlignCenter);
        label->setTextFormat(Qt::PlainText);
        connect(label, &ClickableLabel::clicked, this, &MailNotice::Label_Click);
        layout->addWidget(label);
        return label;
    };
    m_label1 = makeLabel(1);
    // A second label is made only when there is a second line; a later setLine(2, ...) then stores
    // the text but has no label to show it in.
    if (m_lines.size() > 1)
        m_label2 = makeLabel(2);

    m_timer1 = new QTimer(window);
    m_timer1->setObjectName(QStringLiteral("Timer1"));
    m_timer1->setInterval(m_periodMs);
    connect(m_timer1, &QTimer::timeout, this, &MailNotice::Timer1_Timer);

    window->adjustSize();
    // The width is at least 320 pixels and the height is that of the laid-out labels; the fixed
    // size stops resizing.
    window->setFixedSize(window->sizeHint().expandedTo(QSize(320, 0)));
    // Above the middle of the screen, where message boxes come, so that a reason shown
    // beside the notice leaves it in sight.
    if (QScreen *screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        QRect frame = window->frameGeometry();
        // The centre sits a quarter of the way down: on an area 1080 high starting at 0, that is y
        // = 270.
        frame.moveCenter(QPoint(area.center().x(), area.top() + area.height() / 4));
        window->move(frame.topLeft());
    }
    return window;
}

void MailNotice::setLine(int n, const QString &text)
{
    // Missing slots are filled with empty strings, so setLine(2, ...) on an empty list stores ""
    // and the text; any number other than 1 or 2 stores nothing.
    if (n >= 1 && n <= 2) {
        while (m_lines.size() < n)
            m_lines << QString();
        m_lines[n - 1] = text;
    }
    ClickableLabel *label = n == 1 ? m_label1 : n == 2 ? m_label2 : nullptr;
    if (label && window())
        label->setText(text);
}

void MailNotice::showNotice()
{
    Show();
    if (m_timer1)
        m_timer1->start();
}

void MailNotice::Timer1_Timer()
{
    m_timer1->stop();
    Hide();
}

void MailNotice::Label_Click()
{
    Hide();
}

bool MailNotice::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == window()) {
        switch (event->type()) {
        case QEvent::Show:
            // Each showing gets the whole period.
            m_timer1->start();
            break;
        case QEvent::Hide:
            m_timer1->stop();
            break;
        // The press is consumed, so it goes no further once the notice hides.
        case QEvent::MouseButtonPress:
            Hide();
            return true;
        default:
            break;
        }
    }
    return Form::eventFilter(watched, event);
}

} // namespace orvana
