#pragma once

// Reads back what a printed PDF file holds: its pages and their sizes, from the page objects'
// dictionaries (which Qt's PDF writer leaves uncompressed).
#include <QFile>
#include <QList>
#include <QRegularExpression>
#include <QSizeF>

namespace orvana::test {

/// The size in points of every page of the PDF file at @p path, in file order; empty when the
/// file is missing or is not a PDF.
inline QList<QSizeF> pdfPageSizes(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray data = file.readAll();
    if (!data.startsWith("%PDF-"))
        return {};
    QList<QSizeF> sizes;
    // One dictionary per page: "/Type /Page" (not "/Pages") and its "/MediaBox [x0 y0 x1 y1]".
    static const QRegularExpression page(
        QStringLiteral(R"(<<((?:(?!>>).)*?/Type\s*/Page(?![s\w])(?:(?!>>).)*)>>)"),
        QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression box(
        QStringLiteral(R"(/MediaBox\s*\[\s*([-\d.]+)\s+([-\d.]+)\s+([-\d.]+)\s+([-\d.]+)\s*\])"));
    const QString text = QString::fromLatin1(data);
    for (auto it = page.globalMatch(text); it.hasNext();) {
        const QString dictionary = it.next().captured(1);
        const auto m = box.match(dictionary);
        if (!m.hasMatch()) {
            sizes << QSizeF();
            continue;
        }
        sizes << QSizeF(m.captured(3).toDouble() - m.captured(1).toDouble(),
                        m.captured(4).toDouble() - m.captured(2).toDouble());
    }
    return sizes;
}

} // namespace orvana::test
