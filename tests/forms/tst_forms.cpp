#include "Accessibility.h"
#include "BatchedTimer.h"
#include "ClickableLabel.h"
#include "Form.h"
#include "FormRegistry.h"
#include "PictureBox.h"
#include "ScriptedDialogs.h"
#include "SettingsStore.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>

using namespace orvana;

namespace {

// A form that counts its load and unload steps and keeps a variable across re-creations,
// the way the main window keeps its active page.
class CountingForm : public Form
{
public:
    CountingForm(FormRegistry &registry, const QString &name, bool unloadOnClose)
        : Form(registry, name), m_unloadOnClose(unloadOnClose)
    {
    }
    int loads = 0;
    int unloads = 0;
    QString variable;
    ClickableLabel *label = nullptr;

protected:
    QWidget *createWindow() override
    {
        auto *window = new QWidget;
        label = new ClickableLabel(QStringLiteral("Page 1"), window);
        label->setObjectName(QStringLiteral("Label6"));
        return window;
    }
    void Form_Load() override { ++loads; }
    void Form_Unload() override { ++unloads; }
    bool closeUnloads() const override { return m_unloadOnClose; }

private:
    bool m_unloadOnClose;
};

} // namespace

class TestForms : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        installAccessibility();
        QVERIFY(m_dir.isValid());
        m_store = std::make_unique<SettingsStore>(m_dir.filePath(QStringLiteral("s.db")));
        m_registry = std::make_unique<FormRegistry>(*m_store, m_dialogs);
        m_main = &m_registry->add(std::make_unique<CountingForm>(*m_registry,
                                                                 QStringLiteral("frmMain"), true));
        m_tool = &m_registry->add(std::make_unique<CountingForm>(*m_registry,
                                                                 QStringLiteral("frmTool"), false));
    }

    void loadShowHideUnload()
    {
        QVERIFY(!m_main->isLoaded());
        m_main->variable = QStringLiteral("4");
        m_main->Show();
        QVERIFY(m_main->isLoaded());
        QVERIFY(m_main->window()->isVisible());
        QCOMPARE(m_main->loads, 1);
        m_main->Show(); // already loaded: no second load
        QCOMPARE(m_main->loads, 1);
        m_main->Hide();
        QVERIFY(m_main->isLoaded());
        QVERIFY(!m_main->window()->isVisible());

        QPointer<QWidget> old = m_main->window();
        m_main->Unload();
        QVERIFY(!m_main->isLoaded());
        QCOMPARE(m_main->unloads, 1);
        QTRY_VERIFY(old.isNull());
        QCOMPARE(m_main->variable, QStringLiteral("4")); // the form object outlives its window

        m_main->Show();
        QCOMPARE(m_main->loads, 2);
        QVERIFY(m_main->window() != nullptr);
        m_main->Unload();
    }

    void closeBoxUnloadsOrHides()
    {
        m_main->Show();
        m_main->window()->close();
        QVERIFY(!m_main->isLoaded());
        QCOMPARE(m_main->unloads, 3);

        m_tool->Show();
        QVERIFY(!m_tool->window()->close());
        QVERIFY(m_tool->isLoaded());
        QVERIFY(!m_tool->window()->isVisible());
        QCOMPARE(m_tool->unloads, 0);
        m_tool->Unload();
    }

    void registryFindsByName()
    {
        QCOMPARE(m_registry->find(QStringLiteral("frmmain")), m_main);
        QCOMPARE(m_registry->find(QStringLiteral("frmNothing")), nullptr);
        QCOMPARE(m_registry->forms().size(), 2);
    }

    void labelIsAnAccessibleButton()
    {
        m_main->Show();
        ClickableLabel *label = m_main->label;
        QSignalSpy clicks(label, &ClickableLabel::clicked);

        QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(label);
        QVERIFY(iface);
        QCOMPARE(iface->role(), QAccessible::Button);
        QCOMPARE(iface->text(QAccessible::Name), QStringLiteral("Page 1"));
        QAccessibleActionInterface *actions = iface->actionInterface();
        QVERIFY(actions);
        QVERIFY(actions->actionNames().contains(QAccessibleActionInterface::pressAction()));

        actions->doAction(QAccessibleActionInterface::pressAction());
        QCOMPARE(clicks.size(), 0); // queued, so a modal box it opens cannot block the caller
        QTRY_COMPARE(clicks.size(), 1);

        QTest::mouseClick(label, Qt::LeftButton);
        QCOMPARE(clicks.size(), 2);
        m_main->Unload();
    }

    void pictureButtonNamedByWhatItDoes()
    {
        QWidget parent;
        auto *picture = new PictureBox(&parent);
        picture->setClickable(true);
        picture->setAccessibleName(QStringLiteral("Back"));
        auto *decoration = new PictureBox(&parent);

        QAccessibleInterface *button = QAccessible::queryAccessibleInterface(picture);
        QCOMPARE(button->role(), QAccessible::Button);
        QCOMPARE(button->text(QAccessible::Name), QStringLiteral("Back"));
        QAccessibleInterface *plain = QAccessible::queryAccessibleInterface(decoration);
        QVERIFY(plain->role() != QAccessible::Button);

        QSignalSpy clicks(picture, &PictureBox::clicked);
        picture->resize(25, 25);
        QTest::mouseClick(picture, Qt::LeftButton, {}, QPoint(5, 5));
        QCOMPARE(clicks.size(), 1);
    }

    void batchedTimerDeliversEveryTickInBatches()
    {
        BatchedTimer timer;
        timer.setInterval(5);
        int ticks = 0;
        int batches = 0;
        bool inBatch = false;
        connect(&timer, &BatchedTimer::timeout, this, [&] {
            ++ticks;
            if (!inBatch) {
                inBatch = true;
                ++batches;
                // The batch ends when control returns to the event loop.
                QMetaObject::invokeMethod(this, [&] { inBatch = false; }, Qt::QueuedConnection);
            }
        });
        QElapsedTimer clock;
        clock.start();
        timer.start();
        QTRY_VERIFY(ticks >= 20);
        timer.stop();
        // No more ticks than intervals passed, and several ticks per wake-up.
        QVERIFY(ticks <= clock.elapsed() / 5);
        QVERIFY(batches < ticks);
        const int stopped = ticks;
        QTest::qWait(50);
        QCOMPARE(ticks, stopped);
        QCOMPARE(timer.interval(), 5);
    }

private:
    QTemporaryDir m_dir;
    test::ScriptedDialogs m_dialogs;
    std::unique_ptr<SettingsStore> m_store;
    std::unique_ptr<FormRegistry> m_registry;
    CountingForm *m_main = nullptr;
    CountingForm *m_tool = nullptr;
};

QTEST_MAIN(TestForms)
#include "tst_forms.moc"
