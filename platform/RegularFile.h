#pragma once

#include <QString>

class QFile;

namespace orvana {

/**
 * @file
 * Opening files that come from folders the user fills (skin folders): only regular files, or
 * symbolic links to them, are ever opened.
 *
 * A named pipe under a picture's name would otherwise block the program for good in open(),
 * waiting for a writer that never comes; a device could have effects of its own when opened
 * or read. These helpers never block: the file is looked at first and opened without
 * waiting, and what was opened is checked again, so a file swapped for a pipe in between is
 * refused as well.
 */

/** Whether @p path names a regular file, or a symbolic link that ends at one. */
bool isRegularFile(const QString &path);

/**
 * Opens @p path into @p file for reading when it is a regular file (or a link to one).
 * Returns false, with @p file closed, for anything else (missing, a folder, a pipe, a socket,
 * a device, unreadable). @p file owns the opened descriptor and closes it.
 */
bool openRegularFile(QFile &file, const QString &path);

} // namespace orvana
