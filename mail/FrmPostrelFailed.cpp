/*
 * Sets up the failure notice: two fixed lines under the caption, on view for six seconds.
 */
#include "FrmPostrelFailed.h"

namespace orvana {

frmPostrelFailed::frmPostrelFailed(FormRegistry &registry)
    : MailNotice(registry, QStringLiteral("frmPostrelFailed"), QStringLiteral("Orvana failed"),
                 {QStringLiteral("Postrel failed to send your mail."),
                  QStringLiteral("Please check your settings and try again.")},
                 6000)
{}

} // namespace orvana
