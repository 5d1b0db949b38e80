#pragma once

#include <functional>

class QObject;

namespace orvana {

/// Runs @p quit on the UI thread when the process receives SIGTERM or SIGINT. The signal
/// handler only writes to a pipe; the work happens in the event loop. A second signal, of
/// either kind, ends the process at once from the handler, as the signal would have ended
/// it without a handler: a quit that cannot finish never keeps the program running.
void installSignalQuit(QObject *parent, std::function<void()> quit);

/// True from the moment a signal's quit starts: whatever happens on the way out must not
/// wait for the user (no message boxes; problems go to standard error).
bool quitBySignal();

} // namespace orvana
