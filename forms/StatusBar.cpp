#include "StatusBar.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>

namespace orvana {

StatusBar::StatusBar(int panels, QWidget *parent) : QWidget(parent)
{
    // The bar keeps the system's colours whatever background its window is given, so
    // its texts stay readable on a skin's black or coloured background.
    QPalette own = QApplication::palette();
    for (int role = 0; role < QPalette::NColorRoles; ++role)
        for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
            const auto r = QPalette::ColorRole(role);
            own.setBrush(group, r, own.brush(group, r)); // set, so the parent's does not pass down
        }
    setPalette(own);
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
