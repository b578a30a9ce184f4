// The グラフ page's own drawing: which axis labels it chooses, where bars and days stand, and
// what the pointer's tip says. The page inside the window is tested by find_test.
#include "ui/application.h"
#include "ui/chart_axes.h"
#include "ui/chart_plot.h"

#include <QDate>
#include <QFontMetricsF>
#include <QTest>

using ui::chart::AxisLabel;

namespace {

// Ten pixels a character: the tests of the label rules do not depend on a font.
double tenPerCharacter(const QString& text) {
    // Every label rule below is measured with this instead of a real font, so "2024年4月" (seven
    // characters) counts as 70 pixels against a slot of 120, and the same measure is given to
    // labelsFit.
    return 10.0 * double(text.size());
}

// The texts are kept in the order chosen, so the comparisons check both which labels appear and
// their order.
QStringList texts(const std::vector<AxisLabel>& labels) {
    QStringList list;
    for (const AxisLabel& label : labels)
        list.append(label.text);
    return list;
}

// "yyyy/mm" of `count` months from year/month.
QStringList monthsFrom(int year, int month, int count) {
    QStringList months;
    for (int i = 0; i < count; ++i) {
        // m counts months from January of `year`, starting at zero. For example, year 2023, month
        // 11 and i = 2 give m = 12, so the entry is year 2024, month 1, written "2024/01".
        const int m = month - 1 + i;
        months.append(QStringLiteral("%1/%2").arg(year + m / 12).arg(m % 12 + 1, 2, 10, QChar('0')));
    }
    return months;
}

qint64 julian(int year, int month, int day) {
    // Days are handled as Julian day numbers; dayLabels and BalanceChart take them as their x
    // values.
    return QDate(year, month, day).toJulianDay();
}

// Each later month has 1,000 more in receipts and 500 more in payments, so month 1 has receipts of
// 101,000 and payments of 80,500, the figure the tip shows in negativeSumsStandBelowZero.
ui::MonthlyChart::Bars barsOf(const QStringList& months) {
    ui::MonthlyChart::Bars bars;
    bars.months = months;
    for (qsizetype i = 0; i < months.size(); ++i) {
        bars.receipts.push_back(100000 + 1000 * i);
        bars.payments.push_back(80000 + 500 * i);
    }
    bars.averageReceipts = 120000;
    bars.averagePayments = 90000;
    bars.inLabel = QStringLiteral("受入金額");
    bars.outLabel = QStringLiteral("払出金額");
    bars.inAverageLabel = QStringLiteral("受入平均");
    bars.outAverageLabel = QStringLiteral("払出平均");
    return bars;
}

} // namespace

class ChartTest : public QObject {
    Q_OBJECT

private slots:
    // Each row gives the months, the pixels each month has, and the labels expected. The first
    // label carries its year, and a January carries the year again.
    void monthLabels_data() {
        QTest::addColumn<QStringList>("months");
        QTest::addColumn<double>("slot");
        QTest::addColumn<QStringList>("labels");
        QTest::newRow("one year, room for all")
            << monthsFrom(2024, 4, 3) << 120.0 << QStringList{"2024年4月", "5月", "6月"};
        QTest::newRow("the year again at January")
            << monthsFrom(2023, 11, 4) << 120.0
            << QStringList{"2023年11月", "12月", "2024年1月", "2月"};
        QTest::newRow("every third month, from January")
            << monthsFrom(2023, 11, 9) << 20.0
            << QStringList{"2024年1月", "4月", "7月"};
        QTest::newRow("five years of months: Januaries and Julys")
            << monthsFrom(2020, 1, 60) << 12.0
            << QStringList{"2020年1月", "7月", "2021年1月", "7月", "2022年1月", "7月",
                           "2023年1月", "7月", "2024年1月", "7月"};
        QTest::newRow("too narrow for two: one, with its year")
            << monthsFrom(2024, 2, 3) << 5.0 << QStringList{"2024年3月"};
        // Without months, no labels are expected.
        QTest::newRow("no months") << QStringList{} << 50.0 << QStringList{};
    }
    void monthLabels() {
        QFETCH(QStringList, months);
        QFETCH(double, slot);
        QFETCH(QStringList, labels);
        const std::vector<AxisLabel> chosen =
            ui::chart::monthLabels(months, slot, tenPerCharacter, 8);
        QCOMPARE(texts(chosen), labels);
        QVERIFY(ui::chart::labelsFit(chosen, slot, tenPerCharacter, 8));
        // Each label's `at` must index the month it names. months[at].mid(5) is the "mm" of
        // "yyyy/mm". The text after its last 年, with the trailing 月 chopped, is the month number:
        // "2024年1月" gives "1", and "5月", which has no 年, gives "5".
        for (const AxisLabel& label : chosen)
            QCOMPARE(months[qsizetype(label.at)].mid(5).toInt(),
                     label.text.section(QStringLiteral("年"), -1).chopped(1).toInt());
    }

    // The days run from `first` up to `end`, with `end` excluded, which the check in dayLabels
    // relies on. perDay is the pixels each day has.
    void dayLabels_data() {
        QTest::addColumn<qint64>("first");
        QTest::addColumn<qint64>("end");
        QTest::addColumn<double>("perDay");
        QTest::addColumn<QStringList>("labels");
        QTest::newRow("days, the month at its 1st")
            << julian(2024, 2, 28) << julian(2024, 3, 3) << 80.0
            << QStringList{"2024年2月28日", "29日", "3月1日", "2日"};
        // The fifth days are counted from each month's 1st, so after March 26 the next label is
        // April 1, not March 31.
        QTest::newRow("every fifth day, counted from the 1st")
            << julian(2024, 3, 4) << julian(2024, 4, 8) << 16.0
            << QStringList{"2024年3月6日", "11日", "16日", "21日", "26日", "4月1日", "6日"};
        QTest::newRow("months across a year")
            << julian(2023, 10, 15) << julian(2024, 3, 10) << 3.0
            << QStringList{"2023年11月", "12月", "2024年1月", "2月", "3月"};
        QTest::newRow("years over two decades")
            << julian(2004, 6, 1) << julian(2024, 5, 31) << 0.04
            << QStringList{"2005年", "2010年", "2015年", "2020年"};
        QTest::newRow("a single day") << julian(2024, 5, 15) << julian(2024, 5, 16) << 300.0
                                      << QStringList{"2024年5月15日"};
    }
    void dayLabels() {
        QFETCH(qint64, first);
        QFETCH(qint64, end);
        QFETCH(double, perDay);
        QFETCH(QStringList, labels);
        const std::vector<AxisLabel> chosen =
            ui::chart::dayLabels(first, end, perDay, tenPerCharacter, 8);
        QCOMPARE(texts(chosen), labels);
        QVERIFY(ui::chart::labelsFit(chosen, perDay, tenPerCharacter, 8));
        // A label may stand on `first` but never on `end`.
        for (const AxisLabel& label : chosen)
            QVERIFY(label.at >= double(first) && label.at < double(end));
    }

    // Each row gives the lowest and highest values and the tick step expected. A range of only
    // zero still expects a step of 1.
    void valueTicksAreRoundAndCoverTheValues_data() {
        QTest::addColumn<double>("low");
        QTest::addColumn<double>("high");
        QTest::addColumn<double>("step");
        QTest::newRow("balances") << 0.0 << 207300.0 << 50000.0;
        QTest::newRow("below zero") << -12000.0 << 30000.0 << 10000.0;
        QTest::newRow("nothing but zero") << 0.0 << 0.0 << 1.0;
        QTest::newRow("a few yen") << 0.0 << 3.0 << 1.0;
    }
    void valueTicksAreRoundAndCoverTheValues() {
        QFETCH(double, low);
        QFETCH(double, high);
        QFETCH(double, step);
        const ui::chart::ValueTicks ticks = ui::chart::niceTicks(low, high);
        QCOMPARE(ticks.step, step);
        // The ticks must reach past the values on both sides, and the list of tick values must
        // start and end on those bounds.
        QVERIFY(ticks.low <= low && ticks.high >= high);
        const std::vector<double> values = ui::chart::tickValues(ticks);
        QCOMPARE(values.front(), ticks.low);
        QCOMPARE(values.back(), ticks.high);
    }

    // At the size each chart has in a first-run window, the labels of long histories are whole
    // and apart with the window's own font.
    void labelsFitAChartOfTheFirstWindow() {
        ui::MonthlyChart months;
        // 540 by 360 is the size each chart has in a first-run window. The months' slot is the
        // plot's width divided among all 60 months.
        months.resize(540, 360);
        months.setBars(barsOf(monthsFrom(2019, 8, 60)), QStringLiteral("月ごとの受入・払出"));
        const QFontMetricsF metrics(months.font());
        // Here the labels are measured with the chart's real font rather than ten pixels a
        // character, and 4 is passed as the last argument to labelsFit.
        const auto width = [&](const QString& text) { return metrics.horizontalAdvance(text); };
        const double slot = months.plotArea().width() / 60;
        QVERIFY(months.bottomLabels().size() >= 5);
        QVERIFY(ui::chart::labelsFit(months.bottomLabels(), slot, width, 4));

        ui::BalanceChart balance;
        balance.resize(540, 360);
        std::vector<QPointF> days;
        // One row every third day for twenty years. The balance varies with d % 7000, so the line
        // cannot be reduced to one flat run.
        for (qint64 d = julian(2004, 6, 1); d < julian(2024, 6, 1); d += 3)
            days.emplace_back(qreal(d), qreal(1000000 + d % 7000));
        balance.setDays(days);
        // One day is added to the span because the last day's balance holds until the next day, as
        // the line in the balance-tip test shows.
        const double perDay = balance.plotArea().width() / (days.back().x() + 1 - days.front().x());
        QVERIFY(balance.bottomLabels().size() >= 3);
        QVERIFY(ui::chart::labelsFit(balance.bottomLabels(), perDay, width, 4));
        QVERIFY(balance.line().size() <= 4001); // thinned to what the screen can show
        // However far the line is thinned, its last point keeps the last day's balance.
        QCOMPARE(balance.line().back().y(), days.back().y());
    }

    void negativeSumsStandBelowZero() {
        ui::MonthlyChart chart;
        chart.resize(400, 300);
        ui::MonthlyChart::Bars bars = barsOf(monthsFrom(2024, 1, 3));
        // In the cases below, false is paired with receipts and true with payments. This bar hangs
        // down from zero instead of rising.
        bars.receipts[1] = -50000; // a receipt taken back
        bars.payments[2] = -3;     // a few yen, still to be seen
        chart.setBars(bars, QStringLiteral("月ごとの受入・払出"));
        const double zero = chart.toPixel({0, 0}).y();
        // Because a value is below zero, the zero line must stand more than 20 pixels above the
        // plot's bottom.
        QVERIFY(zero < chart.plotArea().bottom() - 20);
        const QRectF taken = chart.barRect(1, false);
        QCOMPARE(taken.top(), zero);
        QVERIFY(taken.bottom() <= chart.plotArea().bottom() + 0.5 && taken.height() > 20);
        const QRectF few = chart.barRect(2, true);
        QCOMPARE(few.top(), zero);
        // A payment of -3 yen is tiny next to the other sums, yet its bar is still at least one
        // pixel tall.
        QVERIFY(few.height() >= 1);
        const QRectF rising = chart.barRect(0, false);
        QCOMPARE(rising.bottom(), zero);
        QVERIFY(rising.top() >= chart.plotArea().top() - 0.5);
        // The point is high above the bar, near the plot's top, so the whole column of month 1
        // answers. The tip uses a full-width space between name and sum, and payments of 80,000 +
        // 500 show as 80,500円.
        QCOMPARE(chart.tipAt(QPointF(taken.center().x(), chart.plotArea().top() + 2)),
                 QStringLiteral("2024/02\n受入金額　-50,000円\n払出金額　80,500円"));
    }

    // The balance holds from its day to the next day with rows; no tip outside the days.
    void theBalanceTipNamesTheDayWhoseBalanceHolds() {
        ui::BalanceChart chart;
        chart.resize(400, 300);
        chart.setDays({{qreal(julian(2024, 1, 5)), 95000}, {qreal(julian(2024, 1, 10)), 93800}});
        // The x pixel of a day plus a fraction of it for the hour, taken at the plot's vertical
        // middle.
        const auto at = [&](int month, int day, double hour) {
            return QPointF(chart.toPixel({qreal(julian(2024, month, day)) + hour / 24, 0}).x(),
                           chart.plotArea().center().y());
        };
        QCOMPARE(chart.tipAt(at(1, 5, 1)), QStringLiteral("2024/01/05\n残高 95,000円"));
        // At 23:00 on January 9 the tip still names January 5, because no row comes before January
        // 10.
        QCOMPARE(chart.tipAt(at(1, 9, 23)), QStringLiteral("2024/01/05\n残高 95,000円"));
        QCOMPARE(chart.tipAt(at(1, 10, 12)), QStringLiteral("2024/01/10\n残高 93,800円"));
        // A point five pixels above and to the left of the plot is outside it and gives no tip.
        QCOMPARE(chart.tipAt(chart.plotArea().topLeft() - QPointF(5, 5)), QString());
        // The line is drawn as steps. It stays at 95,000 until January 10, drops there to 93,800,
        // and holds that balance for one more day, to January 11.
        QCOMPARE(chart.line(), (QList<QPointF>{{qreal(julian(2024, 1, 5)), 95000},
                                               {qreal(julian(2024, 1, 10)), 95000},
                                               {qreal(julian(2024, 1, 10)), 93800},
                                               {qreal(julian(2024, 1, 11)), 93800}}));
    }

    // The tip on screen under the pointer is tested in the window (find_test).
    void aClickNamesTheMonthUnderThePointer() {
        ui::MonthlyChart chart;
        chart.resize(400, 300);
        chart.setBars(barsOf(monthsFrom(2024, 1, 3)), QStringLiteral("月ごとの受入・払出"));
        // The chart is shown, and the test waits until it is exposed, so that the simulated click
        // reaches it.
        chart.show();
        QVERIFY(QTest::qWaitForWindowExposed(&chart));
        int clicked = -1;
        connect(&chart, &ui::MonthlyChart::monthClicked, this, [&](int m) { clicked = m; });
        // The left edge of March's payment bar, three pixels below the plot's top. Months are
        // counted from zero, so March is index 2.
        const QPoint inMarch(int(chart.barRect(2, true).left()), int(chart.plotArea().top()) + 3);
        QVERIFY(chart.tipAt(inMarch).startsWith(QStringLiteral("2024/03\n")));
        QTest::mouseClick(&chart, Qt::LeftButton, {}, inMarch);
        QCOMPARE(clicked, 2);
        // Beside the plot there is nothing to show or click.
        clicked = -1;
        // The point (2, 2) lies in the chart's margin, outside the plot area.
        const QPoint outside(2, 2);
        QCOMPARE(chart.tipAt(outside), QString());
        QTest::mouseClick(&chart, Qt::LeftButton, {}, outside);
        QCOMPARE(clicked, -1);
    }
};

int main(int argc, char** argv) {
    // The application object is made before any of the test's widgets.
    ui::Application app(argc, argv);
    ChartTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "chart_test.moc"
