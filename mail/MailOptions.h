#pragma once

#include <QList>
#include <QSslCertificate>
#include <QString>

namespace orvana {

/**
 * @brief How the mail tools reach their servers: ports, time limits and extra trust.
 *
 * The program runs with the defaults. Tests and benchmarks give their own local servers'
 * ports, short time limits and the certificate of their own test authority, which is then
 * trusted in addition to the system's trust store; certificate checks are never switched off.
 */
struct MailOptions
{
    /// The SMTP port used when the server setting names none.
    quint16 smtpPort = 25;
    /// How long each SMTP step (connecting, every command's reply) may take.
    int smtpReplyTimeoutMs = 50000;
    /// How long each POP3 step may take.
    int pop3ReplyTimeoutMs = 40000;
    /// POP3 ports on which the conversation starts in TLS instead of clear text.
    QList<quint16> pop3ImplicitTlsPorts{995};
    /// Certificates of authorities trusted besides the system's.
    QList<QSslCertificate> extraCaCertificates;
    /// The name given in EHLO and HELO; empty means this machine's host name.
    QString greetingName;
};

} // namespace orvana
