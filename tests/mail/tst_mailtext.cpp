/*
 * Unit tests for the helpers that turn mail parts into message text: the date header, RFC 2047
 * encoded words, display names, folded unstructured headers, body line splitting, quoted-printable
 * lines, SMTP dot-stuffing, whole-message composing, envelope address checks and server-setting
 * parsing. Two local decoders, decodeWords and decodeQuotedPrintable, reverse the encoders, so
 * most tests check a round trip plus limits on length and characters instead of pinning the exact
 * encoding. sampleParts supplies a fixed message whose date has a fixed offset, so composed
 * headers can be compared byte for byte. Most tests are data-driven.
 */
#include "MailText.h"

#include <QLocale>
#include <QRegularExpression>
#include <QTest>
#include <QTimeZone>

using namespace orvana;
using namespace orvana::mailtext;

namespace {

// Decodes every "=?UTF-8?B?...?=" word of a header value, dropping the folding between them.
QString decodeWords(const QByteArray &value)
{
    // Only matched words are collected, so the header name and the folding whitespace between
    // words are skipped. The bytes of all words are joined before UTF-8 decoding, which would hide
    // a character split across words; encodedWords therefore decodes each word on its own as well.
    static const QRegularExpression word(QStringLiteral("=\\?UTF-8\\?B\\?([A-Za-z0-9+/=]*)\\?="));
    QByteArray bytes;
    auto it = word.globalMatch(QString::fromLatin1(value));
    while (it.hasNext())
        bytes += QByteArray::fromBase64(it.next().captured(1).toLatin1());
    return QString::fromUtf8(bytes);
}

// Minimal decoder: "=" followed by CRLF is a soft line break and is dropped, any other "=" takes
// the next two characters as a hex byte, and everything else is copied; for example "a=3Db=\r\nc"
// gives "a=bc".
QByteArray decodeQuotedPrintable(const QByteArray &text)
{
    QByteArray out;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text.at(i) == '=' && text.mid(i + 1, 2) == "\r\n") {
            // Together with the loop's increment this skips "=", CR and LF.
            i += 2;
        } else if (text.at(i) == '=') {
            out += char(text.mid(i + 1, 2).toInt(nullptr, 16));
            i += 2;
        } else {
            out += text.at(i);
        }
    }
    return out;
}

MailParts sampleParts()
{
    MailParts p;
    p.fromName = QStringLiteral("Anna Berg");
    p.fromAddress = QStringLiteral("anna@example.com");
    p.toName = QStringLiteral("Velmora user");
    p.toAddress = QStringLiteral("bo@example.org");
    p.subject = QStringLiteral("Hello");
    p.body = QStringLiteral("First line\nSecond line");
    // A fixed offset of 3600 seconds makes the date header come out as +0100 on any machine.
    p.date = QDateTime(QDate(1999, 12, 8), QTime(21, 14, 5), QTimeZone(3600));
    p.messageIdDomain = QStringLiteral("example.com");
    return p;
}

} // namespace

class TestMailText : public QObject
{
    Q_OBJECT

private slots:
    void dateHeader_data()
    {
        QTest::addColumn<QDateTime>("when");
        QTest::addColumn<QByteArray>("expected");
        const QDate d(1999, 12, 8);
        const QTime t(21, 14, 5);
        QTest::newRow("east of Greenwich")
            << QDateTime(d, t, QTimeZone(3600)) << QByteArray("Wed, 08 Dec 1999 21:14:05 +0100");
        // QTimeZone(int) is a fixed offset in seconds: -(5*3600+1800) = -19800 seconds, which must
        // print as -0530.
        QTest::newRow("west, half hours") << QDateTime(d, t, QTimeZone(-(5 * 3600 + 1800)))
                                          << QByteArray("Wed, 08 Dec 1999 21:14:05 -0530");
        QTest::newRow("UTC") << QDateTime(QDate(2024, 3, 1), QTime(7, 0, 9), QTimeZone(0))
                             << QByteArray("Fri, 01 Mar 2024 07:00:09 +0000");
        QTest::newRow("single-digit day, afternoon")
            << QDateTime(QDate(2023, 5, 4), QTime(15, 3, 0), QTimeZone(7200))
            << QByteArray("Thu, 04 May 2023 15:03:00 +0200");
    }

    void dateHeader()
    {
        QFETCH(QDateTime, when);
        QFETCH(QByteArray, expected);
        // The user's language does not leak into the header.
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        QCOMPARE(mailtext::dateHeader(when), expected);
        QLocale::setDefault(QLocale(QLocale::Swedish, QLocale::Sweden));
        QCOMPARE(mailtext::dateHeader(when), expected);
        QLocale::setDefault(QLocale::c());
    }

    void localTimeCarriesTheMachinesOffset()
    {
        const QDateTime now = QDateTime::currentDateTime();
        const int offset = now.offsetFromUtc();
        const QByteArray header = mailtext::dateHeader(now);
        // The last five characters are a sign and HHMM; for example "+0130" gives 1*3600 + 30*60 =
        // 5400 seconds, which must equal the offset of local time.
        const QByteArray zone = header.right(5);
        const int sign = zone.at(0) == '-' ? -1 : 1;
        QCOMPARE(sign * (zone.mid(1, 2).toInt() * 3600 + zone.mid(3, 2).toInt() * 60), offset);
    }

    void encodedWords_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("short") << QStringLiteral("Grüße");
        // Long enough to need several words, with four-byte emoji that a cut between words must
        // not split.
        QTest::newRow("long, to be cut")
            << QStringLiteral("Ärger über Öl, Ölförderung und Übermut — ") +
                   QStringLiteral("日本語のテキストもある ") +
                   QStringLiteral("and emoji 😀😀😀😀😀😀😀😀😀😀");
        // An empty string must round-trip to an empty string.
        QTest::newRow("empty") << QString();
    }

    void encodedWords()
    {
        QFETCH(QString, text);
        const QByteArray encoded = mailtext::encodedWords(text);
        QCOMPARE(decodeWords(encoded), text);
        // Words sit on folded lines; trimming each line leaves one word, which must fit in 75
        // characters and carry the prefix and the suffix.
        for (const QByteArray &line : encoded.split('\n')) {
            const QByteArray word = line.trimmed();
            QVERIFY2(word.size() <= 75, word.constData());
            QVERIFY(word.startsWith("=?UTF-8?B?") && word.endsWith("?="));
            // Every word decodes on its own into whole characters.
            QVERIFY(!decodeWords(word).contains(QChar::ReplacementCharacter));
        }
        for (char c : encoded)
            QVERIFY(uchar(c) < 0x80);
    }

    void displayName_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("expected");
        QTest::newRow("plain words")
            << QStringLiteral("Velmora user") << QByteArray("Velmora user");
        // Commas and parentheses force the whole phrase into a quoted string.
        QTest::newRow("specials quoted")
            << QStringLiteral("Berg, Anna (work)") << QByteArray("\"Berg, Anna (work)\"");
        // Inside the quotes each double quote and backslash gains a backslash in front.
        QTest::newRow("quote and backslash escaped")
            << QStringLiteral("A \"B\" \\ C") << QByteArray("\"A \\\"B\\\" \\\\ C\"");
        QTest::newRow("empty") << QString() << QByteArray();
    }

    void displayName()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, expected);
        QCOMPARE(mailtext::displayName(name), expected);
    }

    void nonAsciiNameIsEncoded()
    {
        // A name beyond ASCII becomes encoded words rather than a quoted string.
        const QByteArray phrase = mailtext::displayName(QStringLiteral("Åsa Öberg"));
        QVERIFY(phrase.startsWith("=?UTF-8?B?"));
        QCOMPARE(decodeWords(phrase), QStringLiteral("Åsa Öberg"));
    }

    void subjectHeader_data()
    {
        QTest::addColumn<QString>("subject");
        QTest::addColumn<bool>("encoded");
        QTest::newRow("plain") << QStringLiteral("Hello there") << false;
        // 40 copies of "word " trimmed give 199 characters, so the header must fold; the unfold
        // below only removes CRLF, so folding may insert line breaks but never extra spaces.
        QTest::newRow("long plain, folded")
            << QStringLiteral("word ").repeated(40).trimmed() << false;
        QTest::newRow("non-ASCII") << QStringLiteral("Smörgåsbord på fredag") << true;
        // Plain ASCII that looks like an encoded word is still expected to be encoded, so decoding
        // gives back the literal text and not its payload.
        QTest::newRow("looks like an encoded word") << QStringLiteral("=?UTF-8?B?SGk=?=") << true;
        QTest::newRow("tab becomes a space") << QStringLiteral("a\tb") << false;
    }

    void subjectHeader()
    {
        QFETCH(QString, subject);
        QFETCH(bool, encoded);
        const QByteArray header = mailtext::unstructuredHeader("Subject", subject);
        QVERIFY(header.startsWith("Subject: "));
        // 9 is the length of "Subject: ".
        const QByteArray value = header.mid(9);
        for (const QByteArray &line : header.split('\n')) {
            QVERIFY2(line.size() <= 79, line.constData()); // 78 and the CR
            QVERIFY(!line.contains('\t'));
        }
        if (encoded) {
            QCOMPARE(decodeWords(value), subject);
        } else {
            QByteArray unfolded = value;
            unfolded.replace("\r\n", "");
            // For plain rows the expected value is the subject with each tab turned into a space.
            QCOMPARE(QString::fromLatin1(unfolded), QString(subject).replace('\t', ' '));
        }
    }

    void bodyLines_data()
    {
        QTest::addColumn<QString>("body");
        QTest::addColumn<QByteArrayList>("lines");
        QTest::newRow("LF") << QStringLiteral("a\nb") << QByteArrayList{"a", "b"};
        QTest::newRow("CRLF") << QStringLiteral("a\r\nb") << QByteArrayList{"a", "b"};
        QTest::newRow("bare CR") << QStringLiteral("a\rb") << QByteArrayList{"a", "b"};
        // Each CRLF, LF or bare CR ends a line, so a trailing CR yields a final empty line:
        // "a\r\n\nb\r" gives a, "", b, "".
        QTest::newRow("mixed, empty lines")
            << QStringLiteral("a\r\n\nb\r") << QByteArrayList{"a", "", "b", ""};
        QTest::newRow("paragraph separator")
            << (QStringLiteral("a") + QChar::ParagraphSeparator + "b") << QByteArrayList{"a", "b"};
        QTest::newRow("UTF-8") << QStringLiteral("å") << QByteArrayList{"\xc3\xa5"};
    }

    void bodyLines()
    {
        QFETCH(QString, body);
        QFETCH(QByteArrayList, lines);
        QCOMPARE(mailtext::bodyLines(body), lines);
    }

    void quotedPrintable_data()
    {
        QTest::addColumn<QByteArray>("line");
        QTest::newRow("equals sign") << QByteArray("1 + 1 = 2");
        QTest::newRow("trailing space") << QByteArray("ends in space ");
        QTest::newRow("trailing tab") << QByteArray("ends in tab\t");
        QTest::newRow("UTF-8") << QString("Grüße aus Köln").toUtf8();
        QTest::newRow("long line") << QByteArray("x").repeated(2000);
        // 500 "ö" make 1000 UTF-8 bytes, each written as a three-character escape; a soft break
        // inside an escape would fail the round trip.
        QTest::newRow("long UTF-8 line") << QString("ö").repeated(500).toUtf8();
        QTest::newRow("control character") << QByteArray("bell\x07here");
    }

    void quotedPrintable()
    {
        QFETCH(QByteArray, line);
        const QByteArray encoded = mailtext::quotedPrintableLine(line);
        QCOMPARE(decodeQuotedPrintable(encoded), line);
        for (const QByteArray &l : encoded.split('\n')) {
            // Soft breaks end in CRLF, so splitting on LF leaves a CR that is cut off before
            // measuring.
            const QByteArray bare = l.endsWith('\r') ? l.chopped(1) : l;
            QVERIFY2(bare.size() <= 76, bare.constData());
            QVERIFY(!bare.endsWith(' ') && !bare.endsWith('\t'));
            for (char c : bare)
                QVERIFY(uchar(c) >= 32 && uchar(c) < 127);
        }
    }

    void dotStuffing_data()
    {
        QTest::addColumn<QByteArray>("message");
        QTest::addColumn<QByteArray>("expected");
        // dotStuffed doubles a dot that starts a line and appends the closing ".\r\n"; dots
        // elsewhere stay as they are.
        QTest::newRow("a lone dot")
            << QByteArray("a\r\n.\r\nb\r\n") << QByteArray("a\r\n..\r\nb\r\n.\r\n");
        QTest::newRow("leading dots")
            << QByteArray(".x\r\n..y\r\n") << QByteArray("..x\r\n...y\r\n.\r\n");
        QTest::newRow("dots inside stay") << QByteArray("a.b.\r\n") << QByteArray("a.b.\r\n.\r\n");
    }

    void dotStuffing()
    {
        QFETCH(QByteArray, message);
        QFETCH(QByteArray, expected);
        QCOMPARE(mailtext::dotStuffed(message), expected);
    }

    void composesAValidMessage()
    {
        MailParts parts = sampleParts();
        // The expected body below keeps "." and "..two" unchanged, so composeMessage does not
        // dot-stuff; a later step has to.
        parts.body = QStringLiteral("Note: not a header\n.\n..two\nlast");
        const ComposedMail mail = composeMessage(parts, false);
        const QByteArray &text = mail.text;
        // Every line ends in CRLF, with no bare line feed or carriage return anywhere.
        QVERIFY(text.endsWith("\r\n"));
        // Equal counts mean each LF follows a CR and each CR comes before an LF.
        QCOMPARE(text.count('\n'), text.count("\r\n"));
        QCOMPARE(text.count('\r'), text.count("\r\n"));
        const qsizetype split = text.indexOf("\r\n\r\n");
        QVERIFY(split > 0);
        // Splitting on LF leaves a CR on every header line except the last, which ends at the
        // blank-line split.
        const QByteArrayList headers = text.left(split).split('\n');
        QCOMPARE(headers.value(0), QByteArray("From: Anna Berg <anna@example.com>\r"));
        QCOMPARE(headers.value(1), QByteArray("Date: Wed, 08 Dec 1999 21:14:05 +0100\r"));
        QCOMPARE(headers.value(2), QByteArray("X-Mailer: Quenlix Tech Support Form\r"));
        QCOMPARE(headers.value(3), QByteArray("To: Velmora user <bo@example.org>\r"));
        QCOMPARE(headers.value(4), QByteArray("Subject: Hello\r"));
        // Only the brackets and the domain of the Message-ID are fixed; its local part varies.
        QVERIFY(headers.value(5).startsWith("Message-ID: <"));
        QVERIFY(headers.value(5).endsWith("@example.com>\r"));
        QCOMPARE(headers.value(6), QByteArray("MIME-Version: 1.0\r"));
        QCOMPARE(headers.value(7), QByteArray("Content-Type: text/plain; charset=UTF-8\r"));
        QCOMPARE(headers.value(8), QByteArray("Content-Transfer-Encoding: 7bit"));
        QCOMPARE(text.mid(split + 4), QByteArray("Note: not a header\r\n.\r\n..two\r\nlast\r\n"));
        QVERIFY(!mail.eightBit);
        // Two mails never share a Message-ID.
        QVERIFY(composeMessage(parts, false).messageId != mail.messageId);
    }

    void bodyEncodingFollowsTheText_data()
    {
        QTest::addColumn<QString>("body");
        QTest::addColumn<bool>("eightBitAllowed");
        QTest::addColumn<QByteArray>("encoding");
        QTest::newRow("ASCII") << QStringLiteral("plain") << true << QByteArray("7bit");
        QTest::newRow("UTF-8, server takes 8 bits")
            << QStringLiteral("Grüße") << true << QByteArray("8bit");
        QTest::newRow("UTF-8, server of old")
            << QStringLiteral("Grüße") << false << QByteArray("quoted-printable");
        // 1200 characters exceed the SMTP line limit, so quoted-printable is used even though 8
        // bits are allowed.
        QTest::newRow("line too long for SMTP")
            << QStringLiteral("y").repeated(1200) << true << QByteArray("quoted-printable");
        // A control character forces quoted-printable even when 8-bit is allowed.
        QTest::newRow("control character")
            << QStringLiteral("a\x01") << true << QByteArray("quoted-printable");
    }

    void bodyEncodingFollowsTheText()
    {
        QFETCH(QString, body);
        QFETCH(bool, eightBitAllowed);
        QFETCH(QByteArray, encoding);
        MailParts parts = sampleParts();
        parts.body = body;
        const ComposedMail mail = composeMessage(parts, eightBitAllowed);
        QVERIFY(mail.text.contains("\r\nContent-Transfer-Encoding: " + encoding + "\r\n"));
        QCOMPARE(mail.eightBit, encoding == "8bit");
        // The body starts after the first blank line and must equal the input plus one closing
        // CRLF once decoded.
        QByteArray sentBody = mail.text.mid(mail.text.indexOf("\r\n\r\n") + 4);
        if (encoding == "quoted-printable")
            sentBody = decodeQuotedPrintable(sentBody);
        QCOMPARE(QString::fromUtf8(sentBody), body + QStringLiteral("\r\n"));
        // Only an 8bit body may carry bytes of 0x80 and above.
        if (encoding != "8bit")
            for (char c : mail.text)
                QVERIFY(uchar(c) < 0x80);
        // After splitting on LF each line keeps its CR, so 999 means at most 998 characters before
        // CRLF.
        for (const QByteArray &line : mail.text.split('\n'))
            QVERIFY(line.size() <= 999);
    }

    void nonAsciiHeadersAreEncoded()
    {
        MailParts parts = sampleParts();
        parts.fromName = QStringLiteral("Åsa Öberg");
        parts.subject = QStringLiteral("Möte på måndag");
        // Headers must stay ASCII even when the body may use 8 bits.
        const QByteArray text = composeMessage(parts, true).text;
        const QByteArray headers = text.left(text.indexOf("\r\n\r\n"));
        for (char c : headers)
            QVERIFY(uchar(c) < 0x80);
        QVERIFY(headers.contains("<anna@example.com>"));
        // The subject span ends at the Message-ID header, which relies on the header order checked
        // above; decodeWords skips the "Subject: " prefix.
        const qsizetype subject = headers.indexOf("Subject: ");
        QCOMPARE(decodeWords(headers.mid(subject, headers.indexOf("\r\nMessage-ID") - subject)),
                 parts.subject);
    }

    void envelopeAddress_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<QByteArray>("expected");
        QTest::newRow("plain") << QStringLiteral("a.b+c@example.com")
                               << QByteArray("a.b+c@example.com");
        QTest::newRow("blanks around") << QStringLiteral("  a@b.se ") << QByteArray("a@b.se");
        // A domain beyond ASCII is turned into its ASCII (punycode) form, while the local part
        // must already be ASCII.
        QTest::newRow("domain in another script")
            << QStringLiteral("info@bücher.example") << QByteArray("info@xn--bcher-kva.example");
        QTest::newRow("local name only")
            << QStringLiteral("postmaster") << QByteArray("postmaster");
        QTest::newRow("empty") << QString() << QByteArray();
        // CR, LF, spaces and angle brackets are refused with an empty result, since each could
        // break the envelope command line.
        QTest::newRow("line feed") << QStringLiteral("a@b\nRCPT TO:<c@d>") << QByteArray();
        QTest::newRow("carriage return") << QStringLiteral("a@b\r") << QByteArray();
        QTest::newRow("space inside") << QStringLiteral("a b@c") << QByteArray();
        QTest::newRow("angle bracket") << QStringLiteral("a@b> SIZE=1") << QByteArray();
        QTest::newRow("nothing before @") << QStringLiteral("@b") << QByteArray();
        QTest::newRow("nothing after @") << QStringLiteral("a@") << QByteArray();
        QTest::newRow("non-ASCII before @") << QStringLiteral("åsa@example.com") << QByteArray();
    }

    void envelopeAddress()
    {
        QFETCH(QString, address);
        QFETCH(QByteArray, expected);
        QString problem;
        QCOMPARE(mailtext::envelopeAddress(address, &problem), expected);
        // A problem text is set exactly when the result is empty.
        QCOMPARE(problem.isEmpty(), !expected.isEmpty());
    }

    void parseServer_data()
    {
        QTest::addColumn<QString>("setting");
        QTest::addColumn<QString>("host");
        QTest::addColumn<int>("port");
        QTest::addColumn<bool>("usable");
        QTest::newRow("host") << QStringLiteral("mail.example.org")
                              << QStringLiteral("mail.example.org") << 25 << true;
        QTest::newRow("host and port") << QStringLiteral("mail.example.org:587")
                                       << QStringLiteral("mail.example.org") << 587 << true;
        QTest::newRow("blanks") << QStringLiteral(" 127.0.0.1:2525 ") << QStringLiteral("127.0.0.1")
                                << 2525 << true;
        // A bare IPv6 address keeps the default port; only the bracketed form can carry a port.
        QTest::newRow("bare IPv6") << QStringLiteral("::1") << QStringLiteral("::1") << 25 << true;
        QTest::newRow("IPv6 with port")
            << QStringLiteral("[::1]:2525") << QStringLiteral("::1") << 2525 << true;
        QTest::newRow("IPv6 in brackets")
            << QStringLiteral("[::1]") << QStringLiteral("::1") << 25 << true;
        QTest::newRow("empty") << QString() << QString() << 0 << false;
        QTest::newRow("port not a number")
            << QStringLiteral("host:smtp") << QString() << 0 << false;
        // Ports must lie from 1 to 65535; zero, words and larger numbers are refused.
        QTest::newRow("port too big") << QStringLiteral("host:70000") << QString() << 0 << false;
        QTest::newRow("port zero") << QStringLiteral("host:0") << QString() << 0 << false;
        QTest::newRow("colon without port") << QStringLiteral("host:") << QString() << 0 << false;
        QTest::newRow("no host") << QStringLiteral(":25") << QString() << 0 << false;
        QTest::newRow("space inside") << QStringLiteral("mail example") << QString() << 0 << false;
        QTest::newRow("open bracket") << QStringLiteral("[::1") << QString() << 0 << false;
    }

    void parseServer()
    {
        QFETCH(QString, setting);
        QFETCH(QString, host);
        QFETCH(int, port);
        QFETCH(bool, usable);
        // 25 is the default port used when the setting gives none.
        const ServerAddress server = mailtext::parseServer(setting, 25);
        QCOMPARE(server.problem.isEmpty(), usable);
        // Host and port are checked only for usable settings.
        if (usable) {
            QCOMPARE(server.host, host);
            QCOMPARE(int(server.port), port);
        }
    }
};

QTEST_GUILESS_MAIN(TestMailText)
#include "tst_mailtext.moc"
