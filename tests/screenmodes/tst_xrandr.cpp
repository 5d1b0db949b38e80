// The display-mode service against a real X server: a private Xvfb started at 1600 × 1200
// (its largest size), whose one output is offered more sizes the way a monitor lists them.
// Every size is checked as another X client sees it.
#include "XRandrDisplayModes.h"
#include "XTestServer.h"

#include <QTest>

#include <cmath>

using namespace orvana;
using namespace orvana::test;

namespace {

const DisplayOutput *outputNamed(const DisplayLayout &layout, const QString &name)
{
    for (const DisplayOutput &output : layout.outputs)
        if (output.name == name)
            return &output;
    return nullptr;
}

} // namespace

class TestXRandr : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        m_server = std::make_unique<PrivateXvfb>(QSize(1600, 1200));
        QVERIFY2(!m_server->name().isEmpty(), qPrintable(m_server->error()));
        QCOMPARE(screenSizeSeenBy(m_server->name()), QSize(1600, 1200));
        // 800 × 600 at two rates, 75 first; 1280 × 1024 and 1024 × 768 at one rate each
        // that is not the first's. No 1152 × 864. (Xvfb refuses to list a mode larger than
        // its screen may grow to, so that refusal of ours cannot be shown here.)
        m_monitor =
            std::make_unique<MonitorModes>(m_server->name(), QList<OfferedMode>{{{800, 600}, 75},
                                                                                {{800, 600}, 60},
                                                                                {{1280, 1024}, 60},
                                                                                {{1024, 768}, 75},
                                                                                {{640, 480}, 60}});
        QVERIFY(m_monitor->ok());
    }

    void cleanupTestCase()
    {
        m_monitor.reset();
        m_server.reset();
    }

    void layoutListsTheOfferedModes()
    {
        XRandrDisplayModes modes(m_server->name());
        const DisplayLayout layout = modes.layout();
        QCOMPARE(layout.screenSize, QSize(1600, 1200));
        QCOMPARE(layout.largestScreen, QSize(1600, 1200));
        const DisplayOutput *output = outputNamed(layout, m_monitor->output());
        QVERIFY(output);
        QCOMPARE(output->geometry, QRect(0, 0, 1600, 1200));
        QCOMPARE(output->current.size, QSize(1600, 1200));
        QList<double> rates;
        for (const DisplayMode &mode : output->modes)
            if (mode.size == QSize(800, 600))
                rates.append(std::round(mode.refresh));
        QCOMPARE(rates, (QList<double>{75, 60}));
    }

    // One walk through the sizes, each step from where the last one left the screen.
    void switchesAsAnotherClientSees()
    {
        struct Step
        {
            const char *what;
            QString output;
            QSize size;
            DisplayModes::Result result;
            QSize screen;   // as xdpyinfo sees it afterwards
            double refresh; // of the mode the output shows afterwards
        };
        using R = DisplayModes::Result;
        const QString name = m_monitor->output();
        const Step steps[] = {
            // From a mode with no rate of its own, the nearest rate: 60 rather than 75.
            {"shrink to 800 × 600", name, {800, 600}, R::Switched, {800, 600}, 60},
            // Grows the screen before the output; keeps 60 Hz.
            {"grow to 1280 × 1024", name, {1280, 1024}, R::Switched, {1280, 1024}, 60},
            {"a size not offered", name, {1152, 864}, R::NoSuchMode, {1280, 1024}, 60},
            // Only 75 Hz has this size: the nearest rate there is.
            {"an unknown output name means the first lit one",
             QStringLiteral("DP-9"),
             {1024, 768},
             R::Switched,
             {1024, 768},
             75},
            // Back to 800 × 600 from 75 Hz: 75 Hz is kept, though 60 Hz is listed too.
            {"the rate kept where the size has it",
             QString(),
             {800, 600},
             R::Switched,
             {800, 600},
             75},
            {"the same size again changes nothing", name, {800, 600}, R::Switched, {800, 600}, 75},
            {"no size at all", name, {0, 0}, R::NoSuchMode, {800, 600}, 75},
            {"back to the start", name, {1600, 1200}, R::Switched, {1600, 1200}, 0},
        };
        XRandrDisplayModes modes(m_server->name());
        for (const Step &step : steps) {
            const DisplayModes::Outcome outcome = modes.switchTo(step.output, step.size);
            QVERIFY2(outcome.result == step.result, step.what);
            if (step.result == R::Switched)
                QCOMPARE(outcome.outputGeometry, QRect(QPoint(0, 0), step.size));
            QCOMPARE(screenSizeSeenBy(m_server->name()), step.screen);
            const DisplayLayout layout = modes.layout();
            const DisplayOutput *output = outputNamed(layout, name);
            QVERIFY2(output, step.what);
            QCOMPARE(output->current.size, step.screen);
            QVERIFY2(qAbs(output->current.refresh - step.refresh) < 0.5, step.what);
        }
    }

    void aServerThatCannotBeReachedCannotSwitch()
    {
        XRandrDisplayModes modes(":65000");
        QCOMPARE(modes.switchTo(QString(), QSize(800, 600)).result,
                 DisplayModes::Result::NotSupported);
        QVERIFY(modes.layout().outputs.isEmpty());
    }

private:
    std::unique_ptr<PrivateXvfb> m_server;
    std::unique_ptr<MonitorModes> m_monitor;
};

QTEST_GUILESS_MAIN(TestXRandr)
#include "tst_xrandr.moc"
