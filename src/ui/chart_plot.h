// The two charts of the グラフ page, drawn with QPainter: a plot with a title, a yen axis up the
// left and labels along the bottom, that shows the values under the pointer in a tool tip.
#pragma once

#include "ui/chart_axes.h"

#include <QList>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <cstdint>
#include <utility>
#include <vector>

namespace ui {

// What both charts share: the frame, the value axis and the hover tip.
class ChartPlot : public QWidget {
    Q_OBJECT
public:
    explicit ChartPlot(QWidget* parent = nullptr);

    // The rectangle the values are drawn in, and where a value stands in it (x in the chart's
    // own units: days or months).
    QRectF plotArea() const { return m_plot; }
    QPointF toPixel(QPointF value) const;
    double toValueX(double pixelX) const;
    // The labels along the bottom as laid out for the present size.
    const std::vector<chart::AxisLabel>& bottomLabels() const { return m_bottom; }
    // The tool tip's text for a place on the widget; empty where there is nothing under it.
    virtual QString tipAt(QPointF pos) const = 0;
    // Dark colours for a dark palette.
    bool dark() const;
    // Forgets the pointer's day or month, which is marked on screen but not in a saved image.
    void clearHover() { hover(nullptr); }

protected:
    // The range of each axis; the bottom labels are laid out for it after a resize.
    void setRanges(double xLow, double xHigh, double yLow, double yHigh);
    void clearRanges();
    void relayout();
    virtual std::vector<chart::AxisLabel> layoutBottom(double scale) const = 0;
    // Room under the bottom labels (for a legend).
    virtual int legendHeight(int width) const { (void)width; return 0; }
    virtual void paintValues(QPainter& painter) = 0;
    virtual void paintLegend(QPainter& painter, const QRect& area) {
        (void)painter;
        (void)area;
    }
    // The pointer moved over `pos` (or left, when pos is null).
    virtual void hover(const QPointF* pos) { (void)pos; }

    void setTitles(const QString& title, const QString& axisTitle);
    // A span of the plot no row covers, pixels `left` to `right`: hatched and named, so that
    // it reads as missing rather than as a time without money.
    void paintGap(QPainter& painter, double left, double right) const;
    QColor textColour() const;
    QColor gridColour() const;

    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    QString m_title, m_axisTitle;
    chart::ValueTicks m_ticks{0, 1, 1};
    double m_xLow = 0, m_xHigh = 1;
    QRectF m_plot;
    std::vector<chart::AxisLabel> m_bottom;
    std::vector<QString> m_valueLabels;
};

// The balance at the end of each day as a step line over the days.
class BalanceChart : public ChartPlot {
    Q_OBJECT
public:
    explicit BalanceChart(QWidget* parent = nullptr);

    // `days`: x the Julian day, y the balance at its end, in day order. `gaps`: spans of days
    // [first, last + 1) no row covers; the line breaks off across them.
    void setDays(const std::vector<QPointF>& days,
                 const std::vector<std::pair<qreal, qreal>>& gaps = {});
    // The line as drawn: x in days (a day from its start to the next), y in yen; a new piece
    // of it begins at each index of segmentStarts().
    const QList<QPointF>& line() const { return m_line; }
    const QList<qsizetype>& segmentStarts() const { return m_segmentStarts; }
    QString tipAt(QPointF pos) const override;

protected:
    std::vector<chart::AxisLabel> layoutBottom(double scale) const override;
    void paintValues(QPainter& painter) override;
    void hover(const QPointF* pos) override;

private:
    // The day whose balance holds at pixel x: its index, -1 outside the days and in a gap.
    int dayAt(double pixelX) const;
    // One piece of the line, in pixels.
    void paintLine(QPainter& painter, const QList<QPointF>& pixels, const QColor& colour);

    std::vector<QPointF> m_days;
    std::vector<std::pair<qreal, qreal>> m_gaps;
    QList<QPointF> m_line;
    QList<qsizetype> m_segmentStarts;
    int m_hoverDay = -1;
};

// The receipts and payments of each month as a pair of bars, their averages as dashed lines.
class MonthlyChart : public ChartPlot {
    Q_OBJECT
public:
    explicit MonthlyChart(QWidget* parent = nullptr);

    struct Bars {
        QStringList months; // "yyyy/mm"
        std::vector<std::int64_t> receipts, payments;
        std::vector<bool> uncovered; // by month, when any: no bars, a hatched gap
        std::int64_t averageReceipts = 0, averagePayments = 0;
        QString inLabel, outLabel, inAverageLabel, outAverageLabel;
    };
    void setBars(Bars bars, const QString& title);
    const Bars& bars() const { return m_bars; }

    // The bar of a month (payments: the second of the pair), in pixels.
    QRectF barRect(int month, bool payments) const;
    // The month under pixel x: its index among the bars, -1 outside them.
    int monthAt(QPointF pos) const;
    QString tipAt(QPointF pos) const override;

signals:
    void monthClicked(int month);

protected:
    std::vector<chart::AxisLabel> layoutBottom(double scale) const override;
    int legendHeight(int width) const override;
    void paintValues(QPainter& painter) override;
    void paintLegend(QPainter& painter, const QRect& area) override;
    void hover(const QPointF* pos) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    bool uncovered(int month) const {
        return std::size_t(month) < m_bars.uncovered.size() && m_bars.uncovered[std::size_t(month)];
    }
    QColor barColour(bool payments) const;
    // The legend's entries laid out in rows of `width`: each entry's rectangle.
    std::vector<QRect> legendEntries(int width) const;
    QString legendText(int entry) const;

    Bars m_bars;
    int m_hoverMonth = -1;
};

} // namespace ui
