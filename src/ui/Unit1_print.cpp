// The main window's print view: the HTML page of the table in front and the column chooser.
#include "ui/Unit1.h"
#include "ui/qt_path.h"
#include "ui/qt_text.h"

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
#include "ui/report_view.h"
#include "ui/shell_open_ui.h"
#include "ui/statement_model.h"
#include "ui/widgets.h"

#include <QCheckBox>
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

} // namespace

void TCsvViewerForm::btnPrintView1Click() {
    const bool monthly = PageControl1->currentWidget() == TabSheet2;
    const bool breakdown = PageControl1->currentWidget() == m_breakdownPage;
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
                                    : breakdown ? m_breakdownPage->table()
                                                : m_document->printedDetail(positions, shown);

    // Without a name from start-up the page goes where start-up falls back to.
    if (TempHtmlFileName1.isEmpty()) {
        TempHtmlFileName1 = QDir::toNativeSeparators(ui::toQString(fallbackPageFileName()));
        TempIconFileName1.clear();
    }
    if (TempIconFileName1.isEmpty())
        TempIconFileName1 =
            ui::toQString(ui::toNativePath(TempHtmlFileName1).withExtension(u".ico"));

    QString reason;
    if (!writeIconFileOnce(TempIconFileName1, reason)) {
        ui::prompter().showError(
            this, ui::exceptionBoxText(QStringLiteral("Cannot create file \"") + TempIconFileName1 +
                                       QStringLiteral("\". ") + reason));
        return;
    }

    printview::PageOptions options;
    options.halfWidth = cbZenToHan1->isChecked();
    options.zenToHan = shell::ZenToHan;
    options.now = localNow();
    options.executableFileName = shell::executablePath().fileName().display();
    // The rows' own statement, not a file asked for later and rejected.
    options.statementFileName = toU16(m_document->rowsName());
    options.computerName = shell::computerName();
    options.userName = shell::userName();
    options.iconPath = TempIconFileName1.toStdU16String();
    // The detail rows and the breakdown follow the filter; the monthly table does not.
    if (!monthly && positions)
        options.filter = printview::FilterNote{toU16(m_filterBar->conditionsText()),
                                               std::int64_t(positions->size()),
                                               std::int64_t(detail.rowCount())};
    if (shell::WriteFailure failure{};
        !writePageFile(TempHtmlFileName1, header, table, options, failure)) {
        const std::u16string reason = shell::writeFailureText(failure);
        showMessage(QStringLiteral("Create HtmlFile Failed, Try Again a little later\n") +
                    TempHtmlFileName1 + (reason.empty() ? QString() : u'\n' + toQString(reason)));
    }

    // Opened even when the write failed: the browser then shows the page of an earlier view.
    // A browser that cannot start is told of too, though the opener learns it only later.
    ui::ShellOpen(this, TempHtmlFileName1, m_pageOpener);
}

void TCsvViewerForm::pmSelectColumn1Click(QWidget* sender) {
    if (!m_form3)
        return;
    // The table under the menu; over the header table the table in front, since the page
    // always shows the header block whole and prints the table in front.
    ui::ReportView* view = nullptr;
    for (QWidget* w = sender; w && !view; w = w->parentWidget()) {
        if (w == ListView1 || w == TabSheet1)
            view = ListView1;
        else if (w == m_breakdownPage)
            view = m_breakdownPage->view();
        else if (w == ListView2 || w == TabSheet2)
            view = ListView2;
        else if (w == ListView0)
            break;
    }
    if (!view)
        view = currentTable();
    ui::StatementModel* model = view->statementModel();
    const std::vector<statement::Column>& columns = model->table().columns();

    m_form3->clearEntries();
    for (const statement::Column& column : columns)
        m_form3->addEntry(toQString(column.caption), column.printTag == 0);
    // The 費目 column is the document's, not the table's.
    const bool category = model->extraColumn() != nullptr;
    if (category)
        m_form3->addEntry(model->extraColumn()->caption, m_document->categoryPrinted());
    m_form3->setWindowTitle(m_document->rowsName());
    if (m_form3->exec() != QDialog::Accepted)
        return;

    model->changeColumns([this](std::vector<statement::Column>& cs) {
        for (std::size_t j = 0; j < cs.size(); ++j)
            cs[j].printTag = m_form3->isTicked(int(j)) ? 0 : -1;
    });
    if (category)
        m_document->setCategoryPrinted(m_form3->isTicked(int(columns.size())));
    btnPrintView1Click();
}
