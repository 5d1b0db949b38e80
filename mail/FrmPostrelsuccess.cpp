/*
 * Sets up the sent notice: one line under the caption, on view for three seconds.
 */
#include "FrmPostrelsuccess.h"

namespace orvana {

frmPostrelsuccess::frmPostrelsuccess(FormRegistry &registry)
    : MailNotice(registry, QStringLiteral("frmPostrelsuccess"), QStringLiteral("Postrel"),
                 {QStringLiteral("Your email was successfully sent!")}, 3000)
{}

} // namespace orvana
