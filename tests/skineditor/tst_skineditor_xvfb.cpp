// A user's way through the skin editor under a real X server, with the real pointer and
// keyboard (xdotool): open the editor from the main window's menu, paint a menu panel, a
// pager strip and a tab, make a new folder and save into it, choose that folder in Load
// Skin, and see the re-created main window wear the pictures.
#include "DirListBox.h"
#include "EditorFixture.h"
#include "PictureBox.h"
#include "skinchoosers/ChooserFixture.h"

#include <QApplication>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QProcess>
#include <QPushButton>
#include <QSlider>
#include <QStandardPaths>
#include <QTest>

using namespace orvana;
using namespace orvana::test;

namespace {

// Runs one xdotool command line; the events it sends wait in the X server's queue until the
// test's next event processing takes them.
bool xdotool(const QStringList &arguments)
{
    return QProcess::execute(QStringLiteral("xdotool"), arguments) == 0;
}

QStringList at(const QPoint &global)
{
    return {QStringLiteral("mousemove"), QString::number(global.x()), QString::number(global.y())};
}

QPoint centreOf(const QWidget *widget)
{
    return widget->mapToGlobal(widget->rect().center());
}

bool click(const QWidget *widget)
{
    return xdotool(at(centreOf(widget)) << QStringLiteral("click") << QStringLiteral("1"));
}

// A press at the first point (pixels in @p canvas), moves through the others, a release.
bool stroke(const QWidget *canvas, const QList<QPoint> &points)
{
    QStringList args = at(canvas->mapToGlobal(points.first()));
    args << QStringLiteral("mousedown") << QStringLiteral("1");
    for (qsizetype i = 1; i < points.size(); ++i)
        args << at(canvas->mapToGlobal(points.at(i))) << QStringLiteral("sleep")
             << QStringLiteral("0.05");
    args << QStringLiteral("mouseup") << QStringLiteral("1");
    return xdotool(args);
}

bool doubleClickEntry(DirListBox *list, const QString &name)
{
    const auto items = list->list()->findItems(name, Qt::MatchExactly);
    if (items.isEmpty())
        return false;
    QWidget *viewport = list->list()->viewport();
    list->list()->scrollToItem(items.first());
    const QPoint centre = list->list()->visualItemRect(items.first()).center();
    return xdotool(at(viewport->mapToGlobal(centre))
                   << QStringLiteral("click") << QStringLiteral("--repeat") << QStringLiteral("2")
                   << QStringLiteral("--delay") << QStringLiteral("80") << QStringLiteral("1"));
}

QImage rgb(const QImage &image)
{
    return image.convertToFormat(QImage::Format_RGB32);
}

} // namespace

class TestSkinEditorXvfb : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            QSKIP("needs an X server");
        QVERIFY2(!QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty(),
                 "xdotool is not installed");
    }

    void paintSaveAndWear()
    {
        ChooserFixture f;
        auto *rita = &f.registry->add(std::make_unique<frmRita>(*f.registry));
        QTemporaryDir work;
        const QString home = QDir::cleanPath(work.path());
        const QString previous = QDir::currentPath();
        QDir::setCurrent(home);
        auto restore = qScopeGuard([&] { QDir::setCurrent(previous); });
        f.normalStart();
        // The user keeps skins here; the standard skin is on for now.
        f.set(keys::SectionSkins, keys::SkinsKatalog, home);
        f.set(keys::SectionSkins, keys::SkinsVald, QStringLiteral("Standard"));

        f.main->Load();
        if (f.splash->isLoaded())
            f.splash->Unload();
        f.main->Show();
        f.main->window()->move(0, 0);
        QVERIFY(QTest::qWaitForWindowExposed(f.main->window()));

        // Accessories, then OrvaSkinEditor!.
        QMenuBar *bar = f.main->mainWindow()->menuBar();
        auto *accessories = bar->findChild<QMenu *>(QStringLiteral("accessories"));
        QVERIFY(accessories);
        QVERIFY(
            xdotool(at(bar->mapToGlobal(bar->actionGeometry(accessories->menuAction()).center()))
                    << QStringLiteral("click") << QStringLiteral("1")));
        QTRY_VERIFY(accessories->isVisible());
        QVERIFY(QTest::qWaitForWindowExposed(accessories));
        QAction *item = f.main->menuItem(QStringLiteral("orvapaint"));
        QVERIFY(xdotool(at(accessories->mapToGlobal(accessories->actionGeometry(item).center()))
                        << QStringLiteral("click") << QStringLiteral("1")));
        QTRY_VERIFY(rita->isLoaded() && rita->window()->isVisible());
        QWidget *editor = rita->window();
        QVERIFY(QTest::qWaitForWindowExposed(editor));
        QTRY_COMPARE(QApplication::activeWindow(), editor);

        // A red brush at its largest on the Menu canvas.
        QVERIFY(click(rita->cmdritalite()));
        QTRY_COMPARE(rita->tool(), QStringLiteral("paint"));
        QVERIFY(click(rita->swatch(6)));
        QTRY_COMPARE(rita->penColour(), QColor(255, 0, 0));
        QVERIFY(click(rita->Slider1()));
        QTRY_VERIFY(rita->Slider1()->hasFocus());
        QVERIFY(xdotool({QStringLiteral("key"), QStringLiteral("End")}));
        QTRY_COMPARE(rita->Slider1()->value(), 200);
        SkinCanvas *menu = rita->canvas(1);
        QVERIFY(stroke(menu, {{20, 20}, {30, 40}, {40, 70}, {50, 120}}));
        QTRY_VERIFY(menu->isTouched() && !rita->pressed());
        QCOMPARE(menu->pixel(50, 120), QColor(255, 0, 0));

        // A yellow pager strip.
        QVERIFY(click(rita->Command(1)));
        QVERIFY(click(rita->swatch(3)));
        QTRY_COMPARE(rita->barColour(), QColor(255, 255, 0));
        SkinCanvas *pager = rita->canvas(17);
        QVERIFY(stroke(pager, {{10, 100}, {12, 140}}));
        QTRY_COMPARE(pager->backgroundColour(), QColor(255, 255, 0));

        // A blue line across the tab.
        QVERIFY(click(rita->cmdritalite()));
        QVERIFY(click(rita->swatch(11)));
        SkinCanvas *tab = rita->canvas(15);
        QVERIFY(stroke(tab, {{2, 16}, {50, 16}, {100, 16}}));
        QTRY_VERIFY(tab->isTouched() && !rita->pressed());
        QCOMPARE(tab->pixel(100, 16), QColor(0, 0, 255));

        // SAVE, a new folder typed in, opened, and Save.
        QVERIFY(click(rita->Command(3)));
        QTRY_VERIFY(rita->Frame2()->isVisible());
        QVERIFY(QTest::qWaitForWindowExposed(editor));
        QVERIFY(click(rita->Text1()));
        QTRY_VERIFY(rita->Text1()->hasFocus());
        QVERIFY(xdotool({QStringLiteral("key"), QStringLiteral("ctrl+a"), QStringLiteral("type"),
                         QStringLiteral("/Painted")}));
        QTRY_COMPARE(rita->Text1()->text(), QStringLiteral("/Painted"));
        QVERIFY(click(rita->Command(10)));
        const QString painted = home + QStringLiteral("/Painted");
        QTRY_VERIFY(QFileInfo(painted).isDir());
        QTRY_COMPARE(rita->Text1()->text(), QString());
        QVERIFY(doubleClickEntry(rita->Dir1(), QStringLiteral("Painted")));
        QTRY_COMPARE(rita->Dir1()->path(), painted);
        QVERIFY(click(rita->Command(9)));
        QTRY_VERIFY(rita->Frame2()->isHidden());
        QVERIFY(f.dialogs.shown.isEmpty());
        for (const char *name : {"menu.bmp", "pager.bmp", "pgritem.bmp"})
            QVERIFY2(QFileInfo(painted + QLatin1Char('/') + QLatin1String(name)).isFile(), name);

        // Load Skin, as the settings dialog opens it: the new folder, confirmed.
        f.loadSkin->Show();
        QWidget *chooser = f.loadSkin->window();
        chooser->move(0, 0);
        QVERIFY(QTest::qWaitForWindowExposed(chooser));
        QTRY_COMPARE(f.loadSkin->Dir1()->path(), home);
        QVERIFY(doubleClickEntry(f.loadSkin->Dir1(), QStringLiteral("Painted")));
        QTRY_COMPARE(f.loadSkin->Dir1()->path(), painted);
        QTRY_VERIFY(f.loadSkin->Command1()->isEnabled());
        QPointer<QWidget> oldMain = f.main->window();
        QVERIFY(click(f.loadSkin->Command1()));
        QTRY_VERIFY(!f.loadSkin->isLoaded());
        QTRY_VERIFY(oldMain.isNull());
        QVERIFY(f.main->isLoaded());
        QVERIFY(QTest::qWaitForWindowExposed(f.main->window()));

        // The new main window wears what was painted.
        QCOMPARE(rgb(f.main->Picture(32)->grab().toImage()), menu->picture());
        QCOMPARE(rgb(f.main->Picture(24)->grab().toImage()), pager->picture());
        for (int n : {10, 11, 12, 13, 14, 21, 22})
            QCOMPARE(rgb(f.main->Picture(n)->picture().toImage()), tab->picture());
        QCOMPARE(f.get(keys::SectionSkins, keys::SkinsKatalog), painted);
        QVERIFY(rita->isLoaded()); // the editor stays open with its drawings
    }
};

QTEST_MAIN(TestSkinEditorXvfb)
#include "tst_skineditor_xvfb.moc"
