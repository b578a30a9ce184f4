#include "ui/breakdown_page.h"
#include "ui/qt_text.h"

#include "statement/loader.h"
#include "statement/sorting.h"
#include "statement/text.h"
#include "ui/filter_bar.h"
#include "ui/report_view.h"
#include "ui/statement_document.h"
#include "ui/statement_model.h"

#include <QHBoxLayout>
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

constexpr int BarHeight = 30;

} // namespace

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
    m_byKind->setChecked(true);
    topLayout->addWidget(m_byKind);
    topLayout->addWidget(m_byCounterparty);
    topLayout->addStretch(1);
    m_note = new QLabel(top);
    m_note->setObjectName(QStringLiteral("BreakdownNote1"));
    topLayout->addWidget(m_note);
    layout->addWidget(top);

    m_view = new ReportView(this);
    m_view->setObjectName(QStringLiteral("ListView3"));
    m_model = new StatementModel(m_table, StatementModel::Kind::Monthly, this);
    m_view->setStatementModel(m_model);
    m_view->horizontalHeader()->setSectionsClickable(true);
    layout->addWidget(m_view, 1);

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

    std::vector<statement::Column> columns(statement::BreakdownColumnCount);
    for (std::size_t c = 0; c < columns.size(); ++c)
        columns[c].alignment = c == 0 ? statement::Alignment::Left : statement::Alignment::Right;
    m_model->setColumns(std::move(columns));
    applyCaptions();
    m_view->requestEvenColumnWidths();

    connect(m_byKind, &QRadioButton::toggled, this, [this](bool on) {
        setBy(on ? statement::BreakdownBy::Kind : statement::BreakdownBy::Counterparty);
    });
    connect(m_view->horizontalHeader(), &QHeaderView::sectionClicked, this,
            &BreakdownPage::columnClick);
    connect(m_view, &QAbstractItemView::doubleClicked, this, [this] { activateCurrentRow(); });
    connect(document, &StatementDocument::tablesChanged, this, &BreakdownPage::markStale);
    if (filter)
        connect(filter, &FilterBar::filterChanged, this, &BreakdownPage::markStale);
}

BreakdownPage::~BreakdownPage() {
    // The view may outlive this object's members while the widgets go.
    m_view->setModel(nullptr);
    delete m_model;
}

void BreakdownPage::setBy(statement::BreakdownBy by) {
    if (by == m_by)
        return;
    m_by = by;
    {
        const QSignalBlocker a(m_byKind), b(m_byCounterparty);
        m_byKind->setChecked(by == statement::BreakdownBy::Kind);
        m_byCounterparty->setChecked(by == statement::BreakdownBy::Counterparty);
    }
    applyCaptions();
    rebuild();
}

void BreakdownPage::setWords(const statement::CaptionWords& words) {
    m_words = words;
    applyCaptions();
}

void BreakdownPage::applyCaptions() {
    const auto captions = statement::breakdownCaptions(m_words, m_by);
    m_model->changeColumns([&captions](std::vector<statement::Column>& columns) {
        for (std::size_t c = 0; c < columns.size(); ++c)
            columns[c].caption = captions[c];
    });
}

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

void BreakdownPage::rebuild() {
    m_stale = false;
    const std::vector<std::uint32_t>* positions = m_filter ? m_filter->matchingPositions() : nullptr;
    m_model->changeRows([&](statement::Table& t) {
        statement::BuildBreakdown(m_document->detail(), m_by, t, positions, &m_keys);
        statement::sortBreakdownTable(t, m_sortState);
        statement::setSortMarkers(t, m_sortState);
    });
    m_print->setEnabled(!m_table.empty() && m_document->printable());
    m_note->setText(positions ? QStringLiteral("明細の絞込み結果 (%1 件) の内訳")
                                    .arg(toQString(statement::formatNumber(
                                        std::int64_t(positions->size()))))
                              : QString());
}

void BreakdownPage::columnClick(int column) {
    m_sortState = statement::nextSortState(m_sortState, column + 1);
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
    if (id < m_keys.size())
        emit groupActivated(m_keys[id], false);
    else
        emit groupActivated({}, true);
}

} // namespace ui
