#include "ui/chart_axes.h"

#include <QDate>

#include <cmath>

namespace ui::chart {

ValueTicks niceTicks(double low, double high, int count) {
    if (high <= low)
        high = low + 1;
    const double raw = (high - low) / std::max(count, 1);
    const double magnitude = std::pow(10.0, std::floor(std::log10(raw)));
    const double f = raw / magnitude;
    // At least one yen a step: amounts have no fractions to show.
    const double step = std::max(1.0, (f <= 1 ? 1 : f <= 2 ? 2 : f <= 5 ? 5 : 10) * magnitude);
    return {std::floor(low / step) * step, std::ceil(high / step) * step, step};
}

std::vector<double> tickValues(const ValueTicks& ticks) {
    std::vector<double> values;
    const long long steps = std::llround((ticks.high - ticks.low) / ticks.step);
    for (long long i = 0; i <= steps; ++i)
        values.push_back(ticks.low + double(i) * ticks.step);
    return values;
}

bool labelsFit(const std::vector<AxisLabel>& labels, double scale, const TextWidth& width,
               double gap) {
    double previousAt = 0, previousHalf = 0;
    for (std::size_t i = 0; i < labels.size(); ++i) {
        const double half = width(labels[i].text) / 2;
        if (i > 0 && (labels[i].at - previousAt) * scale < previousHalf + half + gap)
            return false;
        previousAt = labels[i].at;
        previousHalf = half;
    }
    return true;
}

namespace {

const QString Year = QStringLiteral("年"), Month = QStringLiteral("月"), Day = QStringLiteral("日");

// The year and month in front of a label, where the reader needs them: on the first label and
// where they change from the label before.
struct Context {
    int year = 0, month = 0;
    QString prefix(int y, int m, bool withMonth) {
        QString text;
        if (y != year)
            text = QString::number(y) + Year;
        if (withMonth && (y != year || m != month))
            text += QString::number(m) + Month;
        year = y;
        month = m;
        return text;
    }
};

// The first set of labels from `candidates`, finest first, that has a label and fits; when none
// does, the first label of the finest alone, which names the year and month where the axis
// starts. A candidate that cannot fit gives no labels.
std::vector<AxisLabel>
firstThatFits(int candidates, const std::function<std::vector<AxisLabel>(int)>& make,
              double scale, const TextWidth& width, double gap) {
    std::vector<AxisLabel> labels;
    for (int c = 0; c < candidates; ++c) {
        labels = make(c);
        if (!labels.empty() && labelsFit(labels, scale, width, gap))
            return labels;
    }
    for (int c = 0; c < candidates; ++c) {
        labels = make(c);
        if (!labels.empty()) {
            labels.resize(1);
            return labels;
        }
    }
    return {};
}

} // namespace

std::vector<AxisLabel> monthLabels(const QStringList& months, double slot, const TextWidth& width,
                                   double gap) {
    static constexpr int Steps[] = {1, 2, 3, 4, 6, 12, 24, 60, 120};
    const auto make = [&](int c) {
        std::vector<AxisLabel> labels;
        Context context;
        for (qsizetype i = 0; i < months.size(); ++i) {
            const int year = months[i].left(4).toInt();
            const int month = months[i].mid(5, 2).toInt();
            if ((year * 12 + month - 1) % Steps[c] != 0)
                continue;
            QString text = context.prefix(year, month, false) + QString::number(month) + Month;
            labels.push_back({double(i) + 0.5, std::move(text)});
        }
        return labels;
    };
    return firstThatFits(int(std::size(Steps)), make, slot, width, gap);
}

std::vector<AxisLabel> dayLabels(qint64 first, qint64 end, double perDay, const TextWidth& width,
                                 double gap) {
    // Days of a month counted from the 1st, months counted from January, years from year 0.
    struct Step {
        enum { Days, Months, Years } unit;
        int count;
        int approxDays;
    };
    static constexpr Step Steps[] = {
        {Step::Days, 1, 1},      {Step::Days, 2, 2},       {Step::Days, 5, 5},
        {Step::Days, 10, 10},    {Step::Days, 15, 15},     {Step::Months, 1, 30},
        {Step::Months, 2, 61},   {Step::Months, 3, 91},    {Step::Months, 4, 122},
        {Step::Months, 6, 183},  {Step::Years, 1, 365},    {Step::Years, 2, 730},
        {Step::Years, 5, 1826},  {Step::Years, 10, 3652},  {Step::Years, 20, 7305},
        {Step::Years, 50, 18262}, {Step::Years, 100, 36524}};
    const double narrowest = width(QStringLiteral("1日"));
    const QDate from = QDate::fromJulianDay(first);
    const auto make = [&](int c) {
        const Step step = Steps[c];
        std::vector<AxisLabel> labels;
        // Steps whose labels would stand closer than the narrowest label cannot fit (and the
        // finest, a label a day over decades, would cost more than the whole chart).
        if (double(step.approxDays) * perDay < narrowest && c + 1 < int(std::size(Steps)))
            return labels;
        Context context;
        for (QDate month(from.year(), from.month(), 1); month.toJulianDay() < end;
             month = month.addMonths(1)) {
            if (step.unit != Step::Days) {
                const int index = step.unit == Step::Months ? month.month() - 1 : month.year();
                if (month.toJulianDay() < first || (step.unit == Step::Years && month.month() != 1) ||
                    index % step.count != 0)
                    continue;
                const QString text =
                    step.unit == Step::Years
                        ? QString::number(month.year()) + Year
                        : context.prefix(month.year(), month.month(), false) +
                              QString::number(month.month()) + Month;
                labels.push_back({double(month.toJulianDay()), text});
                continue;
            }
            // A step's last day in the month would stand too close to the next month's 1st.
            for (int d = 1; d + step.count - 1 <= month.daysInMonth() || d == 1; d += step.count) {
                const qint64 day = month.toJulianDay() + d - 1;
                if (day < first)
                    continue;
                if (day >= end)
                    break;
                labels.push_back({double(day), context.prefix(month.year(), month.month(), true) +
                                                   QString::number(d) + Day});
            }
        }
        return labels;
    };
    return firstThatFits(int(std::size(Steps)), make, perDay, width, gap);
}

} // namespace ui::chart
