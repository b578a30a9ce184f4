#include "ui/report_view.h"

#include "ui/image_list.h"
#include "ui/statement_model.h"

#include <QCoreApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyleOptionFocusRect>

#include <algorithm>

namespace ui {

ReportView::ReportView(QWidget* parent) : QTableView(parent) {
    setHorizontalHeader(new ReportHeader(this));
    setItemDelegate(new ReportDelegate(this));
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setShowGrid(false);
    setWordWrap(false);
    setCornerButtonEnabled(false);
    setTabKeyNavigation(false);
    setFocusPolicy(Qt::ClickFocus); // no part in the Tab-key order
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    setIconSize(QSize(ImageSize, ImageSize));
    setAlternatingRowColors(false);

    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setMinimumSectionSize(1);

    QHeaderView* header = horizontalHeader();
    header->setSectionsMovable(false);
    header->setHighlightSections(false);
    header->setStretchLastSection(false);
    header->setSectionsClickable(false);
    header->setMinimumSectionSize(0);
    header->setSectionResizeMode(QHeaderView::Interactive);
    header->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    updateRowHeight();
}

void ReportView::setStatementModel(StatementModel* model) {
    m_model = model;
    setModel(model);
    // A model reset makes the header forget its section sizes; the columns keep them here.
    connect(model, &QAbstractItemModel::modelAboutToBeReset, this, [this] {
        m_widthsBeforeReset.clear();
        for (int c = 0; c < horizontalHeader()->count(); ++c)
            m_widthsBeforeReset.push_back(horizontalHeader()->sectionSize(c));
    });
    connect(model, &QAbstractItemModel::modelReset, this, [this] {
        if (int(m_widthsBeforeReset.size()) != horizontalHeader()->count())
            return;
        const bool setting = m_settingWidth;
        m_settingWidth = true;
        for (int c = 0; c < int(m_widthsBeforeReset.size()); ++c)
            setColumnWidth(c, m_widthsBeforeReset[std::size_t(c)]);
        m_settingWidth = setting;
    });
    connect(horizontalHeader(), &QHeaderView::sectionResized, this,
            [this](int column, int, int width) {
                if (m_model)
                    m_model->noteColumnWidth(column, width);
                if (!m_settingWidth && std::size_t(column) < m_widthPending.size())
                    m_widthPending[std::size_t(column)] = false;
            });
}

void ReportView::requestEvenColumnWidths() {
    m_widthPending.assign(std::size_t(horizontalHeader()->count()), true);
    if (isVisible())
        applyPendingWidths();
}

void ReportView::setColumnWidthNow(int column, int width) {
    if (std::size_t(column) < m_widthPending.size())
        m_widthPending[std::size_t(column)] = false;
    setColumnWidth(column, width);
    // A width equal to the current one sends no signal; the table keeps it all the same.
    if (m_model)
        m_model->noteColumnWidth(column, width);
}

bool ReportView::hasPendingColumnWidths() const {
    return std::find(m_widthPending.begin(), m_widthPending.end(), true) != m_widthPending.end();
}

bool ReportView::columnWidthPending(int column) const {
    return column >= 0 && std::size_t(column) < m_widthPending.size() &&
           m_widthPending[std::size_t(column)];
}

void ReportView::applyPendingWidths() {
    const int count = horizontalHeader()->count();
    if (count == 0 || !hasPendingColumnWidths() || viewport()->width() <= 0)
        return;
    const int width = viewport()->width() / count;
    m_settingWidth = true;
    for (int c = 0; c < count && std::size_t(c) < m_widthPending.size(); ++c) {
        if (!m_widthPending[std::size_t(c)])
            continue;
        setColumnWidth(c, width);
        if (m_model)
            m_model->noteColumnWidth(c, width);
    }
    m_settingWidth = false;
}

void ReportView::scrollRowIntoView(int row) {
    if (!model() || row < 0 || row >= model()->rowCount())
        return;
    // Rows that a reset has just brought in reach the scroll bars only with the next layout,
    // and the scroll bars show or hide (changing the client area) in a queued call; both are
    // done now so that the row is measured against the area it will really have.
    executeDelayedItemsLayout();
    for (int pass = 0; pass < 3; ++pass) {
        const QSize before = viewport()->size();
        updateGeometries();
        QCoreApplication::sendPostedEvents(this, QEvent::MetaCall);
        if (viewport()->size() == before)
            break;
    }
    const int x = horizontalScrollBar()->value();
    scrollTo(model()->index(row, 0), QAbstractItemView::EnsureVisible);
    horizontalScrollBar()->setValue(x);
}

void ReportView::setFocusedRow(int row) {
    if (!model() || row < 0 || row >= model()->rowCount())
        return;
    selectionModel()->setCurrentIndex(model()->index(row, 0), QItemSelectionModel::NoUpdate);
}

int ReportView::rowHeight() const {
    return verticalHeader()->defaultSectionSize();
}

void ReportView::updateRowHeight() {
    verticalHeader()->setDefaultSectionSize(std::max(fontMetrics().height(), ImageSize) + 4);
}

void ReportView::paintEvent(QPaintEvent* event) {
    // The layouts of a page that comes up resize the view a few times before it is first
    // painted; the even widths follow until then and stay from then on.
    if (hasPendingColumnWidths()) {
        applyPendingWidths();
        std::fill(m_widthPending.begin(), m_widthPending.end(), false);
    }
    QTableView::paintEvent(event);
    const QModelIndex current = currentIndex();
    if (!hasFocus() || !current.isValid() || !model())
        return;
    const int last = model()->columnCount() - 1;
    const QRect rect = visualRect(model()->index(current.row(), 0))
                           .united(visualRect(model()->index(current.row(), last)));
    if (!rect.intersects(viewport()->rect()))
        return;
    QPainter painter(viewport());
    QStyleOptionFocusRect option;
    option.initFrom(this);
    option.rect = rect.adjusted(0, 0, -1, -1);
    option.backgroundColor = palette().color(
        selectionModel()->isRowSelected(current.row(), {}) ? QPalette::Highlight : QPalette::Base);
    style()->drawPrimitive(QStyle::PE_FrameFocusRect, &option, &painter, this);
}

void ReportView::showEvent(QShowEvent* event) {
    QTableView::showEvent(event);
    applyPendingWidths();
}

void ReportView::resizeEvent(QResizeEvent* event) {
    QTableView::resizeEvent(event);
    if (isVisible())
        applyPendingWidths();
}

void ReportView::changeEvent(QEvent* event) {
    QTableView::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        updateRowHeight();
}

DetailView::DetailView(QWidget* parent) : ReportView(parent) {
    setSelectionMode(QAbstractItemView::MultiSelection);
}

void DetailView::selectAll() {}

QItemSelectionModel::SelectionFlags DetailView::selectionCommand(const QModelIndex&,
                                                                 const QEvent*) const {
    return QItemSelectionModel::NoUpdate;
}

void DetailView::keyPressEvent(QKeyEvent* event) {
    if ((event->key() == Qt::Key_Space || event->key() == Qt::Key_Select) &&
        event->modifiers() == Qt::NoModifier && currentIndex().isValid() && statementModel()) {
        const int row = currentIndex().row();
        statementModel()->setTick(row, !statementModel()->table().checked(std::size_t(row)));
        event->accept();
        return;
    }
    ReportView::keyPressEvent(event);
}

ReportHeader::ReportHeader(QWidget* parent) : QHeaderView(Qt::Horizontal, parent) {}

void ReportHeader::paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const {
    if (!rect.isValid())
        return;
    QStyleOptionHeader option;
    initStyleOption(&option);
    initStyleOptionForIndex(&option, logicalIndex);
    option.rect = rect;
    const QIcon icon = option.icon;
    option.icon = QIcon();
    style()->drawControl(QStyle::CE_HeaderSection, &option, painter, this);

    QStyleOptionHeader label = option;
    label.rect = style()->subElementRect(QStyle::SE_HeaderLabel, &option, this);
    if (!icon.isNull()) {
        constexpr int Gap = 2;
        const int block = ImageSize + Gap + option.fontMetrics.horizontalAdvance(option.text);
        int left = label.rect.left();
        if (block < label.rect.width()) {
            if (option.textAlignment & Qt::AlignRight)
                left = label.rect.right() + 1 - block;
            else if (option.textAlignment & Qt::AlignHCenter)
                left = label.rect.left() + (label.rect.width() - block) / 2;
        }
        const QPoint at(left, label.rect.top() + (label.rect.height() - ImageSize) / 2);
        painter->drawPixmap(at, icon.pixmap(QSize(ImageSize, ImageSize)));
        label.rect.setLeft(left + ImageSize + Gap);
        label.textAlignment = (option.textAlignment & ~Qt::AlignHorizontal_Mask) | Qt::AlignLeft;
    }
    style()->drawControl(QStyle::CE_HeaderLabel, &label, painter, this);
}

void ReportDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                           const QModelIndex& index) const {
    QStyleOptionViewItem cell = option;
    cell.state &= ~QStyle::State_HasFocus;
    QStyledItemDelegate::paint(painter, cell, index);
}

bool ReportDelegate::editorEvent(QEvent*, QAbstractItemModel*, const QStyleOptionViewItem&,
                                 const QModelIndex&) {
    return false;
}

} // namespace ui
