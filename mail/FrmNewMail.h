#pragma once

#include "MailNotice.h"

namespace orvana {

/// The notice that more mail is waiting than at the last check.
class frmNewMail : public MailNotice
{
    Q_OBJECT
public:
    explicit frmNewMail(FormRegistry &registry);

    /// Shows the notice for @p count waiting messages.
    void showCount(int count);
    static QString countText(int count);
};

} // namespace orvana
