#pragma once

#include <QByteArray>
#include <QtEndian>
#include <QtGlobal>

#include <array>

namespace orvana::test {

/// A valid PNG of @p width x @p height pixels of one grey, written without ever holding the
/// picture: the pixel rows of one shade compress to almost nothing, so a picture of tens of
/// millions of pixels makes a file of some tens of kilobytes (a "picture bomb").
inline QByteArray greyPng(int width, int height, quint8 grey = 0x80)
{
    static const std::array<quint32, 256> table = [] {
        std::array<quint32, 256> t{};
        for (quint32 n = 0; n < 256; ++n) {
            quint32 c = n;
            for (int k = 0; k < 8; ++k)
                c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    auto chunk = [](const char *type, const QByteArray &data) {
        QByteArray out(4, '\0');
        qToBigEndian<quint32>(quint32(data.size()), out.data());
        const QByteArray body = QByteArray(type, 4) + data;
        quint32 crc = 0xFFFFFFFFu;
        for (char ch : body)
            crc = table[(crc ^ quint8(ch)) & 0xFF] ^ (crc >> 8);
        QByteArray tail(4, '\0');
        qToBigEndian<quint32>(crc ^ 0xFFFFFFFFu, tail.data());
        return out + body + tail;
    };
    QByteArray header(13, '\0');
    qToBigEndian<quint32>(quint32(width), header.data());
    qToBigEndian<quint32>(quint32(height), header.data() + 4);
    header[8] = 8; // bit depth; colour type 0 (grey), the rest 0
    // Each row: filter byte 0, then the row's pixels.
    QByteArray row(width + 1, char(grey));
    row[0] = 0;
    QByteArray raw;
    raw.reserve(qsizetype(row.size()) * height);
    for (int y = 0; y < height; ++y)
        raw += row;
    // qCompress writes a zlib stream behind a four-byte length of its own.
    const QByteArray zlib = qCompress(raw, 9).mid(4);
    return QByteArray("\x89PNG\r\n\x1a\n", 8) + chunk("IHDR", header) + chunk("IDAT", zlib) +
           chunk("IEND", QByteArray());
}

} // namespace orvana::test
