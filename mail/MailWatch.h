#pragma once

#include "MailOptions.h"
#include "Pop3Check.h"

#include <QLabel>
#include <QObject>
#include <QPointer>
#include <QTimer>

namespace orvana {

class Form;
class FormRegistry;

/**
 * @brief Runs the POP3 check on the main window's Timer3 and shows what it finds.
 *
 * Every time the main window ("frmMain") is created, the watch finds its Timer3 and its status
 * bar by their names. While the stored "Enabled" is "True", Timer3 runs at the stored
 * interval (see modCheckEmail::checkIntervalMs()) and a check runs at once and then on every
 * tick; a tick while a check still runs is skipped. The count of waiting messages is shown at
 * the right end of the status bar, where page addresses never come; when it grows, the new-mail
 * notice (frmNewMail) appears. A failure is shown in a message box once, and again only after a
 * check has succeeded or the settings have been saved. Saving the checker's settings
 * (frmEChecker) takes effect at once.
 *
 * The watch is a child of the main window's form object and lives for the run.
 */
class MailWatch : public QObject
{
    Q_OBJECT
public:
    MailWatch(FormRegistry &registry, const MailOptions &options);

    /// The status bar's mail count while the main window exists, else nullptr.
    QLabel *countLabel() const { return m_label; }
    /// The count of the last successful check (0 before any).
    int lastCount() const { return m_lastCount; }
    bool isChecking() const { return m_check.isRunning(); }

    /// The text the status bar shows for @p count waiting messages.
    static QString countText(int count);

    // Event procedures.
    void Timer3_Timer();

    /// Reads the stored settings again and starts or stops the timed check.
    void apply();

signals:
    /// A check has ended (after what it shows).
    void checked(const orvana::Pop3Result &result);

private:
    void attach();
    void onFinished(const Pop3Result &result);
    void failed(const QString &message);

    FormRegistry &m_registry;
    QPointer<Form> m_main;
    Pop3Check m_check;
    QPointer<QTimer> m_timer3;
    QPointer<QLabel> m_label;
    int m_lastCount = 0;
    bool m_failureShown = false;
};

} // namespace orvana
