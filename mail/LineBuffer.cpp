/*
 * Holds received bytes in one array with a read position. append adds data and checks the
 * unfinished tail against the limit, takeLine hands out lines from the position onward, and clear
 * resets both after an overflow.
 */
#include "LineBuffer.h"

namespace orvana {

void LineBuffer::append(const QByteArray &data)
{
    if (m_overflow)
        return;
    // What was taken is dropped before the buffer grows.
    if (m_pos > 0) {
        m_data.remove(0, m_pos);
        m_pos = 0;
    }
    m_data += data;
    const qsizetype lastEnd = m_data.lastIndexOf('\n');
    const qsizetype tail = m_data.size() - (lastEnd + 1);
    // Only the tail after the last line feed is checked here; complete lines that are too long are
    // caught in takeLine.
    if (tail > m_maxLine) {
        m_overflow = true;
        m_data.clear();
    }
}

std::optional<QByteArray> LineBuffer::takeLine()
{
    if (m_overflow)
        return std::nullopt;
    const qsizetype end = m_data.indexOf('\n', m_pos);
    if (end < 0)
        return std::nullopt;
    qsizetype length = end - m_pos;
    if (length > m_maxLine) {
        m_overflow = true;
        m_data.clear();
        m_pos = 0;
        return std::nullopt;
    }
    if (length > 0 && m_data.at(end - 1) == '\r')
        --length;
    QByteArray line = m_data.mid(m_pos, length);
    m_pos = end + 1;
    if (m_pos == m_data.size()) {
        m_data.clear();
        m_pos = 0;
    }
    return line;
}

void LineBuffer::clear()
{
    m_data.clear();
    m_pos = 0;
    m_overflow = false;
}

} // namespace orvana
