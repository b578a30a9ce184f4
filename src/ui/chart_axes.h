// Where the グラフ page puts its axis labels and what they say: round yen steps up the side,
// months and days along the bottom, as few as are needed so that no label is cut short.
#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

namespace ui::chart {

// Round steps (1, 2 or 5 times a power of ten) that cover [low, high] in about `count` steps.
struct ValueTicks {
    double low, high, step;
};
ValueTicks niceTicks(double low, double high, int count = 5);

// The tick values of `ticks`, low to high.
std::vector<double> tickValues(const ValueTicks& ticks);

// One label of an axis: its place in the axis's own units and its text.
struct AxisLabel {
    double at;
    QString text;
};

// The width of a text as drawn, in pixels.
using TextWidth = std::function<double(const QString&)>;

// Labels along a category axis of months ("yyyy/mm", in order; the i-th centred at i + 0.5).
// A label reads 「4月」, and 「2024年1月」 at the first label and wherever the year changes. When
// not every month has room, every 2nd, 3rd, 4th, 6th or 12th month (or every 2nd, 5th or 10th
// year) is labelled, counted from January, so that each label is whole and apart from the next
// by `gap` pixels. `slot` is the width of one month in pixels.
std::vector<AxisLabel> monthLabels(const QStringList& months, double slot, const TextWidth& width,
                                   double gap);

// Labels along a day axis from Julian day `first` to `end` (not included), `perDay` pixels a
// day, placed at the start of their day: days (「5日」, 「3月1日」 at a new month) when there is
// room for them, else months (「4月」) or years (「2024年」), with the year on the first label and
// wherever it changes.
std::vector<AxisLabel> dayLabels(qint64 first, qint64 end, double perDay, const TextWidth& width,
                                 double gap);

// True when no two neighbouring labels, centred at their places (`scale` pixels a unit), come
// closer than `gap` pixels.
bool labelsFit(const std::vector<AxisLabel>& labels, double scale, const TextWidth& width,
               double gap);

} // namespace ui::chart
