// The program: builds the real platform services and every form, then creates the main
// window, whose load step decides between a first start and a normal start.
#include "Accessibility.h"
#include "Assets.h"
#include "DialogService.h"
#include "FormRegistry.h"
#include "FrmAbout.h"
#include "FrmChoseLanguage.h"
#include "FrmLoadSkin.h"
#include "FrmLoading.h"
#include "FrmMain.h"
#include "FrmMidiPlayer.h"
#include "FrmPrintSett.h"
#include "FrmSelectSkin.h"
#include "FrmVisaBakgrundsbild.h"
#include "ModBlandat.h"
#include "SettingsStore.h"
#include "SignalQuit.h"
#include "WebEngineBrowserPageFactory.h"

#include <QApplication>
#include <QQuickWindow>
#include <QSGRendererInterface>
#include <QIcon>
#include <QSessionManager>

using namespace orvana;

int main(int argc, char **argv)
{
    // The engine's pages are Qt Quick items inside the window. With Qt Quick on OpenGL,
    // every repaint anywhere in the window (the moving address-bar dots, a blinking text
    // cursor) has the whole window drawn again through OpenGL, which costs a large part of
    // a core where OpenGL is done in software. Qt Quick's software renderer repaints only
    // what changed. QT_QUICK_BACKEND still chooses another renderer where one is wanted.
    if (qEnvironmentVariableIsEmpty("QT_QUICK_BACKEND"))
        QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);

    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Orvana"));
    QApplication::setDesktopFileName(QStringLiteral("orvana"));
    QApplication::setWindowIcon(appIcon());
    installAccessibility();

    QtDialogService dialogs;
    SettingsStore store;
    store.setProblemReporter([&dialogs](const QString &message) {
        dialogs.messageBox(nullptr, message, DialogService::Icon::Critical,
                           QStringLiteral("Orvana"));
    });
    WebEngineBrowserPageFactory pages;
    FormRegistry registry(store, dialogs, &pages);
    registry.add(std::make_unique<frmMain>(registry));
    registry.add(std::make_unique<frmLoading>(registry));
    registry.add(std::make_unique<frmChoseLanguage>(registry));
    registry.add(std::make_unique<frmAbout>(registry));
    registry.add(std::make_unique<frmLoadSkin>(registry));
    registry.add(std::make_unique<frmSelectSkin>(registry));
    registry.add(std::make_unique<frmVisaBakgrundsbild>(registry));
    registry.add(std::make_unique<frmMidiPlayer>(registry));
    registry.add(std::make_unique<frmPrintSett>(registry));
    // The pages print with the copies and orientation the main window keeps for the run.
    pages.setPrintSettings(&registry.get<frmMain>()->CommonDialog1);

    // A log-out, a shutdown or Ctrl+C in a terminal quits as the Quit command does, so
    // nothing the program saves on the way out is lost.
    auto quit = [&registry] { modBlandat::QuitProgram(registry); };
    QObject::connect(&app, &QGuiApplication::commitDataRequest, &app,
                     [quit](QSessionManager &) { quit(); });
    installSignalQuit(&app, quit);

    registry.get<frmMain>()->Load();
    return app.exec();
}
