#pragma once

#include "MailOptions.h"

#include <QList>
#include <QSslConfiguration>
#include <QSslError>

class QSslSocket;

namespace orvana::mailtls {

/// The TLS settings of a mail connection: the system's trust store plus the extra
/// authorities of @p options, and the peer always verified.
QSslConfiguration clientConfiguration(const MailOptions &options);

/// Prepares @p socket to verify the server @p host with clientConfiguration().
void prepare(QSslSocket &socket, const MailOptions &options, const QString &host);

/// Why a connection to @p server (as the user wrote it) could not be encrypted, for the user:
/// the verification errors when there were some, else the socket's own reason.
QString failureText(const QString &server, const QList<QSslError> &errors,
                    const QString &socketReason);

} // namespace orvana::mailtls
