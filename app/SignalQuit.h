#pragma once

#include <functional>

class QObject;

namespace orvana {

/// Runs @p quit on the UI thread when the process receives SIGTERM or SIGINT. The signal
/// handler only writes to a pipe; the work happens in the event loop.
void installSignalQuit(QObject *parent, std::function<void()> quit);

} // namespace orvana
