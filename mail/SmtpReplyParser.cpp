/*
 * Splits received bytes into lines through a LineBuffer and groups them into SMTP replies. A line
 * needs three digits, then a space, a hyphen or nothing. Hyphen lines collect in m_current under
 * one code, and a space or bare line moves the reply to m_replies. The first problem found is kept
 * in m_problem and stops all further parsing until clear().
 */
#include "SmtpReplyParser.h"

#include <cctype>

namespace orvana {

void SmtpReplyParser::append(const QByteArray &data)
{
    if (failed())
        return;
    m_lines.append(data);
    while (auto line = m_lines.takeLine()) {
        const QByteArray &l = *line;
        const bool digits = l.size() >= 3 && std::isdigit(uchar(l[0])) &&
                            std::isdigit(uchar(l[1])) && std::isdigit(uchar(l[2]));
        // A bare code such as "250" counts as a final line.
        const char separator = l.size() > 3 ? l[3] : ' ';
        if (!digits || (separator != ' ' && separator != '-')) {
            m_problem = QStringLiteral("The server sent a line that is no SMTP reply: \"%1\"")
                            .arg(QString::fromUtf8(l.left(200)));
            return;
        }
        const int code = l.left(3).toInt();
        if (!m_current.lines.isEmpty() && code != m_current.code) {
            m_problem = QStringLiteral("The server mixed two reply codes in one reply: \"%1\"")
                            .arg(QString::fromUtf8(l.left(200)));
            return;
        }
        m_current.code = code;
        m_current.lines << l.mid(4);
        if (!m_current.fullText.isEmpty())
            m_current.fullText += QLatin1Char('\n');
        m_current.fullText += QString::fromUtf8(l);
        if (separator == ' ') {
            m_replies << m_current;
            m_current = SmtpReply();
        }
        if (m_current.lines.size() > 1000) {
            m_problem = QStringLiteral("The server sent a reply of more than 1000 lines.");
            return;
        }
    }
    if (m_lines.overflowed())
        m_problem = QStringLiteral("The server sent an endless line.");
}

void SmtpReplyParser::clear()
{
    m_lines.clear();
    m_current = SmtpReply();
    m_replies.clear();
    m_problem.clear();
}

} // namespace orvana
