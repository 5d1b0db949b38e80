/*
 * Shows a timed mail notice whose single line counts the waiting messages, rewritten by showCount
 * before each showing.
 */
#include "FrmNewMail.h"

namespace orvana {

frmNewMail::frmNewMail(FormRegistry &registry)
    : MailNotice(registry, QStringLiteral("frmNewMail"),
                 QStringLiteral("<-- Orvana --> Email Checker"), {countText(1)}, 6000)
{}

QString frmNewMail::countText(int count)
{
    // One message gets the singular wording; any other count, zero included, gets the plural.
    return count == 1 ? QStringLiteral("You have 1 message waiting.")
                      : QStringLiteral("You have %1 messages waiting.").arg(count);
}

void frmNewMail::showCount(int count)
{
    setLine(1, countText(count));
    showNotice();
}

} // namespace orvana
