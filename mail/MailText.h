#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>

/**
 * @file
 * The text of a mail as it goes over SMTP: the headers, the body's transfer encoding, the
 * envelope addresses, and the "host:port" of a server setting. Pure functions, so each rule
 * can be checked on its own.
 */
namespace orvana::mailtext {

/// The parts of one plain-text mail.
struct MailParts
{
    QString fromName;
    QString fromAddress;
    QString toName;
    QString toAddress;
    QString subject;
    QString body;
    QDateTime date;
    /// The part after "@" in the Message-ID.
    QString messageIdDomain;
};

/// A composed mail: the full text with CRLF line ends (before the dot-stuffing of DATA), and
/// whether it uses 8-bit text, which the server must have offered (8BITMIME).
struct ComposedMail
{
    QByteArray text;
    bool eightBit = false;
    QByteArray messageId;
};

/// The mailer header line every mail carries, without its line end.
inline constexpr char kMailerHeader[] = "X-Mailer: Quenlix Tech Support Form";

/**
 * Composes a valid mail: From (name and address), Date, X-Mailer, To (name and address),
 * Subject, Message-ID and the MIME headers, an empty line, then the body with every line
 * ending in CRLF. Non-ASCII in the subject and the names becomes encoded-words; the body is
 * UTF-8, sent as 7bit, as 8bit when @p eightBitAllowed and its lines are short, and otherwise
 * as quoted-printable. Line breaks in header values must have been refused before; any
 * control character left there becomes a space.
 */
ComposedMail composeMessage(const MailParts &parts, bool eightBitAllowed);

/// "Wed, 08 Dec 1999 21:14:05 +0100": English names and the time's own offset from UTC.
QByteArray dateHeader(const QDateTime &when);

/// A header value as one or more encoded-words (UTF-8, base64), each at most 75 characters,
/// joined by folding whitespace (CRLF and a space).
QByteArray encodedWords(const QString &text);

/// A display name as a header phrase: plain words as they are, other ASCII as a quoted
/// string, anything with non-ASCII as encoded-words.
QByteArray displayName(const QString &name);

/// An unstructured header line ("Subject: ...") without its final CRLF, folded at spaces
/// to keep lines short; non-ASCII values (and values that look like encoded-words) are
/// encoded.
QByteArray unstructuredHeader(const QByteArray &field, const QString &value);

/// The body's lines with CRLF line ends, whatever line ends the text had.
QList<QByteArray> bodyLines(const QString &body);

/// Quoted-printable lines (at most 76 characters, soft breaks as "=") for one text line.
QByteArray quotedPrintableLine(const QByteArray &line);

/// The DATA payload: lines beginning with "." get a second one, and the ending "." line is
/// appended. @p message must end in CRLF.
QByteArray dotStuffed(const QByteArray &message);

/// True when @p text holds a carriage return or a line feed.
bool hasLineBreak(const QString &text);

/**
 * An address as the envelope carries it (without the angle brackets), or an empty array
 * when it cannot be sent; then @p problem says why in words for the user. A domain in
 * another script is given in its ASCII form.
 */
QByteArray envelopeAddress(const QString &address, QString *problem);

/// A server setting "host", "host:port", "[v6 address]:port" or a bare IPv6 address.
struct ServerAddress
{
    QString host;
    quint16 port = 0;
    /// Empty when the setting can be used, else what is wrong with it, for the user.
    QString problem;
};
ServerAddress parseServer(const QString &setting, quint16 defaultPort);

} // namespace orvana::mailtext
