/*
 * Builds the 内訳 page and keeps it current. A top bar chooses the grouping (種類, 相手, or 費目 once 費目
 * rules are in force), and for 費目 a 月別 box and a year. A stack shows either the breakdown table or
 * the 費目-by-month table for one year, and a bottom bar holds the print button. Changes to the
 * document's tables or to the filter only mark the page stale; rebuild runs at once while the page
 * is visible, else on its next show. Double-clicks are turned into signals carrying group keys
 * looked up by row identity, so sorting never mixes up keys and rows.
 */
#include "ui/breakdown_page.h"
#include "ui/qt_text.h"

#include "statement/loader.h"
#include "statement/sorting.h"
#include "statement/text.h"
#include "ui/column_widths.h"
#include "ui/filter_bar.h"
#include "ui/report_view.h"
#include "ui/statement_document.h"
#include "ui/statement_model.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QStackedWidget>
#include <QLabel>
#include <QHeaderView>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdlib>
#include <numeric>

namespace ui {

namespace {

// Both bars, top and bottom, share this fixed height.
constexpr int BarHeight = 30;

} // namespace

// m_words starts with the InOut wording; setWords replaces it and relabels the columns.
BreakdownPage::BreakdownPage(const StatementDocument* document, const FilterBar* filter,
                             QWidget* parent)
    : QWidget(parent), m_document(document), m_filter(filter),
      m_words(statement::captionWords(statement::Wording::InOut)) {
    setObjectName(QStringLiteral("TabSheet3"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto* top = new QWidget(this);
    top->setFixedHeight(BarHeight);
    auto* topLayout = new QHBoxLayout(top);
    topLayout->setContentsMargins(6, 0, 2, 0);
    m_byKind = new QRadioButton(QStringLiteral("詳細１ (種類) ごと"), top);
    m_byKind->setObjectName(QStringLiteral("rbBreakdown1"));
    m_byCounterparty = new QRadioButton(QStringLiteral("詳細２ (相手) ごと"), top);
    m_byCounterparty->setObjectName(QStringLiteral("rbBreakdown2"));
    m_byCategory = new QRadioButton(QStringLiteral("費目ごと"), top);
    m_byCategory->setObjectName(QStringLiteral("rbBreakdown3"));
    // Hidden until categoriesChanged finds 費目 rules in force.
    m_byCategory->setVisible(false);
    m_byKind->setChecked(true);
    topLayout->addWidget(m_byKind);
    topLayout->addWidget(m_byCounterparty);
    topLayout->addWidget(m_byCategory);
    m_monthly = new QCheckBox(QStringLiteral("月別"), top);
    m_monthly->setObjectName(QStringLiteral("cbBreakdownMonthly"));
    m_year = new QComboBox(top);
    m_year->setObjectName(QStringLiteral("cbBreakdownYear"));
    m_year->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    topLayout->addSpacing(12);
    topLayout->addWidget(m_monthly);
    topLayout->addWidget(m_year);
    topLayout->addStretch(1);
    m_note = new QLabel(top);
    m_note->setObjectName(QStringLiteral("BreakdownNote1"));
    topLayout->addWidget(m_note);
    layout->addWidget(top);

    m_view = new ReportView(this);
    m_view->setObjectName(QStringLiteral("ListView3"));
    // rebuild, columnClick and activateCurrentRow read m_table directly after changing it through
    // this model, so both work on the same rows.
    m_model = new StatementModel(m_table, StatementModel::Kind::Monthly, this);
    m_view->setStatementModel(m_model);
    // Header clicks reach columnClick, which sorts the breakdown table.
    m_view->horizontalHeader()->setSectionsClickable(true);
    m_monthView = new ReportView(this);
    m_monthView->setObjectName(QStringLiteral("ListView4"));
    m_monthModel = new StatementModel(m_monthTable, StatementModel::Kind::Monthly, this);
    m_monthView->setStatementModel(m_monthModel);
    // The stack holds the breakdown view and the month view; showWhatIsChosen picks which one is
    // shown.
    m_views = new QStackedWidget(this);
    m_views->addWidget(m_view);
    m_views->addWidget(m_monthView);
    layout->addWidget(m_views, 1);

    auto* bottom = new QWidget(this);
    bottom->setObjectName(QStringLiteral("Panel4"));
    bottom->setFixedHeight(BarHeight);
    auto* bottomLayout = new QHBoxLayout(bottom);
    bottomLayout->setContentsMargins(6, 0, 2, 0);
    bottomLayout->addStretch(1);
    m_print = new QPushButton(QStringLiteral("印刷用表示"), bottom);
    m_print->setObjectName(QStringLiteral("btnPrintView3"));
    m_print->setEnabled(false);
    bottomLayout->addWidget(m_print);
    layout->addWidget(bottom);

    // Column 0 holds the group's name and is left-aligned; every other column is a number and is
    // right-aligned.
    std::vector<statement::Column> columns(statement::BreakdownColumnCount);
    for (std::size_t c = 0; c < columns.size(); ++c)
        columns[c].alignment = c == 0 ? statement::Alignment::Left : statement::Alignment::Right;
    m_model->setColumns(std::move(columns));
    // The columns must exist first: applyCaptions only renames the columns the model already has.
    applyCaptions();
    m_view->requestEvenColumnWidths();
    std::vector<statement::Column> monthColumns(statement::CategoryMonthColumnCount);
    const auto monthCaptions = statement::categoryMonthCaptions();
    for (std::size_t c = 0; c < monthColumns.size(); ++c) {
        monthColumns[c].caption = monthCaptions[c];
        monthColumns[c].alignment = c == 0 ? statement::Alignment::Left : statement::Alignment::Right;
    }
    m_monthModel->setColumns(std::move(monthColumns));
    m_monthView->requestEvenColumnWidths();
    // m_by starts as Kind, so the 月別 box and the year are hidden and the breakdown view is shown.
    showWhatIsChosen();
    connect(m_monthly, &QCheckBox::toggled, this, [this] {
        showWhatIsChosen();
        rebuild();
    });
    // A year change only matters while the month table is shown. fillYears blocks this combo's
    // signals, so refilling it from rebuild does not call back here.
    connect(m_year, &QComboBox::currentIndexChanged, this, [this] {
        if (m_monthly->isChecked())
            rebuild();
    });
    connect(m_monthView, &QAbstractItemView::doubleClicked, this, &BreakdownPage::activateMonthCell);

    // Each button sets its grouping only when it turns on; the button that turns off also fires,
    // with false, and is ignored.
    for (auto [button, by] : {std::pair(m_byKind, statement::BreakdownBy::Kind),
                              std::pair(m_byCounterparty, statement::BreakdownBy::Counterparty),
                              std::pair(m_byCategory, statement::BreakdownBy::Category)})
        connect(button, &QRadioButton::toggled, this, [this, by = by](bool on) {
            if (on)
                setBy(by);
        });
    // Only 費目 grouping depends on the rules; categoriesChanged decides whether to switch away or
    // rebuild.
    connect(document, &StatementDocument::categoriesChanged, this, &BreakdownPage::categoriesChanged);
    connect(m_view->horizontalHeader(), &QHeaderView::sectionClicked, this,
            &BreakdownPage::columnClick);
    connect(m_view, &QAbstractItemView::doubleClicked, this, [this] { activateCurrentRow(); });
    // New tables or a new filter only mark the page stale; the work happens in rebuild.
    connect(document, &StatementDocument::tablesChanged, this, &BreakdownPage::markStale);
    if (filter)
        connect(filter, &FilterBar::filterChanged, this, &BreakdownPage::markStale);
}

BreakdownPage::~BreakdownPage() {
    // The views may outlive this object's members while the widgets go.
    m_view->setModel(nullptr);
    m_monthView->setModel(nullptr);
    // The models are deleted here, after both views have let go of them.
    delete m_model;
    delete m_monthModel;
}

// The 月別 box shows only with 費目 grouping, and the year only when 月別 is also ticked; the month view
// is shown under the same condition.
void BreakdownPage::showWhatIsChosen() {
    const bool category = m_by == statement::BreakdownBy::Category;
    m_monthly->setVisible(category);
    m_year->setVisible(category && m_monthly->isChecked());
    m_views->setCurrentWidget(category && m_monthly->isChecked() ? static_cast<QWidget*>(m_monthView) : m_view);
}

// The years come from the detail rows. The blocker stops each clear and addItem from reaching the
// currentIndexChanged handler.
void BreakdownPage::fillYears() {
    const std::vector<int> years = statement::yearsOf(m_document->detail());
    const QString chosen = m_year->currentText();
    const QSignalBlocker block(m_year);
    m_year->clear();
    for (const int year : years)
        m_year->addItem(QStringLiteral("%1年").arg(year), year);
    // The year chosen before, else the latest.
    const int again = m_year->findText(chosen);
    // The last entry is taken as the latest year. For example, with 2023年 chosen before and only
    // 2022 and 2024 found, findText gives -1 and 2024年 is chosen. With no years, the index is -1,
    // and the year read in rebuild becomes 0.
    m_year->setCurrentIndex(again >= 0 ? again : m_year->count() - 1);
}

// The view row is mapped to its identity, so a sorted or reordered view still finds the right 費目
// key.
void BreakdownPage::activateMonthCell(const QModelIndex& index) {
    if (!index.isValid())
        return;
    // Identities past m_monthKeys, such as a row that is not a 費目's own, emit nothing.
    const std::uint32_t id = m_monthTable.rowId(std::size_t(index.row()));
    if (id >= m_monthKeys.size())
        return;
    const int column = index.column();
    // Columns 1 to 12 are months; any other column, the 費目's name, 合計 or 平均, gives 0 for the whole
    // year.
    emit categoryMonthActivated(m_monthKeys[id], m_monthTableYear, column >= 1 && column <= 12 ? column : 0);
}

// Returning early on an unchanged grouping avoids a needless rebuild.
void BreakdownPage::setBy(statement::BreakdownBy by) {
    if (by == m_by)
        return;
    m_by = by;
    {
        // The blockers keep the radio buttons' toggled handlers from calling setBy again while
        // they are synced to `by`, which matters when categoriesChanged calls this.
        const QSignalBlocker a(m_byKind), b(m_byCounterparty), c(m_byCategory);
        m_byKind->setChecked(by == statement::BreakdownBy::Kind);
        m_byCounterparty->setChecked(by == statement::BreakdownBy::Counterparty);
        m_byCategory->setChecked(by == statement::BreakdownBy::Category);
    }
    applyCaptions();
    showWhatIsChosen();
    rebuild();
}

void BreakdownPage::setWords(const statement::CaptionWords& words) {
    m_words = words;
    applyCaptions();
}

void BreakdownPage::applyCaptions() {
    // One caption per column, indexed by column: the count of captions must match the breakdown's
    // columns.
    const auto captions = statement::breakdownCaptions(m_words, m_by);
    m_model->changeColumns([&captions](std::vector<statement::Column>& columns) {
        for (std::size_t c = 0; c < columns.size(); ++c)
            columns[c].caption = captions[c];
    });
}

// When the rules go away while 費目 is chosen, the page falls back to 種類 (setBy rebuilds). Otherwise
// only 費目 grouping needs new rows.
void BreakdownPage::categoriesChanged() {
    const bool rules = m_document->categories().active();
    m_byCategory->setVisible(rules);
    if (!rules && m_by == statement::BreakdownBy::Category)
        setBy(statement::BreakdownBy::Kind);
    else if (m_by == statement::BreakdownBy::Category)
        markStale();
}

// The flag makes the next showEvent rebuild when the page is hidden now.
void BreakdownPage::markStale() {
    m_stale = true;
    if (isVisible())
        rebuild();
}

void BreakdownPage::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (m_stale)
        rebuild();
}

// Clearing the flag first means a rebuild triggered from inside this one does not repeat when the
// page is next shown.
void BreakdownPage::rebuild() {
    m_stale = false;
    if (m_by == statement::BreakdownBy::Category && m_monthly->isChecked()) {
        fillYears();
        // The year read from the combo's item data; 0 when there are no years.
        m_monthTableYear = m_year->currentData().toInt();
        m_monthModel->changeRows([&](statement::Table& t) {
            statement::BuildCategoryMonths(
                m_document->detail(), [this](std::uint32_t id) { return m_document->categoryOfRow(id); },
                m_monthTableYear, t, &m_monthKeys);
        });
        // Each column as wide as what it holds: twelve months, 合計 and 平均 side by side.
        fitColumnWidths(*m_monthView, font(), false);
        m_note->setText(QStringLiteral("%1年の費目別の%2（受入だけの費目は%3）")
                            .arg(m_monthTableYear)
                            .arg(toQString(m_words.out) + QStringLiteral("金額"), toQString(m_words.in) + QStringLiteral("金額")));
        // The month table cannot be printed, so the print button is disabled.
        m_print->setEnabled(false);
        return;
    }
    // A null pointer means no filter, so every detail row is grouped and the note stays empty.
    const std::vector<std::uint32_t>* positions = m_filter ? m_filter->matchingPositions() : nullptr;
    m_model->changeRows([&](statement::Table& t) {
        statement::GroupText groupOf;
        if (m_by == statement::BreakdownBy::Category)
            groupOf = [this](std::uint32_t id) { return m_document->categoryOfRow(id); };
        // BuildBreakdown also refills m_keys by row identity; the total row's identity falls past
        // the end.
        statement::BuildBreakdown(m_document->detail(), m_by, t, positions, &m_keys, groupOf);
        // The rows are re-sorted by the saved state, so a rebuild keeps the user's chosen order
        // and header markers.
        statement::sortBreakdownTable(t, m_sortState);
        statement::setSortMarkers(t, m_sortState);
    });
    // Printing needs at least one row and a document that allows it.
    m_print->setEnabled(!m_table.empty() && m_document->printable());
    m_note->setText(positions ? QStringLiteral("明細の絞込み結果 (%1 件) の内訳")
                                    .arg(toQString(statement::formatNumber(
                                        std::int64_t(positions->size()))))
                              : QString());
}

void BreakdownPage::columnClick(int column) {
    // Header sections count from 0 while sort states count from 1: a click on section 2 advances
    // the state for column 3.
    m_sortState = statement::nextSortState(m_sortState, column + 1);
    // The markers are set through changeColumns so that the header shows them, and then the rows
    // are sorted by the new state.
    m_model->changeColumns(
        [this](std::vector<statement::Column>&) { statement::setSortMarkers(m_table, m_sortState); });
    m_model->sortRows([this](statement::Table& t) { statement::sortBreakdownTable(t, m_sortState); });
}

void BreakdownPage::activateCurrentRow() {
    const QModelIndex current = m_view->currentIndex();
    if (!current.isValid())
        return;
    // By the row's identity, not its caption: a group may be named 合計 or （なし）.
    const std::uint32_t id = m_table.rowId(std::size_t(current.row()));
    // A row whose identity is past m_keys is the total row.
    if (id < m_keys.size())
        emit groupActivated(m_keys[id], false);
    else
        emit groupActivated({}, true);
}

} // namespace ui
