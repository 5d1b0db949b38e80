#pragma once

#include "DisplayModes.h"

namespace orvana::test {

/// A display with one output that takes the sizes in offered() and records every switch
/// asked for. notSupported makes it a session that cannot switch at all.
class FakeDisplayModes : public DisplayModes
{
public:
    struct Request
    {
        QString output;
        QSize size;
    };

    FakeDisplayModes()
    {
        output.name = QStringLiteral("FAKE-1");
        output.geometry = QRect(0, 0, 1600, 1200);
        output.current = {QSize(1600, 1200), 60};
        output.modes = {output.current,        {QSize(1280, 1024), 60}, {QSize(1024, 768), 60},
                        {QSize(800, 600), 60}, {QSize(800, 600), 75},   {QSize(640, 480), 60}};
        output.primary = true;
    }

    QList<Request> requests;
    DisplayOutput output;
    bool notSupported = false;

    DisplayLayout layout() const override
    {
        if (notSupported)
            return {};
        return {output.geometry.size(), QSize(1600, 1200), {output}};
    }

    Outcome switchTo(const QString &name, QSize size) override
    {
        requests.append({name, size});
        if (notSupported)
            return {Result::NotSupported, {}};
        for (const DisplayMode &mode : output.modes) {
            if (mode.size == size) {
                output.current = mode;
                output.geometry.setSize(size);
                return {Result::Switched, output.geometry};
            }
        }
        return {Result::NoSuchMode, {}};
    }
};

} // namespace orvana::test
