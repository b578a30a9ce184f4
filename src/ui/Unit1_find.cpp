// The main window's means of finding: the filter bar over the detail table, the 内訳 page and
// the グラフ page, and what their clicks do to the ticks.
#include "ui/Unit1.h"
#include "ui/qt_text.h"

#include "statement/breakdown.h"
#include "ui/breakdown_page.h"
#include "ui/chart_page.h"
#include "ui/filter_bar.h"
#include "ui/report_view.h"
#include "ui/statement_document.h"
#include "ui/statement_model.h"
#include "ui/widgets.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>

using ui::toQString;
using ui::toU16;

// Adds the find controls once: the filter bar goes at the top of TabSheet1 and its result row sits
// just below ListView1. The 内訳 and グラフ pages are added as tabs after the existing ones, and their
// signals are wired to the tick handlers below.
void TCsvViewerForm::createFindPages() {
    auto* sheet1Layout = qobject_cast<QBoxLayout*>(TabSheet1->layout());
    m_filterBar = new ui::FilterBar(m_document, TabSheet1);
    sheet1Layout->insertWidget(0, m_filterBar);
    // The result row stands between the table and the totals line.
    sheet1Layout->insertWidget(sheet1Layout->indexOf(ListView1) + 1, m_filterBar->resultRow());

    // The breakdown page gets the filter bar, so its groups can follow the same filter as the
    // detail table.
    m_breakdownPage = new ui::BreakdownPage(m_document, m_filterBar);
    PageControl1->addTab(m_breakdownPage, QStringLiteral("内訳"));
    createCategoryEditor();
    m_chartPage = new ui::ChartPage(m_document);
    PageControl1->addTab(m_chartPage, QStringLiteral("グラフ"));
    connect(m_chartPage, &ui::ChartPage::monthClicked, this, &TCsvViewerForm::chartMonthClicked);

    // The ticked rows keep their selection on the rows that stay in view.
    connect(m_filterBar, &ui::FilterBar::filterChanged, this, [this] { applyTickSelection(); });
    connect(m_filterBar, &ui::FilterBar::checkRequested, this, &TCsvViewerForm::checkFilterResult);
    connect(m_breakdownPage, &ui::BreakdownPage::groupActivated, this,
            &TCsvViewerForm::breakdownGroupActivated);
    connect(m_breakdownPage, &ui::BreakdownPage::categoryMonthActivated, this,
            [this](const std::u16string& key, int year, int month) {
                // Unticking "all items" comes first. Then checkCategoryMonth ticks the rows of
                // that category and month, and returns the position of the first one, or nothing.
                cbAllItems1->setChecked(false);
                std::optional<std::size_t> first;
                m_document->detailModel()->changeTicks([&](statement::Table& t) {
                    first = statement::checkCategoryMonth(
                        t, [this](std::uint32_t id) { return m_document->categoryOfRow(id); }, key, year, month);
                });
                showTickedDetail(first);
            });
    connect(m_breakdownPage->printButton(), &QPushButton::clicked, this,
            [this] { btnPrintView1Click(); });
}

// Ticks exactly the rows the filter shows: all ticks are cleared, then each shown position is set,
// inside one changeTicks call. When the model gives no list of shown positions, nothing changes.
void TCsvViewerForm::checkFilterResult() {
    ui::StatementModel* model = m_document->detailModel();
    const std::vector<std::uint32_t>* shown = model->shownPositions();
    if (!shown)
        return;
    cbAllItems1->setChecked(false);
    model->changeTicks([shown](statement::Table& t) {
        t.setAllChecked(false);
        for (const std::uint32_t position : *shown)
            t.setChecked(position, true);
    });
    // An empty result passes no row. Otherwise the first shown position is passed; for example,
    // shown {4, 9} passes 4.
    showTickedDetail(shown->empty() ? std::nullopt : std::optional<std::size_t>(shown->front()));
}

void TCsvViewerForm::breakdownGroupActivated(const std::u16string& key, bool total) {
    ui::StatementModel* model = m_document->detailModel();
    const std::vector<std::uint32_t>* shown = model->shownPositions();
    // With a list of shown positions, the total ticks just the filtered rows. Without one, the
    // total ticks all items and first stays empty.
    if (total && shown) {
        checkFilterResult();
        return;
    }
    std::optional<std::size_t> first;
    if (total) {
        cbAllItems1->setChecked(true);
    } else {
        cbAllItems1->setChecked(false);
        const statement::BreakdownBy by = m_breakdownPage->by();
        // groupOf stays empty except in the category breakdown, where each row's category comes
        // from the document rather than the table.
        statement::GroupText groupOf;
        if (by == statement::BreakdownBy::Category)
            groupOf = [this](std::uint32_t id) { return m_document->categoryOfRow(id); };
        model->changeTicks(
            [&](statement::Table& t) { first = statement::checkBreakdownKey(t, by, key, shown, groupOf); });
    }
    showTickedDetail(first);
}

// Only the first monthly row whose caption equals the clicked month is used. It becomes the
// current, selected row of ListView2, and the double-click handler then acts on it. A month with
// no row does nothing.
void TCsvViewerForm::chartMonthClicked(const QString& month) {
    const std::u16string key = toU16(month);
    const statement::Table& monthly = m_document->monthly();
    for (std::size_t r = 0; r < monthly.rowCount(); ++r) {
        if (monthly.caption(r) != key)
            continue;
        ListView2->selectionModel()->setCurrentIndex(
            m_document->monthlyModel()->index(int(r), 0),
            QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        ListView2DblClick();
        return;
    }
}
