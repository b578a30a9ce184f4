#include "ui/report_view.h"

#include "ui/column_widths.h"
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

namespace {

constexpr int MarkerGap = 2; // between a header's marker and its caption

// Rows have no numbers and all the same height.
void setUpRowHeader(QHeaderView* rows) {
    rows->hide();
    rows->setSectionResizeMode(QHeaderView::Fixed);
    rows->setMinimumSectionSize(1);
}

// A row header keeps room for as many rows as it has ever had (eight bytes or more a row);
// past this many, a statement much smaller than the last one gets a new header.
constexpr int RowHeaderKeptRows = 65536;

} // namespace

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

    setUpRowHeader(verticalHeader());

    QHeaderView* header = horizontalHeader();
    header->setSectionsMovable(false);
    header->setHighlightSections(false);
    header->setStretchLastSection(false);
    header->setSectionsClickable(false);
    header->setMinimumSectionSize(0);
    header->setSectionResizeMode(QHeaderView::Interactive);
    header->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    updateRowHeight();
    // The user's own scrolling ends the program's wish to keep a row in view.
    connect(verticalScrollBar(), &QScrollBar::actionTriggered, this, [this] { forgetKeptRow(); });
}

void ReportView::setStatementModel(StatementModel* model) {
    m_model = model;
    setModel(model);
    // A model reset makes the header forget its section sizes; the columns keep them here.
    connect(model, &QAbstractItemModel::layoutAboutToBeChanged, this, [this] { forgetKeptRow(); });
    connect(model, &QAbstractItemModel::modelAboutToBeReset, this, [this] {
        forgetKeptRow();
        m_rowsBeforeReset = m_model->rowCount();
        m_widthsBeforeReset.clear();
        for (int c = 0; c < horizontalHeader()->count(); ++c)
            m_widthsBeforeReset.push_back(horizontalHeader()->sectionSize(c));
    });
    connect(model, &QAbstractItemModel::modelReset, this, [this] {
        if (m_rowsBeforeReset > RowHeaderKeptRows && m_model->rowCount() < m_rowsBeforeReset / 2) {
            auto* rows = new QHeaderView(Qt::Vertical, this);
            setUpRowHeader(rows);
            rows->setDefaultSectionSize(verticalHeader()->defaultSectionSize());
            setVerticalHeader(rows); // the old one goes, and the room it kept with it
        }
        // The new rows are laid out now. Left to the view's next paint, the layout would ask
        // for a second paint of every row whenever the view's own frame is painted too (the
        // filter's result line or scroll bar changing the view's size). The layout settles the
        // vertical header's sections, whose new count asks for one layout more.
        executeDelayedItemsLayout();
        executeDelayedItemsLayout();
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

std::vector<int> ReportView::defaultColumnWidths(int clientWidth) const {
    return shareWidth(roomForColumns(clientWidth), columnNeeds());
}

std::vector<int> ReportView::columnNeeds() const {
    const int count = horizontalHeader()->count();
    const std::vector<ColumnSamples> samples =
        m_model ? columnSamples(m_model->kind()) : std::vector<ColumnSamples>();
    std::vector<int> needs(std::size_t(std::max(count, 0)), 0);
    for (int c = 0; c < count; ++c) {
        // A table that sorts keeps room for the marker a caption may get.
        const bool marker = horizontalHeader()->sectionsClickable();
        int need = captionWidthNeeded(
            *this, model()->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString(), marker);
        // Grid lines the user may switch on later take a pixel of every cell.
        const int gridRoom = showGrid() ? 0 : 1;
        if (std::size_t(c) < samples.size()) {
            for (const QString& text : samples[std::size_t(c)].cells)
                need = std::max(need, cellWidthNeeded(*this, c, text) + gridRoom);
            for (const QString& caption : samples[std::size_t(c)].captions)
                need = std::max(need, captionWidthNeeded(*this, caption, marker));
        }
        needs[std::size_t(c)] = need;
    }
    return needs;
}

int ReportView::roomForColumns(int clientWidth) const {
    // A table that scrolls keeps room for its vertical scroll bar, which the rows of a
    // statement bring: the columns then still fit without a horizontal one. As wide as the
    // scroll area makes it: its size hint, which some styles make wider than their extent.
    if (verticalScrollBarPolicy() != Qt::ScrollBarAlwaysOff && !verticalScrollBar()->isVisible())
        return clientWidth - verticalScrollBar()->sizeHint().width();
    return clientWidth;
}

void ReportView::fitColumnsToClientOnce() {
    m_fitToClient = true;
}

void ReportView::fitColumnsToClient() {
    const int count = horizontalHeader()->count();
    std::vector<int> widths(std::size_t(std::max(count, 0)));
    for (int c = 0; c < count; ++c)
        widths[std::size_t(c)] = columnWidth(c);
    const std::vector<int> fitted = fitToRoom(widths, columnNeeds(), roomForColumns(viewport()->width()));
    if (fitted == widths)
        return;
    m_settingWidth = true;
    for (int c = 0; c < count; ++c) {
        const int width = std::max(fitted[std::size_t(c)], horizontalHeader()->minimumSectionSize());
        setColumnWidth(c, width);
        if (m_model)
            m_model->noteColumnWidth(c, width);
    }
    m_settingWidth = false;
}

QSize ReportView::sizeHint() const {
    QSize hint = QTableView::sizeHint();
    const int count = horizontalHeader()->count();
    if (count == 0)
        return hint;
    // With no room to share out, each pending column gets what it needs.
    const std::vector<int> needs = defaultColumnWidths(0);
    int width = 2 * frameWidth() +
                style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, verticalScrollBar());
    for (int c = 0; c < count; ++c)
        width += columnWidthPending(c) ? needs[std::size_t(c)] : columnWidth(c);
    hint.setWidth(std::max(hint.width(), width));
    return hint;
}

void ReportView::applyPendingWidths() {
    const int count = horizontalHeader()->count();
    if (count == 0 || !hasPendingColumnWidths() || viewport()->width() <= 0)
        return;
    const std::vector<int> widths = defaultColumnWidths(viewport()->width());
    m_settingWidth = true;
    for (int c = 0; c < count && std::size_t(c) < m_widthPending.size(); ++c) {
        if (!m_widthPending[std::size_t(c)])
            continue;
        setColumnWidth(c, widths[std::size_t(c)]);
        if (m_model)
            m_model->noteColumnWidth(c, widths[std::size_t(c)]);
    }
    m_settingWidth = false;
}

void ReportView::scrollRowIntoView(int row) {
    keepRow(row, Keep::InView);
}

void ReportView::scrollRowToTop(int row) {
    keepRow(row, Keep::AtTop);
}

void ReportView::keepRow(int row, Keep keep) {
    if (!model() || row < 0 || row >= model()->rowCount())
        return;
    m_keep = keep;
    m_keptRow = row;
    applyKeptRow();
}

void ReportView::applyKeptRow() {
    if (m_keep == Keep::None || m_keeping || !model() || m_keptRow >= model()->rowCount())
        return;
    // Laying out again below resizes the viewport, which would come back here.
    m_keeping = true;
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
    scrollTo(model()->index(m_keptRow, 0), m_keep == Keep::AtTop
                                               ? QAbstractItemView::PositionAtTop
                                               : QAbstractItemView::EnsureVisible);
    horizontalScrollBar()->setValue(x);
    m_keeping = false;
}

bool ReportView::viewportEvent(QEvent* event) {
    switch (event->type()) {
    case QEvent::Resize:
        if (m_keep != Keep::None) {
            const bool handled = QTableView::viewportEvent(event);
            applyKeptRow();
            return handled;
        }
        break;
    case QEvent::MouseButtonPress:
    case QEvent::Wheel:
        forgetKeptRow();
        break;
    default:
        break;
    }
    return QTableView::viewportEvent(event);
}

void ReportView::keyPressEvent(QKeyEvent* event) {
    forgetKeptRow();
    QTableView::keyPressEvent(event);
}

QStyleOptionViewItem ReportView::cellOption() const {
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    return option;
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
    if (m_fitToClient && viewport()->width() > 0) {
        m_fitToClient = false;
        fitColumnsToClient();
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
    applyKeptRow();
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
    if (event->type() == QEvent::StyleChange) {
        // Columns that fitted the table under the former style keep fitting under the new
        // one, whose frame and scroll bar may take a few pixels more: no scroll bar for them.
        // The table may stand on a page out of view, its scroll bar hidden with it, and may
        // have taken the new style's frame already: a scroll bar's width of overflow is what
        // a change of style makes, not a table widened on purpose.
        int total = 0;
        for (int c = 0; c < horizontalHeader()->count(); ++c)
            total += columnWidth(c);
        int room = viewport()->width();
        if (verticalScrollBarPolicy() != Qt::ScrollBarAlwaysOff &&
            !verticalScrollBar()->isVisibleTo(this))
            room -= verticalScrollBar()->sizeHint().width();
        if (total > 0 &&
            total <= room + style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this))
            fitColumnsToClientOnce();
    }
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

int ReportHeader::captionWidth(const QString& caption, bool withMarker) const {
    QStyleOptionHeader option;
    initStyleOption(&option);
    option.text = caption;
    option.icon = QIcon();
    auto width = [&] {
        return style()->sizeFromContents(QStyle::CT_HeaderSection, &option, QSize(), this).width();
    };
    const int plain = width();
    if (!withMarker)
        return plain;
    // The marker is painted right before the caption; the style may ask more room for it.
    option.icon = imageListIcon(1);
    return std::max(plain + ImageSize + MarkerGap, width());
}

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
        const int block = ImageSize + MarkerGap + option.fontMetrics.horizontalAdvance(option.text);
        int left = label.rect.left();
        if (block < label.rect.width()) {
            if (option.textAlignment & Qt::AlignRight)
                left = label.rect.right() + 1 - block;
            else if (option.textAlignment & Qt::AlignHCenter)
                left = label.rect.left() + (label.rect.width() - block) / 2;
        }
        const QPoint at(left, label.rect.top() + (label.rect.height() - ImageSize) / 2);
        painter->drawPixmap(at, icon.pixmap(QSize(ImageSize, ImageSize)));
        label.rect.setLeft(left + ImageSize + MarkerGap);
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
