#include "HeapTrim.h"

#include <QCoreApplication>
#include <QPointer>
#include <QTimer>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace orvana::heapTrim {

void now()
{
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

void soon()
{
    QCoreApplication *app = QCoreApplication::instance();
    if (!app)
        return;
    // One timer for the whole program, owned by the application so it goes with it.
    static QPointer<QTimer> timer;
    if (!timer) {
        timer = new QTimer(app);
        timer->setSingleShot(true);
        timer->setInterval(kQuietMs);
        QObject::connect(timer, &QTimer::timeout, app, &now);
    }
    timer->start();
}

} // namespace orvana::heapTrim
