#pragma once

#include <QImage>
#include <QString>

namespace orvana {

/**
 * Writes @p image to @p path as a 24-bit Windows bitmap (BMP), the format of the standard
 * skin's pictures, replacing any file of that name.
 *
 * The new file is written beside the old one and put in its place only when complete, so a
 * failing write leaves whatever was there before. Returns false on any failure and puts the
 * system's reason ("Permission denied", "No such file or directory", ...) into @p reason.
 */
bool writeSkinBitmap(const QImage &image, const QString &path, QString *reason = nullptr);

} // namespace orvana
