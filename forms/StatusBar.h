#pragma once

#include <QWidget>

class QLabel;

namespace orvana {

/// A status bar of text panels, numbered from 1 as the program names them.
class StatusBar : public QWidget
{
    Q_OBJECT
public:
    StatusBar(int panels, QWidget *parent = nullptr);

    int panelCount() const;
    QString panelText(int panel) const;
    void setPanelText(int panel, const QString &text);
    bool isPanelVisible(int panel) const;
    void setPanelVisible(int panel, bool visible);
    /// The label of panel @p panel (1-based), or nullptr.
    QLabel *panel(int panel) const;

private:
    QList<QLabel *> m_panels;
};

} // namespace orvana
