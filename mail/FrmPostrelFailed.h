#pragma once

#include "MailNotice.h"

namespace orvana {

/// The notice that a mail could not be sent; the reason comes in a message box beside it.
class frmPostrelFailed : public MailNotice
{
    Q_OBJECT
public:
    explicit frmPostrelFailed(FormRegistry &registry);
};

} // namespace orvana
