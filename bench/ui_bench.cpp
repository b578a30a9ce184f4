// The window with a large statement, on the offscreen platform: how long each user action
// takes from the handler's start to its return. One line per figure.
//   ui_bench [ROWS]        a generated statement of ROWS records (100,000)
//   ui_bench FILE.csv      that statement file (scripts/bench.sh: the file the CLI reads)
#include "statement_generator.h"

#include "ui/Unit1.h"
#include "ui/application.h"
#include "ui/prompter.h"
#include "ui/breakdown_page.h"
#include "ui/chart_page.h"
#include "ui/filter_bar.h"
#include "ui/report_view.h"

#include <QCheckBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>
#include <functional>

namespace {

// Messages would stop the run; they go to the error stream instead.
class SilentPrompter : public ui::Prompter {
public:
    void showMessage(QWidget*, const QString& text) override { report(text); }
    // Answers every question with Yes, so confirmations never stop the run.
    QMessageBox::StandardButton ask(QWidget*, const QString& text,
                                    QMessageBox::StandardButtons) override {
        report(text);
        return QMessageBox::Yes;
    }
    void showError(QWidget*, const QString& text) override { report(text); }
    // Returns an empty name, so no dialog is shown.
    QString getOpenFileName(QWidget*, const QString&, const QString&, const QString&) override {
        return {};
    }
    // The number of messages and questions seen; main treats any message during the load as a
    // failed load.
    int count = 0;

private:
    void report(const QString& text) {
        ++count;
        std::fprintf(stderr, "ui_bench: message: %s\n", text.toUtf8().constData());
    }
};

void timeIt(const char* what, const std::function<void()>& action) {
    // Pending events run before the timer starts, so earlier work is not charged to this action.
    QCoreApplication::processEvents();
    QElapsedTimer timer;
    timer.start();
    action();
    // handler is the time until action returns; total also includes the events processed after it,
    // such as the repaint.
    const double handler = double(timer.nsecsElapsed()) / 1e6;
    // The repaint that follows belongs to the action as the user sees it.
    QCoreApplication::processEvents();
    const double total = double(timer.nsecsElapsed()) / 1e6;
    std::printf("%-28s %9.1f ms  (handler %.1f ms)\n", what, total, handler);
    std::fflush(stdout);
}

} // namespace

int main(int argc, char** argv) {
    // The offscreen platform is only the default: a platform already set in the environment is
    // kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    ui::Application app(argc, argv);
    SilentPrompter prompter;
    ui::setPrompter(&prompter);

    const QString argument = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
    bool isNumber = false;
    // With no argument the run uses 100,000 generated rows; otherwise toULongLong decides whether
    // the argument is a row count or a file path. A count of 0 is accepted here but fails the load
    // check below.
    std::size_t rows = argument.isEmpty() ? 100000 : argument.toULongLong(&isNumber);
    // The temporary directory, with the generated file in it, is removed when dir goes out of
    // scope at the end of main.
    QTemporaryDir dir;
    QString path = dir.filePath(QStringLiteral("statement.csv"));
    if (!argument.isEmpty() && !isNumber) {
        path = argument;
    } else {
        // A fixed seed keeps the generated statement the same from run to run.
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
    // For a given file the expected count is whatever loaded; for a generated one it must equal
    // ROWS.
    if (!isNumber && !argument.isEmpty())
        rows = form.detailTable().rowCount();
    // Any message shown during the load also counts as a failure, since SilentPrompter only logs
    // it.
    if (form.detailTable().rowCount() != rows || rows == 0 || prompter.count != 0) {
        std::fprintf(stderr, "ui_bench: the statement did not load\n");
        return 1;
    }
    timeIt("tick all", [&] { allItems->setChecked(true); });
    timeIt("untick all", [&] { allItems->setChecked(false); });
    // A row in the middle of the monthly table is selected first, so that the double-click has a
    // selected month.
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

    // Finding: each keystroke in the search field re-filters and repaints the detail table.
    auto* filter = form.findChild<ui::FilterBar*>();
    auto* pages = form.findChild<QTabWidget*>(QStringLiteral("PageControl1"));
    pages->setCurrentIndex(0);
    auto key = [&](Qt::Key code, const QString& text) {
        QKeyEvent press(QEvent::KeyPress, code, Qt::NoModifier, text);
        QCoreApplication::sendEvent(filter->searchField(), &press);
    };
    // Timed apart from the keystrokes; its label marks it as the step that builds the search
    // index.
    timeIt("filter field focus (index)", [&] {
        QFocusEvent focus(QEvent::FocusIn, Qt::MouseFocusReason);
        QCoreApplication::sendEvent(filter->searchField(), &focus);
    });
    const QString typed = QStringLiteral("ﾔﾏﾀﾞ");
    // One key event per character, each carrying its text with Key_unknown, so every keystroke
    // filters once.
    for (int i = 0; i < typed.size(); ++i) {
        const QByteArray label = "filter keystroke " + QByteArray::number(i + 1);
        timeIt(label.constData(), [&] { key(Qt::Key_unknown, typed.mid(i, 1)); });
    }
    std::printf("ui_bench: %d rows match %s\n", detail->model()->rowCount(),
                typed.toUtf8().constData());
    timeIt("filter keystroke backspace", [&] { key(Qt::Key_Backspace, {}); });
    timeIt("filter check the result", [&] {
        form.findChild<QPushButton*>(QStringLiteral("btnFilterCheck1"))->click();
    });
    // After the check button, the ticked rows of the whole table must number exactly the rows
    // still shown.
    std::size_t ticked = 0;
    for (std::size_t r = 0; r < form.detailTable().rowCount(); ++r)
        ticked += form.detailTable().checked(r) ? 1 : 0;
    if (ticked != std::size_t(detail->model()->rowCount())) {
        std::fprintf(stderr, "ui_bench: the check did not tick the rows shown\n");
        return 1;
    }
    pages->setCurrentIndex(0);
    timeIt("filter keystroke clear", [&] { filter->searchField()->clear(); });
    // A paste of the longest text the field takes: words of the statement's own letters, so
    // that each is found in many rows, then a Backspace after it.
    {
        QString pasted;
        const QString words[] = {QStringLiteral("ﾔﾏ"), QStringLiteral("ﾀﾞ"), QStringLiteral("ｶｰﾄﾞ"),
                                 QStringLiteral("1"), QStringLiteral("ﾘ")};
        // Each piece is at most seven characters (a four-character word, up to two extra letters
        // and a space). Appending only while more than eight places remain therefore keeps the
        // text within maxLength.
        for (int i = 0; pasted.size() + 8 < filter->searchField()->maxLength(); ++i)
            pasted += words[i % 5] + QString(i % 3, u'ｱ') + u' ';
        timeIt("filter paste of 32,767 characters", [&] { filter->searchField()->setText(pasted); });
        timeIt("filter backspace after the paste", [&] { key(Qt::Key_Backspace, {}); });
        timeIt("filter clear after the paste", [&] { filter->searchField()->clear(); });
    }
    // After the clear every row must be shown again; rows is either the generated count or the
    // count that loaded.
    if (detail->model()->rowCount() != int(rows)) {
        std::fprintf(stderr, "ui_bench: clearing the filter did not show every row\n");
        return 1;
    }

    // The 内訳 and グラフ pages are built when they come into view.
    auto* breakdown = form.findChild<ui::BreakdownPage*>();
    auto* charts = form.findChild<ui::ChartPage*>();
    timeIt("breakdown by kind", [&] { pages->setCurrentWidget(breakdown); });
    // Switching the breakdown to counterparties times the rebuild of a page that is already
    // visible.
    timeIt("breakdown by counterparty", [&] {
        form.findChild<QRadioButton*>(QStringLiteral("rbBreakdown2"))->setChecked(true);
    });
    timeIt("charts", [&] { pages->setCurrentWidget(charts); });
    return 0;
}
