// Joining several exports of one account from the window: pick the files, read the report,
// save the joined statement and open it like any other. Reading, joining and writing run on a
// thread of their own behind a progress dialog that can stop them.
#include "ui/Unit1.h"

#include "ui/qt_path.h"
#include "shell/join_files.h"
#include "ui/prompter.h"
#include "statement/text.h"
#include "ui/qt_text.h"
#include "ui/widgets.h"

#include <QCheckBox>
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
using ui::toU16;

namespace {

// Runs `work` on another thread while a progress dialog shows `done()` of `total` and offers
// to stop it (through `progress`). Returns false when the user stopped it; passes on what
// `work` threw.
bool runWithProgress(QWidget* parent, const QString& label, std::size_t total,
                     const std::function<std::size_t()>& done, shell::JoinProgress& progress,
                     const std::function<void()>& work) {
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
    QProgressDialog dialog(label, QStringLiteral("中止"), 0, int(std::min<std::size_t>(total, INT32_MAX)), parent);
    dialog.setWindowTitle(ui::ProductTitle);
    dialog.setWindowModality(Qt::WindowModal);
    dialog.setMinimumDuration(0); // modal at once: the window takes no command meanwhile
    dialog.setAutoReset(false);
    dialog.setAutoClose(false);
    QObject::connect(&dialog, &QProgressDialog::canceled, &dialog, [&] {
        progress.cancelled = true;
        dialog.setLabelText(QStringLiteral("中止しています…"));
    });
    QEventLoop loop;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, &loop, [&] {
        if (finished)
            loop.quit();
        else
            dialog.setValue(int(std::min(done(), total)));
    });
    timer.start(50);
    if (!finished)
        loop.exec();
    worker.join();
    if (failure)
        std::rethrow_exception(failure);
    return !progress.cancelled;
}

QString reportText(const statement::JoinResult& result) {
    QString report;
    for (const std::u16string& line : result.reportLines()) {
        if (!report.isEmpty())
            report += u'\n';
        report += toQString(line);
    }
    return report;
}

} // namespace

void TCsvViewerForm::btnJoinCsv1Click() {
    const ui::StatementDocument::Intake intake(*m_document);
    if (!intake)
        return;
    // The downloads are looked for beside the statement on screen, else where a file was
    // last chosen.
    QString start = m_document->hasStatement()
                        ? QFileInfo(ui::toQString(m_document->path())).absolutePath()
                        : m_openDialogFolder;
    if (start.isEmpty())
        start = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
    const QStringList paths = ui::prompter().getOpenFileNames(
        this, QStringLiteral("つなぐ明細を選ぶ"), QDir::toNativeSeparators(start),
        QStringLiteral("CSVファイル (*.csv)"));
    if (paths.isEmpty())
        return;
    const QString folder = QDir::toNativeSeparators(QFileInfo(paths.front()).absolutePath());
    m_openDialogFolder = folder;

    std::vector<shell::NativePath> inputs;
    for (const QString& path : paths)
        inputs.push_back(ui::toNativePath(path));
    shell::JoinProgress reading;
    std::optional<statement::JoinResult> joined;
    if (!runWithProgress(this, QStringLiteral("明細を読んでつないでいます…"), inputs.size(),
                         [&] { return reading.filesRead.load(); }, reading,
                         [&] { joined = statement::joinStatements(shell::readJoinSources(inputs, &reading)); }))
        return;
    const statement::JoinResult& result = *joined;
    if (!result.joined()) {
        showMessage(QStringLiteral("明細をつなげません\n") + toQString(result.message));
        return;
    }

    if (!ui::prompter().confirmJoinReport(
            this, reportText(result),
            QStringLiteral("%1 ファイル → %2 件")
                .arg(paths.size())
                .arg(toQString(statement::formatNumber(std::int64_t(result.rowCount()))))))
        return; // 中止: nothing is written
    if (result.inputLeftOut() &&
        ui::prompter().ask(this, QStringLiteral("読めないファイルを除いてつなぎました。保存しますか？"),
                           QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes)
        return;

    // The book goes beside the folder of downloads it is made from, not among them.
    QString bookFolder = folder;
    if (QDir above(folder); above.cdUp() && QFileInfo(above.absolutePath()).isWritable())
        bookFolder = QDir::toNativeSeparators(above.absolutePath());
    const QString target = ui::prompter().getSaveFileName(
        this, bookFolder, toQString(statement::joinedFileName(result)),
        QStringLiteral("CSVファイル (*.csv)"));
    if (target.isEmpty())
        return;
    if (!ui::toNativePath(target).hasCsvExtension()) { // a system dialog may not ask us first
        showMessage(QStringLiteral("CSVファイルではありません\n") + QFileInfo(target).fileName());
        return;
    }
    std::u16string error;
    bool written = false;
    shell::JoinProgress writing;
    if (!runWithProgress(this, QStringLiteral("つないだ明細を保存しています…"), result.rowCount(),
                         [&] { return writing.rowsWritten.load(); }, writing,
                         [&] { written = shell::writeJoinedStatementFile(result, ui::toNativePath(target), inputs, error, &writing); }))
        return;
    if (!written) {
        showMessage(QStringLiteral("つないだ明細を保存できません\n") + toQString(error));
        return;
    }
    m_openDialogFileName = target;
    loadStatement(ui::toNativePath(target));
}
