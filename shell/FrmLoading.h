#pragma once

#include "Form.h"

#include <QPointer>

class QLabel;
class QProgressBar;
class QTimer;

namespace orvana {

class PictureBox;

/// The splash: a shaped picture with a progress bar and a status line that counts 19 ticks
/// of 80 ms while the main window is dressed behind it, then closes and shows the main window
/// at its saved size and position. Dragged by a press of any mouse button anywhere on it.
class frmLoading : public Form
{
    Q_OBJECT
public:
    explicit frmLoading(FormRegistry &registry);

    /// One tick of the countdown; public so that tests can drive it without waiting.
    void Timer1_Timer();
    void Form_MouseDown(Qt::MouseButton button, const QPoint &pos);

    int counter() const { return m_counter; }
    QLabel *Label3() const { return m_label3; }
    QProgressBar *ProgressBar1() const { return m_progressBar1; }
    QTimer *Timer1() const { return m_timer1; }

    /// While it counts, hidden or not, the splash will show the main window.
    bool keepsRunAlive() const override { return isLoaded(); }

protected:
    QWidget *createWindow() override;
    void Form_Load() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    int m_counter = 1;
    QLabel *m_label3 = nullptr;
    QProgressBar *m_progressBar1 = nullptr;
    QTimer *m_timer1 = nullptr;
    QPoint m_dragOffset;
    bool m_dragging = false;
};

} // namespace orvana
