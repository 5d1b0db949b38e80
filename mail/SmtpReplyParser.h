#pragma once

#include "LineBuffer.h"

#include <QByteArrayList>
#include <QList>
#include <QString>

namespace orvana {

/// One complete SMTP reply: its three-digit code and the text of each of its lines.
struct SmtpReply
{
    int code = 0;
    /// The text after the code and its separator, one entry per line.
    QByteArrayList lines;
    /// The reply as the server sent it ("250-first" ... "250 last"), lines joined by "\n".
    QString fullText;
};

/**
 * @brief Reads SMTP replies from received text.
 *
 * A reply is complete at the end of its last line: "250 text" (or a bare "250") ends it,
 * "250-text" lines before it belong to it. Text may arrive in any pieces; several replies in
 * one piece come out one by one. A line that is no reply line, a continuation with another
 * code, or an endless line makes the parser fail for good (failed() with problem()).
 */
class SmtpReplyParser
{
public:
    void append(const QByteArray &data);
    /// Complete replies not yet taken, oldest first.
    bool hasReply() const { return !m_replies.isEmpty(); }
    SmtpReply takeReply() { return m_replies.takeFirst(); }
    /// True while received text waits beyond the replies taken (a reply begun, or more replies).
    bool hasPendingText() const
    {
        return hasReply() || !m_current.lines.isEmpty() || m_lines.hasPendingText();
    }
    bool failed() const { return !m_problem.isEmpty(); }
    QString problem() const { return m_problem; }
    void clear();

private:
    LineBuffer m_lines;
    SmtpReply m_current;
    QList<SmtpReply> m_replies;
    QString m_problem;
};

} // namespace orvana
