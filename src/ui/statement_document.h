// The statement the window shows: its three tables (header block, transactions, months), the
// file they came from and how the last load went. The window's handlers ask it to load, sort
// and tick; the models, the filter bar, the pages and the totals line follow what it announces.
#pragma once

#include "shell/native_path.h"
#include "statement/book_export.h"
#include "shell/statement_file.h"
#include "statement/categories.h"
#include "statement/table.h"

#include <QObject>
#include <QString>

#include <optional>
#include <string_view>
#include <vector>

namespace ui {

class StatementModel;

class StatementDocument : public QObject {
    Q_OBJECT
public:
    explicit StatementDocument(QObject* parent = nullptr);
    ~StatementDocument() override;

    const statement::Table& header() const { return m_header; }
    const statement::Table& detail() const { return m_detail; }
    const statement::Table& monthly() const { return m_monthly; }
    StatementModel* headerModel() const { return m_headerModel; }
    StatementModel* detailModel() const { return m_detailModel; }
    StatementModel* monthlyModel() const { return m_monthlyModel; }

    // The statement whose transactions the detail table holds: its path and the name shown
    // for it. Both empty before the first load and after a load that left no rows.
    const shell::NativePath& path() const { return m_path; }
    const QString& name() const { return m_name; }
    bool hasStatement() const { return !m_name.isEmpty(); }
    // A print page needs the header block of the statement whose rows it prints: after a file
    // whose header block failed, the rows left on screen have none.
    bool printable() const { return hasStatement() && !m_header.empty(); }
    // The header block and name of the statement the detail and monthly rows on screen came
    // from: the last statement loaded. A file that fails afterwards may leave its rows (or its
    // months) in place; a print page of them names their own statement.
    const statement::Table& rowsHeader() const { return m_rowsHeader; }
    const QString& rowsName() const { return m_rowsName; }
    // Whether the detail or the monthly table, as it stands, can be printed.
    bool detailPrintable() const { return !m_detail.empty() && !m_rowsHeader.empty(); }
    bool monthlyPrintable() const { return !m_monthly.empty() && !m_rowsHeader.empty(); }
    // What the user should know about the rows on screen: that the statement has fewer rows
    // than its 明細件数 (a download cut short). Empty when there is nothing to say.
    const QString& warning() const { return m_warning; }
    // Whether the rows on screen are fewer than their statement's 明細件数.
    bool cutShort() const { return m_cutShort; }
    // The header facts an export writes (現在高, 出力日時, the account), read from the header
    // block as it was loaded, as the command line's export reads them.
    statement::BookHeader bookHeader() const;

    // How a load went. On failure, `message` is the line under the file name in the message
    // box and `details` what the box's details show (the layout fault), if any.
    // Reads the statement at `path` (shown as `name`) into the tables. The pending events are
    // processed once while it reads. What the tables hold afterwards:
    // - loaded: the new statement in all three, sort states reset;
    // - the header block failed: the header table empty, the others as they were;
    // - the file could not be read or memory ran out: the header table empty, the others as
    //   they were (out of memory: the detail table emptied too);
    // - a record failed: the new header row and captions, no detail rows; the monthly table
    //   keeps the previous statement's months.
    // Announces loaded() or loadFailed() before it returns.
    // The outcome returned carries the wording of a failure; its rows have gone to the tables.
    shell::StatementOutcome load(const shell::NativePath& path, const QString& name);

    // One statement comes in at a time. While a load, a drop or the open dialog is running,
    // busy() is true and a second request is refused; each holds an Intake for its duration.
    bool busy() const { return m_busy; }
    class Intake {
    public:
        explicit Intake(StatementDocument& document)
            : m_document(document.m_busy ? nullptr : &document) {
            if (m_document)
                m_document->m_busy = true;
        }
        ~Intake() {
            if (m_document)
                m_document->m_busy = false;
        }
        Intake(const Intake&) = delete;
        Intake& operator=(const Intake&) = delete;
        // False when another intake was running: the request is dropped.
        explicit operator bool() const { return m_document != nullptr; }

    private:
        StatementDocument* m_document;
    };

    // Sort states of the detail and monthly tables (0: as read; see statement::nextSortState).
    int detailSortState() const { return m_detailSort; }
    int monthlySortState() const { return m_monthlySort; }
    // A click on a header section (`column` from 0) sorts by it, or turns the sort around.
    void sortDetail(int column);
    void sortMonthly(int column);

    // Rebuilds the monthly table from the detail rows.
    void rebuildMonthlySummary();

    // 費目: the rules in force and the rule each detail row falls under, by row identity
    // (-1: 未分類). Every load and every change of the rules gives each row its 費目 anew.
    const statement::Categorizer& categories() const { return m_categories; }
    void setCategoryRules(statement::CategoryRules rules);
    int ruleOfRow(std::uint32_t rowId) const {
        return rowId < m_ruleOfRow.size() ? m_ruleOfRow[rowId] : -1;
    }
    std::u16string_view categoryOfRow(std::uint32_t rowId) const;
    // Rows each rule claims (the first match), and the rows no rule claims.
    std::vector<std::size_t> rowsPerRule() const;
    std::size_t uncategorizedRows() const;
    // Sorts the detail rows by 費目 (a click on its header), ascending then descending.
    void sortDetailByCategory();
    // The detail rows the print view prints: those at `positions` (a filter's, all when null),
    // with their 費目 last while there are rules (a column left out of the page unless
    // `categoryPrinted`). The detail table itself when it is all of that; else the rows copied
    // into `scratch`.
    const statement::Table& printedDetail(const std::vector<std::uint32_t>* positions,
                                          statement::Table& scratch, bool categoryPrinted) const;

signals:
    // A statement was read into the tables.
    void loaded();
    // A load failed; the tables hold what load() says.
    void loadFailed();
    // Rows of any table were replaced (after loaded() or loadFailed(), or a rebuilt summary).
    void tablesChanged();
    // Any tick changed, by the user or the program.
    void ticksChanged();
    // A table was sorted.
    void sortChanged();
    // The rules changed, and with them the rows' 費目.
    void categoriesChanged();

private:
    void clearHeader();
    void categorize();

    statement::Table m_header{statement::HeaderLineCount};
    statement::Table m_detail{statement::RecordFieldCount};
    statement::Table m_monthly{statement::RecordFieldCount};
    StatementModel* m_headerModel = nullptr;
    StatementModel* m_detailModel = nullptr;
    StatementModel* m_monthlyModel = nullptr;
    shell::NativePath m_path;
    QString m_name;
    statement::BookHeader m_headerFacts; // of the header table's statement
    statement::Table m_rowsHeader{statement::HeaderLineCount};
    QString m_rowsName;
    QString m_warning;
    bool m_cutShort = false;
    int m_detailSort = 0;
    int m_monthlySort = 0;
    bool m_busy = false;
    statement::Categorizer m_categories;
    std::vector<int> m_ruleOfRow; // by row identity
    int m_categorySort = 0; // 1 ascending, -1 descending, 0 not sorted by 費目
};

} // namespace ui
