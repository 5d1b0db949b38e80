/*
 * Encodes the image as a BMP in memory first and only then writes the bytes to disk through a
 * QSaveFile, so an encoding failure never touches the disk and the target is replaced only by a
 * complete file. Every failure returns false and, when the caller passed a pointer, leaves the
 * reason in it.
 */
#include "SkinBitmap.h"

#include <QBuffer>
#include <QFileInfo>
#include <QImageWriter>
#include <QSaveFile>

namespace orvana {

bool writeSkinBitmap(const QImage &image, const QString &path, QString *reason)
{
    // Every failure path goes through this lambda, so reason is written only when non-null and
    // each check can simply return its result.
    auto fail = [reason](const QString &why) {
        if (reason)
            *reason = why;
        return false;
    };
    if (image.isNull())
        return fail(QStringLiteral("no picture"));
    if (QFileInfo(path).isDir())
        return fail(QStringLiteral("a folder of that name is in the way"));

    // Qt's BMP writer puts any 32-bit image down as 24 bits a pixel, bottom-up, which is
    // what the skin pictures are.
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "bmp");
    if (!writer.write(image.convertToFormat(QImage::Format_RGB32)))
        return fail(writer.errorString());
    buffer.close();

    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return fail(file.errorString());
    if (file.write(bytes) != bytes.size()) {
        const QString why = file.errorString();
        // Abandons the partly written temporary file, so the old file at path stays as it was.
        file.cancelWriting();
        return fail(why);
    }
    if (!file.commit())
        return fail(file.errorString());
    return true;
}

} // namespace orvana
