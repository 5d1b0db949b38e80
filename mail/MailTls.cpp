/*
 * Builds the TLS settings for mail connections and words TLS failures for the user.
 * clientConfiguration() adds the options' extra CA certificates to Qt's default configuration and
 * requires peer verification. prepare() applies it to a socket.
 */
#include "MailTls.h"

#include <QSslSocket>

namespace orvana::mailtls {

QSslConfiguration clientConfiguration(const MailOptions &options)
{
    QSslConfiguration config = QSslConfiguration::defaultConfiguration();
    if (!options.extraCaCertificates.isEmpty())
        config.addCaCertificates(options.extraCaCertificates);
    config.setPeerVerifyMode(QSslSocket::VerifyPeer);
    config.setProtocol(QSsl::SecureProtocols);
    return config;
}

void prepare(QSslSocket &socket, const MailOptions &options, const QString &host)
{
    socket.setSslConfiguration(clientConfiguration(options));
    // Ties the certificate check to @p host as written in the settings.
    socket.setPeerVerifyName(host);
}

QString failureText(const QString &server, const QList<QSslError> &errors,
                    const QString &socketReason)
{
    if (!errors.isEmpty()) {
        QStringList reasons;
        // Errors with the same text, such as one per certificate of a chain, are listed once.
        for (const QSslError &e : errors)
            if (!reasons.contains(e.errorString()))
                reasons << e.errorString();
        return QStringLiteral("The certificate of the server %1 could not be verified: %2")
            .arg(server, reasons.join(QStringLiteral("; ")));
    }
    return QStringLiteral("An encrypted connection to the server %1 could not be set up: %2")
        .arg(server, socketReason);
}

} // namespace orvana::mailtls
