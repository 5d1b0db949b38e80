/*
 * Reads the Email Checker section of the settings store into a Pop3Check request, an enabled flag
 * and a timer interval, and installChecker() creates the MailWatch that uses them. storedRequest()
 * checks host, port, then user name and password in that order and keeps only the first problem
 * found.
 */
#include "ModCheckEmail.h"

#include "FormRegistry.h"
#include "MailText.h"
#include "MailWatch.h"
#include "SettingKeys.h"
#include "SettingsStore.h"
#include "Values.h"

namespace orvana::modCheckEmail {

StoredRequest storedRequest(const SettingsStore &store)
{
    auto get = [&store](const char *key) {
        return store.GetSetting(kApplication, keys::SectionEmailChecker, key);
    };
    StoredRequest stored;
    Pop3Check::Request &r = stored.request;
    r.host = get(keys::EmailCheckerHost).trimmed();
    // A bracketed address such as "[::1]" is kept as "::1"; Pop3Check::serverText() adds the
    // brackets back for messages.
    if (r.host.startsWith(QLatin1Char('[')) && r.host.endsWith(QLatin1Char(']')))
        r.host = r.host.mid(1, r.host.size() - 2);
    r.user = get(keys::EmailCheckerUserName);
    r.password = get(keys::EmailCheckerPassword);
    const QString portText = get(keys::EmailCheckerPort).trimmed();
    bool ok = false;
    const uint port = portText.toUInt(&ok);
    if (r.host.isEmpty()) {
        stored.problem = QStringLiteral("No POP3 server is set for the Email Checker.");
    } else if (std::any_of(r.host.cbegin(), r.host.cend(),
                           [](QChar c) { return c.isSpace() || c.unicode() < 0x20; })) {
        stored.problem = QStringLiteral("The POP3 server \"%1\" holds a space or a line break.")
                             .arg(r.host.simplified());
    } else if (!ok || port == 0 || port > 65535) {
        stored.problem =
            QStringLiteral("The POP3 port \"%1\" is not a number from 1 to 65535.").arg(portText);
    } else if (mailtext::hasLineBreak(r.user) || mailtext::hasLineBreak(r.password)) {
        stored.problem = QStringLiteral("The POP3 user name or password holds a line break, which "
                                        "would pass as a command to the server; the check was "
                                        "not made.");
    }
    r.port = quint16(port);
    return stored;
}

bool CheckEmail(const SettingsStore &store, Pop3Check &check, QString *problem)
{
    const StoredRequest stored = storedRequest(store);
    if (problem)
        *problem = stored.problem;
    if (!stored.problem.isEmpty())
        return false;
    check.start(stored.request);
    return true;
}

bool isEnabled(const SettingsStore &store)
{
    return store.GetSetting(kApplication, keys::SectionEmailChecker, keys::EmailCheckerEnabled) ==
           QLatin1String("True");
}

int checkIntervalMs(const QString &intervall)
{
    constexpr int kShortest = 30000;
    const auto value = parseNumber(intervall);
    // No number, zero, a negative value or NaN all give the shortest interval.
    if (!value || !(*value > 0))
        return kShortest;
    // Clamped to 60000, then times 5: "12000" gives 60000 ms, "100000" gives 300000 ms, and "3000"
    // gives 15000, raised to 30000.
    const double ms = std::min(*value, 60000.0) * 5.0;
    return std::max(kShortest, int(ms));
}

MailWatch *installChecker(FormRegistry &registry, const MailOptions &options)
{
    return new MailWatch(registry, options);
}

} // namespace orvana::modCheckEmail
