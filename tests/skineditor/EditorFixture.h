#pragma once

#include "FrmRita.h"
#include "SkinCanvas.h"
#include "shell/ShellFixture.h"

#include <QDir>
#include <QTemporaryDir>

namespace orvana::test {

/// The shell's fixture plus the skin editor, started in a folder of its own: the editor's
/// folder list opens on the current directory, so each test gets a fresh one.
struct EditorFixture : ShellFixture
{
    EditorFixture()
    {
        rita = &registry->add(std::make_unique<frmRita>(*registry));
        previous = QDir::currentPath();
        QDir::setCurrent(work.path());
    }
    ~EditorFixture() { QDir::setCurrent(previous); }

    /// The editor shown, as the menu item shows it.
    frmRita &open()
    {
        rita->Show();
        return *rita;
    }

    QString workPath() const { return QDir::cleanPath(work.path()); }

    QTemporaryDir work;
    QString previous;
    frmRita *rita = nullptr;
};

/// Every pixel of @p canvas that differs from @p background, as one bounding rectangle
/// (null when none differs), with the count of such pixels.
struct Painted
{
    QRect bounds;
    int count = 0;
};

inline Painted paintedOn(const SkinCanvas *canvas, const QColor &background)
{
    Painted p;
    const QImage picture = canvas->picture();
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            if (picture.pixelColor(x, y) != background) {
                p.bounds = p.bounds.united(QRect(x, y, 1, 1));
                ++p.count;
            }
    return p;
}

} // namespace orvana::test
