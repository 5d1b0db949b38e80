/*
 * Builds the main window's menu bar and its keyboard shortcuts. Each menu item or key is connected
 * to a lambda that calls a frmMain method or a modBlandat routine, so the menu, the keys and the
 * frame's buttons all share the same actions. Every connection uses main as its context object,
 * which drops it when main is destroyed, so the lambdas that capture main by reference never run
 * against a destroyed main.
 */
#include "MainWindowMenu.h"

#include "AddressBox.h"
#include "DialogService.h"
#include "FrmMain.h"
#include "ModBlandat.h"

#include <QAction>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenuBar>
#include <QShortcut>

namespace orvana {

void buildMainMenu(frmMain &main, QMainWindow *window)
{
    // QMainWindow::menuBar creates the bar on first use if the window has none yet.
    QMenuBar *bar = window->menuBar();
    // Gives each action an object name, such as "quit", so it can be found by name; the returned
    // action is unused here.
    auto item = [&main](QMenu *menu, const char *name, const QString &caption, auto handler) {
        QAction *action = menu->addAction(caption);
        action->setObjectName(QString::fromLatin1(name));
        QObject::connect(action, &QAction::triggered, &main, handler);
        return action;
    };
    // Each title carries its first letter as its mnemonic, so Alt+F opens File as in any
    // desktop program; the caption shown and its accessible name stay the same.
    auto menu = [bar](const char *name, const QString &caption) {
        QMenu *m = bar->addMenu(caption);
        m->setObjectName(QString::fromLatin1(name));
        return m;
    };

    QMenu *file = menu("file", QStringLiteral("&File"));
    item(file, "settings", QStringLiteral("Settings"), [&main] { main.settings_Click(); });
    // Quit goes through the same QuitProgram routine as the rest of the program, so leaving from
    // the menu saves the geometry and unloads the forms in the same way.
    item(file, "quit", QStringLiteral("Quit"),
         [&main] { modBlandat::QuitProgram(main.registry()); });

    QMenu *navigate = menu("navigate", QStringLiteral("&Navigate"));
    item(navigate, "back", QStringLiteral("Back"), [&main] { modBlandat::NavBack(main); });
    item(navigate, "forward", QStringLiteral("Forward"), [&main] { modBlandat::NavForward(main); });
    item(navigate, "stop", QStringLiteral("Stop"), [&main] { modBlandat::NavStop(main); });
    item(navigate, "refresh", QStringLiteral("Refresh"), [&main] { modBlandat::NavRefresh(main); });
    item(navigate, "home", QStringLiteral("Home"), [&main] { modBlandat::NavHome(main); });

    QMenu *accessories = menu("accessories", QStringLiteral("&Accessories"));
    // Each accessory opens its form by its registry name, so these strings must match the names
    // that openForm knows.
    item(accessories, "cdplayer", QStringLiteral("CD-Player"),
         [&main] { main.openForm(QStringLiteral("frmCdPlayer")); });
    item(accessories, "midiplayer", QStringLiteral("MIDI Player"),
         [&main] { main.openForm(QStringLiteral("frmMidiPlayer")); });
    item(accessories, "postrel", QStringLiteral("Postrel!"),
         [&main] { main.openForm(QStringLiteral("frmPostrel")); });
    item(accessories, "orvapaint", QStringLiteral("OrvaSkinEditor!"),
         [&main] { main.openForm(QStringLiteral("frmRita")); });

    QMenu *printer = menu("printer", QStringLiteral("&Printer"));
    // Print only tells the user to print from the page's own context menu, in a dialog parented to
    // the main window.
    item(printer, "print", QStringLiteral("Print"), [&main] {
        main.dialogs().messageBox(
            main.window(), QStringLiteral("Right click on the browser window and press print!"),
            DialogService::Icon::Information, QStringLiteral("Print"));
    });
    // This second "Settings" caption is told apart from File's by its object name "printsett".
    item(printer, "printsett", QStringLiteral("Settings"),
         [&main] { main.openForm(QStringLiteral("frmPrintSett")); });

    QMenu *help = menu("help", QStringLiteral("&Help"));
    item(help, "about", QStringLiteral("About"),
         [&main] { main.openForm(QStringLiteral("frmAbout")); });
}

void buildMainShortcuts(frmMain &main, QMainWindow *window)
{
    // The keys desktop browsers use, acting through the same routines as the buttons, so
    // they too do nothing while no page is active.
    auto bind = [&main, window](const QKeySequence &keys, auto handler) {
        // The shortcut belongs to the window, which deletes it, and with QShortcut's default
        // window context it fires only while that window is active.
        auto *shortcut = new QShortcut(keys, window);
        QObject::connect(shortcut, &QShortcut::activated, &main, handler);
    };
    auto focusAddress = [&main] {
        // The address box may not exist yet, and then the key does nothing.
        if (!main.cboAddress())
            return;
        main.cboAddress()->setFocus(Qt::ShortcutFocusReason);
        // Selecting the whole text lets the next typed address replace the old one.
        main.cboAddress()->lineEdit()->selectAll();
    };
    bind(QKeySequence(Qt::CTRL | Qt::Key_L), focusAddress);
    bind(QKeySequence(Qt::Key_F6), focusAddress);
    bind(QKeySequence(Qt::ALT | Qt::Key_Left), [&main] { modBlandat::NavBack(main); });
    bind(QKeySequence(Qt::ALT | Qt::Key_Right), [&main] { modBlandat::NavForward(main); });
    bind(QKeySequence(Qt::Key_F5), [&main] { modBlandat::NavRefresh(main); });
    bind(QKeySequence(Qt::CTRL | Qt::Key_R), [&main] { modBlandat::NavRefresh(main); });
    bind(QKeySequence(Qt::Key_Escape), [&main] { modBlandat::NavStop(main); });
    // The digit key codes follow each other, so Key_0 + page gives Key_1 to Key_6, for example
    // page 3 gives Ctrl+3. The page is captured by value, so each key keeps its own number.
    for (int page = 1; page <= 6; ++page)
        bind(QKeySequence(Qt::CTRL | Qt::Key(Qt::Key_0 + page)),
             [&main, page] { main.tabClick(page); });

    bind(QKeySequence(Qt::CTRL | Qt::Key_F), [&main] { main.openFindBox(); });
    bind(QKeySequence(Qt::Key_F3), [&main] { main.findAgain(false); });
    // F3 passes false and Shift+F3 passes true to the same find routine.
    bind(QKeySequence(Qt::SHIFT | Qt::Key_F3), [&main] { main.findAgain(true); });
    // Plus is a shifted key on many keyboards; "=" on the same key counts too.
    bind(QKeySequence(Qt::CTRL | Qt::Key_Plus), [&main] { main.zoomActivePage(1); });
    bind(QKeySequence(Qt::CTRL | Qt::Key_Equal), [&main] { main.zoomActivePage(1); });
    bind(QKeySequence(Qt::CTRL | Qt::Key_Minus), [&main] { main.zoomActivePage(-1); });
    // Ctrl+0 does not clash with the tab keys because their loop starts at 1.
    bind(QKeySequence(Qt::CTRL | Qt::Key_0), [&main] { main.zoomActivePage(0); });
}

} // namespace orvana
