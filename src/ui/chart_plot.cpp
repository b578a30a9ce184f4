/*
 * Draws a statement's charts as widgets: ChartPlot is the common frame, and BalanceChart,
 * MonthlyChart and CategoryChart supply the values, the bottom labels and the legend. Data comes
 * in through setDays, setBars or setStacks, which store it and call setRanges, or clearRanges when
 * there is nothing to show. setRanges picks the yen ticks and calls relayout, which sizes the plot
 * from the fonts, the labels and the legend and asks the subclass for its bottom labels;
 * paintEvent then draws in that frame through toPixel. Pointer moves update each chart's hover
 * state and show a tip, and leaving the widget clears both.
 */
#include "ui/chart_plot.h"
#include "ui/qt_text.h"

#include "statement/text.h"

#include <QDate>
#include <QEvent>
#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>

#include <algorithm>
#include <cmath>

namespace ui {

namespace {

// A line of more points than this is thinned to what a screen can show.
constexpr qsizetype MaxLinePoints = 4000;
// Pixels between two labels of an axis, and around the plot.
constexpr double LabelGap = 8, RightMargin = 12, TickLength = 4;

// Rounds to the nearest whole yen before formatting; llround sends halves away from zero, so
// 1234.5 becomes 1235 and -0.5 becomes -1.
QString yenNumber(double value) {
    return toQString(statement::formatNumber(std::int64_t(std::llround(value))));
}

QString yen(double value) {
    return yenNumber(value) + QStringLiteral("円");
}

// The metrics are captured by value, so the callback measures with this font even after the
// caller's font object is gone.
chart::TextWidth widthIn(const QFont& font) {
    return [metrics = QFontMetricsF(font)](const QString& text) {
        return metrics.horizontalAdvance(text);
    };
}

// Keeps, of every one of `slices` slices of the x axis, the first, lowest, highest and last
// point, in their order: the line looks the same at that resolution, its extremes and its end
// unchanged.
QList<QPointF> thinLine(const QList<QPointF>& points, qsizetype slices) {
    // With at most four points per slice, thinning could not remove anything. BalanceChart passes
    // 1000 slices, so lines of up to 4000 points come back whole.
    if (points.size() <= slices * 4)
        return points;
    const qreal from = points.front().x();
    // Adding one keeps every slice index below `slices` and keeps the divisor positive when all
    // points share one x. For example, 3650 days over 1000 slices gives a width of 4.65, and the
    // last point falls in slice 784.
    const qreal width = (points.back().x() - from) / qreal(slices) + 1;
    QList<QPointF> thin;
    // Each slice adds at most four points.
    thin.reserve(slices * 4 + 1);
    qsizetype i = 0;
    while (i < points.size()) {
        // The points must be in ascending x. Each run of consecutive points in one slice is
        // reduced to one group.
        const qsizetype slice = qsizetype((points[i].x() - from) / width);
        qsizetype end = i, low = i, high = i;
        while (end < points.size() && qsizetype((points[end].x() - from) / width) == slice) {
            if (points[end].y() < points[low].y())
                low = end;
            if (points[end].y() > points[high].y())
                high = end;
            ++end;
        }
        // The indices satisfy i <= min <= max <= end - 1, so skipping repeats of the previous
        // index drops nothing else. A slice holding one point adds one point; a slice with y 5, 2,
        // 9, 4 keeps all four.
        const qsizetype keep[] = {i, std::min(low, high), std::max(low, high), end - 1};
        for (qsizetype k = 0; k < 4; ++k)
            if (k == 0 || keep[k] != keep[k - 1])
                thin.append(points[keep[k]]);
        i = end;
    }
    return thin;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// The frame

ChartPlot::ChartPlot(QWidget* parent) : QWidget(parent) {
    // Move events then arrive with no button held, which the hover and the tips need.
    setMouseTracking(true);
    // paintEvent fills the whole widget with the Base colour first, so Qt need not erase the
    // background.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

bool ChartPlot::dark() const {
    // The theme counts as dark when the window colour's lightness is below half of its 0-255
    // scale.
    return palette().color(QPalette::Window).lightness() < 128;
}

QColor ChartPlot::textColour() const {
    return palette().color(QPalette::Text);
}

QColor ChartPlot::gridColour() const {
    return dark() ? QColor(0x55, 0x5a, 0x64) : QColor(0xd6, 0xd9, 0xde);
}

void ChartPlot::setTitles(const QString& title, const QString& axisTitle) {
    m_title = title;
    m_axisTitle = axisTitle;
}

// Entries are placed left to right and wrap when the next one would pass width - 8. Each entry is
// a swatch one and a half lines wide, a 4 px gap and its text, with 16 px between entries and line
// + 2 between rows. The rectangles are relative to the legend area's top-left corner.
std::vector<QRect> ChartPlot::legendLayout(const QStringList& texts, int width) const {
    const QFontMetrics metrics(font());
    const int line = metrics.height();
    const int swatch = line * 3 / 2;
    std::vector<QRect> entries;
    int x = 0, y = 0, rowStart = 0;
    const auto centreRow = [&](int shift) {
        for (std::size_t i = std::size_t(rowStart); i < entries.size(); ++i)
            entries[i].translate(shift, 0);
    };
    for (qsizetype e = 0; e < texts.size(); ++e) {
        const int w = swatch + 4 + metrics.horizontalAdvance(texts[e]);
        // The `x > 0` test gives an entry wider than the widget its own row instead of leaving an
        // empty row before it.
        if (x > 0 && x + w > width - 8) {
            // At this point x is the row's width plus one trailing 16 px gap. For example, with
            // width 400 and entries of 100 and 120, x is 252 and the shift is 82, so the row spans
            // 82 to 318.
            centreRow((width - x + 16) / 2);
            rowStart = int(e);
            x = 0;
            y += line + 2;
        }
        entries.emplace_back(x, y, w, line);
        x += w + 16;
    }
    centreRow((width - x + 16) / 2);
    return entries;
}

// Each column is one x unit wide, so the column is the whole part of the x value: 2.7 gives column
// 2. Points outside the plot, or past `count` columns, give -1.
int ChartPlot::columnAt(QPointF pos, qsizetype count) const {
    if (count == 0 || !plotArea().contains(pos))
        return -1;
    const int column = int(std::floor(toValueX(pos.x())));
    return column >= 0 && column < count ? column : -1;
}

void ChartPlot::paintHoverColumn(QPainter& painter, int column) const {
    if (column < 0)
        return;
    // An alpha of 40 out of 255 tints the column lightly, and the bars painted after it stay fully
    // visible.
    QColor shade = palette().color(QPalette::Highlight);
    shade.setAlpha(40);
    const QRectF area = plotArea();
    painter.fillRect(QRectF(QPointF(toPixel({double(column), 0}).x(), area.top()),
                            QPointF(toPixel({column + 1.0, 0}).x(), area.bottom())),
                     shade);
}

void ChartPlot::setRanges(double xLow, double xHigh, double yLow, double yHigh) {
    m_xLow = xLow;
    // A zero or reversed x span is widened to one unit, so toPixel and toValueX never divide by
    // zero.
    m_xHigh = xHigh > xLow ? xHigh : xLow + 1;
    // The labels are made for every tick now, because relayout measures the widest of them to set
    // the left margin.
    m_ticks = chart::niceTicks(yLow, yHigh);
    m_valueLabels.clear();
    for (const double v : chart::tickValues(m_ticks))
        m_valueLabels.push_back(yenNumber(v));
    relayout();
}

void ChartPlot::clearRanges() {
    m_xLow = 0;
    m_xHigh = 1;
    m_ticks = {0, 1, 1};
    // No statement: an empty frame rather than an axis from 0 to 1 yen.
    m_valueLabels.clear();
    relayout();
}

// Margins come from the font. The top holds the title row (1.8 lines), the bottom holds the day or
// month labels, the ticks and the legend, and the left holds the widest yen label. The plot never
// shrinks below 1 x 1 px.
void ChartPlot::relayout() {
    const QFontMetricsF metrics(font());
    double labelWidth = 0;
    for (const QString& label : m_valueLabels)
        labelWidth = std::max(labelWidth, metrics.horizontalAdvance(label));
    const double line = metrics.height();
    const double top = line * 1.8;
    const double bottom = line + TickLength + 4 + legendHeight(width());
    const double left = labelWidth + TickLength + 6;
    m_plot = QRectF(left, top, std::max(1.0, width() - left - RightMargin),
                    std::max(1.0, height() - top - bottom));
    // The bottom labels need pixels per x unit, so this must follow the plot rectangle: 600 px
    // over 30 months gives 20 px a month.
    m_bottom = layoutBottom(m_plot.width() / (m_xHigh - m_xLow));
    update();
}

// The y axis is flipped because pixel y grows downwards. With ticks from 0 to 1,000,000 yen, a
// plot 200 px high and a bottom at 300, 250,000 yen maps to 300 - 0.25 * 200 = 250.
QPointF ChartPlot::toPixel(QPointF value) const {
    return {m_plot.left() + (value.x() - m_xLow) / (m_xHigh - m_xLow) * m_plot.width(),
            m_plot.bottom() -
                (value.y() - m_ticks.low) / (m_ticks.high - m_ticks.low) * m_plot.height()};
}

// Inverts toPixel's x mapping, taking a pixel column to a value on the x axis.
double ChartPlot::toValueX(double pixelX) const {
    return m_xLow + (pixelX - m_plot.left()) / m_plot.width() * (m_xHigh - m_xLow);
}

void ChartPlot::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::Base));
    const QFontMetricsF metrics(font());
    const QColor text = textColour();
    const double line = metrics.height();

    // The title centred over the plot; the axis's unit at the left, above its labels.
    painter.setPen(text);
    const QRectF titleRow(0, line * 0.2, width(), line * 1.2);
    const double axisTitleWidth = metrics.horizontalAdvance(m_axisTitle) + LabelGap;
    painter.drawText(titleRow.adjusted(4, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, m_axisTitle);
    QFont bold = font();
    bold.setBold(true);
    painter.setFont(bold);
    const double titleWidth = QFontMetricsF(bold).horizontalAdvance(m_title);
    // The title is centred over the plot but pushed right when that would overlap the axis title
    // at the left.
    const double titleLeft =
        std::max(4 + axisTitleWidth, m_plot.center().x() - titleWidth / 2);
    painter.drawText(QRectF(titleLeft, titleRow.top(), width() - titleLeft, titleRow.height()),
                     Qt::AlignLeft | Qt::AlignVCenter, m_title);
    painter.setFont(font());

    // The grid and the yen labels; the zero line stronger, as the base of the bars.
    const std::vector<double> values =
        m_valueLabels.empty() ? std::vector<double>() : chart::tickValues(m_ticks);
    for (std::size_t i = 0; i < values.size(); ++i) {
        // Rounding and adding half a pixel puts the 1 px line on a pixel centre, so it stays
        // sharp.
        const double y = std::round(toPixel({0, values[i]}).y()) + 0.5;
        painter.setPen(values[i] == 0 ? text : gridColour());
        painter.drawLine(QPointF(m_plot.left() - TickLength, y), QPointF(m_plot.right(), y));
        painter.setPen(text);
        painter.drawText(QRectF(0, y - line / 2, m_plot.left() - TickLength - 3, line),
                         Qt::AlignRight | Qt::AlignVCenter, m_valueLabels[i]);
    }
    painter.setPen(gridColour());
    painter.drawLine(m_plot.topLeft(), m_plot.bottomLeft());

    // The labels along the bottom, whole even at the widget's edges.
    painter.setPen(text);
    for (const chart::AxisLabel& label : m_bottom) {
        const double x = toPixel({label.at, 0}).x();
        const double w = metrics.horizontalAdvance(label.text);
        // The max with 0 pins a label wider than the widget to its left edge instead of giving
        // clamp an empty range.
        const double left = std::clamp(x - w / 2, 0.0, std::max(0.0, width() - w));
        painter.drawLine(QPointF(x, m_plot.bottom()), QPointF(x, m_plot.bottom() + TickLength));
        painter.drawText(QRectF(left, m_plot.bottom() + TickLength + 1, w + 1, line),
                         Qt::AlignLeft | Qt::AlignTop, label.text);
    }

    painter.save();
    // The clip reaches 2 px past the plot, so the 2 px lines along its edges are not cut in half,
    // while values out of range are still cut off. The antialiasing ends at the restore.
    painter.setClipRect(m_plot.adjusted(-2, -2, 2, 2));
    painter.setRenderHint(QPainter::Antialiasing);
    paintValues(painter);
    painter.restore();

    // The legend takes the bottom strip that relayout left below the labels.
    const int legend = legendHeight(width());
    if (legend > 0)
        paintLegend(painter, QRect(0, height() - legend, width(), legend));
}

// The band is hatched in the grid colour. Its caption runs across when it fits with 4 px to spare,
// down the band when the band is at least a line height plus 2 px wide, and is left out otherwise.
void ChartPlot::paintGap(QPainter& painter, double left, double right) const {
    const QRectF band(QPointF(left, m_plot.top()), QPointF(right, m_plot.bottom()));
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.fillRect(band, QBrush(gridColour(), Qt::BDiagPattern));
    const QString text = QStringLiteral("明細なし");
    const QFontMetricsF metrics(font());
    if (metrics.horizontalAdvance(text) + 4 <= band.width()) {
        painter.setPen(palette().color(QPalette::PlaceholderText));
        painter.drawText(band.adjusted(0, 4, 0, 0), Qt::AlignHCenter | Qt::AlignTop, text);
    } else if (metrics.height() + 2 <= band.width()) {
        // Too narrow for the words across: one character under the other.
        painter.setPen(palette().color(QPalette::PlaceholderText));
        QString downwards;
        for (const QChar c : text)
            downwards += QString(c) + u'\n';
        // Removes the newline after the last character.
        downwards.chop(1);
        painter.drawText(band.adjusted(0, 4, 0, 0), Qt::AlignHCenter | Qt::AlignTop, downwards);
    }
    painter.restore();
}

void ChartPlot::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    relayout();
}

void ChartPlot::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // A font or style change moves the margins, so the frame is laid out again; a palette change
    // only alters colours, so a repaint is enough.
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
        relayout();
    else if (event->type() == QEvent::PaletteChange)
        update();
}

// The tip follows the pointer from place to place. It is shown on the move itself rather than
// on the delayed tool-tip event, which the window system sends only to an active window.
void ChartPlot::mouseMoveEvent(QMouseEvent* event) {
    const QPointF pos = event->position();
    hover(&pos);
    const QString text = tipAt(pos);
    if (text.isEmpty())
        QToolTip::hideText();
    else
        QToolTip::showText(event->globalPosition().toPoint(), text, this);
    QWidget::mouseMoveEvent(event);
}

void ChartPlot::leaveEvent(QEvent* event) {
    // Leaving the widget clears the hovered day or month and hides the tip.
    hover(nullptr);
    QToolTip::hideText();
    QWidget::leaveEvent(event);
}

// ---------------------------------------------------------------------------------------------
// The balance

BalanceChart::BalanceChart(QWidget* parent) : ChartPlot(parent) {
    setObjectName(QStringLiteral("BalanceChart1"));
    setTitles(QStringLiteral("残高の推移"), QStringLiteral("残高（円）"));
    // Starts with no days, so the frame shows no axis labels until data arrives.
    setDays({});
}

// Builds a step line: each day's balance runs level to the next day, then rises or falls to that
// day's balance. For days (100, 5000) and (103, 7000) the points are (100,5000), (103,5000),
// (103,7000), (104,7000). With a gap starting at 101, the first segment ends at (101,5000) and a
// new one starts at (103,7000).
void BalanceChart::setDays(const std::vector<QPointF>& days,
                           const std::vector<std::pair<qreal, qreal>>& gaps) {
    m_days = days;
    m_gaps = gaps;
    // The stored index may not exist in the new days, so the hover is reset.
    m_hoverDay = -1;
    m_line.clear();
    m_segmentStarts.clear();
    QList<QPointF> steps;
    steps.reserve(qsizetype(days.size() * 2 + 1));
    const auto endSegment = [&] {
        if (steps.isEmpty())
            return;
        // Records where each segment starts in m_line, so paintValues strokes the segments apart
        // and the line breaks at each gap.
        m_segmentStarts.append(m_line.size());
        m_line += thinLine(steps, MaxLinePoints / 4);
        steps.clear();
    };
    for (std::size_t i = 0; i < days.size(); ++i) {
        if (i > 0) {
            // Each day's balance holds until the next day with rows, or until a span no row
            // covers, where the line breaks off.
            const auto gap = std::find_if(gaps.begin(), gaps.end(), [&](const auto& g) {
                return g.first > days[i - 1].x() && g.first <= days[i].x();
            });
            if (gap != gaps.end()) {
                steps.append(QPointF(gap->first, days[i - 1].y()));
                endSegment();
            } else {
                steps.append(QPointF(days[i].x(), days[i - 1].y()));
            }
        }
        steps.append(days[i]);
    }
    // The last day's balance is drawn for its day.
    if (!days.empty())
        steps.append(QPointF(days.back().x() + 1, days.back().y()));
    endSegment();
    if (days.empty()) {
        clearRanges();
        return;
    }
    const auto [low, high] = std::minmax_element(
        days.begin(), days.end(), [](const QPointF& a, const QPointF& b) { return a.y() < b.y(); });
    // The x range runs to the day after the last one, so that day has a width. The y range always
    // includes zero: balances from 3000 to 9000 give 0 to 9000.
    setRanges(days.front().x(), days.back().x() + 1, std::min(0.0, low->y()), high->y());
}

std::vector<chart::AxisLabel> BalanceChart::layoutBottom(double scale) const {
    if (m_days.empty())
        return {};
    return chart::dayLabels(qint64(m_days.front().x()), qint64(m_days.back().x()) + 1, scale,
                            widthIn(font()), LabelGap);
}

// Returns the index of the last day at or before the pointer, which needs m_days in ascending x.
// It returns -1 before the first day, from the day after the last day on, or inside a gap. With
// days at 100 and 103, x = 102.4 gives index 0.
int BalanceChart::dayAt(double pixelX) const {
    if (m_days.empty())
        return -1;
    const double x = toValueX(pixelX);
    // The last day with rows at or before the pointer.
    const auto it = std::upper_bound(m_days.begin(), m_days.end(), x,
                                     [](double v, const QPointF& p) { return v < p.x(); });
    if (it == m_days.begin() || x >= m_days.back().x() + 1)
        return -1;
    for (const auto& [first, end] : m_gaps)
        if (x >= first && x < end)
            return -1;
    return int(it - m_days.begin()) - 1;
}

QString BalanceChart::tipAt(QPointF pos) const {
    if (!plotArea().contains(pos))
        return {};
    const int day = dayAt(pos.x());
    if (day < 0)
        return {};
    const QPointF& p = m_days[std::size_t(day)];
    return QStringLiteral("%1\n残高 %2").arg(
        QDate::fromJulianDay(qint64(p.x())).toString(QStringLiteral("yyyy/MM/dd")), yen(p.y()));
}

void BalanceChart::hover(const QPointF* pos) {
    // A repaint happens only when the hovered day changes, not on every pointer move.
    const int day = pos && plotArea().contains(*pos) ? dayAt(pos->x()) : -1;
    if (day != m_hoverDay) {
        m_hoverDay = day;
        update();
    }
}

void BalanceChart::paintValues(QPainter& painter) {
    if (m_line.isEmpty())
        return;
    // The gaps are painted first so the line lies over their hatching.
    for (const auto& [first, end] : m_gaps)
        paintGap(painter, toPixel({first, 0}).x(), toPixel({end, 0}).x());
    const QColor colour = dark() ? QColor(0x7f, 0xd1, 0xa8) : QColor(0x1f, 0x8a, 0x5a);
    for (qsizetype k = 0; k < m_segmentStarts.size(); ++k) {
        const qsizetype from = m_segmentStarts[k];
        const qsizetype to =
            k + 1 < m_segmentStarts.size() ? m_segmentStarts[k + 1] : m_line.size();
        QList<QPointF> pixels;
        pixels.reserve(to - from);
        for (qsizetype i = from; i < to; ++i)
            pixels.append(toPixel(m_line[i]));
        paintLine(painter, pixels, colour);
    }
    // The hovered day's level step is retraced in a thick round-capped pen. The 0.1 px minimum
    // length keeps a dot visible when a day is narrower than a pixel.
    if (m_hoverDay >= 0) {
        const QPointF& day = m_days[std::size_t(m_hoverDay)];
        const QPointF from = toPixel(day), to = toPixel({day.x() + 1, day.y()});
        painter.setPen(QPen(colour, 5, Qt::SolidLine, Qt::RoundCap));
        painter.drawLine(from, QPointF(std::max(to.x(), from.x() + 0.1), to.y()));
    }
}

void BalanceChart::paintLine(QPainter& painter, const QList<QPointF>& pixels,
                             const QColor& colour) {
    painter.save();
    // Up to two points per pixel column are stroked as a polyline; denser lines are filled column
    // by column.
    if (pixels.size() <= 2 * qsizetype(plotArea().width())) {
        painter.setPen(QPen(colour, 2, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
        painter.drawPolyline(pixels.data(), int(pixels.size()));
    } else {
        // Many days a pixel: each pixel column is drawn as the span the line covers in it,
        // which looks the same and costs a fraction of stroking thousands of short steps.
        painter.setRenderHint(QPainter::Antialiasing, false);
        const auto fill = [&](double left, double right, double low, double high) {
            // Extending one pixel above and below matches the 2 px pen of the polyline branch.
            painter.fillRect(QRectF(left, low - 1, right - left + 1, high - low + 2), colour);
        };
        double column = std::floor(pixels.front().x());
        double low = pixels.front().y(), high = low, last = low;
        for (const QPointF& p : pixels) {
            const double c = std::floor(p.x());
            if (c != column) {
                fill(column, column + 1, low, high);
                // The columns a step holds across.
                if (c > column + 1)
                    fill(column + 1, c, last, last);
                column = c;
                // Seeding the new column with the last y joins its span to where the line left the
                // previous column.
                low = high = last;
            }
            low = std::min(low, p.y());
            high = std::max(high, p.y());
            last = p.y();
        }
        fill(column, column + 1, low, high);
    }
    painter.restore();
}

// ---------------------------------------------------------------------------------------------
// The months

void MonthColumnsChart::hover(const QPointF* pos) {
    // Repaints only when the hovered month changes.
    const int month = pos ? monthAt(*pos) : -1;
    if (month != m_hoverMonth) {
        m_hoverMonth = month;
        update();
    }
}

void MonthColumnsChart::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        const int month = monthAt(event->position());
        // Months painted as gaps send no click.
        if (month >= 0 && !uncovered(month))
            emit monthClicked(month);
    }
    ChartPlot::mouseReleaseEvent(event);
}

MonthlyChart::MonthlyChart(QWidget* parent) : MonthColumnsChart(parent) {
    setObjectName(QStringLiteral("MonthlyChart1"));
    setBars({}, {});
}

void MonthlyChart::setBars(Bars bars, const QString& title) {
    // The stored months may change, so the previous hover is dropped before the titles and ranges
    // are set.
    m_bars = std::move(bars);
    forgetHover();
    setTitles(title, QStringLiteral("金額（円）"));
    // Negative sums go below zero, so zero is always on the axis.
    double low = 0, high = 0;
    for (const auto* values : {&m_bars.receipts, &m_bars.payments})
        for (const std::int64_t v : *values) {
            low = std::min(low, double(v));
            high = std::max(high, double(v));
        }
    for (const std::int64_t v : {m_bars.averageReceipts, m_bars.averagePayments}) {
        low = std::min(low, double(v));
        high = std::max(high, double(v));
    }
    if (m_bars.months.isEmpty())
        clearRanges();
    else
        setRanges(0, double(m_bars.months.size()), low, high);
}

std::vector<chart::AxisLabel> MonthlyChart::layoutBottom(double scale) const {
    return chart::monthLabels(m_bars.months, scale, widthIn(font()), LabelGap);
}

QColor MonthlyChart::barColour(bool payments) const {
    if (payments)
        return dark() ? QColor(0xf0, 0x7b, 0x8a) : QColor(0xc8, 0x3e, 0x4f);
    return dark() ? QColor(0x5b, 0x9b, 0xf0) : QColor(0x2f, 0x6f, 0xc8);
}

// Receipts fill 0.1 to 0.5 of the month's column and payments 0.5 to 0.9; for month 2, payments
// span x 2.5 to 2.9. The rectangle runs from the value to zero, whichever is higher.
QRectF MonthlyChart::barRect(int month, bool payments) const {
    const std::int64_t value =
        (payments ? m_bars.payments : m_bars.receipts)[std::size_t(month)];
    const double left = month + (payments ? 0.5 : 0.1);
    const QPointF corner = toPixel({left, double(value)});
    const QPointF base = toPixel({left + 0.4, 0});
    QRectF bar(QPointF(corner.x(), std::min(corner.y(), base.y())),
               QPointF(base.x(), std::max(corner.y(), base.y())));
    // A sum of a few yen against millions still shows, on its side of zero.
    if (value != 0 && bar.height() < 1) {
        // The one pixel goes on the value's side of the zero line: down for a negative sum, up for
        // a positive one.
        bar.setHeight(1);
        if (value < 0)
            bar.moveTop(base.y());
        else
            bar.moveBottom(base.y());
    }
    return bar;
}

QString MonthlyChart::tipAt(QPointF pos) const {
    const int month = monthAt(pos);
    if (month < 0)
        return {};
    if (uncovered(month))
        return QStringLiteral("%1\n明細なし（明細ファイルが欠けている月）")
            .arg(m_bars.months[month]);
    const auto m = std::size_t(month);
    // Separates each label from its amount with an ideographic space.
    return QStringLiteral("%1\n%2　%3\n%4　%5")
        .arg(m_bars.months[month], m_bars.inLabel, yen(double(m_bars.receipts[m])),
             m_bars.outLabel, yen(double(m_bars.payments[m])));
}

void MonthlyChart::paintValues(QPainter& painter) {
    if (m_bars.months.isEmpty())
        return;
    // Painting order: hover shade, gaps, all receipt bars, all payment bars, then the dashed
    // averages across the whole plot, and the zero line last so the bars do not cover it.
    paintHoverColumn(painter, hoverMonth());
    painter.setRenderHint(QPainter::Antialiasing, false);
    for (qsizetype m = 0; m < m_bars.months.size(); ++m)
        if (uncovered(int(m)))
            paintGap(painter, toPixel({double(m), 0}).x(), toPixel({m + 1.0, 0}).x());
    for (const bool payments : {false, true}) {
        const QColor colour = barColour(payments);
        for (qsizetype m = 0; m < m_bars.months.size(); ++m)
            if (!uncovered(int(m)))
                painter.fillRect(barRect(int(m), payments), colour);
    }
    painter.setRenderHint(QPainter::Antialiasing);
    for (const bool payments : {false, true}) {
        // In Qt, darker with a factor below 100 lightens, so the average lines contrast with their
        // bars in both themes.
        QPen pen(barColour(payments).darker(dark() ? 80 : 130), 2, Qt::DashLine);
        painter.setPen(pen);
        const double average = double(payments ? m_bars.averagePayments : m_bars.averageReceipts);
        const double y = toPixel({0, average}).y();
        painter.drawLine(QPointF(plotArea().left(), y), QPointF(plotArea().right(), y));
    }
    // The zero line over the bars' feet.
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(textColour());
    const double zero = std::round(toPixel({0, 0}).y()) + 0.5;
    painter.drawLine(QPointF(plotArea().left(), zero), QPointF(plotArea().right(), zero));
}

QStringList MonthlyChart::legendTexts() const {
    return {m_bars.inLabel, m_bars.outLabel, m_bars.inAverageLabel, m_bars.outAverageLabel};
}

// There are always four entries, so back() is valid. The legend's height is the bottom of its last
// row plus 6 px.
int MonthlyChart::legendHeight(int width) const {
    const std::vector<QRect> entries = legendLayout(legendTexts(), width);
    return entries.back().bottom() + 6;
}

void MonthlyChart::paintLegend(QPainter& painter, const QRect& area) {
    const QStringList texts = legendTexts();
    const std::vector<QRect> entries = legendLayout(texts, area.width());
    const int swatch = fontMetrics().height() * 3 / 2;
    painter.setRenderHint(QPainter::Antialiasing, false);
    // Entries 0 and 1 get bar swatches and 2 and 3 get dashed lines. The odd entries use the
    // payments colour.
    for (int e = 0; e < 4; ++e) {
        const QRect entry = entries[std::size_t(e)].translated(area.topLeft());
        const QColor colour = barColour(e % 2 == 1);
        const int middle = entry.center().y();
        if (e < 2) {
            painter.fillRect(QRect(entry.left(), middle - 5, swatch, 10), colour);
        } else {
            painter.setPen(QPen(colour.darker(dark() ? 80 : 130), 2, Qt::DashLine));
            painter.drawLine(entry.left(), middle, entry.left() + swatch, middle);
        }
        painter.setPen(textColour());
        painter.drawText(entry.adjusted(swatch + 4, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter,
                         texts[e]);
    }
}

// ---------------------------------------------------------------------------------------------
// The months by 費目

CategoryChart::CategoryChart(QWidget* parent) : MonthColumnsChart(parent) {
    setObjectName(QStringLiteral("CategoryChart1"));
    setStacks({}, {});
}

// Negative amounts are left out of the stacks, so the y range runs from 0 to the highest month
// total of positive amounts: 40,000, 25,000 and -3,000 give 65,000.
void CategoryChart::setStacks(Stacks stacks, const QString& title) {
    m_stacks = std::move(stacks);
    forgetHover();
    setTitles(title, QStringLiteral("金額（円）"));
    double high = 0;
    for (qsizetype m = 0; m < m_stacks.months.size(); ++m) {
        double total = 0;
        for (const auto& amounts : m_stacks.amounts)
            total += double(std::max<std::int64_t>(0, amounts[std::size_t(m)]));
        high = std::max(high, total);
    }
    if (m_stacks.months.isEmpty())
        clearRanges();
    else
        setRanges(0, double(m_stacks.months.size()), 0, high);
}

std::vector<chart::AxisLabel> CategoryChart::layoutBottom(double scale) const {
    return chart::monthLabels(m_stacks.months, scale, widthIn(font()), LabelGap);
}

QColor CategoryChart::colourOf(int name) const {
    // Hues told apart at a glance in either theme for the user's 費目; 未分類 and その他 in
    // greys, since they say where the money did not go.
    static const QRgb light[] = {0x2f6fc8, 0xe07b22, 0x3d9a4f, 0xc83e4f, 0x8a5cc2, 0x1f9aa5, 0xb08a1e};
    static const QRgb darker[] = {0x5b9bf0, 0xf29a4a, 0x6cc47c, 0xf07b8a, 0xb58ce8, 0x4cc4cf, 0xdcb84a};
    if (name == m_stacks.uncategorized)
        return dark() ? QColor(0x80, 0x84, 0x8a) : QColor(0x8a, 0x8d, 0x93);
    if (m_stacks.rest && qsizetype(name) == m_stacks.names.size() - 1)
        return dark() ? QColor(0xb0, 0xb4, 0xba) : QColor(0xc4, 0xc7, 0xcc);
    // The uncategorized index is skipped so the other names keep consecutive hues: with
    // uncategorized at 1, name 3 takes hue 2. Names past the seven hues fall back to the text
    // colour.
    const int hue = name - (m_stacks.uncategorized >= 0 && name > m_stacks.uncategorized ? 1 : 0);
    if (hue < 0 || hue >= int(std::size(light)))
        return textColour();
    return QColor(dark() ? darker[hue] : light[hue]);
}

// Segments stack in name order from zero, each resting on the positive amounts of the names before
// it. If names 0 and 1 have 40,000 and 25,000 in month 3, name 1 spans 40,000 to 65,000 between x
// 3.15 and 3.85. Zero or negative amounts give an empty rectangle, which paintValues skips.
QRectF CategoryChart::segmentRect(int month, int name) const {
    const auto m = std::size_t(month);
    const std::int64_t value = std::max<std::int64_t>(0, m_stacks.amounts[std::size_t(name)][m]);
    if (value == 0)
        return {};
    std::int64_t below = 0;
    for (int n = 0; n < name; ++n)
        below += std::max<std::int64_t>(0, m_stacks.amounts[std::size_t(n)][m]);
    const QPointF top = toPixel({month + 0.15, double(below + value)});
    const QPointF foot = toPixel({month + 0.85, double(below)});
    QRectF piece(QPointF(top.x(), top.y()), QPointF(foot.x(), foot.y()));
    // A few yen against millions still shows.
    if (piece.height() < 1)
        piece.setTop(piece.bottom() - 1);
    return piece;
}

QString CategoryChart::tipAt(QPointF pos) const {
    const int month = monthAt(pos);
    if (month < 0)
        return {};
    if (uncovered(month))
        return QStringLiteral("%1\n明細なし（明細ファイルが欠けている月）")
            .arg(m_stacks.months[month]);
    // Every non-zero amount is listed, negatives included, and the total is their signed sum. When
    // a month has negative amounts, the total can therefore differ from the stack's height.
    QStringList lines{m_stacks.months[month]};
    std::int64_t total = 0;
    for (qsizetype n = 0; n < m_stacks.names.size(); ++n) {
        const std::int64_t value = m_stacks.amounts[std::size_t(n)][std::size_t(month)];
        if (value == 0)
            continue;
        lines.append(QStringLiteral("%1　%2").arg(m_stacks.names[n], yen(double(value))));
        total += value;
    }
    lines.append(QStringLiteral("合計　%1").arg(yen(double(total))));
    return lines.join(u'\n');
}

void CategoryChart::paintValues(QPainter& painter) {
    if (m_stacks.months.isEmpty())
        return;
    paintHoverColumn(painter, hoverMonth());
    painter.setRenderHint(QPainter::Antialiasing, false);
    for (qsizetype m = 0; m < m_stacks.months.size(); ++m) {
        // An uncovered month gets the hatched band and no segments.
        if (uncovered(int(m))) {
            paintGap(painter, toPixel({double(m), 0}).x(), toPixel({m + 1.0, 0}).x());
            continue;
        }
        for (qsizetype n = 0; n < m_stacks.names.size(); ++n) {
            const QRectF piece = segmentRect(int(m), int(n));
            if (!piece.isEmpty())
                painter.fillRect(piece, colourOf(int(n)));
        }
    }
    // The zero line is drawn after the segments so their feet do not hide it.
    painter.setPen(textColour());
    const double zero = std::round(toPixel({0, 0}).y()) + 0.5;
    painter.drawLine(QPointF(plotArea().left(), zero), QPointF(plotArea().right(), zero));
}

int CategoryChart::legendHeight(int width) const {
    // Without names the legend takes no space below the plot.
    if (m_stacks.names.isEmpty())
        return 0;
    return legendLayout(m_stacks.names, width).back().bottom() + 6;
}

void CategoryChart::paintLegend(QPainter& painter, const QRect& area) {
    const std::vector<QRect> entries = legendLayout(m_stacks.names, area.width());
    const int swatch = fontMetrics().height() * 3 / 2;
    painter.setRenderHint(QPainter::Antialiasing, false);
    for (qsizetype n = 0; n < m_stacks.names.size(); ++n) {
        const QRect entry = entries[std::size_t(n)].translated(area.topLeft());
        painter.fillRect(QRect(entry.left(), entry.center().y() - 5, swatch, 10), colourOf(int(n)));
        painter.setPen(textColour());
        painter.drawText(entry.adjusted(swatch + 4, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter,
                         m_stacks.names[n]);
    }
}

} // namespace ui
