#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

/**
 * @file
 * Device-independent bitmaps as the skin files and the animation frames store them:
 * 24 bits per pixel, blue-green-red, rows bottom-up, each row padded to four bytes.
 */

namespace orvana::skingen {

/** The pixel rows of @p image as 24-bit bottom-up DIB data (alpha is dropped). */
QByteArray dibPixels24(const QImage &image);

/**
 * Writes @p image as an uncompressed 24-bit Windows bitmap to @p path.
 * Returns false when the file cannot be written.
 */
bool writeBmp24(const QImage &image, const QString &path);

/** Appends @p value to @p out as a little-endian 16-bit number. */
void putLe16(QByteArray &out, quint16 value);

/** Appends @p value to @p out as a little-endian 32-bit number. */
void putLe32(QByteArray &out, quint32 value);

/** Appends the 40-byte BITMAPINFOHEADER of a 24-bit bottom-up bitmap of @p w × @p h. */
void putBitmapInfoHeader24(QByteArray &out, int w, int h);

} // namespace orvana::skingen
