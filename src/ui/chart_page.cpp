/*
 * Turns the statement's detail and monthly tables into the data of the グラフ page's three charts
 * (the balance by day, the monthly bars and the payments by 費目) and draws and saves that page.
 * makeChartData reads the tables into a ChartData. ChartPage::rebuild hands its parts to
 * BalanceChart, MonthlyChart and CategoryChart. A change in the document rebuilds at once when the
 * page is visible; otherwise it only sets m_stale, and showEvent or savePng rebuilds later.
 * m_firstBarMonth is the offset of the first month shown as a bar. It is shared by both bar charts
 * and by the click handlers that map a bar back to its month in m_data.months.
 */
#include "ui/chart_page.h"
#include "ui/qt_path.h"
#include "ui/qt_text.h"

#include "statement/breakdown.h"
#include "statement/columns.h"
#include "statement/loader.h"
#include "statement/summary.h"
#include "statement/text.h"
#include "ui/chart_plot.h"
#include "ui/prompter.h"
#include "ui/statement_document.h"

#include <QBoxLayout>
#include <QDate>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontMetrics>
#include <QMenu>
#include <QPainter>
#include <QPixmap>

#include <algorithm>

namespace ui {

namespace {

using statement::cellOf;
using statement::DetailColumn;
using statement::MonthlyColumn;
// More bars than this would each be thinner than a pixel: the latest months are shown.
constexpr qsizetype MaxBarMonths = 60;

// yyyymmdd of a "yyyy/mm/dd" caption; 0 when it holds no date.
int dayOf(statement::CellText text) {
    // Collects the first eight digits and skips any separator, so "2024/03/15" gives 20240315.
    // Digits after the eighth are ignored, and fewer than eight give 0.
    int day = 0, digits = 0;
    for (char16_t c : text)
        if (c >= u'0' && c <= u'9') {
            day = day * 10 + (c - u'0');
            if (++digits == 8)
                break;
        }
    return digits == 8 ? day : 0;
}

} // namespace

ChartData makeChartData(const statement::Table& detail, const statement::Table& monthly) {
    ChartData data;
    const std::size_t n = detail.rowCount();
    // The rows in the order they were read, whatever order the table shows.
    std::vector<std::uint32_t> byIdentity(n);
    // The slot at a row's id receives its current table position, so walking byIdentity visits the
    // rows in id order. The ids must lie in 0..n-1.
    for (std::size_t r = 0; r < n; ++r)
        byIdentity[detail.rowId(r)] = std::uint32_t(r);
    struct Point {
        int day;
        std::int64_t balance;
    };
    std::vector<Point> points;
    points.reserve(n);
    std::u16string scratch;
    for (const std::uint32_t r : byIdentity) {
        const int day = dayOf(detail.cell(r, cellOf(DetailColumn::Date)));
        const statement::CellText balance = detail.cell(r, cellOf(DetailColumn::Balance));
        // Rows with no date or a blank balance add no point; scratch is the buffer that view() may
        // fill.
        if (day != 0 && !statement::trim(balance.view(scratch)).empty())
            points.push_back({day, statement::MoneyStrToInt(balance)});
    }
    // The sort is stable, so rows of the same day keep their reading order and the last one read
    // sets that day's point below. It runs only when the points are out of order.
    if (!std::is_sorted(points.begin(), points.end(),
                        [](const Point& a, const Point& b) { return a.day < b.day; }))
        std::stable_sort(points.begin(), points.end(),
                         [](const Point& a, const Point& b) { return a.day < b.day; });
    int lastDay = 0;
    for (const Point& p : points) {
        // A second row on the same day replaces the point's balance, so the day ends on its last
        // balance. For example, 1000 then 800 on 20240315 leave one point at 800. dayOf never
        // yields 0 for a kept point, so back() is never reached on an empty vector.
        if (p.day == lastDay) {
            data.balance.back().setY(qreal(p.balance));
            continue;
        }
        // 20240315 splits into 2024, 3 and 15. An impossible date such as 20240231 is dropped, and
        // lastDay stays on the previous day.
        const QDate date(p.day / 10000, p.day / 100 % 100, p.day % 100);
        if (!date.isValid())
            continue;
        data.balance.emplace_back(qreal(date.toJulianDay()), qreal(p.balance));
        lastDay = p.day;
    }

    struct Month {
        statement::CellText caption;
        std::int64_t in, out;
        bool uncovered;
    };
    std::vector<Month> months;
    for (std::size_t r = 0; r < monthly.rowCount(); ++r) {
        const std::int64_t in =
            statement::MoneyStrToInt(monthly.cell(r, cellOf(MonthlyColumn::Received)));
        const std::int64_t out =
            statement::MoneyStrToInt(monthly.cell(r, cellOf(MonthlyColumn::Paid)));
        // Average rows give the average lines, and Total rows are not drawn. Month and Uncovered
        // rows both become bars, and the uncovered ones are flagged.
        switch (statement::monthlyRowKind(monthly, r)) {
        case statement::MonthlyRowKind::Average:
            data.averageReceipts = in;
            data.averagePayments = out;
            break;
        case statement::MonthlyRowKind::Total:
            break;
        case statement::MonthlyRowKind::Month:
        case statement::MonthlyRowKind::Uncovered:
            months.push_back({monthly.cell(r, cellOf(MonthlyColumn::Month)), in, out,
                              statement::isUncoveredMonthRow(monthly, r)});
            break;
        }
    }
    // The months in calendar order, however the monthly table is sorted.
    std::stable_sort(months.begin(), months.end(),
                     [](const Month& a, const Month& b) { return a.caption < b.caption; });
    for (const Month& m : months) {
        data.months.append(toQString(m.caption));
        data.receipts.push_back(m.in);
        data.payments.push_back(m.out);
        data.uncovered.push_back(m.uncovered);
        if (!m.uncovered)
            continue;
        // An uncovered month becomes a gap from its 1st to the next month's 1st in Julian days.
        // For example, "2024/02" spans 2024/02/01 up to but not including 2024/03/01.
        const QDate first = QDate::fromString(toQString(m.caption) + QStringLiteral("/01"),
                                              QStringLiteral("yyyy/MM/dd"));
        if (first.isValid())
            data.gaps.emplace_back(qreal(first.toJulianDay()),
                                   qreal(first.addMonths(1).toJulianDay()));
    }
    return data;
}

ChartPage::ChartPage(const StatementDocument* document, QWidget* parent)
    : QWidget(parent), m_document(document),
      m_words(statement::captionWords(statement::Wording::InOut)) {
    setObjectName(QStringLiteral("TabSheet4"));
    auto* layout = new QBoxLayout(QBoxLayout::TopToBottom, this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    m_balanceChart = new BalanceChart(this);
    m_monthlyChart = new MonthlyChart(this);
    m_categoryChart = new CategoryChart(this);
    // Hidden until rebuildCategories finds a statement with active categories.
    m_categoryChart->setVisible(false);
    layout->addWidget(m_balanceChart, 1);
    layout->addWidget(m_monthlyChart, 1);
    layout->addWidget(m_categoryChart, 1);
    // `bar` counts from the first bar shown, so the offset of the months left out is added back.
    connect(m_monthlyChart, &MonthlyChart::monthClicked, this,
            [this](int bar) { emit monthClicked(m_data.months[m_firstBarMonth + bar]); });
    connect(m_categoryChart, &CategoryChart::monthClicked, this,
            [this](int bar) { emit monthClicked(m_data.months[m_firstBarMonth + bar]); });
    // The charts leave their right-clicks to the page.
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& pos) { showMenu(mapToGlobal(pos)); });
    connect(document, &StatementDocument::tablesChanged, this, &ChartPage::markStale);
    connect(document, &StatementDocument::categoriesChanged, this, &ChartPage::markStale);
}

bool ChartPage::darkTheme() const {
    return m_balanceChart->dark();
}

void ChartPage::setWords(const statement::CaptionWords& words) {
    if (words.in == m_words.in && words.out == m_words.out)
        return;
    m_words = words;
    markStale();
}

void ChartPage::markStale() {
    // When hidden, the data is dropped now and the page is rebuilt on its next showEvent.
    m_stale = true;
    if (isVisible())
        rebuild();
    else
        m_data = ChartData(); // a large statement's days go with it, not at the next view
}

void ChartPage::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (m_stale)
        rebuild();
}

void ChartPage::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // Side by side on a wide page, so that neither chart is squeezed flat.
    if (auto* box = qobject_cast<QBoxLayout*>(layout()))
        box->setDirection(width() > height() * 2 ? QBoxLayout::LeftToRight
                                                  : QBoxLayout::TopToBottom);
}

void ChartPage::rebuild() {
    m_stale = false;
    // After a file that failed, the months left in the monthly table belong to no statement.
    m_data = m_document->hasStatement() ? makeChartData(m_document->detail(), m_document->monthly())
                                        : ChartData();
    m_balanceChart->setDays(m_data.balance, m_data.gaps);

    const QString in = toQString(m_words.in), out = toQString(m_words.out);
    // With 75 months, m_firstBarMonth is 15: bars show months 15 to 74 and the title notes the
    // latest 60.
    m_firstBarMonth = std::max<qsizetype>(0, m_data.months.size() - MaxBarMonths);
    QString title = QStringLiteral("月ごとの%1・%2").arg(in, out);
    if (m_firstBarMonth > 0)
        title += QStringLiteral("（最近 %1 か月）").arg(MaxBarMonths);
    MonthlyChart::Bars bars;
    bars.months = m_data.months.mid(m_firstBarMonth);
    bars.receipts.assign(m_data.receipts.begin() + m_firstBarMonth, m_data.receipts.end());
    bars.payments.assign(m_data.payments.begin() + m_firstBarMonth, m_data.payments.end());
    bars.uncovered.assign(m_data.uncovered.begin() + m_firstBarMonth, m_data.uncovered.end());
    bars.averageReceipts = m_data.averageReceipts;
    bars.averagePayments = m_data.averagePayments;
    bars.inLabel = in + QStringLiteral("金額");
    bars.outLabel = out + QStringLiteral("金額");
    bars.inAverageLabel = in + QStringLiteral("平均");
    bars.outAverageLabel = out + QStringLiteral("平均");
    m_monthlyChart->setBars(std::move(bars), title);
    rebuildCategories(out);
}

void ChartPage::rebuildCategories(const QString& out) {
    const bool shown = m_document->hasStatement() && m_document->categories().active();
    m_categoryChart->setVisible(shown);
    CategoryChart::Stacks stacks;
    if (!shown) {
        m_categoryChart->setStacks(std::move(stacks), {});
        return;
    }
    // At most 7 names are shown one by one. stacks.rest records that monthlyGroupPayments returned
    // more names than that.
    constexpr std::size_t Named = 7;
    const statement::MonthlyGroupPayments payments = statement::monthlyGroupPayments(
        m_document->detail(), [this](std::uint32_t id) { return m_document->categoryOfRow(id); },
        Named);
    for (const std::u16string& name : payments.names) {
        // 未分類 is marked only when it is among the first 7 names, which have a colour of their own.
        if (name == statement::Uncategorized && stacks.names.size() < qsizetype(Named))
            stacks.uncategorized = int(stacks.names.size());
        stacks.names.append(toQString(name));
    }
    stacks.rest = payments.names.size() > Named;
    // The bars of the chart above: its months, gaps included.
    stacks.months = m_data.months.mid(m_firstBarMonth);
    stacks.uncovered.assign(m_data.uncovered.begin() + m_firstBarMonth, m_data.uncovered.end());
    // One row of amounts for each name, with one zero for each bar month. Months without payments
    // keep their zeros.
    stacks.amounts.assign(payments.names.size(),
                          std::vector<std::int64_t>(std::size_t(stacks.months.size()), 0));
    for (qsizetype m = 0; m < stacks.months.size(); ++m) {
        const QString& month = stacks.months[m];
        // "2024/03" becomes the key 202403. lower_bound needs payments.months sorted ascending.
        const int key = month.left(4).toInt() * 100 + month.mid(5, 2).toInt();
        const auto at = std::lower_bound(payments.months.begin(), payments.months.end(), key);
        if (at == payments.months.end() || *at != key)
            continue;
        const auto from = std::size_t(at - payments.months.begin());
        for (std::size_t n = 0; n < payments.names.size(); ++n)
            stacks.amounts[n][std::size_t(m)] = payments.amounts[n][from];
    }
    QString title = QStringLiteral("月ごとの%1（費目別）").arg(out);
    if (m_firstBarMonth > 0)
        title += QStringLiteral("（最近 %1 か月）").arg(MaxBarMonths);
    m_categoryChart->setStacks(std::move(stacks), title);
}

QString ChartPage::titleLine() const {
    if (!m_document->hasStatement())
        return QStringLiteral("グラフ");
    QStringList parts{m_document->name()};
    const statement::Table& header = m_document->header();
    // The account number is the header block's third value.
    if (header.rowCount() > 0 && header.columns().size() > 2) {
        const QString account = toQString(header.cell(0, 2)).trimmed();
        if (!account.isEmpty())
            parts.append(toQString(header.columns()[2].caption) + QStringLiteral("：") + account);
    }
    // The balance points are sorted by day, so the first and last give the statement's period.
    if (!m_data.balance.empty()) {
        const auto day = [](const QPointF& p) {
            return QDate::fromJulianDay(qint64(p.x())).toString(QStringLiteral("yyyy/MM/dd"));
        };
        parts.append(QStringLiteral("期間：%1～%2")
                         .arg(day(m_data.balance.front()), day(m_data.balance.back())));
    }
    return parts.join(QStringLiteral("　"));
}

bool ChartPage::savePng(const QString& path) {
    // Rebuilding first lets a page that was never shown still save its charts. Activating the
    // layout sizes the charts before they are rendered.
    if (m_stale)
        rebuild();
    if (QLayout* box = layout())
        box->activate();
    // Clears any hover mark so that it is not drawn into the image.
    m_balanceChart->clearHover();
    m_monthlyChart->clearHover();
    m_categoryChart->clearHover();
    QFont bold = font();
    bold.setBold(true);
    const QFontMetrics metrics(bold);
    // A band twice the bold font's height above the charts holds the title line. The pixmap is
    // scaled by the device pixel ratio so the image matches the screen's sharpness.
    const int titleHeight = metrics.height() * 2;
    const qreal ratio = devicePixelRatioF();
    QPixmap image(QSize(width(), height() + titleHeight) * ratio);
    image.setDevicePixelRatio(ratio);
    image.fill(palette().color(QPalette::Base));
    QPainter painter(&image);
    painter.setFont(bold);
    painter.setPen(palette().color(QPalette::Text));
    const QRect titleRow(8, 0, width() - 16, titleHeight);
    painter.drawText(titleRow, Qt::AlignLeft | Qt::AlignVCenter,
                     metrics.elidedText(titleLine(), Qt::ElideMiddle, titleRow.width()));
    // The page and its charts are drawn below the title band.
    render(&painter, QPoint(0, titleHeight), QRegion(), RenderFlag::DrawChildren);
    painter.end();
    return image.save(path, "PNG");
}

QString ChartPage::suggestedName() const {
    if (!m_document->hasStatement())
        return {};
    const QFileInfo statementFile(toQString(m_document->path()));
    // For example, /data/明細.csv suggests /data/明細_グラフ.png. With no statement the dialog gets no
    // suggestion.
    return statementFile.dir().filePath(statementFile.completeBaseName() +
                                        QStringLiteral("_グラフ.png"));
}

void ChartPage::showMenu(const QPoint& globalPos) {
    QMenu menu(this);
    QAction* save = menu.addAction(QStringLiteral("グラフを画像 (PNG) で保存..."));
    save->setObjectName(QStringLiteral("pmSaveChart1"));
    if (menu.exec(globalPos) != save)
        return;
    QString path = QFileDialog::getSaveFileName(this, QStringLiteral("グラフを画像で保存"),
                                                suggestedName(), QStringLiteral("PNG 画像 (*.png)"));
    if (path.isEmpty())
        return;
    // Any other ending, or none, gets ".png" added, so the file always matches the PNG it holds.
    if (!path.endsWith(QStringLiteral(".png"), Qt::CaseInsensitive))
        path += QStringLiteral(".png");
    if (!savePng(path))
        prompter().showMessage(this, QStringLiteral("画像を保存できません\n") + path);
}

} // namespace ui
