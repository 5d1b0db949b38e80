/*
 * Registers the compiled-in resources once, whatever the number of calls, and builds the window
 * icon from its fixed-size PNG files after making sure that registration has happened.
 */
#include "Assets.h"

#include <mutex>

// Q_INIT_RESOURCE must be used outside any namespace.
static void registerOrvanaResources()
{
    Q_INIT_RESOURCE(orvana_assets);
}

namespace orvana {

void initAssets()
{
    // call_once makes repeated or concurrent calls register the resources a single time.
    static std::once_flag once;
    std::call_once(once, registerOrvanaResources);
}

QString splashResourcePath()
{
    return QStringLiteral(":/splash.png");
}

QIcon appIcon()
{
    initAssets();
    QIcon icon;
    for (int size : {16, 22, 24, 32, 48, 64, 128, 256})
        icon.addFile(QStringLiteral(":/icons/orvana-%1.png").arg(size), QSize(size, size));
    return icon;
}

} // namespace orvana
