#include "StatusBar.h"

#include <QHBoxLayout>
#include <QLabel>

namespace orvana {

StatusBar::StatusBar(int panels, QWidget *parent) : QWidget(parent)
{
    setAutoFillBackground(true);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(2, 0, 2, 0);
    layout->setSpacing(2);
    for (int i = 0; i < panels; ++i) {
        auto *label = new QLabel(this);
        label->setObjectName(QStringLiteral("Panel%1").arg(i + 1));
        label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        label->setTextFormat(Qt::PlainText);
        label->setMinimumWidth(40);
        label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        // The address panels get the room; the state and count panels stay narrow.
        layout->addWidget(label, i == 1 || i == 2 ? 3 : 1);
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
    if (QLabel *label = panel(p))
        label->setText(text);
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
