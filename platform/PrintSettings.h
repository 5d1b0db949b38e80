#pragma once

#include <QtGlobal>

namespace orvana {

/// The number of copies and the orientation pages are printed with, as the user last set them.
/// Kept by the main window for the run and read by the pages when they print; not saved.
struct PrintSettings
{
    static constexpr qint16 Portrait = 1;
    static constexpr qint16 Landscape = 2;

    qint16 Copies = 1;
    qint16 Orientation = Portrait;
};

} // namespace orvana
