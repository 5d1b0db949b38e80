#pragma once

#include <QTest>

namespace orvana::test {

/// Types @p text into @p widget key by key, letters beyond ASCII as the text of their key
/// events (QTest::keyClicks takes ASCII only).
inline void typeText(QWidget *widget, const QString &text)
{
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('\n')) {
            QTest::keyClick(widget, Qt::Key_Return);
        } else if (c.unicode() < 0x80) {
            QTest::keyClick(widget, c.toLatin1());
        } else {
            QString piece(c);
            if (c.isHighSurrogate() && i + 1 < text.size())
                piece += text.at(++i);
            QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, piece, Qt::NoModifier);
        }
    }
}

} // namespace orvana::test
