/*
 * Ties the timed POP3 check to the main window. On each load of frmMain, attach() finds Timer3 and
 * the status bar by object name, adds a count label and calls apply(), which shows or hides the
 * label and starts or stops the timer from the stored settings. Each tick starts a Pop3Check
 * unless one runs; its finished() arrives queued in onFinished(), which updates the label, raises
 * the new-mail notice when the count grows and re-emits checked(). failed() opens one message box
 * until a success or a settings save clears m_failureShown.
 */
#include "MailWatch.h"

#include "DialogService.h"
#include "Form.h"
#include "FormRegistry.h"
#include "FrmEChecker.h"
#include "FrmNewMail.h"
#include "ModCheckEmail.h"
#include "SettingKeys.h"
#include "SettingsStore.h"
#include "StatusBar.h"

#include <QLabel>
#include <QLayout>
#include <QTimer>

namespace orvana {

// Parented to the main form when it is found, so the watch goes with that form's object.
MailWatch::MailWatch(FormRegistry &registry, const MailOptions &options)
    : QObject(registry.find(QStringLiteral("frmMain"))), m_registry(registry),
      m_main(registry.find(QStringLiteral("frmMain"))), m_check(options)
{
    // Queued: the outcome may open a modal box, which must not run inside the socket's handler.
    connect(&m_check, &Pop3Check::finished, this, &MailWatch::onFinished, Qt::QueuedConnection);
    if (m_main) {
        // attach() runs on every load of the form, and at once when it is loaded already.
        connect(m_main, &Form::loaded, this, &MailWatch::attach);
        if (m_main->isLoaded())
            attach();
    }
    if (auto *settings = qobject_cast<frmEChecker *>(registry.find(QStringLiteral("frmEChecker"))))
        connect(settings, &frmEChecker::settingsSaved, this, [this] {
            // A save clears the flag, so a failure with the new settings gets its box again.
            m_failureShown = false;
            apply();
        });
}

QString MailWatch::countText(int count)
{
    return QStringLiteral("Mail: %1").arg(count);
}

void MailWatch::attach()
{
    QWidget *window = m_main ? m_main->window() : nullptr;
    if (!window)
        return;
    m_timer3 = window->findChild<QTimer *>(QStringLiteral("Timer3"));
    if (m_timer3)
        connect(m_timer3, &QTimer::timeout, this, &MailWatch::Timer3_Timer, Qt::UniqueConnection);
    if (auto *bar = window->findChild<StatusBar *>(QStringLiteral("StatusBar1"))) {
        auto *label = new QLabel(bar);
        label->setObjectName(QStringLiteral("MailCount"));
        label->setAccessibleName(QStringLiteral("Waiting mail"));
        label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        label->setTextFormat(Qt::PlainText);
        label->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
        label->setText(countText(m_lastCount));
        // Sized for five digits plus a margin, so the label keeps its width as the count changes.
        label->setFixedWidth(label->fontMetrics().horizontalAdvance(countText(88888)) + 8);
        // Hidden here; apply() shows it only while the check is enabled.
        label->hide();
        if (bar->layout())
            bar->layout()->addWidget(label);
        m_label = label;
    }
    apply();
}

void MailWatch::apply()
{
    const SettingsStore &store = m_registry.store();
    const bool enabled = modCheckEmail::isEnabled(store);
    if (m_label)
        m_label->setVisible(enabled);
    if (!m_timer3)
        return;
    if (!enabled) {
        m_timer3->stop();
        return;
    }
    // checkIntervalMs() turns the stored Intervall into milliseconds, never below 30000.
    m_timer3->setInterval(modCheckEmail::checkIntervalMs(
        store.GetSetting(kApplication, keys::SectionEmailChecker, keys::EmailCheckerIntervall)));
    m_timer3->start();
    // The first count should not wait a whole interval.
    QTimer::singleShot(0, this, &MailWatch::Timer3_Timer);
}

void MailWatch::Timer3_Timer()
{
    // A tick during a running check is skipped, since start() would end the running one without a
    // finished().
    if (m_check.isRunning() || !modCheckEmail::isEnabled(m_registry.store()))
        return;
    QString problem;
    if (!modCheckEmail::CheckEmail(m_registry.store(), m_check, &problem)) {
        // CheckEmail() gave false, so no finished() follows: report here and emit checked() with
        // ok false, count -1 and the settings problem.
        failed(problem);
        Pop3Result result;
        result.message = problem;
        emit checked(result);
    }
}

void MailWatch::failed(const QString &message)
{
    if (m_label) {
        m_label->setText(QStringLiteral("Mail: ?"));
        m_label->setToolTip(message);
    }
    // The label shows every failure; the box shows once until a success or a settings save.
    if (m_failureShown)
        return;
    m_failureShown = true;
    m_registry.dialogs().messageBox(m_main ? m_main->window() : nullptr, message,
                                    DialogService::Icon::Critical, QStringLiteral("Orvana"));
}

void MailWatch::onFinished(const Pop3Result &result)
{
    if (!result.ok) {
        failed(result.message);
        emit checked(result);
        return;
    }
    m_failureShown = false;
    const int previous = m_lastCount;
    m_lastCount = result.count;
    if (m_label) {
        m_label->setText(countText(result.count));
        m_label->setToolTip(result.count == 1
                                ? QStringLiteral("1 message waiting")
                                : QStringLiteral("%1 messages waiting").arg(result.count));
    }
    // Compared with the last success: 2 before and 3 now shows the notice with 3, a drop from 3 to
    // 1 shows nothing. Failures leave m_lastCount unchanged, and with 0 at first, the first
    // non-zero count shows the notice.
    if (result.count > previous) {
        if (auto *notice =
                qobject_cast<frmNewMail *>(m_registry.find(QStringLiteral("frmNewMail"))))
            notice->showCount(result.count);
    }
    emit checked(result);
}

} // namespace orvana
