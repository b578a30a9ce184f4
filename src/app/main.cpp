// ミナモリ: the window program.
#include "app/information_options.h"
#include "shell/console.h"
#include "shell/process_stats.h"
#include "shell/shell_link.h"
#include "ui/Unit1.h"
#include "ui/Unit2.h"
#include "ui/Unit3.h"
#include "ui/application.h"
#include "ui/gui_thread_setup.h"
#include "ui/prompter.h"

#include <QCheckBox>
#include <QDir>
#include <QElapsedTimer>
#include <QListWidget>
#include <QTabWidget>
#include <QTimer>

#include <cstdio>
#include <cstring>
#include <exception>
#include <memory>
#include <new>
#include <vector>

namespace {

// With no one at the screen, messages go to the error stream and the open dialog is cancelled.
class ConsolePrompter : public ui::Prompter {
public:
    void showMessage(QWidget*, const QString& text) override { print(text); }
    QMessageBox::StandardButton ask(QWidget*, const QString& text,
                                    QMessageBox::StandardButtons buttons) override {
        print(text);
        return buttons.testFlag(QMessageBox::Yes) ? QMessageBox::Yes : QMessageBox::Ok;
    }
    void showError(QWidget*, const QString& text) override { print(text); }
    QString getOpenFileName(QWidget*, const QString&, const QString&, const QString&) override {
        return {};
    }

private:
    static void print(const QString& text) {
        std::fprintf(stderr, "hoshizora: %s\n", text.toUtf8().constData());
    }
};

void settle() {
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < 300)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
}

// Saves the 明細, 集計, 設定 and ヘルプ pages of the shown window as PNG files in `folder`.
bool saveScreenshots(TCsvViewerForm& form, const QString& folder) {
    if (!QDir().mkpath(folder)) {
        std::fprintf(stderr, "hoshizora: cannot create %s\n", folder.toUtf8().constData());
        return false;
    }
    auto* outer = form.findChild<QTabWidget*>(QStringLiteral("PageControl0"));
    auto* inner = form.findChild<QTabWidget*>(QStringLiteral("PageControl1"));
    if (!outer || !inner)
        return false;
    // HOSHIZORA_SCREENSHOT_STYLE names an entry of the style list, HOSHIZORA_SCREENSHOT_OPTION a
    // check box of the settings page to switch on, as the user would.
    const QString style = qEnvironmentVariable("HOSHIZORA_SCREENSHOT_STYLE");
    if (!style.isEmpty()) {
        auto* list = form.findChild<QListWidget*>(QStringLiteral("ListBox1"));
        const auto items =
            list ? list->findItems(style, Qt::MatchExactly) : QList<QListWidgetItem*>();
        if (items.isEmpty())
            return false;
        list->setCurrentItem(items.front());
    }
    const QString option = qEnvironmentVariable("HOSHIZORA_SCREENSHOT_OPTION");
    if (!option.isEmpty()) {
        auto* box = form.findChild<QCheckBox*>(option);
        if (!box)
            return false;
        box->setChecked(true);
    }
    struct Shot {
        int outerPage;
        int innerPage;
        const char* file;
    };
    const Shot shots[] = {
        {1, 0, "detail.png"}, {1, 1, "summary.png"}, {0, 0, "settings.png"}, {2, 0, "help.png"}};
    bool ok = true;
    for (const Shot& shot : shots) {
        outer->setCurrentIndex(shot.outerPage);
        inner->setCurrentIndex(shot.innerPage);
        settle();
        const QString path = QDir(folder).absoluteFilePath(QString::fromLatin1(shot.file));
        if (form.grab().save(path)) {
            std::printf("%s\n", QDir::toNativeSeparators(path).toUtf8().constData());
        } else {
            std::fprintf(stderr, "hoshizora: cannot write %s\n", path.toUtf8().constData());
            ok = false;
        }
    }
    return ok;
}

// "--quit-after-load FILE": the window loads FILE, paints once and ends, and the time from the
// start to the first painted frame and the peak memory go to the error stream. Messages go
// there too, so that nothing waits for a person.
constexpr char QuitAfterLoad[] = "--quit-after-load";

void reportMeasure(const char* what, const QElapsedTimer& sinceStart) {
    std::fprintf(stderr, "hoshizora: %s %.1f ms, peak memory %.1f MiB\n", what,
                 double(sinceStart.nsecsElapsed()) / 1e6,
                 double(shell::peakMemoryBytes()) / (1024.0 * 1024.0));
}

// Reports once the first paint of the window has been done.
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
    shell::useLargePagesForTables();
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

    // Screenshot mode: the window opens on the file, its pages are saved, and the program ends.
    const QString screenshots = qEnvironmentVariable("HOSHIZORA_SCREENSHOTS");
    ConsolePrompter console;
    if (!screenshots.isEmpty() || quitAfterLoad)
        ui::setPrompter(&console);

    std::unique_ptr<TCsvViewerForm> form;
    try {
        form = std::make_unique<TCsvViewerForm>(std::move(arguments));
    } catch (const std::bad_alloc&) {
        ui::showExceptionBox(QStringLiteral("メモリが足りません"));
        return 1;
    } catch (const std::exception& e) {
        ui::showExceptionBox(QString::fromUtf8(e.what()));
        return 1;
    }
    if (form->startupAborted()) {
        if (quitAfterLoad)
            reportMeasure("no window, ended after", sinceStart);
        return 0;
    }
    // The text viewer, sized from the window as the settings have placed it; the window owns it.
    form->setForm2(new TForm2(form.get()));
    // The print-column chooser, right after it; the window owns it.
    form->setForm3(new TForm3(form.get()));

    form->show();
    if (!screenshots.isEmpty()) {
        settle();
        return saveScreenshots(*form, screenshots) ? 0 : 1;
    }
    FirstFrameWatch firstFrame(form.get(), sinceStart);
    if (quitAfterLoad)
        app.installEventFilter(&firstFrame);
    if (form->terminateRequested())
        QTimer::singleShot(0, &app, [] { QCoreApplication::exit(0); });
    return app.exec();
}
