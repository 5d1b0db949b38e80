/*
 * Serialises images as 24-bit device-independent bitmaps and writes BMP files. It also supplies
 * the little-endian helpers and the info header that AviWriter reuses. dibPixels24 and
 * putBitmapInfoHeader24 both size rows with rowBytes24, so a header's biSizeImage always matches
 * the pixel data written beside it.
 */
#include "DibWriter.h"

#include <QSaveFile>

namespace orvana::skingen {

void putLe16(QByteArray &out, quint16 value)
{
    out.append(char(value & 0xff));
    out.append(char((value >> 8) & 0xff));
}

void putLe32(QByteArray &out, quint32 value)
{
    // The lowest byte goes first: 0x12345678 becomes 78 56 34 12.
    for (int shift = 0; shift < 32; shift += 8)
        out.append(char((value >> shift) & 0xff));
}

static int rowBytes24(int width)
{
    // Width 5 needs 15 bytes; adding 3 and clearing the low two bits gives 16, which is one pad
    // byte.
    return (width * 3 + 3) & ~3;
}

QByteArray dibPixels24(const QImage &image)
{
    // Converting to RGB32 gives one 32-bit QRgb per pixel whatever the source format, so the loop
    // can read scan lines as QRgb arrays.
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    const int stride = rowBytes24(rgb.width());
    // Zero-initialised, so each row's pad bytes stay zero; the loop writes only the pixel bytes.
    QByteArray data(stride * rgb.height(), '\0');
    for (int y = 0; y < rgb.height(); ++y) {
        // Bottom-up: the first stored row is the picture's last.
        const auto *src = reinterpret_cast<const QRgb *>(rgb.constScanLine(rgb.height() - 1 - y));
        char *dst = data.data() + y * stride;
        for (int x = 0; x < rgb.width(); ++x) {
            dst[3 * x] = char(qBlue(src[x]));
            dst[3 * x + 1] = char(qGreen(src[x]));
            dst[3 * x + 2] = char(qRed(src[x]));
        }
    }
    return data;
}

void putBitmapInfoHeader24(QByteArray &out, int w, int h)
{
    putLe32(out, 40);                         // biSize
    putLe32(out, quint32(w));                 // biWidth
    putLe32(out, quint32(h));                 // biHeight, positive: bottom-up
    putLe16(out, 1);                          // biPlanes
    putLe16(out, 24);                         // biBitCount
    putLe32(out, 0);                          // biCompression: BI_RGB
    putLe32(out, quint32(rowBytes24(w) * h)); // biSizeImage
    // The field is in pixels per metre: 96 / 0.0254 ≈ 3779.5, rounded to 3780.
    putLe32(out, 3780);                       // 96 dots per inch
    putLe32(out, 3780);
    putLe32(out, 0); // biClrUsed
    putLe32(out, 0); // biClrImportant
}

bool writeBmp24(const QImage &image, const QString &path)
{
    const QByteArray pixels = dibPixels24(image);
    QByteArray file;
    file.append("BM");
    // The 14-byte file header plus the 40-byte info header put the pixels at offset 54, which is
    // the value of bfOffBits.
    putLe32(file, quint32(14 + 40 + pixels.size())); // bfSize
    putLe16(file, 0);
    putLe16(file, 0);
    putLe32(file, 14 + 40); // bfOffBits
    putBitmapInfoHeader24(file, image.width(), image.height());
    file.append(pixels);

    QSaveFile out(path);
    if (!out.open(QIODevice::WriteOnly))
        return false;
    out.write(file);
    return out.commit();
}

} // namespace orvana::skingen
