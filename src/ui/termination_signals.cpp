#include "ui/termination_signals.h"

#include <QSocketNotifier>

#include <cerrno>
#include <csignal>

#include <fcntl.h>
#include <unistd.h>

namespace ui {

namespace {

// A signal handler may do next to nothing: it writes a byte that the event loop then reads.
int requestPipe[2] = {-1, -1};

extern "C" void noteRequest(int) {
    const int saved = errno;
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = write(requestPipe[1], &byte, 1);
    errno = saved;
}

} // namespace

void onTerminationRequests(QObject* context, std::function<void()> onRequest) {
    if (requestPipe[0] >= 0 || pipe2(requestPipe, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    auto* notifier = new QSocketNotifier(requestPipe[0], QSocketNotifier::Read, context);
    QObject::connect(notifier, &QSocketNotifier::activated, context,
                     [onRequest = std::move(onRequest)] {
                         char bytes[64];
                         while (read(requestPipe[0], bytes, sizeof bytes) > 0) {
                         }
                         onRequest();
                     });
    struct sigaction action {};
    action.sa_handler = noteRequest;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (const int number : {SIGTERM, SIGINT, SIGHUP})
        sigaction(number, &action, nullptr);
}

} // namespace ui
