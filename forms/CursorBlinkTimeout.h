#pragma once

#include <QObject>
#include <QTimer>

namespace orvana {

/// Stops the text cursor's blinking once the user has left the keyboard and the mouse alone
/// for a while, as many desktops do; the cursor stays on show, and the next key, click, turn
/// of the wheel or switch to one of the program's windows sets it blinking again. Focus moves
/// the program makes itself do not.
///
/// A blinking cursor is the one thing that keeps waking an idle program with a text field
/// in focus (the address box has it from the start): every blink wakes the program and
/// repaints the field, which costs more than all the rest of the program's idling.
///
/// Works on the application's cursor flash time (QStyleHints), which every text field
/// follows, and sees the user's input through an event filter on the application.
class CursorBlinkTimeout : public QObject
{
    Q_OBJECT
public:
    /// Starts counting at once; the blinking stops after @p timeoutMs without input.
    explicit CursorBlinkTimeout(int timeoutMs, QObject *parent = nullptr);
    ~CursorBlinkTimeout() override;

    /// True while the blinking is stopped.
    bool isStopped() const { return m_stopped; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    static bool isUserInput(const QEvent *event);
    void stop();

    QTimer m_timer;
    int m_flashTime; // the flash time the platform gave, restored at each input
    bool m_stopped = false;
};

} // namespace orvana
