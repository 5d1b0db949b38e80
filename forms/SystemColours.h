#pragma once

#include <QApplication>
#include <QPalette>
#include <QWidget>

namespace orvana {

/// Gives @p widget the system's colours for good, whatever its window's background: every
/// role is set on the widget itself, so a skin colour set on the window does not pass down.
inline void keepSystemColours(QWidget *widget)
{
    QPalette own = QApplication::palette();
    for (int role = 0; role < QPalette::NColorRoles; ++role)
        for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
            const auto r = QPalette::ColorRole(role);
            own.setBrush(group, r, own.brush(group, r));
        }
    widget->setPalette(own);
    widget->setAutoFillBackground(true);
}

} // namespace orvana
