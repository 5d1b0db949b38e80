/*
 * Turns the fields of one plain-text mail, and a server setting, into the exact bytes and values
 * an SMTP conversation needs. composeMessage splits the body with bodyLines, picks the transfer
 * encoding from those lines, and builds the headers with dateHeader, displayName,
 * unstructuredHeader and envelopeAddress, which fall back to encodedWords for non-ASCII. Its text
 * then goes through dotStuffed for DATA. envelopeAddress and parseServer return unusable input as
 * a sentence for the user. No function keeps any state.
 */
#include "MailText.h"

#include <QLocale>
#include <QUrl>
#include <QUuid>

namespace orvana::mailtext {
namespace {

// A body line longer than this forces quoted-printable, and a header word longer than the room
// left forces encoded-words.
constexpr int kMaxLineOctets = 998; // without the CRLF
// Folding aims at this width, but a single long word may still pass it.
constexpr int kFoldWidth = 78;

bool isAscii(const QString &text)
{
    for (QChar c : text)
        if (c.unicode() > 0x7e)
            return false;
    return true;
}

// Control characters have no place in a header value: they would end or bend the line.
QString headerSafe(const QString &value)
{
    QString out = value;
    for (QChar &c : out)
        if (c.unicode() < 0x20 || c.unicode() == 0x7f)
            c = QLatin1Char(' ');
    return out;
}

bool isAtext(char c)
{
    // A name made only of these characters and spaces goes out as it is; any other ASCII character
    // forces a quoted string.
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
           QByteArray("!#$%&'*+-/=?^_`{|}~").contains(c);
}

} // namespace

QByteArray dateHeader(const QDateTime &when)
{
    // The C locale gives English day and month names, whatever the user's locale is.
    const QLocale c = QLocale::c();
    const int offset = when.offsetFromUtc();
    // Example: an offset of -19800 seconds is 330 minutes, written -0530; an offset of zero gives
    // +0000.
    const int minutes = std::abs(offset) / 60;
    const QString zone = QStringLiteral("%1%2%3")
                             .arg(offset < 0 ? QLatin1Char('-') : QLatin1Char('+'))
                             .arg(minutes / 60, 2, 10, QLatin1Char('0'))
                             .arg(minutes % 60, 2, 10, QLatin1Char('0'));
    return (c.toString(when, QStringLiteral("ddd, dd MMM yyyy HH:mm:ss")) + QLatin1Char(' ') + zone)
        .toLatin1();
}

QByteArray encodedWords(const QString &text)
{
    // 75 characters per word: "=?UTF-8?B?" and "?=" leave 63, that is 45 bytes of text, cut
    // only between characters so that every word decodes on its own.
    constexpr int kBytesPerWord = 45;
    QList<QByteArray> words;
    QByteArray chunk;
    // Example: two-byte letters fill a word 22 at a time, because a 23rd would bring the chunk to
    // 46 bytes, past the 45.
    for (int i = 0; i < text.size();) {
        const int len = (text.at(i).isHighSurrogate() && i + 1 < text.size()) ? 2 : 1;
        const QByteArray bytes = text.mid(i, len).toUtf8();
        if (chunk.size() + bytes.size() > kBytesPerWord) {
            words << chunk;
            chunk.clear();
        }
        chunk += bytes;
        i += len;
    }
    // An empty text still yields one encoded-word with no payload.
    if (!chunk.isEmpty() || words.isEmpty())
        words << chunk;
    QByteArray out;
    for (const QByteArray &w : words) {
        // The space that opens the continuation line makes it folding whitespace; between two
        // encoded-words it is dropped when they are decoded.
        if (!out.isEmpty())
            out += "\r\n ";
        out += "=?UTF-8?B?" + w.toBase64() + "?=";
    }
    return out;
}

QByteArray displayName(const QString &name)
{
    const QString safe = headerSafe(name).trimmed();
    // Text holding "=?" is encoded as well, so typed text is never decoded as an encoded-word.
    if (!isAscii(safe) || safe.contains(QLatin1String("=?")))
        return encodedWords(safe);
    const QByteArray ascii = safe.toLatin1();
    bool plain = true;
    for (char c : ascii)
        if (!isAtext(c) && c != ' ')
            plain = false;
    // Example: Help Desk stays as it is, while Desk, Help holds a comma and goes out in quotes,
    // with any quote or backslash escaped.
    if (plain)
        return ascii;
    QByteArray quoted = "\"";
    for (char c : ascii) {
        if (c == '"' || c == '\\')
            quoted += '\\';
        quoted += c;
    }
    return quoted + '"';
}

QByteArray unstructuredHeader(const QByteArray &field, const QString &value)
{
    const QString safe = headerSafe(value);
    const QByteArray start = field + ": ";
    if (!isAscii(safe) || safe.contains(QLatin1String("=?")))
        return start + encodedWords(safe);
    // Splitting on single spaces turns runs of spaces into empty words, so the rejoined value
    // keeps its spacing.
    const QList<QByteArray> words = safe.toLatin1().split(' ');
    for (const QByteArray &w : words)
        if (w.size() > kMaxLineOctets - start.size() - 1)
            return start + encodedWords(safe); // too long to fold: words can be cut
    // Fold before a space wherever a line would pass the usual width.
    QByteArray out = start;
    int lineLength = int(start.size());
    bool first = true;
    for (const QByteArray &w : words) {
        if (!first) {
            // The fold goes before the space, so the continuation line starts with it. Example: at
            // length 75, a five-letter word would reach 81, so CRLF comes first. lineLength > 1
            // stops a fold from leaving a line that holds only the space.
            if (lineLength + 1 + w.size() > kFoldWidth && lineLength > 1) {
                out += "\r\n";
                lineLength = 0;
            }
            out += ' ';
            ++lineLength;
        }
        out += w;
        lineLength += int(w.size());
        first = false;
    }
    return out;
}

QList<QByteArray> bodyLines(const QString &body)
{
    QString text = body;
    // CRLF is replaced first; after the lone-CR pass it would otherwise count as two line ends.
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    text.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    text.replace(QChar::LineSeparator, QLatin1Char('\n'));
    QList<QByteArray> lines;
    // A final line end leaves an empty last element, so "a\n" gives the lines "a" and "".
    for (const QString &line : text.split(QLatin1Char('\n')))
        lines << line.toUtf8();
    return lines;
}

QByteArray quotedPrintableLine(const QByteArray &line)
{
    static const char hex[] = "0123456789ABCDEF";
    QByteArray out;
    int column = 0;
    // Pieces are added whole, so a soft break never splits an escape such as =C3.
    auto put = [&](const QByteArray &piece) {
        // Keep 76 characters per line, the soft break "=" included.
        if (column + piece.size() > 75) {
            out += "=\r\n";
            column = 0;
        }
        out += piece;
        column += int(piece.size());
    };
    for (int i = 0; i < line.size(); ++i) {
        const auto c = static_cast<unsigned char>(line.at(i));
        const bool last = i == line.size() - 1;
        // A space or tab at the end of the line becomes =20 or =09, because trailing whitespace
        // may be stripped in transit; "=" is always written as =3D. Example: the bytes C3 A9
        // become =C3=A9.
        const bool literal =
            (c >= 33 && c <= 126 && c != '=') || ((c == ' ' || c == '\t') && !last);
        if (literal)
            put(QByteArray(1, char(c)));
        else
            put(QByteArray{"=", 1} + hex[c >> 4] + hex[c & 15]);
    }
    return out;
}

ComposedMail composeMessage(const MailParts &parts, bool eightBitAllowed)
{
    ComposedMail mail;
    const QList<QByteArray> lines = bodyLines(parts.body);
    bool ascii = true;
    bool controls = false;
    qsizetype longest = 0;
    // After bodyLines no CR or LF is left in the lines, so only tab and the other control bytes
    // are checked here.
    for (const QByteArray &line : lines) {
        longest = std::max(longest, line.size());
        for (char ch : line) {
            const auto c = static_cast<unsigned char>(ch);
            if (c >= 0x80)
                ascii = false;
            else if ((c < 0x20 && c != '\t') || c == 0x7f)
                controls = true;
        }
    }
    QByteArray encoding;
    // Example: an ASCII body with one 1200-byte line goes as quoted-printable, and a short UTF-8
    // body goes as 8bit only when it is allowed.
    if (!controls && longest <= kMaxLineOctets && ascii)
        encoding = "7bit";
    else if (!controls && longest <= kMaxLineOctets && eightBitAllowed)
        encoding = "8bit";
    else
        encoding = "quoted-printable";
    mail.eightBit = encoding == "8bit";

    QString domain = parts.messageIdDomain;
    if (domain.isEmpty())
        domain = QStringLiteral("localhost");
    // The left part is a random UUID plus the date in milliseconds; the domain is written in its
    // ASCII form.
    mail.messageId = '<' + QUuid::createUuid().toByteArray(QUuid::WithoutBraces) + '.' +
                     QByteArray::number(parts.date.toMSecsSinceEpoch()) + '@' +
                     QUrl::toAce(domain) + '>';

    auto mailbox = [](const QString &name, const QString &address) {
        // When the envelope form is refused, the typed text is written instead, with its control
        // characters turned to spaces.
        QByteArray addr = envelopeAddress(address, nullptr);
        if (addr.isEmpty())
            addr = headerSafe(address).toUtf8();
        const QByteArray phrase = displayName(name);
        // A blank name leaves the bare address, without angle brackets.
        if (phrase.isEmpty())
            return addr;
        return phrase + " <" + addr + '>';
    };

    QByteArray &t = mail.text;
    t += "From: " + mailbox(parts.fromName, parts.fromAddress) + "\r\n";
    t += "Date: " + dateHeader(parts.date) + "\r\n";
    t += QByteArray(kMailerHeader) + "\r\n";
    t += "To: " + mailbox(parts.toName, parts.toAddress) + "\r\n";
    t += unstructuredHeader("Subject", parts.subject) + "\r\n";
    t += "Message-ID: " + mail.messageId + "\r\n";
    t += "MIME-Version: 1.0\r\n";
    t += "Content-Type: text/plain; charset=UTF-8\r\n";
    t += "Content-Transfer-Encoding: " + encoding + "\r\n";
    t += "\r\n";
    for (const QByteArray &line : lines)
        t += (encoding == "quoted-printable" ? quotedPrintableLine(line) : line) + "\r\n";
    return mail;
}

QByteArray dotStuffed(const QByteArray &message)
{
    QByteArray out;
    out.reserve(message.size() + 8);
    qsizetype start = 0;
    // Example: "a\r\n.b\r\n" becomes "a\r\n..b\r\n.\r\n", so the server never takes a body line
    // for the end.
    while (start < message.size()) {
        qsizetype end = message.indexOf("\r\n", start);
        end = end < 0 ? message.size() : end + 2;
        if (message.at(start) == '.')
            out += '.';
        out += QByteArrayView(message).sliced(start, end - start);
        start = end;
    }
    // A final CRLF is added when missing, so the closing dot stands on a line of its own.
    if (!out.endsWith("\r\n"))
        out += "\r\n";
    return out + ".\r\n";
}

bool hasLineBreak(const QString &text)
{
    return text.contains(QLatin1Char('\r')) || text.contains(QLatin1Char('\n'));
}

QByteArray envelopeAddress(const QString &address, QString *problem)
{
    auto fail = [problem](const QString &why) {
        if (problem)
            *problem = why;
        return QByteArray();
    };
    // The check comes before trimming, so a break at either end is refused rather than trimmed
    // away.
    if (hasLineBreak(address))
        return fail(
            QStringLiteral("The address \"%1\" holds a line break.").arg(address.simplified()));
    const QString a = address.trimmed();
    if (a.isEmpty())
        return fail(QStringLiteral("No address is given."));
    for (QChar c : a)
        if (c.isSpace() || c.unicode() < 0x20 || c.unicode() == 0x7f || c == QLatin1Char('<') ||
            c == QLatin1Char('>'))
            return fail(QStringLiteral("The address \"%1\" holds a space or a character an "
                                       "address cannot have.")
                            .arg(a));
    // The last "@" decides the split: in a@b@c the local part is a@b and the domain is c.
    const qsizetype at = a.lastIndexOf(QLatin1Char('@'));
    // An address without "@" is kept as a bare local part, such as postmaster.
    const QString local = at < 0 ? a : a.left(at);
    const QString domain = at < 0 ? QString() : a.mid(at + 1);
    if (at >= 0 && (local.isEmpty() || domain.isEmpty()))
        return fail(QStringLiteral("The address \"%1\" is not complete.").arg(a));
    if (!isAscii(local))
        return fail(QStringLiteral("The address \"%1\" has letters before the \"@\" that mail "
                                   "servers do not accept.")
                        .arg(a));
    QByteArray out = local.toLatin1();
    if (at >= 0) {
        // toAce returns an empty result for a domain it cannot convert, and that is reported as
        // not valid.
        const QByteArray ace = isAscii(domain) ? domain.toLatin1() : QUrl::toAce(domain);
        if (ace.isEmpty())
            return fail(QStringLiteral("The domain of the address \"%1\" is not valid.").arg(a));
        out += '@' + ace;
    }
    if (problem)
        problem->clear();
    return out;
}

ServerAddress parseServer(const QString &setting, quint16 defaultPort)
{
    ServerAddress server;
    const QString s = setting.trimmed();
    QString portText;
    // A bracketed host may hold colons: [::1]:2525 gives the host ::1 and the port 2525.
    if (s.startsWith(QLatin1Char('['))) {
        const qsizetype close = s.indexOf(QLatin1Char(']'));
        if (close < 0) {
            server.problem = QStringLiteral("The server \"%1\" lacks its closing \"]\".").arg(s);
            return server;
        }
        server.host = s.mid(1, close - 1);
        const QString rest = s.mid(close + 1);
        if (!rest.isEmpty()) {
            if (!rest.startsWith(QLatin1Char(':'))) {
                server.problem = QStringLiteral("The server \"%1\" is not a host name with an "
                                                "optional \":port\".")
                                     .arg(s);
                return server;
            }
            portText = rest.mid(1);
        }
    } else if (s.count(QLatin1Char(':')) == 1) {
        const qsizetype colon = s.indexOf(QLatin1Char(':'));
        server.host = s.left(colon);
        portText = s.mid(colon + 1);
        if (portText.isEmpty())
            portText = QStringLiteral("-");
    } else {
        server.host = s; // a name, an IPv4 address or a bare IPv6 address
    }
    // An empty setting is left to the next check, so [] or :25 report a missing host, while an
    // empty setting reports that no server is set.
    if (server.host.isEmpty() && !s.isEmpty() && server.problem.isEmpty()) {
        server.problem = QStringLiteral("The server \"%1\" has no host name.").arg(s);
        return server;
    }
    if (s.isEmpty()) {
        server.problem = QStringLiteral("No mail server is set.");
        return server;
    }
    for (QChar c : server.host)
        if (c.isSpace() || c.unicode() < 0x20) {
            server.problem = QStringLiteral("The server \"%1\" holds a space or a line break.")
                                 .arg(s.simplified());
            return server;
        }
    server.port = defaultPort;
    // A null portText means no port was written, so the default stays.
    if (!portText.isNull()) {
        bool ok = false;
        const uint port = portText.toUInt(&ok);
        if (!ok || port == 0 || port > 65535) {
            server.problem = QStringLiteral("The port of the server \"%1\" is not a number from "
                                            "1 to 65535.")
                                 .arg(s);
            return server;
        }
        server.port = quint16(port);
    }
    return server;
}

} // namespace orvana::mailtext
