#pragma once

#include "MailNotice.h"

namespace orvana {

/// The notice that a mail was sent.
class frmPostrelsuccess : public MailNotice
{
    Q_OBJECT
public:
    explicit frmPostrelsuccess(FormRegistry &registry);
};

} // namespace orvana
