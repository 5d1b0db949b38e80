#pragma once

// The real mail servers that scripts/mailpeers.sh runs on 127.0.0.1 (the test command starts
// them): where they listen, the test authority they trust, and their users' Maildirs.
#include "MailOptions.h"

#include <QDir>
#include <QFile>
#include <QSslCertificate>
#include <QTest>

namespace orvana::test::mailpeers {

inline QString runFolder()
{
    const QString dir = qEnvironmentVariable("MAILPEERS_DIR");
    return dir.isEmpty() ? QStringLiteral("/tmp/mailpeers/run") : dir;
}

inline constexpr quint16 kSmtp = 2525;     // plain, as servers of old
inline constexpr quint16 kSmtpTls = 2587;  // STARTTLS, sign-in required
inline constexpr quint16 kPop3 = 1110;     // clear text
inline constexpr quint16 kPop3Stls = 1111; // STLS
inline constexpr quint16 kPop3s = 1995;    // implicit TLS

/// True while the servers run. A test that needs them skips without them, unless the test
/// command said they must be there (ORVANA_MAILPEERS=required): then it fails.
inline bool running()
{
    return QFile::exists(runFolder() + QStringLiteral("/running")) &&
           QFile::exists(runFolder() + QStringLiteral("/tls/ca.pem"));
}

#define ORVANA_REQUIRE_MAILPEERS()                                                                 \
    do {                                                                                           \
        if (!orvana::test::mailpeers::running()) {                                                 \
            if (qgetenv("ORVANA_MAILPEERS") == "required")                                         \
                QFAIL("the mail servers are not running (scripts/mailpeers.sh start)");            \
            QSKIP("the mail servers are not running: start them with scripts/mailpeers.sh start "  \
                  "(as root), or run scripts/orvana.sh test");                                     \
        }                                                                                          \
    } while (false)

inline QList<QSslCertificate> testAuthority()
{
    return QSslCertificate::fromPath(runFolder() + QStringLiteral("/tls/ca.pem"));
}

/// Options that trust the test authority and know the servers' TLS port.
inline MailOptions trustingOptions()
{
    MailOptions options;
    options.extraCaCertificates = testAuthority();
    options.pop3ImplicitTlsPorts = {kPop3s};
    options.smtpReplyTimeoutMs = 20000;
    options.pop3ReplyTimeoutMs = 20000;
    return options;
}

inline QString maildir(const QString &user)
{
    return runFolder() + QStringLiteral("/mail/") + user + QStringLiteral("/Maildir");
}

/// Every message file of @p user's mailbox, new and seen.
inline QStringList messageFiles(const QString &user)
{
    QStringList files;
    for (const char *sub : {"new", "cur"}) {
        QDir dir(maildir(user) + QLatin1Char('/') + QLatin1String(sub));
        for (const QString &name : dir.entryList(QDir::Files, QDir::Name))
            files << dir.filePath(name);
    }
    return files;
}

inline void clearMailbox(const QString &user)
{
    for (const QString &file : messageFiles(user))
        QFile::remove(file);
}

inline QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

/// The mail as a server stores it: LF line ends, dots no longer doubled.
inline QByteArray asStored(QByteArray composed)
{
    return composed.replace("\r\n", "\n");
}

} // namespace orvana::test::mailpeers
