// The print view: the page written privately and whole, then opened; the column chooser; the
// page's files from start-up to the close.
#include "ui/print_view_feature.h"

#include "printview/page_writer.h"
#include "shell/files.h"
#include "shell/native_path.h"
#include "shell/system_info.h"
#include "shell/temp_files.h"
#include "shell/zen_to_han.h"
#include "statement/text.h"
#include "ui/Unit3.h"
#include "ui/breakdown_page.h"
#include "ui/filter_bar.h"
#include "ui/program_icon.h"
#include "ui/prompter.h"
#include "ui/qt_path.h"
#include "ui/qt_text.h"
#include "ui/shell_open_ui.h"
#include "ui/statement_document.h"
#include "ui/statement_model.h"
#include "ui/widgets.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

using ui::toQString;
using ui::toU16;

namespace {

printview::DateTime localNow() {
    const QDateTime now = QDateTime::currentDateTime();
    const QDate d = now.date();
    const QTime t = now.time();
    return {d.year(), d.month(), d.day(), t.hour(), t.minute(), t.second()};
}

// The icon the page names, written once: an existing file (or link) at the path is left as it
// is, and the new file is created exclusively, so nothing is ever written through a link that
// someone else put in the shared temporary folder. False with the system's reason.
bool writeIconFileOnce(const QString& path, QString& reason) {
    const QFileInfo info(path);
    if (info.exists() || info.isSymLink())
        return true;
    const std::string bytes = ui::programIconIcoBytes();
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
        reason = file.errorString();
        return false;
    }
    if (bytes.empty() || file.write(bytes.data(), qint64(bytes.size())) != qint64(bytes.size()) ||
        !file.flush()) {
        reason = bytes.empty() ? QStringLiteral("The program's icon could not be encoded")
                               : file.errorString();
        // A partial icon is not left behind, so that the next print view tries again.
        file.remove();
        return false;
    }
    file.close();
    return true;
}

// The page replaces the earlier one only once it is complete, so the browser never reads half
// a page; the statement's data stays readable by the user alone (the page's file is made
// private at start-up, and a replaced file keeps its permissions).
bool writePageFile(const QString& path, const statement::Table& header,
                   const statement::Table& table, const printview::PageOptions& options,
                   shell::WriteFailure& failure) {
    // A link in the page's place (in a folder others may write to) is never written through.
    if (QFileInfo(path).isSymLink()) {
        failure = shell::WriteFailure::Other;
        return false;
    }
    shell::AtomicFileWriter file(ui::toNativePath(path));
    printview::writePage(header, table, options,
                         [&](std::string_view bytes) { file.write(bytes); });
    const bool written = file.commit();
    failure = file.failure();
    return written;
}

QString pageNotWipedText(const QString& page, bool removed) {
    return (removed ? QStringLiteral(
                          "印刷用表示の一時ファイルを上書きできませんでした（削除はしました）\n")
                    : QStringLiteral("印刷用表示の一時ファイルを上書き・削除できませんでした\n")) +
           page;
}

} // namespace

namespace ui {

PrintViewFeature::PrintViewFeature(const StatementDocument* document, const FilterBar* filterBar,
                                   const BreakdownPage* breakdown, QWidget* window)
    : QObject(window), m_document(document), m_filterBar(filterBar), m_breakdown(breakdown),
      m_window(window) {}

void PrintViewFeature::show(Page page, bool halfWidth) {
    const bool monthly = page == Page::Monthly;
    const bool breakdown = page == Page::Breakdown;
    // The commands are disabled while nothing can be printed. What is on screen can be: the
    // months a failed file left in place are printed under their own statement's header.
    if (monthly ? !m_document->monthlyPrintable()
                : !m_document->detailPrintable() || (breakdown && !m_document->printable()))
        return;
    const statement::Table& header = m_document->rowsHeader();
    const statement::Table& detail = m_document->detail();
    // While the filter hides rows, the page holds the rows on screen.
    statement::Table shown;
    const std::vector<std::uint32_t>* positions = m_document->detailModel()->shownPositions();
    const statement::Table& table = monthly     ? m_document->monthly()
                                    : breakdown ? m_breakdown->table()
                                                : m_document->printedDetail(positions, shown, m_categoryPrinted);

    // Without a name from start-up the page goes where start-up falls back to.
    if (m_pageFile.isEmpty()) {
        m_pageFile = QDir::toNativeSeparators(ui::toQString(fallbackPageFileName()));
        m_iconFile.clear();
    }
    if (m_iconFile.isEmpty())
        m_iconFile = ui::toQString(ui::toNativePath(m_pageFile).withExtension(u".ico"));

    QString reason;
    if (!writeIconFileOnce(m_iconFile, reason)) {
        ui::prompter().showError(
            m_window, ui::exceptionBoxText(QStringLiteral("Cannot create file \"") + m_iconFile +
                                           QStringLiteral("\". ") + reason));
        return;
    }

    printview::PageOptions options;
    options.halfWidth = halfWidth;
    options.zenToHan = shell::ZenToHan;
    options.now = localNow();
    options.executableFileName = shell::executablePath().fileName().display();
    // The rows' own statement, not a file asked for later and rejected.
    options.statementFileName = toU16(m_document->rowsName());
    options.computerName = shell::computerName();
    options.userName = shell::userName();
    options.iconPath = m_iconFile.toStdU16String();
    // The detail rows and the breakdown follow the filter; the monthly table does not.
    if (!monthly && positions)
        options.filter =
            printview::FilterNote{toU16(m_filterBar->conditionsText()),
                                  std::int64_t(positions->size()), std::int64_t(detail.rowCount())};
    if (shell::WriteFailure failure{};
        !writePageFile(m_pageFile, header, table, options, failure)) {
        const std::u16string reason = shell::writeFailureText(failure);
        ui::prompter().showMessage(
            m_window, QStringLiteral("Create HtmlFile Failed, Try Again a little later\n") +
                          m_pageFile + (reason.empty() ? QString() : u'\n' + toQString(reason)));
    }

    // Opened even when the write failed: the browser then shows the page of an earlier view.
    // A browser that cannot start is told of too, though the opener learns it only later.
    ui::ShellOpen(m_window, m_pageFile, m_pageOpener);
}

bool PrintViewFeature::chooseColumns(StatementModel* model) {
    if (!m_form3)
        return false;
    const std::vector<statement::Column>& columns = model->table().columns();

    m_form3->clearEntries();
    for (const statement::Column& column : columns)
        m_form3->addEntry(toQString(column.caption), column.printTag == 0);
    // The 費目 column is the document's, not the table's.
    const bool category = model->extraColumn() != nullptr;
    if (category)
        m_form3->addEntry(model->extraColumn()->caption, m_categoryPrinted);
    m_form3->setWindowTitle(m_document->rowsName());
    if (m_form3->exec() != QDialog::Accepted)
        return false;

    model->changeColumns([this](std::vector<statement::Column>& cs) {
        for (std::size_t j = 0; j < cs.size(); ++j)
            cs[j].printTag = m_form3->isTicked(int(j)) ? 0 : -1;
    });
    if (category)
        m_categoryPrinted = m_form3->isTicked(int(columns.size()));
    return true;
}

shell::NativePath PrintViewFeature::fallbackPageFileName() {
    return shell::tempFolder() /
           (shell::baseNameWithoutExtension(shell::executablePath()) + u".html");
}

void PrintViewFeature::makePageFileNames() {
    const shell::NativePath fallback = fallbackPageFileName();
    shell::NativePath page = fallback;
    if (const std::optional<shell::NativePath> made = shell::createTempFile()) {
        page = made->withExtension(u".html");
        // The new file keeps its .tmp name when it cannot take the page's name.
        if (!shell::renameNoReplace(*made, page))
            page = fallback;
    }
    m_pageFile = ui::toQString(page);
    m_iconFile = ui::toQString(page.withExtension(u".ico"));

    // A run that ends without closing the window (a second argument, a session killed) still
    // takes its temporary files with it.
    connect(this, &QObject::destroyed, [page, icon = page.withExtension(u".ico")] {
        shell::wipeAndDeleteFile(page);
        shell::deleteFileQuietly(icon);
    });
}

void PrintViewFeature::removePageFiles(bool quiet) {
    if (!m_pageFile.isEmpty()) {
        const shell::WipeOutcome wiped = shell::wipeAndDelete(ui::toNativePath(m_pageFile));
        if (!wiped.wiped && !quiet)
            ui::prompter().showMessage(m_window, pageNotWipedText(m_pageFile, wiped.removed));
    }
    if (!m_iconFile.isEmpty())
        shell::deleteFileQuietly(ui::toNativePath(m_iconFile));
}

} // namespace ui
