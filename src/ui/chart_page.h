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

class QChart;
class QChartView;
class QBarSet;
class QLineSeries;

namespace ui {

class StatementDocument;

// What the charts show, read from the tables.
struct ChartData {
    // The balance at the end of each day that has rows, in date order: x is the day's noon
    // in milliseconds since the epoch (local time), y the balance in yen.
    std::vector<QPointF> balance;
    QStringList months; // "yyyy/mm", in order
    std::vector<std::int64_t> receipts, payments;
    std::int64_t averageReceipts = 0, averagePayments = 0;
};

// The balance from the detail rows in the order they were read (sorted by date when they were
// not), the months from the monthly table's month rows and the averages from its average row.
ChartData makeChartData(const statement::Table& detail, const statement::Table& monthly);

// "1,234,567円"
QString yenText(double value);

class ChartPage : public QWidget {
    Q_OBJECT
public:
    // Draws the document's statement and follows it; nothing while it has none.
    explicit ChartPage(const StatementDocument* document, QWidget* parent = nullptr);

    void setWords(const statement::CaptionWords& words);
    // The tables changed: rebuilt now when the page is on screen, else when it comes into view.
    void markStale();
    void rebuild();

    // The whole page as a PNG file; false when it could not be written.
    bool savePng(const QString& path);
    // The file name the save dialog proposes: beside the statement, named after it.
    QString suggestedName() const;

    // The series on screen, for their users and tests.
    QLineSeries* balanceSeries() const { return m_balance; }
    // One bar per month, the latest 60 months when there are more.
    QBarSet* receiptsSet() const { return m_receipts; }
    QBarSet* paymentsSet() const { return m_payments; }
    const ChartData& data() const { return m_data; }
    QChart* balanceChart() const;
    QChart* monthlyChart() const;
    bool darkTheme() const { return m_dark; }

signals:
    // A month's bars were clicked ("yyyy/mm"): anywhere in the month's column of the plot.
    void monthClicked(const QString& month);

protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void applyTheme();
    void showMenu(const QPoint& globalPos);
    int monthAt(const QPoint& viewportPos) const; // -1 outside the months
    QString monthTip(const QPoint& viewportPos) const;
    QString balanceTip(const QPoint& viewportPos) const;

    const StatementDocument* m_document;
    statement::CaptionWords m_words;
    ChartData m_data;
    QChartView* m_balanceView = nullptr;
    QChartView* m_monthlyView = nullptr;
    QLineSeries* m_balance = nullptr;
    QBarSet* m_receipts = nullptr;
    QBarSet* m_payments = nullptr;
    QLineSeries* m_averageIn = nullptr;
    QLineSeries* m_averageOut = nullptr;
    qsizetype m_firstBarMonth = 0; // the month of the first bar
    bool m_stale = true;
    bool m_dark = false;
    bool m_theming = false;
};

} // namespace ui
