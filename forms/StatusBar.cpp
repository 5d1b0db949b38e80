#include "StatusBar.h"

#include "SystemColours.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>

namespace orvana {
namespace {

// A panel shows its text whole where there is room and cut with an ellipsis where there is
// not; the whole text is then its tooltip. Its text stays the label's own, for panelText()
// and for screen readers.
class StatusPanel : public QLabel
{
public:
    using QLabel::QLabel;

    QSize minimumSizeHint() const override
    {
        return QSize(fontMetrics().horizontalAdvance(QStringLiteral("...")) + 2 * frameWidth() + 8,
                     QLabel::minimumSizeHint().height());
    }
    QSize sizeHint() const override
    {
        return QSize(fontMetrics().horizontalAdvance(text()) + 2 * frameWidth() + 10,
                     QLabel::sizeHint().height());
    }

    /// The text as it fits the panel now.
    QString shownText() const
    {
        return fontMetrics().elidedText(text(), Qt::ElideRight, textArea().width());
    }

    void refreshTip() { setToolTip(shownText() == text() ? QString() : text()); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        drawFrame(&painter);
        painter.setPen(palette().color(foregroundRole()));
        painter.drawText(textArea(), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                         shownText());
    }
    void resizeEvent(QResizeEvent *event) override
    {
        QLabel::resizeEvent(event);
        refreshTip();
    }

private:
    QRect textArea() const { return contentsRect().adjusted(4, 0, -4, 0); }
};

} // namespace

StatusBar::StatusBar(int panels, QWidget *parent) : QWidget(parent)
{
    // The bar keeps the system's colours whatever background its window is given, so
    // its texts stay readable on a skin's black or coloured background.
    keepSystemColours(this);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(2, 0, 2, 0);
    layout->setSpacing(2);
    for (int i = 0; i < panels; ++i) {
        auto *label = new StatusPanel(this);
        label->setObjectName(QStringLiteral("Panel%1").arg(i + 1));
        label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        label->setTextFormat(Qt::PlainText);
        // The first and the last panel (the loading state, the start count) are as wide as
        // their texts; the two between (addresses) share what is left.
        const bool fitsText = i == 0 || i == panels - 1;
        label->setSizePolicy(fitsText ? QSizePolicy::Preferred : QSizePolicy::Ignored,
                             QSizePolicy::Preferred);
        layout->addWidget(label, fitsText ? 0 : 1);
        m_panels.append(label);
    }
}

int StatusBar::panelCount() const
{
    return int(m_panels.size());
}

QLabel *StatusBar::panel(int panel) const
{
    return m_panels.value(panel - 1, nullptr);
}

QString StatusBar::panelText(int p) const
{
    QLabel *label = panel(p);
    return label ? label->text() : QString();
}

void StatusBar::setPanelText(int p, const QString &text)
{
    if (QLabel *label = panel(p)) {
        label->setText(text);
        static_cast<StatusPanel *>(label)->refreshTip();
    }
}

bool StatusBar::isPanelVisible(int p) const
{
    QLabel *label = panel(p);
    return label && !label->isHidden();
}

void StatusBar::setPanelVisible(int p, bool visible)
{
    if (QLabel *label = panel(p))
        label->setVisible(visible);
}

} // namespace orvana
