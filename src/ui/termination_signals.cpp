#include "ui/termination_signals.h"

#include <QSocketNotifier>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <thread>

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

namespace ui {

namespace {

// A signal handler may do next to nothing: it writes a byte that the event loop then reads,
// and one for the watch below.
int requestPipe[2] = {-1, -1};
int watchPipe[2] = {-1, -1};
// The number of the last request's signal, for the watch to end the program with.
volatile std::sig_atomic_t lastSignal = 0;
// Set once the event loop has taken up a request.
std::atomic<bool> requestTaken{false};

// How long the event loop has to take up a request before the watch ends the program without
// it: longer than any step of the window's own work, short enough for a session's end.
constexpr auto AnswerTime = std::chrono::seconds(10);

extern "C" void noteRequest(int number) {
    const int saved = errno;
    lastSignal = number;
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = write(requestPipe[1], &byte, 1);
    [[maybe_unused]] const ssize_t watched = write(watchPipe[1], &byte, 1);
    errno = saved;
}

// Waits for a byte on `fd` (taking all there are), or for `timeoutMs` (forever when negative);
// true when one came.
bool waitForByte(int fd, int timeoutMs) {
    pollfd p{fd, POLLIN, 0};
    int ready;
    do
        ready = poll(&p, 1, timeoutMs);
    while (ready < 0 && errno == EINTR);
    if (ready <= 0)
        return false;
    char bytes[64];
    while (read(fd, bytes, sizeof bytes) > 0) {
    }
    return true;
}

// An event loop kept busy (a window drawing without end, a step that never returns) would
// leave a request unanswered for good. This thread ends the program the signal's own way
// when the loop has not taken a request up in time; a second request meanwhile ends it at
// once.
void watchRequests() {
    while (!waitForByte(watchPipe[0], -1)) {
    }
    const auto answerMs = std::chrono::duration_cast<std::chrono::milliseconds>(AnswerTime);
    waitForByte(watchPipe[0], int(answerMs.count()));
    if (requestTaken.load())
        return;
    const int number = lastSignal != 0 ? int(lastSignal) : SIGTERM;
    std::signal(number, SIG_DFL);
    std::raise(number);
    _exit(128 + number);
}

} // namespace

void onTerminationRequests(QObject* context, std::function<void()> onRequest) {
    if (requestPipe[0] >= 0 || pipe2(requestPipe, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    if (pipe2(watchPipe, O_CLOEXEC | O_NONBLOCK) != 0) {
        watchPipe[0] = watchPipe[1] = -1;
    } else {
        std::thread(watchRequests).detach();
    }
    auto* notifier = new QSocketNotifier(requestPipe[0], QSocketNotifier::Read, context);
    QObject::connect(notifier, &QSocketNotifier::activated, context,
                     [onRequest = std::move(onRequest)] {
                         char bytes[64];
                         while (read(requestPipe[0], bytes, sizeof bytes) > 0) {
                         }
                         requestTaken = true;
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
