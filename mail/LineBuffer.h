#pragma once

#include <QByteArray>
#include <optional>

namespace orvana {

/**
 * @brief Cuts received text into lines, however it arrived: in pieces, or many lines at once.
 *
 * A line ends at CRLF; a bare LF is taken as a line end too. Text after the last line end
 * waits for the rest of its line. A line longer than the limit is a fault of the peer: it is
 * never kept whole in memory, and overflowed() tells.
 */
class LineBuffer
{
public:
    explicit LineBuffer(qsizetype maxLineLength = 64 * 1024) : m_maxLine(maxLineLength) {}

    void append(const QByteArray &data);
    /// The next complete line without its line end, or nullopt while none is complete.
    std::optional<QByteArray> takeLine();
    /// True while received text waits that is not yet a complete line, or lines not yet taken.
    bool hasPendingText() const { return m_pos < m_data.size(); }
    bool overflowed() const { return m_overflow; }
    void clear();

private:
    QByteArray m_data;
    qsizetype m_pos = 0;
    qsizetype m_maxLine;
    bool m_overflow = false;
};

} // namespace orvana
