#include "GraphicsDevice.h"

#include <QByteArray>
#include <QDir>
#include <QFile>

#include <unistd.h>

namespace orvana::graphicsDevice {

bool available(const QString &driFolder)
{
    const QDir dri(driFolder);
    // Render nodes are character devices: System lists those, Files the rest.
    const QStringList nodes =
        dri.entryList({QStringLiteral("renderD*")}, QDir::System | QDir::Files);
    for (const QString &node : nodes)
        if (::access(QFile::encodeName(dri.filePath(node)).constData(), R_OK | W_OK) == 0)
            return true;
    return false;
}

bool leaveOutSoftwareOpenGL()
{
    // Mesa's CPU renderer brings its compiler (some 20 MB in the program) and runs every
    // composited repaint of the pages through it, for nothing the software paths do not do.
    if (!qEnvironmentVariableIsEmpty("QT_XCB_GL_INTEGRATION") || available())
        return false;
    qputenv("QT_XCB_GL_INTEGRATION", "none");
    return true;
}

} // namespace orvana::graphicsDevice
