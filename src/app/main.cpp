// ミナモリ: the window program.
//   hoshizora [FILE]                    the window, on FILE when one is given
//   hoshizora --quit-after-load FILE    for checks and benchmarks: the window loads FILE, paints
//                                       once and ends; the time from the start to the first
//                                       painted frame and the peak memory go to the error
//                                       stream, and so do messages, so that nothing waits for a
//                                       person
#include "app/information_options.h"
#include "app/main_window_start.h"
#include "shell/console.h"
#include "shell/process_memory.h"
#include "shell/shell_link.h"
#include "ui/application.h"
#include "ui/gui_thread_setup.h"
#include "ui/termination_signals.h"

#include <QElapsedTimer>
#include <QTimer>

#include <cstdio>
#include <cstring>
#include <optional>

namespace {

constexpr char QuitAfterLoad[] = "--quit-after-load";

void reportMeasure(const char* what, const QElapsedTimer& sinceStart) {
    std::fprintf(stderr, "hoshizora: %s %.1f ms, peak memory %.1f MiB\n", what,
                 double(sinceStart.nsecsElapsed()) / 1e6,
                 double(shell::peakMemoryBytes()) / (1024.0 * 1024.0));
}

// Reports once the first paint of the window has been done, and ends the program.
class FirstFrameWatch : public QObject {
public:
    FirstFrameWatch(QWidget* window, const QElapsedTimer& sinceStart)
        : m_window(window), m_sinceStart(sinceStart) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* widget = qobject_cast<QWidget*>(watched);
        if (!m_seen && event->type() == QEvent::Paint && widget && widget->window() == m_window) {
            m_seen = true;
            // Runs after the painting of this round and its flush to the screen.
            QTimer::singleShot(0, this, [this] {
                reportMeasure("first frame", m_sinceStart);
                QCoreApplication::exit(0);
            });
        }
        return false;
    }

private:
    QWidget* m_window;
    const QElapsedTimer& m_sinceStart;
    bool m_seen = false;
};

} // namespace

int main(int argc, char** argv) {
    if (const auto answered = app::answerInformationRequest(argc, argv))
        return *answered;
    const ui::GuiThreadSetup guiThread;
    QElapsedTimer sinceStart;
    sinceStart.start();
    ui::Application app(argc, argv);
    // Shell links and the recycle bin need the shell's objects on this thread.
    shell::initializeShellObjects();

    std::vector<std::u16string> arguments = shell::commandLineArguments(argc, argv);
    const bool quitAfterLoad = argc > 1 && std::strcmp(argv[1], QuitAfterLoad) == 0;
    if (quitAfterLoad)
        arguments.erase(arguments.begin());
    app::ConsolePrompter console;
    if (quitAfterLoad)
        ui::setPrompter(&console);

    // A request to end closes the window as the user would, without asking, so that its
    // settings are written and the print page (statement data) leaves the temporary folder.
    // One that comes while the window is being made ends the start; the page goes with the
    // window object.
    TCsvViewerForm* shown = nullptr;
    bool endRequested = false;
    ui::onTerminationRequests(&app, [&] {
        endRequested = true;
        if (shown && shown->isVisible())
            shown->closeForSystemEnd();
        // Ends a modal dialog's loop as well as the program's.
        QCoreApplication::exit(0);
    });

    const std::unique_ptr<TCsvViewerForm> form = app::makeMainWindow(std::move(arguments));
    if (!form)
        return 1;
    if (endRequested)
        return 0;
    if (form->startupAborted()) {
        if (quitAfterLoad)
            reportMeasure("no window, ended after", sinceStart);
        return 0;
    }
    form->show();
    shown = form.get();
    std::optional<FirstFrameWatch> firstFrame;
    if (quitAfterLoad) {
        firstFrame.emplace(form.get(), sinceStart);
        app.installEventFilter(&*firstFrame);
    }
    if (form->terminateRequested())
        QTimer::singleShot(0, &app, [] { QCoreApplication::exit(0); });
    return app.exec();
}
