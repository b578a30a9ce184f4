// The system's requests that the program end (SIGTERM, SIGINT and SIGHUP on Linux: a logout
// without the session protocol, Ctrl+C, a closed terminal), delivered to the event loop.
#pragma once

#include <QObject>

#include <functional>

namespace ui {

// From now on, each such request calls `onRequest` on the GUI thread, from the event loop, for
// as long as `context` lives. Once only per program.
void onTerminationRequests(QObject* context, std::function<void()> onRequest);

} // namespace ui
