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

#include <new>
#include <string>
#include <vector>

namespace ui {

namespace {

// Where and why the layout failed; first, when the file's bytes show it, that it is not in
// the bank's encoding at all, which is what the user has to mend.
QString layoutFailureDetails(const shell::NativePath& path, const statement::LoadFailure& failure) {
    QString details = toQString(statement::describeFailure(failure));
    const std::u16string note = shell::encodingNoteOfFile(path);
    if (!note.empty())
        details = toQString(note) + u'\n' + details;
    return details;
}

} // namespace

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

void StatementDocument::clearHeader() {
    m_headerModel->changeRows([](statement::Table& t) { t.clearRows(); });
}

StatementDocument::LoadOutcome StatementDocument::load(const shell::NativePath& path, const QString& name) {
    using Kind = LoadOutcome::Kind;
    // Whatever the outcome, the tables that made way (a million rows take a few hundred
    // megabytes) go back to the system once every page has let go of them.
    struct ReleaseFreedMemory {
        ~ReleaseFreedMemory() { shell::releaseFreedMemory(); }
    } releaseAtEnd;
    LoadOutcome outcome;
    auto fail = [&](Kind kind, QString message, QString details = {}) {
        outcome = {kind, std::move(message), std::move(details)};
        emit loadFailed();
        emit tablesChanged();
        return outcome;
    };

    clearHeader();
    // Built while the rows are read, as the summary would be built from them afterwards.
    statement::MonthlySummaryBuilder summary;
    try {
        shell::StatementFile file = shell::loadStatementFile(path, {}, &summary);
        QCoreApplication::processEvents();
        if (!file.readOk)
            return fail(Kind::ReadFailed, toQString(file.readError));

        statement::LoadResult& load = file.load;
        // An unreadable header block leaves the other tables as they were.
        if (load.headerFailed())
            return fail(Kind::LayoutFailed, {}, layoutFailureDetails(path, *load.failure));

        m_headerModel->changeRows([&load](statement::Table& t) {
            std::vector<std::u16string_view> cells(load.headerCells.begin(), load.headerCells.end());
            t.appendRow(cells);
            for (std::size_t i = 0; i < load.headerCaptions.size() && i + 1 < t.columns().size(); ++i)
                t.columns()[i + 1].caption = load.headerCaptions[i];
        });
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
        if (!load.ok()) {
            m_path = {};
            m_name.clear();
            return fail(Kind::LayoutFailed, {}, layoutFailureDetails(path, *load.failure));
        }
        m_monthlyModel->changeRows([&summary](statement::Table& t) {
            summary.finish(t);
            statement::setSortMarkers(t, 0);
        });
    } catch (const std::bad_alloc&) {
        // Whatever part of the statement was taken in goes.
        clearHeader();
        m_detailModel->changeRows([](statement::Table& t) { t.clearRows(); });
        m_path = {};
        m_name.clear();
        return fail(Kind::OutOfMemory, toQString(shell::OutOfMemoryText));
    }
    m_path = path;
    m_name = name;
    m_detailSort = 0;
    m_monthlySort = 0;
    emit loaded();
    emit tablesChanged();
    return outcome;
}

namespace {

// A click on a column header: the table's next sort state, its markers and its rows.
void sortByClick(StatementModel& model, statement::Table& table, int& state, int column,
                 void (*sort)(statement::Table&, int)) {
    state = statement::nextSortState(state, column + 1);
    model.changeColumns([&](std::vector<statement::Column>&) { statement::setSortMarkers(table, state); });
    model.sortRows([&](statement::Table& t) { sort(t, state); });
}

} // namespace

void StatementDocument::sortDetail(int column) {
    sortByClick(*m_detailModel, m_detail, m_detailSort, column, &statement::sortDetailTable);
    emit sortChanged();
}

void StatementDocument::sortMonthly(int column) {
    sortByClick(*m_monthlyModel, m_monthly, m_monthlySort, column, &statement::sortMonthlyTable);
    emit sortChanged();
}

void StatementDocument::rebuildMonthlySummary() {
    m_monthlyModel->changeRows([this](statement::Table& t) {
        statement::BuildMonthlySummary(m_detail, t);
        // The rebuilt rows stand in month order, so no marker may claim otherwise.
        statement::setSortMarkers(t, 0);
    });
    emit tablesChanged();
}

} // namespace ui
