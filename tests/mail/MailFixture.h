/*
 * Extends ShellFixture by adding the five mail windows to the shared registry and keeping typed
 * pointers to them; only frmPostrel receives the MailOptions. setSender and setChecker write
 * values into the fixture's store, under the Postrel and EmailChecker sections, and tests call
 * them before showing a window that loads them. shown reports whether a form has a window that is
 * currently visible.
 */
#pragma once

#include "FrmEChecker.h"
#include "FrmNewMail.h"
#include "FrmPostrel.h"
#include "FrmPostrelFailed.h"
#include "FrmPostrelsuccess.h"
#include "shell/ShellFixture.h"

namespace orvana::test {

/// The shell's forms with every mail window, on a fresh store.
struct MailFixture : ShellFixture
{
    explicit MailFixture(const MailOptions &options = {})
    {
        // The registry takes each form by unique_ptr; the stored pointer refers to the object the
        // registry now holds.
        postrel = &registry->add(std::make_unique<frmPostrel>(*registry, options));
        success = &registry->add(std::make_unique<frmPostrelsuccess>(*registry));
        failed = &registry->add(std::make_unique<frmPostrelFailed>(*registry));
        checker = &registry->add(std::make_unique<frmEChecker>(*registry));
        newMail = &registry->add(std::make_unique<frmNewMail>(*registry));
    }

    void setSender(const QString &server, const QString &name = QStringLiteral("Anna"),
                   const QString &email = QStringLiteral("anna@example.com"))
    {
        set(keys::SectionPostrel, keys::PostrelServer, server);
        set(keys::SectionPostrel, keys::PostrelName, name);
        set(keys::SectionPostrel, keys::PostrelEmail, email);
    }

    // Stores all six values exactly as given, as text, so tests can pass odd forms such as "0110 "
    // or "often"; unless told otherwise, the checker is enabled with interval "0".
    void setChecker(const QString &host, const QString &port, const QString &user,
                    const QString &password, const QString &enabled = QStringLiteral("True"),
                    const QString &intervall = QStringLiteral("0"))
    {
        set(keys::SectionEmailChecker, keys::EmailCheckerHost, host);
        set(keys::SectionEmailChecker, keys::EmailCheckerPort, port);
        set(keys::SectionEmailChecker, keys::EmailCheckerUserName, user);
        set(keys::SectionEmailChecker, keys::EmailCheckerPassword, password);
        set(keys::SectionEmailChecker, keys::EmailCheckerEnabled, enabled);
        set(keys::SectionEmailChecker, keys::EmailCheckerIntervall, intervall);
    }

    // The window is checked before isVisible, so a form that has not made its window yet gives
    // false instead of a null dereference.
    bool shown(Form *form) const { return form->window() && form->window()->isVisible(); }

    // Null until the constructor fills them.
    frmPostrel *postrel = nullptr;
    frmPostrelsuccess *success = nullptr;
    frmPostrelFailed *failed = nullptr;
    frmEChecker *checker = nullptr;
    frmNewMail *newMail = nullptr;
};

} // namespace orvana::test
