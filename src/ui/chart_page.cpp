#include "ui/chart_page.h"
#include "ui/qt_path.h"
#include "ui/qt_text.h"

#include "statement/loader.h"
#include "statement/summary.h"
#include "statement/text.h"
#include "ui/prompter.h"
#include "ui/statement_document.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QCursor>
#include <QDateTime>
#include <QDateTimeAxis>
#include <QDir>
#include <QEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineSeries>
#include <QMenu>
#include <QMouseEvent>
#include <QPixmap>
#include <QToolTip>
#include <QBoxLayout>

#include <algorithm>
#include <cmath>
#include <numeric>

namespace ui {

namespace {

constexpr std::size_t DateColumn = 0, ReceivedColumn = 2, PaidColumn = 3, BalanceColumn = 6;
constexpr std::size_t MonthlyReceivedColumn = 2, MonthlyPaidColumn = 4;
constexpr qreal DayMsecs = 86400000.0;
// More bars than this would each be thinner than a pixel: the latest months are shown.
constexpr qsizetype MaxBarMonths = 60;
// A line of more points than this is thinned to what a screen can show.
constexpr qsizetype MaxLinePoints = 4000;

// yyyymmdd of a "yyyy/mm/dd" caption; 0 when it holds no date.
int dayOf(statement::CellText text) {
    int day = 0, digits = 0;
    for (char16_t c : text)
        if (c >= u'0' && c <= u'9') {
            day = day * 10 + (c - u'0');
            if (++digits == 8)
                break;
        }
    return digits == 8 ? day : 0;
}

// A day's noon in local time, in milliseconds since the epoch: the zone's offset is read once,
// as reading it per day would cost more than the rest of the chart; at noon an hour of
// daylight saving never moves a point into another day.
class DayClock {
public:
    qreal at(int day) {
        const QDate date(day / 10000, day / 100 % 100, day % 100);
        if (!m_offsetKnown) {
            m_offsetMsecs = qreal(QDateTime(date, QTime(12, 0)).offsetFromUtc()) * 1000;
            m_offsetKnown = true;
        }
        return qreal(date.toJulianDay() - EpochJulianDay) * DayMsecs + DayMsecs / 2 -
               m_offsetMsecs;
    }

private:
    static constexpr qint64 EpochJulianDay = 2440588; // 1970-01-01
    qreal m_offsetMsecs = 0;
    bool m_offsetKnown = false;
};

// Round steps (1, 2 or 5 times a power of ten) that cover [low, high] in about five steps.
struct Ticks {
    double low, high, step;
};

Ticks niceTicks(double low, double high) {
    if (high <= low)
        high = low + 1;
    const double raw = (high - low) / 5;
    const double magnitude = std::pow(10.0, std::floor(std::log10(raw)));
    const double f = raw / magnitude;
    const double step = (f <= 1 ? 1 : f <= 2 ? 2 : f <= 5 ? 5 : 10) * magnitude;
    return {std::floor(low / step) * step, std::ceil(high / step) * step, step};
}

// A value axis whose labels are yen grouped by thousands, which a printf format cannot give.
QCategoryAxis* yenAxis(double low, double high, const QString& title) {
    const Ticks ticks = niceTicks(low, high);
    auto* axis = new QCategoryAxis;
    axis->setTitleText(title);
    axis->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    axis->setStartValue(ticks.low - ticks.step / 1000);
    for (double v = ticks.low; v <= ticks.high + ticks.step / 2; v += ticks.step)
        axis->append(toQString(statement::formatNumber(std::int64_t(std::llround(v)))),
                     v);
    axis->setRange(ticks.low, ticks.high);
    return axis;
}

// Little room goes to margins, so that the labels still fit on a small window.
QChart* makeChart(const QString& title) {
    auto* chart = new QChart;
    chart->setTitle(title);
    chart->setMargins(QMargins(4, 2, 8, 2));
    chart->setBackgroundRoundness(0);
    return chart;
}

// "2024/03" as 3月 when every month is of one year, else as 2024年3月.
QStringList monthLabels(const QStringList& months) {
    const bool oneYear = std::all_of(months.begin(), months.end(), [&](const QString& m) {
        return m.left(4) == months.front().left(4);
    });
    QStringList labels;
    for (const QString& m : months) {
        const QString month = QString::number(m.mid(5, 2).toInt()) + QStringLiteral("月");
        labels.append(oneYear ? month : m.left(4) + QStringLiteral("年") + month);
    }
    return labels;
}

// Keeps, of every slice of the time axis, the first, lowest, highest and last point, in their
// order: the line looks the same at screen resolution, its extremes and its end unchanged.
QList<QPointF> thinLine(const QList<QPointF>& points) {
    if (points.size() <= MaxLinePoints)
        return points;
    const qsizetype slices = MaxLinePoints / 4;
    const qreal from = points.front().x();
    const qreal width = (points.back().x() - from) / qreal(slices) + 1;
    QList<QPointF> thin;
    thin.reserve(MaxLinePoints + 1);
    qsizetype i = 0;
    while (i < points.size()) {
        const qsizetype slice = qsizetype((points[i].x() - from) / width);
        qsizetype end = i, low = i, high = i;
        while (end < points.size() && qsizetype((points[end].x() - from) / width) == slice) {
            if (points[end].y() < points[low].y())
                low = end;
            if (points[end].y() > points[high].y())
                high = end;
            ++end;
        }
        qsizetype keep[] = {i, std::min(low, high), std::max(low, high), end - 1};
        for (qsizetype k = 0; k < 4; ++k)
            if (k == 0 || keep[k] != keep[k - 1])
                thin.append(points[keep[k]]);
        i = end;
    }
    return thin;
}

void replaceChart(QChartView* view, QChart* chart) {
    QChart* old = view->chart();
    view->setChart(chart);
    delete old;
}

} // namespace

QString yenText(double value) {
    return toQString(statement::formatNumber(std::int64_t(std::llround(value)))) +
           QStringLiteral("円");
}

ChartData makeChartData(const statement::Table& detail, const statement::Table& monthly) {
    ChartData data;
    const std::size_t n = detail.rowCount();
    // The rows in the order they were read, whatever order the table shows.
    std::vector<std::uint32_t> byIdentity(n);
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
        const int day = dayOf(detail.cell(r, DateColumn));
        const statement::CellText balance = detail.cell(r, BalanceColumn);
        if (day != 0 && !statement::trim(balance.view(scratch)).empty())
            points.push_back({day, statement::MoneyStrToInt(balance)});
    }
    if (!std::is_sorted(points.begin(), points.end(),
                        [](const Point& a, const Point& b) { return a.day < b.day; }))
        std::stable_sort(points.begin(), points.end(),
                         [](const Point& a, const Point& b) { return a.day < b.day; });
    int lastDay = 0;
    DayClock clock;
    for (const Point& p : points) {
        if (p.day == lastDay) {
            data.balance.back().setY(qreal(p.balance));
            continue;
        }
        data.balance.emplace_back(clock.at(p.day), qreal(p.balance));
        lastDay = p.day;
    }

    struct Month {
        statement::CellText caption;
        std::int64_t in, out;
    };
    std::vector<Month> months;
    for (std::size_t r = 0; r < monthly.rowCount(); ++r) {
        const statement::CellText caption = monthly.caption(r);
        if (caption.starts_with(u"平均")) {
            data.averageReceipts = statement::MoneyStrToInt(monthly.cell(r, MonthlyReceivedColumn));
            data.averagePayments = statement::MoneyStrToInt(monthly.cell(r, MonthlyPaidColumn));
        }
        if (statement::isTotalOrAverageCaption(caption))
            continue;
        months.push_back({caption, statement::MoneyStrToInt(monthly.cell(r, MonthlyReceivedColumn)),
                          statement::MoneyStrToInt(monthly.cell(r, MonthlyPaidColumn))});
    }
    // The months in calendar order, however the monthly table is sorted.
    std::stable_sort(months.begin(), months.end(),
                     [](const Month& a, const Month& b) { return a.caption < b.caption; });
    for (const Month& m : months) {
        data.months.append(toQString(m.caption));
        data.receipts.push_back(m.in);
        data.payments.push_back(m.out);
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
    for (QChartView** view : {&m_balanceView, &m_monthlyView}) {
        *view = new QChartView(new QChart, this);
        (*view)->setRenderHint(QPainter::Antialiasing);
        (*view)->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(*view, &QWidget::customContextMenuRequested, this,
                [this, v = *view](const QPoint& pos) { showMenu(v->mapToGlobal(pos)); });
        layout->addWidget(*view, 1);
    }
    // Hover and clicks are read from the pointer's place in the plot, so that the value shows
    // anywhere over a day or a month, not only on the thin line or inside a bar.
    for (QChartView* view : {m_balanceView, m_monthlyView}) {
        view->viewport()->setMouseTracking(true);
        view->viewport()->installEventFilter(this);
    }
    m_balanceView->setObjectName(QStringLiteral("BalanceChart1"));
    m_monthlyView->setObjectName(QStringLiteral("MonthlyChart1"));
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& pos) { showMenu(mapToGlobal(pos)); });
    connect(document, &StatementDocument::tablesChanged, this, &ChartPage::markStale);
}

QChart* ChartPage::balanceChart() const {
    return m_balanceView->chart();
}

QChart* ChartPage::monthlyChart() const {
    return m_monthlyView->chart();
}

void ChartPage::setWords(const statement::CaptionWords& words) {
    if (words.in == m_words.in && words.out == m_words.out)
        return;
    m_words = words;
    markStale();
}

void ChartPage::markStale() {
    m_stale = true;
    if (isVisible())
        rebuild();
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

void ChartPage::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if ((event->type() == QEvent::PaletteChange || event->type() == QEvent::StyleChange) &&
        !m_theming)
        applyTheme();
}

void ChartPage::rebuild() {
    m_stale = false;
    // After a file that failed, the months left in the monthly table belong to no statement.
    m_data = m_document->hasStatement()
                 ? makeChartData(m_document->detail(), m_document->monthly())
                 : ChartData();

    // The balance.
    auto* balanceChart = makeChart(QStringLiteral("残高の推移"));
    balanceChart->legend()->hide();
    m_balance = new QLineSeries;
    m_balance->setName(QStringLiteral("残高"));
    QList<QPointF> steps;
    steps.reserve(qsizetype(m_data.balance.size() * 2));
    for (std::size_t i = 0; i < m_data.balance.size(); ++i) {
        // Each day's balance holds until the next day with rows.
        if (i > 0)
            steps.append(QPointF(m_data.balance[i].x(), m_data.balance[i - 1].y()));
        steps.append(m_data.balance[i]);
    }
    // The last day's balance is drawn for a day.
    if (!m_data.balance.empty())
        steps.append(QPointF(m_data.balance.back().x() + DayMsecs, m_data.balance.back().y()));
    m_balance->replace(thinLine(steps));
    balanceChart->addSeries(m_balance);
    auto* days = new QDateTimeAxis;
    days->setTickCount(5);
    double low = 0, high = 1;
    if (!m_data.balance.empty()) {
        days->setRange(QDateTime::fromMSecsSinceEpoch(qint64(m_data.balance.front().x())),
                       QDateTime::fromMSecsSinceEpoch(qint64(m_data.balance.back().x() + DayMsecs)));
        const auto [lo, hi] = std::minmax_element(
            m_data.balance.begin(), m_data.balance.end(),
            [](const QPointF& a, const QPointF& b) { return a.y() < b.y(); });
        low = std::min(0.0, lo->y());
        high = hi->y();
        // Short labels in the Japanese manner: days within a year, months beyond.
        const qreal span = m_data.balance.back().x() - m_data.balance.front().x();
        days->setFormat(span <= 366 * DayMsecs ? QStringLiteral("M月d日")
                                               : QStringLiteral("yyyy年M月"));
    }
    QCategoryAxis* balanceAxis = yenAxis(low, high, QStringLiteral("残高（円）"));
    balanceChart->addAxis(days, Qt::AlignBottom);
    balanceChart->addAxis(balanceAxis, Qt::AlignLeft);
    m_balance->attachAxis(days);
    m_balance->attachAxis(balanceAxis);
    replaceChart(m_balanceView, balanceChart);

    // The months.
    const QString in = toQString(m_words.in) + QStringLiteral("金額");
    const QString out = toQString(m_words.out) + QStringLiteral("金額");
    m_firstBarMonth = std::max<qsizetype>(0, m_data.months.size() - MaxBarMonths);
    QString title =
        QStringLiteral("月ごとの%1・%2").arg(toQString(m_words.in), toQString(m_words.out));
    if (m_firstBarMonth > 0)
        title += QStringLiteral("（最近 %1 か月）").arg(MaxBarMonths);
    auto* monthlyChart = makeChart(title);
    m_receipts = new QBarSet(in);
    m_payments = new QBarSet(out);
    const QStringList barMonths = m_data.months.mid(m_firstBarMonth);
    for (std::size_t i = std::size_t(m_firstBarMonth); i < m_data.receipts.size(); ++i) {
        m_receipts->append(qreal(m_data.receipts[i]));
        m_payments->append(qreal(m_data.payments[i]));
    }
    auto* bars = new QBarSeries;
    bars->append(m_receipts);
    bars->append(m_payments);
    monthlyChart->addSeries(bars);
    m_averageIn = new QLineSeries;
    m_averageIn->setName(QStringLiteral("%1平均").arg(toQString(m_words.in)));
    m_averageOut = new QLineSeries;
    m_averageOut->setName(QStringLiteral("%1平均").arg(toQString(m_words.out)));
    const qreal right = qreal(std::max<qsizetype>(barMonths.size(), 1)) - 0.5;
    m_averageIn->append({{-0.5, qreal(m_data.averageReceipts)}, {right, qreal(m_data.averageReceipts)}});
    m_averageOut->append({{-0.5, qreal(m_data.averagePayments)}, {right, qreal(m_data.averagePayments)}});
    monthlyChart->addSeries(m_averageIn);
    monthlyChart->addSeries(m_averageOut);
    auto* monthAxis = new QBarCategoryAxis;
    monthAxis->append(monthLabels(barMonths));
    std::int64_t top = std::max(m_data.averageReceipts, m_data.averagePayments);
    for (std::size_t i = std::size_t(m_firstBarMonth); i < m_data.receipts.size(); ++i)
        top = std::max({top, m_data.receipts[i], m_data.payments[i]});
    QCategoryAxis* amountAxis = yenAxis(0, double(top), QStringLiteral("金額（円）"));
    monthlyChart->addAxis(monthAxis, Qt::AlignBottom);
    monthlyChart->addAxis(amountAxis, Qt::AlignLeft);
    for (QAbstractSeries* series : std::initializer_list<QAbstractSeries*>{bars, m_averageIn, m_averageOut}) {
        series->attachAxis(monthAxis);
        series->attachAxis(amountAxis);
    }
    monthlyChart->legend()->setAlignment(Qt::AlignBottom);
    replaceChart(m_monthlyView, monthlyChart);
    applyTheme();
}

void ChartPage::applyTheme() {
    m_theming = true;
    const QPalette pal = palette();
    m_dark = pal.color(QPalette::Window).lightness() < 128;
    const QColor text = pal.color(QPalette::WindowText);
    const QColor grid = m_dark ? QColor(0x55, 0x5a, 0x64) : QColor(0xd6, 0xd9, 0xde);
    const QColor inColour = m_dark ? QColor(0x5b, 0x9b, 0xf0) : QColor(0x2f, 0x6f, 0xc8);
    const QColor outColour = m_dark ? QColor(0xf0, 0x7b, 0x8a) : QColor(0xc8, 0x3e, 0x4f);
    for (QChart* chart : {balanceChart(), monthlyChart()}) {
        chart->setTheme(m_dark ? QChart::ChartThemeDark : QChart::ChartThemeLight);
        chart->setBackgroundBrush(pal.color(QPalette::Base));
        chart->setTitleBrush(text);
        chart->legend()->setLabelColor(text);
        for (QAbstractAxis* axis : chart->axes()) {
            axis->setLabelsColor(text);
            axis->setTitleBrush(text);
            axis->setGridLineColor(grid);
            axis->setLinePenColor(grid);
        }
    }
    if (m_balance) {
        QPen pen(m_dark ? QColor(0x7f, 0xd1, 0xa8) : QColor(0x1f, 0x8a, 0x5a));
        pen.setWidthF(2);
        m_balance->setPen(pen);
    }
    if (m_receipts) {
        m_receipts->setColor(inColour);
        m_receipts->setBorderColor(inColour);
        m_payments->setColor(outColour);
        m_payments->setBorderColor(outColour);
        for (auto [line, colour] : {std::pair{m_averageIn, inColour}, std::pair{m_averageOut, outColour}}) {
            QPen pen(colour.darker(m_dark ? 80 : 130));
            pen.setStyle(Qt::DashLine);
            pen.setWidthF(2);
            line->setPen(pen);
        }
    }
    m_theming = false;
}

bool ChartPage::eventFilter(QObject* watched, QEvent* event) {
    const bool balance = watched == m_balanceView->viewport();
    const bool monthly = watched == m_monthlyView->viewport();
    if (!balance && !monthly)
        return QWidget::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseMove: {
        const QPoint pos = static_cast<QMouseEvent*>(event)->position().toPoint();
        const QString text = balance ? balanceTip(pos) : monthTip(pos);
        if (text.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(static_cast<QWidget*>(watched)->mapToGlobal(pos), text,
                               static_cast<QWidget*>(watched));
        break;
    }
    case QEvent::Leave:
        QToolTip::hideText();
        break;
    case QEvent::MouseButtonRelease:
        if (monthly && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
            const int month = monthAt(static_cast<QMouseEvent*>(event)->position().toPoint());
            if (month >= 0)
                emit monthClicked(m_data.months[month]);
        }
        break;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

int ChartPage::monthAt(const QPoint& viewportPos) const {
    QChart* chart = monthlyChart();
    if (m_data.months.isEmpty() || chart->series().isEmpty())
        return -1;
    const QPointF scene = m_monthlyView->mapToScene(viewportPos);
    if (!chart->plotArea().contains(chart->mapFromScene(scene)))
        return -1;
    const QPointF value = chart->mapToValue(chart->mapFromScene(scene), chart->series().front());
    const qsizetype month = m_firstBarMonth + qsizetype(std::lround(value.x()));
    return month >= m_firstBarMonth && month < m_data.months.size() ? int(month) : -1;
}

QString ChartPage::monthTip(const QPoint& viewportPos) const {
    const int month = monthAt(viewportPos);
    if (month < 0)
        return {};
    return QStringLiteral("%1\n%2　%3\n%4　%5")
        .arg(m_data.months[month], m_receipts->label(), yenText(double(m_data.receipts[month])),
             m_payments->label(), yenText(double(m_data.payments[month])));
}

QString ChartPage::balanceTip(const QPoint& viewportPos) const {
    QChart* chart = balanceChart();
    if (m_data.balance.empty() || !m_balance)
        return {};
    const QPointF local = chart->mapFromScene(m_balanceView->mapToScene(viewportPos));
    if (!chart->plotArea().contains(local))
        return {};
    const qreal x = chart->mapToValue(local, m_balance).x();
    // The day whose balance holds at the pointer: the last day with rows at or before it.
    auto it = std::upper_bound(m_data.balance.begin(), m_data.balance.end(), x,
                               [](qreal v, const QPointF& p) { return v < p.x(); });
    if (it == m_data.balance.begin())
        return {};
    --it;
    const QDate day = QDateTime::fromMSecsSinceEpoch(qint64(it->x())).date();
    return QStringLiteral("%1\n残高 %2").arg(day.toString(QStringLiteral("yyyy/MM/dd")),
                                              yenText(it->y()));
}

bool ChartPage::savePng(const QString& path) {
    return grab().save(path, "PNG");
}

QString ChartPage::suggestedName() const {
    if (!m_document->hasStatement())
        return {};
    const QFileInfo statementFile(toQString(m_document->path()));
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
    if (!path.endsWith(QStringLiteral(".png"), Qt::CaseInsensitive))
        path += QStringLiteral(".png");
    if (!savePng(path))
        prompter().showMessage(this, QStringLiteral("画像を保存できません\n") + path);
}

} // namespace ui
