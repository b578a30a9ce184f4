// The window with a large statement, on the offscreen platform: how long each user action
// takes from the handler's start to its return. One line per figure.
//   ui_bench [ROWS]        a generated statement of ROWS records (100,000)
//   ui_bench FILE.csv      that statement file (scripts/bench.sh: the file the CLI reads)
#include "statement_generator.h"

#include "ui/Unit1.h"
#include "ui/application.h"
#include "ui/prompter.h"
#include "ui/report_view.h"

#include <QCheckBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>
#include <functional>

namespace {

// Messages would stop the run; they go to the error stream instead.
class SilentPrompter : public ui::Prompter {
public:
    void showMessage(QWidget*, const QString& text) override { report(text); }
    QMessageBox::StandardButton ask(QWidget*, const QString& text,
                                    QMessageBox::StandardButtons) override {
        report(text);
        return QMessageBox::Yes;
    }
    void showError(QWidget*, const QString& text) override { report(text); }
    QString getOpenFileName(QWidget*, const QString&, const QString&, const QString&) override {
        return {};
    }
    int count = 0;

private:
    void report(const QString& text) {
        ++count;
        std::fprintf(stderr, "ui_bench: message: %s\n", text.toUtf8().constData());
    }
};

void timeIt(const char* what, const std::function<void()>& action) {
    QCoreApplication::processEvents();
    QElapsedTimer timer;
    timer.start();
    action();
    const double handler = double(timer.nsecsElapsed()) / 1e6;
    // The repaint that follows belongs to the action as the user sees it.
    QCoreApplication::processEvents();
    const double total = double(timer.nsecsElapsed()) / 1e6;
    std::printf("%-28s %9.1f ms  (handler %.1f ms)\n", what, total, handler);
    std::fflush(stdout);
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    ui::Application app(argc, argv);
    SilentPrompter prompter;
    ui::setPrompter(&prompter);

    const QString argument = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
    bool isNumber = false;
    std::size_t rows = argument.isEmpty() ? 100000 : argument.toULongLong(&isNumber);
    QTemporaryDir dir;
    QString path = dir.filePath(QStringLiteral("statement.csv"));
    if (!argument.isEmpty() && !isNumber) {
        path = argument;
    } else {
        const std::string bytes = generateStatement(rows, 7);
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) ||
            file.write(bytes.data(), qint64(bytes.size())) != qint64(bytes.size())) {
            std::fprintf(stderr, "ui_bench: cannot write %s\n", qPrintable(path));
            return 1;
        }
    }

    TCsvViewerForm form({});
    form.show();
    form.resize(1200, 800);
    QCoreApplication::processEvents();
    auto* detail = form.findChild<ui::ReportView*>(QStringLiteral("ListView1"));
    auto* monthly = form.findChild<ui::ReportView*>(QStringLiteral("ListView2"));
    auto* allItems = form.findChild<QCheckBox*>(QStringLiteral("cbAllItems1"));

    std::printf("ui_bench: %s, offscreen window %dx%d\n",
                isNumber || argument.isEmpty() ? qPrintable(QString::number(rows) + " rows")
                                               : qPrintable(path),
                form.width(), form.height());
    timeIt("load into the window", [&] { form.LoadCsvFile(path); });
    if (!isNumber && !argument.isEmpty())
        rows = form.detailTable().rowCount();
    if (form.detailTable().rowCount() != rows || rows == 0 || prompter.count != 0) {
        std::fprintf(stderr, "ui_bench: the statement did not load\n");
        return 1;
    }
    timeIt("tick all", [&] { allItems->setChecked(true); });
    timeIt("untick all", [&] { allItems->setChecked(false); });
    const int monthRow = int(form.monthlyTable().rowCount()) / 2;
    monthly->selectionModel()->select(monthly->model()->index(monthRow, 0),
                                      QItemSelectionModel::ClearAndSelect |
                                          QItemSelectionModel::Rows);
    timeIt("month double-click", [&] { form.ListView2DblClick(); });
    for (int c = 0; c < detail->model()->columnCount(); ++c) {
        const QByteArray label = QByteArray("sort by column ") + QByteArray::number(c + 1);
        timeIt(label.constData(), [&] { form.ListView1ColumnClick(c); });
    }
    timeIt("width fit of the detail table", [&] { form.pmWidthAdjust1Click(detail); });
    return 0;
}
