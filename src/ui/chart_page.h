// The グラフ page: the running balance as a step line, and the monthly receipts and payments as
// grouped bars with their averages as lines.
#pragma once

#include "statement/table.h"
#include "statement/wording.h"

#include <QPointF>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <cstdint>
#include <vector>

namespace ui {

class BalanceChart;
class CategoryChart;
class MonthlyChart;
class StatementDocument;

// What the charts show, read from the tables.
struct ChartData {
    // The balance at the end of each day that has rows, in date order: x is the day's Julian
    // day number, y the balance in yen.
    std::vector<QPointF> balance;
    QStringList months; // "yyyy/mm", in order
    std::vector<std::int64_t> receipts, payments;
    // By month: no row covers it (a gap in the balance chain); it has no bars.
    std::vector<bool> uncovered;
    // Those months as spans of days [first, last + 1), in the balance's units.
    std::vector<std::pair<qreal, qreal>> gaps;
    std::int64_t averageReceipts = 0, averagePayments = 0;
};

// The balance from the detail rows in the order they were read (sorted by date when they were
// not), the months from the monthly table's month rows and the averages from its average row.
ChartData makeChartData(const statement::Table& detail, const statement::Table& monthly);

class ChartPage : public QWidget {
    Q_OBJECT
public:
    // Draws the document's statement and follows it; nothing while it has none.
    explicit ChartPage(const StatementDocument* document, QWidget* parent = nullptr);

    void setWords(const statement::CaptionWords& words);
    // The tables changed: rebuilt now when the page is on screen, else when it comes into view.
    void markStale();
    void rebuild();

    // The whole page as a PNG file under a line naming the statement; false when it could not
    // be written.
    bool savePng(const QString& path);
    // That line: the file's name, the account and the days the rows cover.
    QString titleLine() const;
    // The file name the save dialog proposes: beside the statement, named after it.
    QString suggestedName() const;

    BalanceChart* balanceChart() const { return m_balanceChart; }
    // One pair of bars per month, the latest 60 months when there are more.
    MonthlyChart* monthlyChart() const { return m_monthlyChart; }
    // Each month's payments stacked by 費目, for the same months; shown while there are rules.
    CategoryChart* categoryChart() const { return m_categoryChart; }
    const ChartData& data() const { return m_data; }
    bool darkTheme() const;

signals:
    // A month's bars were clicked ("yyyy/mm"): anywhere in the month's column of the plot.
    void monthClicked(const QString& month);

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void showMenu(const QPoint& globalPos);
    void rebuildCategories(const QString& out);

    const StatementDocument* m_document;
    statement::CaptionWords m_words;
    ChartData m_data;
    BalanceChart* m_balanceChart = nullptr;
    MonthlyChart* m_monthlyChart = nullptr;
    CategoryChart* m_categoryChart = nullptr;
    qsizetype m_firstBarMonth = 0; // the month of the first bar
    bool m_stale = true;
};

} // namespace ui
