// The program: builds the real platform services and every form, then creates the main
// window, whose load step decides between a first start and a normal start.
#include "Accessibility.h"
#include "Assets.h"
#include "CursorBlinkTimeout.h"
#include "DialogService.h"
#include "Form.h"
#include "FormRegistry.h"
#include "FrmAbout.h"
#include "FrmAddLink.h"
#include "FrmCdPlayer.h"
#include "FrmChoseLanguage.h"
#include "FrmEChecker.h"
#include "FrmLoadSkin.h"
#include "FrmLoading.h"
#include "FrmMain.h"
#include "FrmMidiPlayer.h"
#include "FrmNewMail.h"
#include "FrmPostrel.h"
#include "FrmPostrelFailed.h"
#include "FrmPostrelsuccess.h"
#include "FrmPrintSett.h"
#include "FrmRita.h"
#include "FrmSelectSkin.h"
#include "FrmSettings.h"
#include "FrmSystemSettings.h"
#include "FrmVisaBakgrundsbild.h"
#include "InternalPages.h"
#include "Mci.h"
#include "GraphicsDevice.h"
#include "ModBlandat.h"
#include "ModCheckEmail.h"
#include "SettingsStore.h"
#include "SharedWebProfile.h"
#include "SignalQuit.h"
#include "StartPage.h"
#include "WebEngineBrowserPageFactory.h"
#include "XRandrDisplayModes.h"

#include <QApplication>
#include <QIcon>
#include <QQuickWindow>
#include <QSGRendererInterface>
#include <QSessionManager>

#include <cstdio>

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
    // With no GPU to draw through, OpenGL would be done on the CPU at a cost in memory and
    // time and to no gain: the program and the engine then draw in software throughout.
    graphicsDevice::leaveOutSoftwareOpenGL();

    // The program's own pages (the start page) need their scheme known before the engine.
    InternalPages::registerScheme();

    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Orvana"));
    QApplication::setDesktopFileName(QStringLiteral("orvana"));
    QApplication::setWindowIcon(appIcon());
    installAccessibility();
    // Five seconds after the last key or click the text cursor stops blinking (as the caret
    // timeout of other desktops does), so that an idle program with the address box in focus
    // does not keep waking up to blink.
    CursorBlinkTimeout cursorBlink(5000);

    QtDialogService dialogs;
    SettingsStore store;
    // The store tells of its problems from the event loop, never from inside a write.
    store.setProblemReporter([&dialogs](const QString &message) {
        // A quit a signal started must end by itself: nobody may be there to answer a box.
        if (quitBySignal()) {
            std::fprintf(stderr, "orvana: %s\n", qUtf8Printable(message));
            return;
        }
        dialogs.messageBox(nullptr, message, DialogService::Icon::Critical,
                           QStringLiteral("Orvana"));
    });
    SharedWebProfile::setInternalPages(new InternalPages(
        [&store](const QString &name) {
            return name == QLatin1String("start") ? startPageHtml(store) : QByteArray();
        },
        &app));
    WebEngineBrowserPageFactory pages;
    pages.setDialogs(&dialogs); // sites that ask for a sign-in
    Mci cdAudio; // the CD player's devices; outlives the forms
    // The settings dialog switches the screen of the X server the windows are on.
    const std::unique_ptr<DisplayModes> displayModes = XRandrDisplayModes::forApplication();
    FormRegistry registry(store, dialogs, &pages);
    registry.add(std::make_unique<frmMain>(registry));
    registry.add(std::make_unique<frmLoading>(registry));
    registry.add(std::make_unique<frmChoseLanguage>(registry));
    registry.add(std::make_unique<frmAbout>(registry));
    registry.add(std::make_unique<frmAddLink>(registry));
    registry.add(std::make_unique<frmCdPlayer>(registry, cdAudio));
    registry.add(std::make_unique<frmLoadSkin>(registry));
    registry.add(std::make_unique<frmSelectSkin>(registry));
    registry.add(std::make_unique<frmVisaBakgrundsbild>(registry));
    registry.add(std::make_unique<frmRita>(registry));
    registry.add(std::make_unique<frmPostrel>(registry));
    registry.add(std::make_unique<frmPostrelsuccess>(registry));
    registry.add(std::make_unique<frmPostrelFailed>(registry));
    registry.add(std::make_unique<frmEChecker>(registry));
    registry.add(std::make_unique<frmNewMail>(registry));
    // The mail check runs on the main window's Timer3 whenever that window exists.
    modCheckEmail::installChecker(registry);
    registry.add(std::make_unique<frmMidiPlayer>(registry));
    registry.add(std::make_unique<frmPrintSett>(registry));
    auto &settings = registry.add(std::make_unique<frmSettings>(registry, *displayModes));
    registry.add(std::make_unique<frmSystemSettings>(registry, *displayModes));
    // The main window asks for the settings from its File menu (the dialog as it was left)
    // and its Settings button (the dialog afresh); the dialog closes the main window itself.
    QObject::connect(registry.get<frmMain>(), &frmMain::settingsRequested, &settings,
                     [&settings](bool fresh) {
                         if (fresh)
                             settings.openFresh();
                         else
                             settings.openFromMenu();
                     });
    // The pages print with the copies and orientation the main window keeps for the run.
    pages.setPrintSettings(&registry.get<frmMain>()->CommonDialog1);

    // The run ends with its last window, however that window went: its close box, a Cancel,
    // an OK. Qt's own rule counts only close boxes, and would end a first start whose
    // language chooser is closed while the hidden splash still counts.
    QApplication::setQuitOnLastWindowClosed(false);
    auto unloadAll = [&registry] {
        for (Form *form : registry.forms())
            form->Unload();
    };
    registry.setLastWindowGoneHandler([unloadAll] {
        unloadAll();
        QApplication::quit();
    });

    // Before a log-out the session manager asks for the user's data: it is saved, and the
    // program runs on (the log-out may yet be cancelled). When the session really ends, the
    // program is quit like any other way out, and its windows save as they close.
    QObject::connect(&app, &QGuiApplication::commitDataRequest, &app,
                     [&registry](QSessionManager &) {
                         if (auto *main = registry.get<frmMain>(); main && main->isLoaded())
                             main->saveState();
                     });
    QObject::connect(&app, &QCoreApplication::aboutToQuit, &app, unloadAll);
    // Ctrl+C in a terminal or a kill quits as the Quit command does.
    installSignalQuit(&app, [&registry] { modBlandat::QuitProgram(registry); });

    registry.get<frmMain>()->Load();
    return app.exec();
}
