// hoshizora-screenshots FOLDER [FILE]: the window opens on FILE, the 明細, 集計, 設定 and ヘルプ
// pages are saved as PNG files in FOLDER, and the program ends. A tool for looking at the window
// (scripts/run.sh without a display); not installed.
//   HOSHIZORA_SCREENSHOT_STYLE   an entry of the style list to choose first
//   HOSHIZORA_SCREENSHOT_OPTION  a check box of the settings page to switch on first
#include "app/main_window_start.h"
#include "shell/console.h"
#include "shell/shell_link.h"
#include "ui/application.h"
#include "ui/gui_thread_setup.h"

#include <QCheckBox>
#include <QDir>
#include <QElapsedTimer>
#include <QListWidget>
#include <QTabWidget>

#include <cstdio>

namespace {

// Runs the event loop for about 300 ms in slices of at most 50 ms, so that page switches, layouts
// and repaints reach the widgets before a grab; work posted by one pass is handled by the next.
void settle() {
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < 300)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
}

// Returns false without grabbing anything when the folder cannot be made, a tab control is
// missing, or the named style entry or check box is not found; a PNG that cannot be written is
// reported, and the remaining pages are still tried.
bool saveScreenshots(TCsvViewerForm& form, const QString& folder) {
    if (!QDir().mkpath(folder)) {
        std::fprintf(stderr, "hoshizora-screenshots: cannot create %s\n", folder.toUtf8().constData());
        return false;
    }
    auto* outer = form.findChild<QTabWidget*>(QStringLiteral("PageControl0"));
    auto* inner = form.findChild<QTabWidget*>(QStringLiteral("PageControl1"));
    if (!outer || !inner)
        return false;
    const QString style = qEnvironmentVariable("HOSHIZORA_SCREENSHOT_STYLE");
    if (!style.isEmpty()) {
        auto* list = form.findChild<QListWidget*>(QStringLiteral("ListBox1"));
        const auto items =
            list ? list->findItems(style, Qt::MatchExactly) : QList<QListWidgetItem*>();
        // A style that matches no entry exactly fails the whole run instead of shooting the
        // default style, and a missing list lands here too.
        if (items.isEmpty())
            return false;
        list->setCurrentItem(items.front());
    }
    const QString option = qEnvironmentVariable("HOSHIZORA_SCREENSHOT_OPTION");
    if (!option.isEmpty()) {
        // The variable's value is the object name of the check box.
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
    // Each entry gives the outer page index, the inner page index and the file name; {1, 1}
    // selects the second inner page of the second outer page and saves it as summary.png.
    const Shot shots[] = {
        {1, 0, "detail.png"}, {1, 1, "summary.png"}, {0, 0, "settings.png"}, {2, 0, "help.png"}};
    bool ok = true;
    for (const Shot& shot : shots) {
        outer->setCurrentIndex(shot.outerPage);
        inner->setCurrentIndex(shot.innerPage);
        settle();
        const QString path = QDir(folder).absoluteFilePath(QString::fromLatin1(shot.file));
        if (form.grab().save(path)) {
            // Each saved path goes to standard output, one per line, in native separators.
            std::printf("%s\n", QDir::toNativeSeparators(path).toUtf8().constData());
        } else {
            std::fprintf(stderr, "hoshizora-screenshots: cannot write %s\n", path.toUtf8().constData());
            ok = false;
        }
    }
    return ok;
}

} // namespace

int main(int argc, char** argv) {
    const ui::GuiThreadSetup guiThread;
    ui::Application app(argc, argv);
    shell::initializeShellObjects();

    // The first argument is the output folder; whatever remains, the optional FILE, becomes the
    // main window's own argument list.
    std::vector<std::u16string> arguments = shell::commandLineArguments(argc, argv);
    if (arguments.empty()) {
        std::fprintf(stderr, "usage: hoshizora-screenshots FOLDER [FILE]\n");
        return 2;
    }
    const QString folder = QString::fromStdU16String(arguments.front());
    arguments.erase(arguments.begin());

    // Declared before the form, so the prompter outlives the window that may use it while
    // starting.
    app::ConsolePrompter console;
    ui::setPrompter(&console);
    const std::unique_ptr<TCsvViewerForm> form = app::makeMainWindow(std::move(arguments));
    if (!form || form->startupAborted())
        return 1;
    form->show();
    // The window is shown and settled once before the options are changed, so the first grab sees
    // a laid-out window.
    settle();
    return saveScreenshots(*form, folder) ? 0 : 1;
}
