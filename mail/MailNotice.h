#pragma once

#include "Form.h"

#include <QStringList>

class QTimer;

namespace orvana {

class ClickableLabel;

/**
 * @brief A small notice window that hides itself: the mail tools' "sent", "failed" and
 * "new mail" notices.
 *
 * It shows one or two lines in Arial Black under its caption, and hides when a mouse button
 * is pressed on it, when a line is clicked, and when its Timer1 ticks. Every showing starts
 * the timer afresh, so each showing stays up for the whole period. Hiding keeps the window;
 * the close box only hides it too.
 */
class MailNotice : public Form
{
    Q_OBJECT
public:
    MailNotice(FormRegistry &registry, const QString &name, const QString &caption,
               const QStringList &lines, int periodMs);

    ClickableLabel *Label1() const { return m_label1; }
    ClickableLabel *Label2() const { return m_label2; }
    QTimer *Timer1() const { return m_timer1; }

    /// Shows the notice (loading it on first use) and starts its period afresh, also when it
    /// is on view already.
    void showNotice();

    /// Replaces the text of line @p n (1 or 2); for notices whose text changes (new mail).
    void setLine(int n, const QString &text);

    // Event procedures.
    void Timer1_Timer();
    void Label_Click();

protected:
    QWidget *createWindow() override;
    bool closeUnloads() const override { return false; }
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QString m_caption;
    QStringList m_lines;
    int m_periodMs;
    ClickableLabel *m_label1 = nullptr;
    ClickableLabel *m_label2 = nullptr;
    QTimer *m_timer1 = nullptr;
};

} // namespace orvana
