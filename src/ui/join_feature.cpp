// The join: the files chosen, read and joined, the report confirmed, the joined statement saved.
#include "ui/join_feature.h"

#include "shell/join_files.h"
#include "statement/text.h"
#include "ui/prompter.h"
#include "ui/qt_path.h"
#include "ui/qt_text.h"
#include "ui/statement_document.h"
#include "ui/widgets.h"

#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QProgressDialog>
#include <QStandardPaths>
#include <QTimer>

#include <atomic>
#include <exception>
#include <functional>
#include <optional>
#include <thread>

using ui::toQString;

namespace {

// Runs `work` on another thread while a progress dialog shows `done()` of `total` and offers
// to stop it (through `progress`). Returns false when the user stopped it; passes on what
// `work` threw.
bool runWithProgress(QWidget* parent, const QString& label, std::size_t total,
                     const std::function<std::size_t()>& done, shell::JoinProgress& progress,
                     const std::function<void()>& work) {
    // Set by the worker as its last step and polled by the timer on the GUI thread. `failure` is
    // read only after the join.
    std::atomic<bool> finished{false};
    std::exception_ptr failure;
    std::thread worker([&] {
        try {
            work();
        } catch (...) {
            failure = std::current_exception();
        }
        finished = true;
    });
    // QProgressDialog counts in int, so its maximum is capped at INT32_MAX. Three files give a
    // range of 0 to 3.
    QProgressDialog dialog(label, QStringLiteral("中止"), 0,
                           int(std::min<std::size_t>(total, INT32_MAX)), parent);
    dialog.setWindowTitle(ui::ProductTitle);
    dialog.setWindowModality(Qt::WindowModal);
    dialog.setMinimumDuration(0); // modal at once: the window takes no command meanwhile
    // Without these two settings, reaching the maximum would reset or close the dialog while the
    // worker still runs.
    dialog.setAutoReset(false);
    dialog.setAutoClose(false);
    // Stopping only raises the flag that the work was handed. The dialog stays up until the worker
    // returns.
    QObject::connect(&dialog, &QProgressDialog::canceled, &dialog, [&] {
        progress.cancelled = true;
        dialog.setLabelText(QStringLiteral("中止しています…"));
    });
    QEventLoop loop;
    QTimer timer;
    // Every 50 ms the timer either ends the loop once the worker is done or shows its count,
    // clamped to `total`.
    QObject::connect(&timer, &QTimer::timeout, &loop, [&] {
        if (finished)
            loop.quit();
        else
            dialog.setValue(int(std::min(done(), total)));
    });
    timer.start(50);
    // Work that finished before this point needs no loop at all.
    if (!finished)
        loop.exec();
    // The join comes before `failure` is read, and before the thread object is destroyed.
    worker.join();
    if (failure)
        std::rethrow_exception(failure);
    // A stop returns false even when the work ran to its end before the flag was seen.
    return !progress.cancelled;
}

QString reportText(const statement::JoinResult& result) {
    QString report;
    // The lines are joined by newlines, with none after the last. No lines give an empty report.
    for (const std::u16string& line : result.reportLines()) {
        if (!report.isEmpty())
            report += u'\n';
        report += toQString(line);
    }
    return report;
}

} // namespace

namespace ui {

JoinFeature::JoinFeature(const StatementDocument* document, QWidget* window)
    : QObject(window), m_document(document), m_window(window) {}

JoinFeature::Outcome JoinFeature::run(const QString& lastFolder) {
    Outcome outcome;
    // The downloads are looked for beside the statement on screen, else where a file was
    // last chosen.
    QString start =
        m_document->hasStatement() ? ui::absoluteFolderOf(m_document->path()) : lastFolder;
    // When there is no statement and no last folder, the dialog starts on the desktop.
    if (start.isEmpty())
        start = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
    const QStringList paths = ui::prompter().getOpenFileNames(
        m_window, QStringLiteral("つなぐ明細を選ぶ"), QDir::toNativeSeparators(start),
        QStringLiteral("CSVファイル (*.csv)"));
    if (paths.isEmpty())
        return outcome;
    const QString folder = QDir::toNativeSeparators(QFileInfo(paths.front()).absolutePath());
    // The folder is set before any later step can stop, so the caller learns it even when nothing
    // is saved.
    outcome.folder = folder;

    std::vector<shell::NativePath> inputs;
    for (const QString& path : paths)
        inputs.push_back(ui::toNativePath(path));
    shell::JoinProgress reading;
    std::optional<statement::JoinResult> joined;
    // An exception from reading or joining leaves run through runWithProgress. A stop returns
    // before `joined` is used.
    if (!runWithProgress(
            m_window, QStringLiteral("明細を読んでつないでいます…"), inputs.size(),
            [&] { return reading.filesRead.load(); }, reading,
            [&] { joined = statement::joinStatements(shell::readJoinSources(inputs, &reading)); }))
        return outcome;
    // `joined` holds a value here because the work returned normally.
    const statement::JoinResult& result = *joined;
    if (!result.joined()) {
        ui::prompter().showMessage(m_window, QStringLiteral("明細をつなげません\n") +
                                                 toQString(result.message));
        return outcome;
    }

    if (!ui::prompter().confirmJoinReport(
            m_window, reportText(result),
            QStringLiteral("%1 ファイル → %2 件")
                .arg(paths.size())
                .arg(toQString(statement::formatNumber(std::int64_t(result.rowCount()))))))
        return outcome; // 中止: nothing is written
    // A join that left some input out is saved only after a Yes. Any other answer stops with
    // nothing written.
    if (result.inputLeftOut() &&
        ui::prompter().ask(m_window,
                           QStringLiteral("読めないファイルを除いてつなぎました。保存しますか？"),
                           QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes)
        return outcome;

    // The book goes beside the folder of downloads it is made from, not among them.
    QString bookFolder = folder;
    // The parent is proposed only when cdUp succeeds and the parent is writable. For files in
    // .../a/downloads, the save dialog opens in .../a.
    if (QDir above(folder); above.cdUp() && QFileInfo(above.absolutePath()).isWritable())
        bookFolder = QDir::toNativeSeparators(above.absolutePath());
    const QString target = ui::prompter().getSaveFileName(
        m_window, bookFolder, toQString(statement::joinedFileName(result)),
        QStringLiteral("CSVファイル (*.csv)"));
    if (target.isEmpty())
        return outcome;
    const shell::NativePath targetPath = ui::toNativePath(target);
    if (!targetPath.hasCsvExtension()) { // a system dialog may not ask us first
        ui::prompter().showMessage(m_window, QStringLiteral("CSVファイルではありません\n") +
                                                 QFileInfo(target).fileName());
        return outcome;
    }
    std::u16string error;
    bool written = false;
    shell::JoinProgress writing;
    // The count shown is the rows written so far, out of the joined row count. A stop here leaves
    // `saved` empty.
    if (!runWithProgress(
            m_window, QStringLiteral("つないだ明細を保存しています…"), result.rowCount(),
            [&] { return writing.rowsWritten.load(); }, writing,
            [&] {
                written =
                    shell::writeJoinedStatementFile(result, targetPath, inputs, error, &writing);
            }))
        return outcome;
    if (!written) {
        ui::prompter().showMessage(m_window, QStringLiteral("つないだ明細を保存できません\n") +
                                                 toQString(error));
        return outcome;
    }
    // Only a completed write fills `saved`.
    outcome.saved = target;
    return outcome;
}

} // namespace ui
