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
    // A legend's entries (a swatch and a text each) laid out in centred rows of `width`.
    std::vector<QRect> legendLayout(const QStringList& texts, int width) const;
    // The column of unit width under `pos` among `count` (months), -1 outside them.
    int columnAt(QPointF pos, qsizetype count) const;
    // The column under the pointer, lightly shaded.
    void paintHoverColumn(QPainter& painter, int column) const;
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

// A chart of one column per month: the month under the pointer is shaded and a click on it
// is announced.
class MonthColumnsChart : public ChartPlot {
    Q_OBJECT
public:
    using ChartPlot::ChartPlot;
    // The month under pixel x: its index among the columns, -1 outside them.
    int monthAt(QPointF pos) const { return columnAt(pos, monthCount()); }

signals:
    void monthClicked(int month);

protected:
    virtual qsizetype monthCount() const = 0;
    // No row covers the month: it has no bars and is not clicked.
    virtual bool uncovered(int month) const = 0;
    void hover(const QPointF* pos) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    int hoverMonth() const { return m_hoverMonth; }
    void forgetHover() { m_hoverMonth = -1; }

private:
    int m_hoverMonth = -1;
};

// The receipts and payments of each month as a pair of bars, their averages as dashed lines.
class MonthlyChart : public MonthColumnsChart {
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
    QString tipAt(QPointF pos) const override;

protected:
    std::vector<chart::AxisLabel> layoutBottom(double scale) const override;
    int legendHeight(int width) const override;
    void paintValues(QPainter& painter) override;
    void paintLegend(QPainter& painter, const QRect& area) override;
    qsizetype monthCount() const override { return m_bars.months.size(); }
    bool uncovered(int month) const override {
        return std::size_t(month) < m_bars.uncovered.size() && m_bars.uncovered[std::size_t(month)];
    }

private:
    QColor barColour(bool payments) const;
    QStringList legendTexts() const;

    Bars m_bars;
};

// Each month's payments as one bar stacked by 費目, the largest 費目 at its foot.
class CategoryChart : public MonthColumnsChart {
    Q_OBJECT
public:
    explicit CategoryChart(QWidget* parent = nullptr);

    struct Stacks {
        QStringList months; // "yyyy/mm"
        QStringList names; // the 費目, the largest first ("その他" last when the rest are summed)
        std::vector<std::vector<std::int64_t>> amounts; // [name][month]
        std::vector<bool> uncovered;                    // by month, when any
        bool rest = false; // the last name is the rest summed ("その他")
        int uncategorized = -1; // the name that is 未分類, when one is
    };
    void setStacks(Stacks stacks, const QString& title);
    const Stacks& stacks() const { return m_stacks; }

    // The piece of a month's bar that is the 費目 `name`, in pixels (empty when it paid nothing).
    QRectF segmentRect(int month, int name) const;
    QString tipAt(QPointF pos) const override;
    QColor colourOf(int name) const;

protected:
    std::vector<chart::AxisLabel> layoutBottom(double scale) const override;
    int legendHeight(int width) const override;
    void paintValues(QPainter& painter) override;
    void paintLegend(QPainter& painter, const QRect& area) override;
    qsizetype monthCount() const override { return m_stacks.months.size(); }
    bool uncovered(int month) const override {
        return std::size_t(month) < m_stacks.uncovered.size() &&
               m_stacks.uncovered[std::size_t(month)];
    }

private:
    Stacks m_stacks;
};

} // namespace ui
