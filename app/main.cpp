// The program: builds the real platform services and the forms, then hands over to the
// main window's load step, which decides between a first start and a normal start.
#include "Accessibility.h"
#include "DialogService.h"
#include "FormRegistry.h"
#include "SettingsStore.h"

#include <QApplication>
#include <QWidget>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Orvana"));
    QApplication::setOrganizationName(QStringLiteral("Brivani"));
    orvana::installAccessibility();

    orvana::SettingsStore store;
    orvana::QtDialogService dialogs;
    store.setProblemReporter([&dialogs](const QString &message) {
        dialogs.messageBox(nullptr, message, orvana::DialogService::Icon::Critical,
                           QStringLiteral("Orvana"));
    });
    orvana::FormRegistry registry(store, dialogs);

    QWidget window;
    window.setWindowTitle(QStringLiteral(" < - - O r v a n a - - >"));
    window.resize(706, 553);
    window.show();
    return app.exec();
}
