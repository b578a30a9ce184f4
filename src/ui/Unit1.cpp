/*
 * Builds and runs the main window of a statement CSV viewer. createControls builds the settings,
 * view and help pages, the status bar clock and file panels, and connects table clicks, header
 * clicks and document signals to handlers. FormCreate then reads the settings, defines the three
 * tables' columns and loads any file named on the command line. The command line, the open dialog
 * and drag and drop each hold a StatementDocument::Intake before loadStatement asks the document
 * to load. The detail table's ticks are state shared by the all-items box, the monthly table's
 * double-click, the row selection and the totals line. The chosen caption words are kept in
 * CaptionIn1 and CaptionOut1 and passed to the filter bar, the breakdown and chart pages and the
 * money columns.
 */
#include "ui/Unit1.h"
#include "ui/qt_path.h"
#include "ui/qt_text.h"

#include "shell/native_path.h"
#include "shell/shortcut.h"
#include "statement/columns.h"
#include "statement/loader.h"
#include "statement/summary.h"
#include "statement/text.h"
#include "statement/totals.h"
#include "ui/application.h"
#include "ui/breakdown_page.h"
#include "ui/chart_page.h"
#include "ui/column_widths.h"
#include "ui/filter_bar.h"
#include "ui/prompter.h"
#include "ui/report_view.h"
#include "ui/shell_open_ui.h"
#include "ui/statement_model.h"
#include "ui/statement_warning.h"
#include "ui/theme.h"
#include "ui/widgets.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QMimeData>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QShowEvent>
#include <QStatusBar>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <optional>

using ui::toQString;
using ui::toU16;

namespace {

using statement::Alignment;

// The clock panel's smallest width; createControls widens it to fit the clock text in the current
// font. The file panel keeps its fixed width.
constexpr int StatusClockWidth = 120;
constexpr int StatusFileWidth = 500;
// Fixed heights of the header panel above the tables and of the button bars below them; both bars
// use Panel2Height.
constexpr int Panel1Height = 66;
constexpr int Panel2Height = 30;

// The name shown for a path, on one line: bytes of a name that are no text show as U+FFFD,
// control characters as visible marks.
QString fileNameOf(const shell::NativePath& path) {
    return ui::oneLine(ui::displayText(path.fileName()));
}

// Sets a flag for the lifetime of a scope.
class FlagGuard {
public:
    // The destructor writes false rather than the earlier value. showOuterPage uses this guard so
    // that the page-change handler can tell a switch made by the program from one made by the
    // user.
    explicit FlagGuard(bool& flag) : m_flag(flag) { m_flag = true; }
    ~FlagGuard() { m_flag = false; }
    FlagGuard(const FlagGuard&) = delete;
    FlagGuard& operator=(const FlagGuard&) = delete;

private:
    bool& m_flag;
};

// Painting of a table stays off until the scope ends, however it ends.
class SuspendedPainting {
public:
    // resume can end the pause early; the destructor's later call only enables updates again.
    explicit SuspendedPainting(QWidget* widget) : m_widget(widget) {
        m_widget->setUpdatesEnabled(false);
    }
    ~SuspendedPainting() { resume(); }
    void resume() { m_widget->setUpdatesEnabled(true); }
    SuspendedPainting(const SuspendedPainting&) = delete;
    SuspendedPainting& operator=(const SuspendedPainting&) = delete;

private:
    QWidget* m_widget;
};

// Fields other than the caption and the alignment keep Column's defaults.
statement::Column makeColumn(const std::u16string& caption, Alignment alignment) {
    statement::Column column;
    column.caption = caption;
    column.alignment = alignment;
    return column;
}

// All or nothing: the list is empty when the data has no URLs or when any URL is not a local file,
// so a drop mixing local and other items is refused as a whole.
QStringList localFiles(const QMimeData* mime) {
    QStringList paths;
    if (!mime || !mime->hasUrls())
        return paths;
    for (const QUrl& url : mime->urls()) {
        if (!url.isLocalFile())
            return {};
        QString path = url.toLocalFile();
        // A name whose bytes are no UTF-8 text keeps them percent-encoded in the address; it is
        // taken from there byte for byte rather than with replacement characters.
        if (path.contains(QChar::ReplacementCharacter) && url.host().isEmpty())
            path = ui::toQString(shell::NativePath::fromFilesystem(std::filesystem::path(
                QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1())
                    .toStdString())));
        // Paths are handed on with the platform's separators, as the open dialog's are.
        paths.append(QDir::toNativeSeparators(path));
    }
    return paths;
}

} // namespace

// The document is created before the controls, because createControls binds each table to one of
// its models.
TCsvViewerForm::TCsvViewerForm(std::vector<std::u16string> arguments, QWidget* parent)
    : QMainWindow(parent) {
    setObjectName(QStringLiteral("CsvViewerForm"));
    setFont(ui::windowFont());
    m_document = new ui::StatementDocument(this);
    createControls();
    // The middle three fifths of the screen until the settings give the window its place.
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        // A 1920 × 1040 work area at the origin gives the rectangle 384, 208, 1152 × 624.
        setGeometry(area.x() + area.width() / 5, area.y() + area.height() / 5, area.width() * 3 / 5,
                    area.height() * 3 / 5);
    }
    FormCreate(arguments);
}

// The document and every control have this window as their Qt parent and are deleted with it.
TCsvViewerForm::~TCsvViewerForm() = default;

// ---------------------------------------------------------------------------------------------
// Start-up

void TCsvViewerForm::FormCreate(const std::vector<std::u16string>& arguments) {
    // The title is the program's own (message boxes carry it too); it is not made Qt's display
    // name, which Qt would append to the caption of every dialog.
    setWindowTitle(ui::ProductTitle);
    // The caption changes whenever the document's tables do, so it always names the statement on
    // screen.
    connect(m_document, &ui::StatementDocument::tablesChanged, this,
            &TCsvViewerForm::updateWindowTitle);

    // Fills the clock at once rather than leaving the panel empty until the timer's first tick.
    Timer1Timer();

    // The window opens on the view page with its detail tab in front.
    PageControl0->setCurrentWidget(tsListView1);
    PageControl1->setCurrentWidget(TabSheet1);

    // The settings are read before the columns are built, because buildTableColumns takes its
    // stored widths and DPI from them. When no POSITION section was stored, the window grows to
    // fit its tables on first show.
    readSettingsStep();
    buildTableColumns();
    m_growOnFirstShow = !m_startupSettings.hasSection(u"POSITION");
    m_startupSettings.clear(); // the widths were the last values it held

    // A command-line load that sets m_startupAborted skips the rest of start-up, including the
    // option handlers and the acceptance of drops.
    handleCommandLine(arguments);
    if (m_startupAborted)
        return;

    // Applies the wording and alignment choices to the columns even when no file was loaded.
    rbCaption1Click();
    rbalLeft1Click();
    ListBox1Click();

    m_printView->makePageFileNames();

    // Drops are accepted only once start-up has finished.
    setAcceptDrops(true);
}

void TCsvViewerForm::growFirstWindow() {
    // Three fifths of the work area hold the tables at 100 % display scaling; at a higher one
    // the columns would run behind a scroll bar, the header table lose its last columns and
    // the detail table show a few rows. The first window then grows, within the work area, to
    // what the tables ask for and ten detail rows. Measured once the window has laid out its
    // controls, as it is first shown.
    const QScreen* screen = QGuiApplication::primaryScreen();
    // A maximised, minimised or full-screen window is left as it is.
    if (!screen || windowState() != Qt::WindowNoState)
        return;
    // wider is the largest amount by which a table's size hint exceeds its present width; it stays
    // at or below zero when both tables already fit.
    int wider = 0;
    const ui::ReportView* views[] = {ListView0, ListView1};
    for (const ui::ReportView* view : views)
        wider = std::max(wider, view->sizeHint().width() - view->width());
    const int rows = 10;
    // A 24 px header, 10 rows of 20 px, two 1 px frame edges and a 17 px scroll bar need 243 px; a
    // detail table 180 px tall then gives taller = 63.
    const int wanted = ListView1->horizontalHeader()->height() + rows * ListView1->rowHeight() +
                       2 * ListView1->frameWidth() +
                       style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, ListView1);
    const int taller = std::max(0, wanted - ListView1->height());
    if (wider <= 0 && taller == 0)
        return;
    const QRect area = screen->availableGeometry();
    // setGeometry places the client area, so the title bar's height is kept free above it inside
    // the work area.
    const QMargins frame(0, style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, this), 0, 0);
    const QSize grown = (size() + QSize(std::max(wider, 0), taller))
                            .boundedTo(area.size() - QSize(0, frame.top()));
    // The grown size is centred in the work area below the room kept for the title bar.
    QRect placed = QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, grown,
                                       area.marginsRemoved(frame));
    setGeometry(placed);
}

// Sets the captions and alignments of the header, detail and monthly tables, then gives each
// column the width stored in the settings, if there is one.
void TCsvViewerForm::buildTableColumns() {
    struct TableColumns {
        ui::ReportView* view;
        ui::StatementModel* model;
        std::vector<statement::Column> columns;
    };
    std::vector<statement::Column> header = {makeColumn(u"現在高", Alignment::Left),
                                             makeColumn(u"出力日時", Alignment::Center),
                                             makeColumn(u"お客さま口座番号", Alignment::Center),
                                             makeColumn(u"照会対象", Alignment::Center),
                                             makeColumn(u"日付指定", Alignment::Center),
                                             makeColumn(u"明細件数", Alignment::Center)};
    std::vector<statement::Column> detail = {makeColumn(u"取引日", Alignment::Left),
                                             makeColumn(u"入出金明細ID", Alignment::Left),
                                             makeColumn(u"受入金額（円）", Alignment::Right),
                                             makeColumn(u"払出金額（円）", Alignment::Right),
                                             makeColumn(u"詳細１", Alignment::Left),
                                             makeColumn(u"詳細２", Alignment::Left),
                                             makeColumn(u"現在（貸付）高", Alignment::Right)};
    std::vector<statement::Column> monthly;
    // In the monthly table only the first column, the month caption, is left-aligned; the count
    // and amount columns are right-aligned.
    for (const std::u16string& caption : statement::monthlyCaptions())
        monthly.push_back(
            makeColumn(caption, monthly.empty() ? Alignment::Left : Alignment::Right));

    TableColumns tables[] = {{ListView0, m_document->headerModel(), std::move(header)},
                             {ListView1, m_document->detailModel(), std::move(detail)},
                             {ListView2, m_document->monthlyModel(), std::move(monthly)}};
    // t is the table number passed to storedColumnWidth, so the order header, detail, monthly
    // decides which stored widths each table receives. Even widths are requested first and stay
    // for any column without a stored width, where storedColumnWidth returns a negative value.
    for (int t = 0; t < 3; ++t) {
        TableColumns& table = tables[t];
        table.model->setColumns(std::move(table.columns));
        table.view->requestEvenColumnWidths();
        const int count = table.model->columnCount();
        for (int c = 0; c < count; ++c)
            if (const int width = storedColumnWidth(t, c); width >= 0)
                table.view->setColumnWidthNow(c, width);
        // Widths from another display scaling keep their shares, but the window may not have
        // kept its size against the text (the work area is as large as it is). The header
        // table's follow its texts at every load.
        if (m_storedDpi != currentDpi() && table.view != ListView0)
            table.view->fitColumnsToClientOnce();
    }
}

void TCsvViewerForm::handleCommandLine(const std::vector<std::u16string>& arguments) {
    // Two or more arguments bring the message and set m_terminateRequested, yet the code goes on
    // to load the first argument.
    if (arguments.size() >= 2) {
        showMessage(QStringLiteral("複数ファイルは受取れません (ドラッグ＆ドロップ数=%1)")
                        .arg(arguments.size()));
        m_terminateRequested = true;
    }
    // With no argument, or an empty first one, the window starts without a statement.
    if (arguments.empty() || arguments.front().empty())
        return;
    LoadCsvFile(resolveIfShortcut(shell::NativePath::fromText(arguments.front())));
    if (m_startupAborted)
        return;
    // Enabled after any command-line load that did not abort start-up, whatever its row count.
    cbAllItems1->setEnabled(true);
}

shell::NativePath TCsvViewerForm::resolveIfShortcut(const shell::NativePath& path) {
    // Every path, whatever its name: a symbolic link or a desktop entry need not say what it is.
    return shell::ResolveShortcut(path);
}

// ---------------------------------------------------------------------------------------------
// The statement loader

int TCsvViewerForm::listViewSortCol1() const { return m_document->detailSortState(); }
// The sort states and the tables belong to the document; these accessors only forward to it.
int TCsvViewerForm::listViewSortCol2() const { return m_document->monthlySortState(); }
const statement::Table& TCsvViewerForm::headerTable() const { return m_document->header(); }
const statement::Table& TCsvViewerForm::detailTable() const { return m_document->detail(); }
const statement::Table& TCsvViewerForm::monthlyTable() const { return m_document->monthly(); }

void TCsvViewerForm::LoadCsvFile(const shell::NativePath& path) {
    // A request that arrives while a file is being read (through the pending events the load
    // processes) is dropped rather than started inside the first.
    const ui::StatementDocument::Intake intake(*m_document);
    // Intake tests false while another intake is active; it stays held until loadStatement
    // returns.
    if (!intake)
        return;
    loadStatement(path);
}

void TCsvViewerForm::loadStatement(const shell::NativePath& path) {
    ui::BusyCursor busy(this);
    // The print button stays off during the load and is enabled again according to the outcome.
    btnPrintView1->setEnabled(false);
    // The name is recorded even for a file that is refused or fails to load.
    CsvFileName1 = path;

    const QString name = fileNameOf(path);
    if (!path.hasCsvExtension()) {
        btnPrintView1->setEnabled(m_document->detailPrintable()); // nothing changed on screen
        // A hidden window means the command-line load at start-up: the message differs and
        // m_startupAborted makes FormCreate stop.
        if (!isVisible()) {
            showMessage(QStringLiteral("CSVファイルではないので起動できません\n") + name);
            m_startupAborted = true;
            return;
        }
        showMessage(toQString(shell::StatementOutcome::notCsv().message(toU16(name))));
        return;
    }

    // The status bar names the file before the read, so it is shown while the busy cursor is up.
    setStatusFileName(name);
    shell::StatementOutcome outcome;
    {
        // A long statement fills without being painted row by row.
        SuspendedPainting suspended(ListView1);
        outcome = m_document->load(path, name);
    }
    // The painting pause has ended by now, so the table is repainted before any message box opens.
    if (!outcome.ok()) {
        // Rows left on screen from the statement before can still be printed; the new header
        // captions follow the wording as a loaded file's do.
        btnPrintView1->setEnabled(m_document->detailPrintable());
        btnPrintView2->setEnabled(m_document->monthlyPrintable());
        rbCaption1Click();
        // The normal cursor comes back before a message box so that it does not stay busy while
        // the box waits.
        busy.restore();
        showLoadFailure(outcome, name, path);
        return;
    }
    statementLoaded();
    busy.restore();
    // The header table's widths follow its texts after every successful load.
    pmWidthAdjust1Click(ListView0);
    btnPrintView2->setEnabled(true);
    PageControl1->setCurrentWidget(TabSheet1);
    // The all-items box is enabled only when the detail table has rows to tick.
    if (m_document->detail().rowCount() > 0)
        cbAllItems1->setEnabled(true);
}

void TCsvViewerForm::showLoadFailure(const shell::StatementOutcome& outcome, const QString& name,
                                     const shell::NativePath& path) {
    const QString message = toQString(outcome.message(toU16(name)));
    // Only layout failures offer other programs, with the reason as the box's details; any other
    // failure gets a plain message.
    if (outcome.notLayout())
        // One text for every layout failure; where and why goes to the box's details. The
        // file may well be some other CSV file: it can go on to a program that opens it.
        ui::OfferOtherPrograms(this, message, toQString(outcome.reason()), toQString(path));
    else
        showMessage(message);
}

// Reapplies the chosen wording and alignment over the captions the file brought, and shows the
// detail row count on the all-items box.
void TCsvViewerForm::statementLoaded() {
    rbCaption1Click();
    rbalLeft1Click();
    cbAllItems1->setText(QStringLiteral("全明細 (%1)")
                             .arg(toQString(statement::formatNumber(
                                 std::int64_t(m_document->detail().rowCount())))));
    setStatusFileName(m_document->name());
    btnPrintView1->setEnabled(true);
    showFirstOrLastRows();
}

void TCsvViewerForm::showFirstOrLastRows() {
    // Whatever the previous statement's scroll position was.
    const bool last = rbShowBottom1->isChecked();
    // Both the detail and the monthly tables are handled: an empty table or the top option scrolls
    // to the top; otherwise, with 250 rows, row 249 is scrolled into view and made current.
    for (ui::ReportView* view : {static_cast<ui::ReportView*>(ListView1), ListView2}) {
        const int rows = view->statementModel()->rowCount();
        if (!last || rows == 0) {
            view->scrollToTop();
            continue;
        }
        view->scrollRowIntoView(rows - 1);
        if (view == ListView1)
            ListView1->setFocusedRow(rows - 1);
        else
            ListView2->selectionModel()->setCurrentIndex(
                ListView2->statementModel()->index(rows - 1, 0),
                QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    }
}

void TCsvViewerForm::BuildMonthlySummary() {
    // Rebuilds the monthly table from the document and enables its print button.
    m_document->rebuildMonthlySummary();
    btnPrintView2->setEnabled(true);
}

// ---------------------------------------------------------------------------------------------
// File intake

void TCsvViewerForm::btnOpenFile1Click() {
    // Refused while another file is being taken in, like the other intake routes.
    const ui::StatementDocument::Intake intake(*m_document);
    if (!intake)
        return;
    // The first use starts at the desktop with no name; later uses start in the folder of the file
    // last chosen, with that file preset.
    if (m_openDialogFolder.isEmpty()) {
        m_openDialogFolder = desktopFolder();
        m_openDialogFileName.clear();
    }
    const QString chosen = ui::prompter().getOpenFileName(
        this, m_openDialogFolder, m_openDialogFileName, QStringLiteral("CSVファイル (*.csv)"));
    // A cancelled dialog returns an empty name and leaves everything as it was.
    if (chosen.isEmpty())
        return;
    // The chosen file is loaded as chosen; unlike the command line and drops, it does not pass
    // through resolveIfShortcut.
    const shell::NativePath path = ui::toNativePath(chosen);
    CsvFileName1 = path;
    m_openDialogFolder = QDir::toNativeSeparators(QFileInfo(chosen).absolutePath());
    m_openDialogFileName = chosen;
    loadStatement(path);
}

void TCsvViewerForm::WMDropFiles(const QStringList& paths) {
    // An empty list does nothing and does not take an Intake.
    if (paths.isEmpty())
        return;
    const ui::StatementDocument::Intake intake(*m_document);
    if (!intake)
        return;
    // Goes through showOuterPage, so PageControl0Change does not run for this switch.
    showOuterPage(PageControl0->indexOf(tsListView1));
    // A drop of several files names their count in a message and loads none of them.
    if (paths.size() > 1) {
        showMessage(QStringLiteral("複数ファイルは受取れません (ドラッグ＆ドロップ数=%1)")
                        .arg(paths.size()));
        QCoreApplication::processEvents();
        return;
    }
    // Pending events, such as painting the page just switched to, run while the Intake is held, so
    // a further drop arriving now is refused.
    QCoreApplication::processEvents();
    loadStatement(resolveIfShortcut(ui::toNativePath(paths.front())));
}

void TCsvViewerForm::dragEnterEvent(QDragEnterEvent* event) {
    // A drop of several local files is accepted here and refused with a message in WMDropFiles.
    if (!localFiles(event->mimeData()).isEmpty())
        event->acceptProposedAction();
}

void TCsvViewerForm::dragMoveEvent(QDragMoveEvent* event) {
    if (!localFiles(event->mimeData()).isEmpty())
        event->acceptProposedAction();
}

void TCsvViewerForm::dropEvent(QDropEvent* event) {
    const QStringList paths = localFiles(event->mimeData());
    if (paths.isEmpty())
        return;
    // The captured list is a copy, so it outlives the event.
    event->acceptProposedAction();
    // Handled once the drop itself is over, so that the source is not kept waiting while a
    // message box is open.
    QMetaObject::invokeMethod(
        this, [this, paths] { WMDropFiles(paths); }, Qt::QueuedConnection);
}

// ---------------------------------------------------------------------------------------------
// Ticks and totals

bool TCsvViewerForm::detailOnScreen() const {
    // True only when the window is visible, the view page is in front and the detail tab is
    // current.
    return isVisible() && PageControl0->currentWidget() == tsListView1 &&
           PageControl1->currentWidget() == TabSheet1;
}

void TCsvViewerForm::ListView1ItemChecked() {
    // While the detail table is out of sight the work is skipped; showEvent and the page-change
    // handlers call this again when it comes into view.
    if (!detailOnScreen())
        return;
    applyTickSelection();
    // The totals line uses the caption words currently chosen, so a change of wording relabels it.
    const statement::CaptionWords words{toU16(CaptionIn1), toU16(CaptionOut1)};
    m_totalsLine->setText(toQString(
        statement::totalsLine(statement::computeCheckedTotals(m_document->detail()), words)));
}

// Turns every run of consecutive ticked rows into one selection range across all columns: ticks on
// rows 2, 3, 4 and 7 give the ranges 2–4 and 7–7.
void TCsvViewerForm::applyTickSelection() {
    const ui::StatementModel* model = m_document->detailModel();
    QItemSelection selection;
    const int rows = model->rowCount();
    const int lastColumn = model->columnCount() - 1;
    for (int r = 0; r < rows;) {
        if (!model->ticked(r)) {
            ++r;
            continue;
        }
        int end = r;
        while (end + 1 < rows && model->ticked(end + 1))
            ++end;
        selection.append(
            QItemSelectionRange(model->index(r, 0), model->index(end, lastColumn)));
        r = end + 1;
    }
    QItemSelectionModel* selected = ListView1->selectionModel();
    // Qt compares the old and new selection range against range; when both hold many ranges
    // that comparison costs more than starting from an empty selection.
    constexpr qsizetype ManyComparisons = 4096;
    // Example: 100 old ranges against 50 new ones make 5000 comparisons, more than 4096, so the
    // old selection is cleared first.
    if (selected->selection().size() * selection.size() > ManyComparisons)
        selected->clearSelection();
    selected->select(selection, QItemSelectionModel::ClearAndSelect);
}

void TCsvViewerForm::cbAllItems1Click(bool checked) {
    // Ticks every detail row when checked and clears every tick when unchecked.
    m_document->detailModel()->setAllTicks(checked);
}

void TCsvViewerForm::ListView1Click(const QModelIndex& index) {
    if (!index.isValid())
        return;
    ui::StatementModel* model = m_document->detailModel();
    // A click anywhere in a row flips that row's tick.
    model->setTick(index.row(), !model->ticked(index.row()));
}

void TCsvViewerForm::ListView2DblClick() {
    // Only the first selected row is used.
    const QModelIndexList selected = ListView2->selectionModel()->selectedRows();
    if (selected.isEmpty())
        return;
    const auto row = std::size_t(selected.front().row());
    // A month no row covers has nothing to tick.
    const statement::MonthlyRowKind kind = statement::monthlyRowKind(m_document->monthly(), row);
    if (kind == statement::MonthlyRowKind::Uncovered)
        return;
    const statement::CellText caption = m_document->monthly().caption(row);
    std::optional<std::size_t> first;
    // Any row that is neither uncovered nor a month ticks the whole statement through the
    // all-items box.
    if (kind != statement::MonthlyRowKind::Month) {
        cbAllItems1->setChecked(true);
    } else {
        const std::u16string month = statement::monthKey(caption).str();
        // When the box was checked, unchecking it clears every tick through cbAllItems1Click
        // before the month's rows are ticked; first receives the index of the first row checkMonth
        // ticks.
        cbAllItems1->setChecked(false);
        m_document->detailModel()->changeTicks(
            [&](statement::Table& t) { first = statement::checkMonth(t, month); });
    }
    showTickedDetail(first);
}

void TCsvViewerForm::showTickedDetail(std::optional<std::size_t> first) {
    // Already on the detail tab, the totals are refreshed here; otherwise the tab switch refreshes
    // them through PageControl1Change.
    if (PageControl1->currentWidget() == TabSheet1)
        ListView1ItemChecked();
    else
        PageControl1->setCurrentWidget(TabSheet1);
    // A row the filter hides has no place on screen to scroll to.
    if (first)
        if (const int row = m_document->detailModel()->modelRow(*first); row >= 0)
            ListView1->scrollRowToTop(row);
}

// ---------------------------------------------------------------------------------------------
// Sorting

void TCsvViewerForm::ListView1ColumnClick(int column) {
    // The ticks give the selection back after the sort; remapping it row by row would cost more.
    ListView1->selectionModel()->clearSelection();
    m_document->sortDetail(column);
    // The selection is rebuilt from the ticks at their rows' new positions.
    applyTickSelection();
}

void TCsvViewerForm::ListView2ColumnClick(int column) {
    // The monthly table has no ticks, so there is no selection to rebuild.
    m_document->sortMonthly(column);
}

// ---------------------------------------------------------------------------------------------
// Display options

void TCsvViewerForm::rbCaption1Click() {
    // The first option chooses the InOut wording; the second, DepositWithdrawal.
    const statement::CaptionWords words =
        statement::captionWords(rbCaption1->isChecked() ? statement::Wording::InOut
                                                        : statement::Wording::DepositWithdrawal);
    // These are kept for ListView1ItemChecked, which builds the totals line from them.
    CaptionIn1 = toQString(words.in);
    CaptionOut1 = toQString(words.out);
    cbInOutItem1->setText(CaptionIn1 + QStringLiteral("行・") + CaptionOut1 + QStringLiteral("行"));
    m_filterBar->setWords(words);
    m_breakdownPage->setWords(words);
    m_chartPage->setWords(words);
    // The money columns carry the chosen words from start-up on, after every load (whatever
    // captions the file's record header brought) and at every change: one statement never
    // shows two sets of captions.
    if (m_document->detailModel()->columnCount() < statement::RecordFieldCount ||
        m_document->monthlyModel()->columnCount() < statement::MonthlyColumnCount)
        return;
    m_document->detailModel()->changeColumns([&words](std::vector<statement::Column>& columns) {
        // Each money caption is the chosen word followed by 額.
        columns[cellOf(statement::DetailColumn::Received)].caption = words.in + u"額";
        columns[cellOf(statement::DetailColumn::Paid)].caption = words.out + u"額";
    });
    m_document->monthlyModel()->changeColumns([&words](std::vector<statement::Column>& columns) {
        const auto captions = statement::monthlyCaptions(words);
        using statement::MonthlyColumn;
        // Only the count and amount columns depend on the wording; the month caption and any other
        // columns keep their captions.
        for (const MonthlyColumn c : {MonthlyColumn::ReceivedCount, MonthlyColumn::Received,
                                      MonthlyColumn::PaidCount, MonthlyColumn::Paid})
            columns[cellOf(c)].caption = captions[cellOf(c)];
    });
    // Relabels the totals line with the new words.
    ListView1ItemChecked();
}

void TCsvViewerForm::rbalLeft1Click() {
    ui::StatementModel* model = m_document->detailModel();
    // Does nothing before the columns exist, because fixed indexes follow.
    if (model->columnCount() == 0)
        return;
    const Alignment alignment = rbalLeft1->isChecked() ? Alignment::Left : Alignment::Center;
    model->changeColumns([alignment](std::vector<statement::Column>& columns) {
        // Columns 4 and 5 are the two detail text columns; they are left-aligned or centred.
        columns[4].alignment = alignment;
        columns[5].alignment = alignment;
    });
}

// ---------------------------------------------------------------------------------------------
// View commands

void TCsvViewerForm::pmWidthAdjust1Click(ui::ReportView* sender) {
    // The window's font is used for measuring, and the last argument is true only for the header
    // table.
    ui::fitColumnWidths(*sender, font(), sender == ListView0);
}

void TCsvViewerForm::Timer1Timer() {
    // Shows the local date and time, with two spaces between them.
    m_statusPanel0->setText(
        QDateTime::currentDateTime().toString(QStringLiteral("yyyy/MM/dd  HH:mm:ss")));
}

// ---------------------------------------------------------------------------------------------
// Window and pages

void TCsvViewerForm::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    // Spontaneous show events come from the window system, for instance when a minimised window is
    // restored; only the first show made by the program grows the window.
    if (m_growOnFirstShow && !event->spontaneous()) {
        m_growOnFirstShow = false;
        growFirstWindow();
    }
    // The detail table comes into view with the window: from the first moment its totals line
    // and selection follow the ticks (a start-up load has run while the window was hidden).
    if (!event->spontaneous())
        ListView1ItemChecked();
}

void TCsvViewerForm::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    FormResize();
}

void TCsvViewerForm::FormResize() {
    // Each tab gets the width divided by the tab count plus one: three tabs across 900 px are 225
    // px each, a quarter of the bar left free.
    PageControl0->setTabWidth(PageControl0->width() / (PageControl0->count() + 1));
}

void TCsvViewerForm::PageControl0Change() {
    const int i = PageControl0->currentIndex();
    // Index 1 is the view page and 0 the settings page, in the order they were added.
    if (i == 1) {
        ListView1ItemChecked();
        rbCaption1Click();
        rbalLeft1Click();
    } else if (i == 0) {
        tsFile1Resize();
    }
}

void TCsvViewerForm::PageControl1Change() {
    if (PageControl1->currentWidget() == TabSheet1)
        ListView1ItemChecked();
}

void TCsvViewerForm::showOuterPage(int index) {
    // The flag keeps the currentChanged handler from running PageControl0Change while the index is
    // set.
    FlagGuard setting(m_settingOuterPage);
    PageControl0->setCurrentIndex(index);
}

void TCsvViewerForm::PageControl1Resize() {
    // Each tab is an eighth of the control's width: 800 px gives 100 px tabs.
    PageControl1->setTabWidth(PageControl1->width() / 8);
}

void TCsvViewerForm::tsFile1Resize() {
    ButtonGroup1->arrangeButtons();
}

void TCsvViewerForm::tsHelp1Resize() {
    // The support box fills the left half of the help page, which has no layout.
    GroupBox3->setGeometry(0, 0, tsHelp1->width() / 2, tsHelp1->height());
}

void TCsvViewerForm::GridPanel2Resize(QGroupBox* box) {
    const int w = box->width();
    const int h = box->height();
    // The option buttons have no layout: in a 200 × 90 box they go to (40, 30) and (40, 60).
    const QPoint first(w / 5, h / 3);
    const QPoint second(w / 5, (h / 3) * 2);
    auto place = [](QWidget* control, QPoint at) {
        // Controls that are null or have no parent are skipped.
        if (control && control->parentWidget())
            control->move(at);
    };
    if (box == rbCaption1->parentWidget()) {
        place(rbCaption1, first);
        place(rbCaption2, second);
    } else if (box == rbalLeft1->parentWidget()) {
        place(rbalLeft1, first);
        place(rbalCenter1, second);
    } else if (box == rbShowTop1->parentWidget()) {
        place(rbShowTop1, first);
        place(rbShowBottom1, second);
    } else if (box == cbCloseQuery1->parentWidget()) {
        place(cbCloseQuery1, first);
        place(cbSaveStatus1, second);
    } else if (box == cbZenToHan1->parentWidget()) {
        place(cbZenToHan1, first);
    } else if (box == cbAlterItem1->parentWidget()) {
        // The colour box is wider and holds four boxes in two columns, at a tenth and half of its
        // width.
        place(cbAlterItem1, {w / 10, h / 3});
        place(cbAlterColumn1, {w / 10, (h / 3) * 2});
        place(cbInOutItem1, {(w / 10) * 5, h / 3});
        place(cbGridLine1, {(w / 10) * 5, (h / 3) * 2});
    }
}

bool TCsvViewerForm::eventFilter(QObject* watched, QEvent* event) {
    // Resizes of the tab controls, the settings and help pages and the option boxes are passed to
    // their layout handlers.
    if (event->type() == QEvent::Resize) {
        if (watched == PageControl0)
            FormResize();
        else if (watched == PageControl1)
            PageControl1Resize();
        else if (watched == tsFile1)
            tsFile1Resize();
        else if (watched == tsHelp1)
            tsHelp1Resize();
        else if (auto* box = qobject_cast<QGroupBox*>(watched);
                 box &&
                 std::find(m_optionBoxes.begin(), m_optionBoxes.end(), box) != m_optionBoxes.end())
            GridPanel2Resize(box);
    }
    // The event always goes on to the base class, so nothing is consumed here.
    return QMainWindow::eventFilter(watched, event);
}

// With a statement loaded, the caption is its name, a dash and the product title; otherwise the
// title alone.
void TCsvViewerForm::updateWindowTitle() {
    // The file on screen first, as desktop programs name their document.
    setWindowTitle(m_document->hasStatement()
                       ? m_document->name() + QStringLiteral(" — ") + ui::ProductTitle
                       : ui::ProductTitle);
}

void TCsvViewerForm::setStatusFileName(const QString& name) {
    m_statusPanel1->setText(name);
}

void TCsvViewerForm::showMessage(const QString& text) {
    ui::prompter().showMessage(this, text);
}

// ---------------------------------------------------------------------------------------------
// Controls

void TCsvViewerForm::createControls() {
    // The pages are built before the connections below, because those need the tables and buttons
    // that the pages create.
    auto* central = new QWidget(this);
    auto* centralLayout = new QVBoxLayout(central);
    centralLayout->setContentsMargins(3, 3, 3, 0);
    PageControl0 = new ui::TabControl(central);
    PageControl0->setObjectName(QStringLiteral("PageControl0"));
    centralLayout->addWidget(PageControl0);
    // The tab control follows the window's size; its own resize gives the final width.
    PageControl0->installEventFilter(this);
    setCentralWidget(central);

    tsFile1 = createSettingsPage();
    tsListView1 = createViewPage();
    tsHelp1 = createHelpPage();
    PageControl0->addTab(tsFile1, QStringLiteral("設定"));
    PageControl0->addTab(tsListView1, QStringLiteral("表示"));
    PageControl0->addTab(tsHelp1, QStringLiteral("ヘルプ"));
    tsFile1->installEventFilter(this);
    tsHelp1->installEventFilter(this);
    // Page changes made through showOuterPage are ignored here.
    connect(PageControl0, &QTabWidget::currentChanged, this, [this] {
        if (!m_settingOuterPage)
            PageControl0Change();
    });

    {
        QStatusBar* bar = statusBar();
        bar->setObjectName(QStringLiteral("StatusBar1"));
        // Each panel is a fixed-width, sunken, centred label added to the status bar from left to
        // right.
        auto panel = [bar](const char* name, int width) {
            auto* label = new QLabel(bar);
            label->setObjectName(QString::fromLatin1(name));
            label->setAlignment(Qt::AlignCenter);
            label->setFixedWidth(width);
            label->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
            bar->addWidget(label);
            return label;
        };
        // Wide enough for the clock in whatever font the system gives.
        m_statusPanel0 = panel(
            "StatusPanel0",
            std::max(StatusClockWidth,
                     bar->fontMetrics().horizontalAdvance(QStringLiteral("0000/00/00  00:00:00")) +
                         2 * bar->style()->pixelMetric(QStyle::PM_DefaultFrameWidth) + 8));
        m_statusPanel1 = panel("StatusPanel1", StatusFileWidth);
    }

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    // At 1009 ms each tick runs 9 ms later than the last, so about once in 111 ticks a second is
    // passed over on the clock.
    Timer1->setInterval(1009);
    connect(Timer1, &QTimer::timeout, this, &TCsvViewerForm::Timer1Timer);
    Timer1->start();

    // Clicks and keys of the tables.
    connect(ListView1, &QAbstractItemView::clicked, this, &TCsvViewerForm::ListView1Click);
    // A double-click acts on the selected month, whatever cell was clicked.
    connect(ListView2, &QAbstractItemView::doubleClicked, this,
            [this](const QModelIndex&) { ListView2DblClick(); });
    connect(ListView1->horizontalHeader(), &QHeaderView::sectionClicked, this,
            &TCsvViewerForm::ListView1ColumnClick);
    connect(ListView2->horizontalHeader(), &QHeaderView::sectionClicked, this,
            &TCsvViewerForm::ListView2ColumnClick);
    // Every change of ticks, from any source, refreshes the selection and the totals line.
    connect(m_document, &ui::StatementDocument::ticksChanged, this,
            &TCsvViewerForm::ListView1ItemChecked);
    connect(cbAllItems1, &QCheckBox::toggled, this, &TCsvViewerForm::cbAllItems1Click);
    connect(btnOpenFile1, &QPushButton::clicked, this, [this] { btnOpenFile1Click(); });
    connect(btnJoinCsv1, &QPushButton::clicked, this, [this] { btnJoinCsv1Click(); });
    connect(btnExport1, &QPushButton::clicked, this, [this] { btnExport1Click(); });
    // An export needs the header of the statement whose rows are shown, as a print page does.
    connect(m_document, &ui::StatementDocument::tablesChanged, this,
            [this] { btnExport1->setEnabled(m_document->printable()); });
    // Both print buttons run the same handler.
    connect(btnPrintView1, &QPushButton::clicked, this, [this] { btnPrintView1Click(); });
    connect(btnPrintView2, &QPushButton::clicked, this, [this] { btnPrintView1Click(); });

    // Option buttons run their handler when they become chosen, by the user or the program.
    for (QRadioButton* rb : {rbCaption1, rbCaption2})
        connect(rb, &QRadioButton::toggled, this, [this](bool on) {
            // toggled fires for both buttons in a pair, on for one and off for the other, so the
            // handler runs once for each choice.
            if (on)
                rbCaption1Click();
        });
    for (QRadioButton* rb : {rbalLeft1, rbalCenter1})
        connect(rb, &QRadioButton::toggled, this, [this](bool on) {
            if (on)
                rbalLeft1Click();
        });

    connectDisplayOptions();
    createPopupMenu1();
    createFeatures();
}

// A ten-column, three-row grid of group boxes with equal stretches. The options are set before
// createControls connects their toggled signals, so no handler runs here.
QWidget* TCsvViewerForm::createSettingsPage() {
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("tsFile1"));
    auto* pageLayout = new QVBoxLayout(page);
    pageLayout->setContentsMargins(4, 4, 4, 4);
    GridPanel2 = new QWidget(page);
    GridPanel2->setObjectName(QStringLiteral("GridPanel2"));
    pageLayout->addWidget(GridPanel2);
    auto* grid = new QGridLayout(GridPanel2);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(4);
    for (int c = 0; c < 10; ++c)
        grid->setColumnStretch(c, 1);
    for (int r = 0; r < 3; ++r)
        grid->setRowStretch(r, 1);

    // The lambda takes column before row, while addWidget takes row before column.
    auto box = [&](const char* name, const QString& caption, int column, int row, int columns,
                   int rows) {
        auto* b = new QGroupBox(caption, GridPanel2);
        b->setObjectName(QString::fromLatin1(name));
        b->setMinimumSize(0, 0);
        grid->addWidget(b, row, column, rows, columns);
        return b;
    };
    auto optionBox = [&](const char* name, const QString& caption, int column, int row, int columns,
                         int rows) {
        // Option boxes are recorded and watched so that eventFilter re-places their buttons
        // whenever they are resized.
        QGroupBox* b = box(name, caption, column, row, columns, rows);
        m_optionBoxes.push_back(b);
        b->installEventFilter(this);
        return b;
    };
    auto radio = [](QGroupBox* parent, const char* name, const QString& caption) {
        auto* rb = new QRadioButton(caption, parent);
        rb->setObjectName(QString::fromLatin1(name));
        // Each button is sized to its caption at once, because the boxes only move their buttons
        // and never resize them.
        rb->adjustSize();
        return rb;
    };
    auto check = [](QGroupBox* parent, const char* name, const QString& caption) {
        auto* cb = new QCheckBox(caption, parent);
        cb->setObjectName(QString::fromLatin1(name));
        cb->adjustSize();
        return cb;
    };

    // The shortcut box takes columns 0 to 3 of the first two rows and the style list the third;
    // the option boxes fill columns 4 to 9.
    QGroupBox* shortcuts = box("GroupBox1", QStringLiteral("起動ショートカットを"), 0, 0, 4, 2);
    auto* shortcutsLayout = new QVBoxLayout(shortcuts);
    ButtonGroup1 = new ui::ButtonGroup(shortcuts);
    ButtonGroup1->setObjectName(QStringLiteral("ButtonGroup1"));
    shortcutsLayout->addWidget(ButtonGroup1);
    for (const char* caption : {"「送る」に登録・削除", "デスクトップに登録・削除",
                                "スタートメニューに登録・削除", "スタートアップに登録・削除"})
        ButtonGroup1->addButton(QString::fromUtf8(caption));
    connectShortcutButtons();

    QGroupBox* styles = box("GroupBox2", QStringLiteral("表示スタイルは"), 0, 2, 4, 1);
    auto* stylesLayout = new QVBoxLayout(styles);
    ListBox1 = new QListWidget(styles);
    ListBox1->setObjectName(QStringLiteral("ListBox1"));
    ListBox1->setFocusPolicy(Qt::NoFocus);
    ListBox1->addItems(ui::themeNames());
    stylesLayout->addWidget(ListBox1);

    QGroupBox* wording = optionBox("GroupBox4", QStringLiteral("項目の文言は"), 4, 0, 2, 1);
    rbCaption1 = radio(wording, "rbCaption1", QStringLiteral("受入・払出"));
    rbCaption2 = radio(wording, "rbCaption2", QStringLiteral("入金・出金"));
    rbCaption1->setChecked(true);

    QGroupBox* align = optionBox("GroupBox5", QStringLiteral("詳細1,2 の配置は"), 6, 0, 2, 1);
    rbalLeft1 = radio(align, "rbalLeft1", QStringLiteral("左寄せ"));
    rbalCenter1 = radio(align, "rbalCenter1", QStringLiteral("中央合わせ"));
    rbalLeft1->setChecked(true);

    QGroupBox* zenToHan = optionBox("GroupBox6", QStringLiteral("詳細1,2 の全角は"), 8, 0, 2, 1);
    cbZenToHan1 = check(zenToHan, "cbZenToHan1", QStringLiteral("半角で印刷"));

    QGroupBox* colours = optionBox("GroupBox7", QStringLiteral("背景の塗分けは"), 4, 1, 6, 1);
    cbAlterItem1 = check(colours, "cbAlterItem1", QStringLiteral("行切替（横縞）"));
    cbAlterColumn1 = check(colours, "cbAlterColumn1", QStringLiteral("列切替（縦縞）"));
    cbInOutItem1 = check(colours, "cbInOutItem1", QStringLiteral("受入行・払出行"));
    cbGridLine1 = check(colours, "cbGridLine1", QStringLiteral("枠罫線"));

    QGroupBox* afterLoad = optionBox("GroupBox8", QStringLiteral("読込後は"), 4, 2, 3, 1);
    rbShowTop1 = radio(afterLoad, "rbShowTop1", QStringLiteral("先頭行↑を表示"));
    rbShowBottom1 = radio(afterLoad, "rbShowBottom1", QStringLiteral("最新行↓を表示"));
    rbShowTop1->setChecked(true);

    QGroupBox* onClose = optionBox("GroupBox9", QStringLiteral("終了時には"), 7, 2, 3, 1);
    cbCloseQuery1 = check(onClose, "cbCloseQuery1", QStringLiteral("問い合せて確認する"));
    cbSaveStatus1 = check(onClose, "cbSaveStatus1", QStringLiteral("状態を保存する"));
    cbSaveStatus1->setChecked(true);
    return page;
}

// The view page: the header table and file buttons above, a warning area, then the detail and
// monthly tabs, each with a button bar below.
QWidget* TCsvViewerForm::createViewPage() {
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("tsListView1"));
    auto* pageLayout = new QVBoxLayout(page);
    pageLayout->setContentsMargins(2, 2, 2, 2);
    pageLayout->setSpacing(2);

    Panel1 = new QWidget(page);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFixedHeight(Panel1Height);
    auto* panel1Layout = new QHBoxLayout(Panel1);
    panel1Layout->setContentsMargins(0, 0, 0, 0);
    panel1Layout->setSpacing(2);
    ListView0 = new ui::ReportView(Panel1);
    ListView0->setObjectName(QStringLiteral("ListView0"));
    // The tables show the document's models, so m_document must exist before this page is built.
    ListView0->setStatementModel(m_document->headerModel());
    ListView0->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    panel1Layout->addWidget(ListView0, 1);
    btnOpenFile1 = new QPushButton(QStringLiteral("CSV\n読込み"), Panel1);
    btnOpenFile1->setObjectName(QStringLiteral("btnOpenFile1"));
    btnOpenFile1->setFixedSize(62, 60);
    panel1Layout->addWidget(btnOpenFile1, 0, Qt::AlignVCenter);
    btnJoinCsv1 = new QPushButton(QStringLiteral("明細を\nつなぐ"), Panel1);
    btnJoinCsv1->setObjectName(QStringLiteral("btnJoinCsv1"));
    btnJoinCsv1->setToolTip(QStringLiteral("同じ口座の明細ファイルをいくつか選んで、一つの明細につなぎます"));
    btnJoinCsv1->setFixedSize(62, 60);
    panel1Layout->addWidget(btnJoinCsv1, 0, Qt::AlignVCenter);
    // One word on one line: the button grows with the font rather than break it.
    btnExport1 = new QPushButton(QStringLiteral("書き出し…"), Panel1);
    btnExport1->setObjectName(QStringLiteral("btnExport1"));
    btnExport1->setToolTip(
        QStringLiteral("表示中の明細を会計ソフト・家計簿ソフト用の CSV か OFX に書き出します"));
    // The export button is at least 62 px wide, like its neighbours, and wider when its text needs
    // it.
    btnExport1->setFixedSize(std::max(62, btnExport1->sizeHint().width()), 60);
    // Stays disabled until the document's tables are printable, which the tablesChanged connection
    // checks.
    btnExport1->setEnabled(false);
    panel1Layout->addWidget(btnExport1, 0, Qt::AlignVCenter);
    pageLayout->addWidget(Panel1);
    // The warning sits between the header panel and the tabs.
    pageLayout->addWidget(new ui::StatementWarning(m_document, page));

    PageControl1 = new ui::TabControl(page);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    PageControl1->installEventFilter(this);
    pageLayout->addWidget(PageControl1, 1);

    auto pushButton = [](QWidget* parent, const char* name) {
        auto* button = new QPushButton(QStringLiteral("印刷用表示"), parent);
        button->setObjectName(QString::fromLatin1(name));
        // The print buttons stay disabled until a load enables them.
        button->setEnabled(false);
        return button;
    };

    TabSheet1 = new QWidget;
    TabSheet1->setObjectName(QStringLiteral("TabSheet1"));
    auto* sheet1Layout = new QVBoxLayout(TabSheet1);
    sheet1Layout->setContentsMargins(0, 0, 0, 0);
    sheet1Layout->setSpacing(0);
    ListView1 = new ui::DetailView(TabSheet1);
    ListView1->setObjectName(QStringLiteral("ListView1"));
    ListView1->setStatementModel(m_document->detailModel());
    ListView1->horizontalHeader()->setSectionsClickable(true);
    sheet1Layout->addWidget(ListView1, 1);
    Panel2 = new QWidget(TabSheet1);
    Panel2->setObjectName(QStringLiteral("Panel2"));
    Panel2->setFixedHeight(Panel2Height);
    auto* panel2Layout = new QGridLayout(Panel2);
    panel2Layout->setContentsMargins(6, 0, 2, 0);
    cbAllItems1 = new QCheckBox(QStringLiteral("全明細"), Panel2);
    cbAllItems1->setObjectName(QStringLiteral("cbAllItems1"));
    cbAllItems1->setEnabled(false);
    m_totalsLine = new QLabel(Panel2);
    m_totalsLine->setObjectName(QStringLiteral("Panel2Caption"));
    m_totalsLine->setAlignment(Qt::AlignCenter);
    btnPrintView1 = pushButton(Panel2, "btnPrintView1");
    // One cell for all three: the totals line stays centred in the whole bar.
    panel2Layout->addWidget(m_totalsLine, 0, 0, Qt::AlignCenter);
    panel2Layout->addWidget(cbAllItems1, 0, 0, Qt::AlignLeft | Qt::AlignVCenter);
    panel2Layout->addWidget(btnPrintView1, 0, 0, Qt::AlignRight | Qt::AlignVCenter);
    sheet1Layout->addWidget(Panel2);

    TabSheet2 = new QWidget;
    TabSheet2->setObjectName(QStringLiteral("TabSheet2"));
    auto* sheet2Layout = new QVBoxLayout(TabSheet2);
    sheet2Layout->setContentsMargins(0, 0, 0, 0);
    sheet2Layout->setSpacing(0);
    ListView2 = new ui::ReportView(TabSheet2);
    ListView2->setObjectName(QStringLiteral("ListView2"));
    ListView2->setStatementModel(m_document->monthlyModel());
    ListView2->horizontalHeader()->setSectionsClickable(true);
    sheet2Layout->addWidget(ListView2, 1);
    Panel3 = new QWidget(TabSheet2);
    Panel3->setObjectName(QStringLiteral("Panel3"));
    Panel3->setFixedHeight(Panel2Height);
    auto* panel3Layout = new QHBoxLayout(Panel3);
    panel3Layout->setContentsMargins(6, 0, 2, 0);
    panel3Layout->addStretch(1);
    btnPrintView2 = pushButton(Panel3, "btnPrintView2");
    panel3Layout->addWidget(btnPrintView2);
    sheet2Layout->addWidget(Panel3);

    PageControl1->addTab(TabSheet1, QStringLiteral("明細"));
    PageControl1->addTab(TabSheet2, QStringLiteral("集計"));
    createFindPages();
    connect(PageControl1, &QTabWidget::currentChanged, this, [this] { PageControl1Change(); });
    return page;
}

QWidget* TCsvViewerForm::createHelpPage() {
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("tsHelp1"));
    // The help page has no layout; tsHelp1Resize sizes the support box.
    GroupBox3 = new QGroupBox(QStringLiteral("サポート情報"), page);
    GroupBox3->setObjectName(QStringLiteral("GroupBox3"));
    auto* layout = new QVBoxLayout(GroupBox3);
    ButtonGroup2 = new ui::ButtonGroup(GroupBox3);
    ButtonGroup2->setObjectName(QStringLiteral("ButtonGroup2"));
    layout->addWidget(ButtonGroup2);
    // Each caption is paired with the member handler that its button calls.
    const std::pair<const char*, void (TCsvViewerForm::*)()> buttons[] = {
        {"ヘルプファイル", &TCsvViewerForm::ButtonGroup2Items0Click},
        {"バージョン情報", &TCsvViewerForm::ButtonGroup2Items1Click},
        {"プロパティ情報", &TCsvViewerForm::ButtonGroup2Items2Click},
        {"開発支援", &TCsvViewerForm::ButtonGroup2Items3Click},
        {"ホームサイト", &TCsvViewerForm::ButtonGroup2Items4Click}};
    for (const auto& [caption, handler] : buttons) {
        QPushButton* button = ButtonGroup2->addButton(QString::fromUtf8(caption));
        button->setCursor(Qt::PointingHandCursor);
        connect(button, &QPushButton::clicked, this, handler);
    }
    return page;
}
