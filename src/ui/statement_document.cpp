/*
 * Owns the header, detail and monthly tables, each shown through its own StatementModel, and keeps
 * them consistent through loads, sorts and category rules. Every change to a table goes through
 * its model's changeRows, changeColumns or sortRows so the views hear of it. load reads the file
 * while building the monthly summary, then fills the header, detail and monthly tables in that
 * order; on any failure it re-runs categorize and emits loadFailed and then tablesChanged.
 * m_ruleOfRow is indexed by row id, not by position, so a row keeps its category through every
 * sort; categorize must run again whenever the detail rows or the rules change.
 */
#include "ui/statement_document.h"
#include "ui/qt_text.h"

#include "shell/native_path.h"
#include "shell/process_memory.h"
#include "shell/statement_file.h"
#include "statement/loader.h"
#include "statement/sorting.h"
#include "statement/summary.h"
#include "ui/statement_model.h"

#include <QCoreApplication>

#include <algorithm>
#include <new>
#include <string>
#include <vector>

namespace ui {

// Each model holds a reference to a member table. The detail model's tick changes are forwarded as
// this object's own signal.
StatementDocument::StatementDocument(QObject* parent) : QObject(parent) {
    m_headerModel = new StatementModel(m_header, StatementModel::Kind::Header, this);
    m_detailModel = new StatementModel(m_detail, StatementModel::Kind::Detail, this);
    m_monthlyModel = new StatementModel(m_monthly, StatementModel::Kind::Monthly, this);
    connect(m_detailModel, &StatementModel::ticksChanged, this, &StatementDocument::ticksChanged);
}

StatementDocument::~StatementDocument() {
    // The models read the tables, which go with this object's members before its children do.
    delete m_headerModel;
    delete m_detailModel;
    delete m_monthlyModel;
}

// The header rows and the facts taken from them are cleared together, so bookHeader never reports
// facts from an earlier file.
void StatementDocument::clearHeader() {
    m_headerModel->changeRows([](statement::Table& t) { t.clearRows(); });
    m_headerFacts = {};
}

shell::StatementOutcome StatementDocument::load(const shell::NativePath& path,
                                                const QString& name) {
    // Whatever the outcome, the tables that made way (a million rows take a few hundred
    // megabytes) go back to the system once every page has let go of them.
    struct ReleaseFreedMemory {
        // Runs on every return path, including the out-of-memory one.
        ~ReleaseFreedMemory() { shell::releaseFreedMemory(); }
    } releaseAtEnd;
    shell::StatementOutcome outcome;
    // Records the outcome, re-runs categorize because the detail rows may have changed, emits
    // loadFailed before tablesChanged, and hands the outcome back for the caller to return.
    auto fail = [&](shell::StatementOutcome failed) {
        outcome = std::move(failed);
        categorize();
        emit loadFailed();
        emit tablesChanged();
        return outcome;
    };

    // Cleared before reading, so a failed load never leaves the previous file's header in place.
    clearHeader();
    // Built while the rows are read, as the summary would be built from them afterwards.
    statement::MonthlySummaryBuilder summary;
    summary.showUncoveredMonths();
    try {
        // The summary builder is passed in so that it sees each row as it is read.
        outcome = shell::openStatement(path, {}, {}, &summary);
        QCoreApplication::processEvents();
        if (outcome.kind != shell::StatementOutcome::Kind::Opened)
            return fail(std::move(outcome));

        statement::LoadResult& load = outcome.load;
        // An unreadable header block leaves the other tables as they were.
        if (load.headerFailed())
            return fail(std::move(outcome));

        m_headerModel->changeRows([&load](statement::Table& t) {
            std::vector<std::u16string_view> cells(load.headerCells.begin(), load.headerCells.end());
            t.appendRow(cells);
            // Captions fill from column 1 onward, leaving column 0's caption as it was, and stop
            // at whichever runs out first. With 3 captions and 5 columns, columns 1–3 are renamed
            // and column 4 keeps its caption.
            for (std::size_t i = 0; i < load.headerCaptions.size() && i + 1 < t.columns().size(); ++i)
                t.columns()[i + 1].caption = load.headerCaptions[i];
        });
        m_headerFacts = statement::bookHeaderOf(load.headerCaptions, load.headerCells);
        // Every column's sort marker is reset; captions are replaced only where the load supplied
        // one. Rows are moved in only when the load succeeded, so a failed load leaves the detail
        // table empty.
        m_detailModel->changeRows([&load](statement::Table& t) {
            t.clearRows();
            for (std::size_t j = 0; j < t.columns().size(); ++j) {
                t.columns()[j].imageIndex = statement::ImageNone;
                if (j < load.detailCaptions.size())
                    t.columns()[j].caption = load.detailCaptions[j];
            }
            if (load.ok())
                t.takeRows(std::move(load.detail));
        });
        // Set before the success check, so a failed load still reports whether it was cut short
        // and why.
        m_cutShort = load.incomplete();
        m_warning = toQString(statement::incompleteWarning(load));
        if (!load.ok()) {
            // A failed detail load forgets the path and name, so the document refers to no file.
            m_path = {};
            m_name.clear();
            return fail(std::move(outcome));
        }
        // The summary is finished into the monthly table, which gets sort state 0.
        m_monthlyModel->changeRows([&summary](statement::Table& t) {
            summary.finish(t);
            statement::setSortMarkers(t, 0);
        });
    } catch (const std::bad_alloc&) {
        // Whatever part of the statement was taken in goes.
        clearHeader();
        m_detailModel->changeRows([](statement::Table& t) { t.clearRows(); });
        m_warning.clear();
        m_cutShort = false;
        m_path = {};
        m_name.clear();
        return fail(shell::StatementOutcome::outOfMemory());
    }
    // Path, name and both sort states are updated only after every table has been filled.
    m_path = path;
    m_name = name;
    m_rowsHeader = m_header;
    m_rowsName = name;
    m_detailSort = 0;
    m_monthlySort = 0;
    categorize();
    emit loaded();
    emit tablesChanged();
    return outcome;
}

statement::BookHeader StatementDocument::bookHeader() const {
    statement::BookHeader header = m_headerFacts;
    // The cut-short flag is stored apart from the header facts, so it is added to a copy of them
    // here.
    header.cutShort = m_cutShort;
    return header;
}

namespace {

// A click on a column header: the table's next sort state, its markers and its rows.
void sortByClick(StatementModel& model, statement::Table& table, int& state, int column,
                 void (*sort)(statement::Table&, int)) {
    // The column is passed one-based, so that state 0 stays free to mean unsorted.
    state = statement::nextSortState(state, column + 1);
    // Markers are set first and the rows sorted second, each through the model so the views hear
    // of both.
    model.changeColumns([&](std::vector<statement::Column>&) { statement::setSortMarkers(table, state); });
    model.sortRows([&](statement::Table& t) { sort(t, state); });
}

} // namespace

void StatementDocument::sortDetail(int column) {
    // Any index past the table's own columns is the extra 費目 column that categorize adds.
    if (std::size_t(column) >= m_detail.columns().size()) {
        sortDetailByCategory();
        return;
    }
    // Sorting by an own column clears the category sort and the extra column's marker.
    m_categorySort = 0;
    m_detailModel->setExtraColumnMarker(statement::ImageNone);
    sortByClick(*m_detailModel, m_detail, m_detailSort, column, &statement::sortDetailTable);
    emit sortChanged();
}

void StatementDocument::sortMonthly(int column) {
    sortByClick(*m_monthlyModel, m_monthly, m_monthlySort, column, &statement::sortMonthlyTable);
    emit sortChanged();
}

void StatementDocument::rebuildMonthlySummary() {
    m_monthlyModel->changeRows([this](statement::Table& t) {
        // As a load builds it: the months the statement leaves uncovered shown as such.
        statement::MonthlySummaryBuilder builder;
        builder.showUncoveredMonths();
        builder.addRows(m_detail);
        builder.finish(t);
        // The rebuilt rows stand in month order, so no marker may claim otherwise.
        statement::setSortMarkers(t, 0);
    });
    emit tablesChanged();
}

void StatementDocument::categorize() {
    m_categorySort = 0;
    // Every row starts at -1, meaning uncategorized, which is also what remains when no rules are
    // active.
    m_ruleOfRow.assign(m_detail.rowCount(), -1);
    if (m_categories.active()) {
        statement::RowTexts texts;
        for (std::size_t r = 0; r < m_detail.rowCount(); ++r)
            m_ruleOfRow[m_detail.rowId(r)] = m_categories.ruleOf(texts.read(m_detail, r));
    }
    if (!m_categories.active()) {
        // With no active rules, the extra column is removed.
        m_detailModel->setExtraColumn(std::nullopt);
        return;
    }
    m_detailModel->setExtraColumn(StatementModel::ExtraColumn{
        QStringLiteral("費目"), [this](std::uint32_t id) { return toQString(categoryOfRow(id)); }});
}

void StatementDocument::setCategoryRules(statement::CategoryRules rules) {
    m_categories = statement::Categorizer(std::move(rules));
    categorize();
    emit categoriesChanged();
}

std::u16string_view StatementDocument::categoryOfRow(std::uint32_t rowId) const {
    const int rule = ruleOfRow(rowId);
    // A negative rule index maps to statement::Uncategorized.
    return rule < 0 ? statement::Uncategorized
                    : std::u16string_view(m_categories.rules().rules[std::size_t(rule)].category);
}

// One count per rule, indexed by rule; -1 entries are skipped. For example, {0, -1, 0, 2} with 3
// rules gives {2, 0, 1}.
std::vector<std::size_t> StatementDocument::rowsPerRule() const {
    std::vector<std::size_t> counts(m_categories.rules().rules.size(), 0);
    for (const int rule : m_ruleOfRow)
        if (rule >= 0)
            ++counts[std::size_t(rule)];
    return counts;
}

std::size_t StatementDocument::uncategorizedRows() const {
    return std::size_t(std::count(m_ruleOfRow.begin(), m_ruleOfRow.end(), -1));
}

const statement::Table&
StatementDocument::printedDetail(const std::vector<std::uint32_t>* positions,
                                 statement::Table& scratch, bool categoryPrinted) const {
    const bool withCategory = m_categories.active();
    // Without a row selection or a category column, the live table itself is returned; otherwise
    // the copy is built in scratch, which the caller owns and which the returned reference points
    // to.
    if (!positions && !withCategory)
        return m_detail;
    const std::size_t own = m_detail.cellCount();
    scratch = statement::Table(own + (withCategory ? 1 : 0));
    scratch.columns() = m_detail.columns();
    // The 費目 column's marker mirrors m_categorySort: 1 for ascending, -1 for descending.
    if (withCategory)
        scratch.columns().push_back({u"費目", 0, statement::Alignment::Left,
                                     m_categorySort == 1    ? statement::ImageSortAscending
                                     : m_categorySort == -1 ? statement::ImageSortDescending
                                                            : statement::ImageNone,
                                     categoryPrinted ? 0 : -1});
    // One cell buffer is reused for every row that copy appends.
    std::vector<statement::CellText> cells(scratch.cellCount());
    const auto copy = [&](std::size_t position) {
        for (std::size_t c = 0; c < own; ++c)
            cells[c] = m_detail.cell(position, c);
        if (withCategory)
            cells[own] = categoryOfRow(m_detail.rowId(position));
        scratch.appendRow(cells);
    };
    // Rows come in the order the positions list them; otherwise all rows are copied in table
    // order.
    if (positions)
        for (const std::uint32_t position : *positions)
            copy(position);
    else
        for (std::size_t r = 0; r < m_detail.rowCount(); ++r)
            copy(r);
    return scratch;
}

void StatementDocument::sortDetailByCategory() {
    // 1 turns into -1, and any other state (0 or -1) into 1, so the first click sorts ascending.
    m_categorySort = m_categorySort == 1 ? -1 : 1;
    m_detailSort = 0;
    // The own columns lose their markers and the detail sort goes back to 0, since only the 費目
    // column is sorted now.
    m_detailModel->changeColumns([&](std::vector<statement::Column>&) { statement::setSortMarkers(m_detail, 0); });
    m_detailModel->setExtraColumnMarker(m_categorySort == 1 ? statement::ImageSortAscending
                                                            : statement::ImageSortDescending);
    const bool ascending = m_categorySort == 1;
    m_detailModel->sortRows([&](statement::Table& t) {
        // Positions are sorted by each row's category and the table is then permuted into that
        // order.
        std::vector<std::uint32_t> order(t.rowCount());
        for (std::uint32_t r = 0; r < order.size(); ++r)
            order[r] = r;
        // Stable, so that each 費目's rows keep the order they stood in.
        std::stable_sort(order.begin(), order.end(), [&](std::uint32_t a, std::uint32_t b) {
            const std::u16string_view x = categoryOfRow(t.rowId(a)), y = categoryOfRow(t.rowId(b));
            return ascending ? x < y : y < x;
        });
        t.permute(order);
    });
    emit sortChanged();
}

} // namespace ui
