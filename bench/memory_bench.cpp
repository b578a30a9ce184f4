// The window's resident memory once a statement has made way for another, against a fresh
// window with the second one only (offscreen). Each statement is looked at as a user would:
// the detail table, a search (its index), 内訳 and グラフ.
//   memory_bench FIRST.csv SECOND.csv   loads FIRST, then SECOND
//   memory_bench SECOND.csv             a fresh window with SECOND only
// Prints "memory_bench: resident <MiB> MiB, peak <MiB> MiB".
#include "app/main_window_start.h"
#include "shell/process_memory.h"
#include "ui/application.h"
#include "ui/filter_bar.h"

#include <QElapsedTimer>
#include <QFocusEvent>
#include <QLineEdit>
#include <QTabWidget>

#include <cstdio>

namespace {

void settle() {
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < 200)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
}

bool lookAt(TCsvViewerForm& form, const QString& path) {
    form.LoadCsvFile(path);
    settle();
    if (form.detailTable().rowCount() == 0) {
        std::fprintf(stderr, "memory_bench: %s did not load\n", qPrintable(path));
        return false;
    }
    auto* pages = form.findChild<QTabWidget*>(QStringLiteral("PageControl1"));
    auto* filter = form.findChild<ui::FilterBar*>();
    if (!pages || !filter)
        return false;
    pages->setCurrentIndex(0);
    QFocusEvent focus(QEvent::FocusIn, Qt::MouseFocusReason);
    QCoreApplication::sendEvent(filter->searchField(), &focus);
    settle();
    for (int page = 0; page < pages->count(); ++page) {
        pages->setCurrentIndex(page);
        settle();
    }
    pages->setCurrentIndex(0);
    settle();
    return true;
}

double mebibytes(std::uint64_t bytes) { return double(bytes) / (1024.0 * 1024.0); }

} // namespace

int main(int argc, char** argv) {
    if (argc < 2 || argc > 3) {
        std::fprintf(stderr, "usage: memory_bench [FIRST.csv] SECOND.csv\n");
        return 2;
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    ui::Application app(argc, argv);
    app::ConsolePrompter console;
    ui::setPrompter(&console);

    const auto form = app::makeMainWindow({});
    if (!form || form->startupAborted())
        return 1;
    form->show();
    form->resize(1200, 800);
    settle();
    for (int i = 1; i < argc; ++i)
        if (!lookAt(*form, QString::fromLocal8Bit(argv[i])))
            return 1;

    std::printf("memory_bench: resident %.1f MiB, peak %.1f MiB\n",
                mebibytes(shell::residentMemoryBytes()), mebibytes(shell::peakMemoryBytes()));
    return 0;
}
