#pragma once

#include <QString>

namespace orvana::graphicsDevice {

/// Whether this user can draw through a GPU: a render node under `driFolder` that can be
/// opened for reading and writing. Without one, OpenGL would be Mesa drawing on the CPU.
bool available(const QString &driFolder = QStringLiteral("/dev/dri"));

/// Before the application object exists: on a machine where OpenGL could only be done on the
/// CPU, leaves it out of the X11 platform (the engine then composites its pages in
/// software, as Qt Quick already draws them), unless QT_XCB_GL_INTEGRATION says otherwise.
/// True when it left OpenGL out.
bool leaveOutSoftwareOpenGL();

} // namespace orvana::graphicsDevice
