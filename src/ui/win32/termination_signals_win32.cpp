#include "ui/termination_signals.h"

namespace ui {

// Windows ends a window program with WM_QUERYENDSESSION and WM_ENDSESSION, or with WM_CLOSE
// (taskkill), which the window already answers; there is no signal to turn into a request.
void onTerminationRequests(QObject*, std::function<void()>) {}

} // namespace ui
