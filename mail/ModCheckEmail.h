#pragma once

#include "MailOptions.h"
#include "Pop3Check.h"

namespace orvana {

class FormRegistry;
class MailWatch;
class SettingsStore;

/// The POP3 mail check with the stored settings (section "EmailChecker").
namespace modCheckEmail {

/// The stored settings as a check's request; problem is non-empty, in words for the user,
/// when they cannot be used (no host, a port that is no port, a line break in the user name
/// or the password).
struct StoredRequest
{
    Pop3Check::Request request;
    QString problem;
};
StoredRequest storedRequest(const SettingsStore &store);

/// Starts one check on @p check with the stored settings. Returns false, with @p problem set
/// and no finished() to come, when the settings cannot be used.
bool CheckEmail(const SettingsStore &store, Pop3Check &check, QString *problem);

/// True when the stored "Enabled" is "True".
bool isEnabled(const SettingsStore &store);

/// How often the timed check runs: the stored "Intervall" / 200 seconds (the slider's 0 to
/// 60000 read as 0 to 300 s), never more often than every 30 s.
int checkIntervalMs(const QString &intervall);

/// Ties the checker to the main window for the rest of the run (see MailWatch); the watch
/// belongs to the main window's form object.
MailWatch *installChecker(FormRegistry &registry, const MailOptions &options = {});

} // namespace modCheckEmail
} // namespace orvana
