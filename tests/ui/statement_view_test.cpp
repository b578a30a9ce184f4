// The statement on screen: ticking rows and the totals line, the summary's double-click,
// sorting by a header click, the wording and alignment options and the width command.
#include "ui/Unit1.h"
#include "ui/application.h"
#include "ui/report_view.h"
#include "ui/theme.h"
#include "ui_test_support.h"

#include <QApplication>
#include <QCheckBox>
#include <QHeaderView>
#include <QLabel>
#include <QRadioButton>
#include <QScrollBar>
#include <QStyleFactory>
#include <QTabWidget>
#include <QTableView>
#include <QTest>

using namespace testing_ui;

namespace {

// Looks up the form's all-rows switch by its object name; findChild gives null if no child has
// that name.
QCheckBox* allItems(TCsvViewerForm& form) {
    return form.findChild<QCheckBox*>(QStringLiteral("cbAllItems1"));
}
// Looks up a tab widget of the form by object name, so tests can read or change which page is
// current.
QTabWidget* tabs(TCsvViewerForm& form, const char* name) {
    return form.findChild<QTabWidget*>(QString::fromLatin1(name));
}
// Collects the texts of one column, top to bottom in the model's present row order, so a sort can
// be checked as a whole list.
QStringList column(QTableView* view, int c) {
    QStringList texts;
    for (int r = 0; r < view->model()->rowCount(); ++r)
        texts.append(cellText(view, r, c));
    return texts;
}
// Marker image of each column of a table, as the header shows it (-1 none).
QList<int> markers(const statement::Table& table) {
    // Gives one entry per column, in column order, so a whole header's markers compare in one
    // QCOMPARE.
    QList<int> list;
    for (const statement::Column& c : table.columns())
        list.append(c.imageIndex);
    return list;
}

} // namespace

// Qt Test runs each private slot as a test function, calls init before it and cleanup after it,
// and runs a slot once per row of its _data table.
class StatementViewTest : public QObject {
    Q_OBJECT

private slots:
    // Every test starts from the same state: a fresh temporary folder, a prompter that records
    // prompts, a new window and the five-record statement loaded.
    void init() {
        m_dir = std::make_unique<QTemporaryDir>();
        m_prompter = std::make_unique<ScriptedPrompter>();
        m_window = makeWindow();
        form().LoadCsvFile(writeStatement(*m_dir, "five.csv", fiveRecordStatement()));
        // The switch is enabled here so that clicks on it in the tests take effect.
        allItems(form())->setEnabled(true);
    }
    // The theme is application-wide, so a test that applies another style would otherwise leave it
    // to the next test.
    void cleanup() {
        ui::applyTheme(ui::StartupTheme);
        // A prompt that no test expected fails the test that raised it.
        QCOMPARE(m_prompter->prompts.size(), std::size_t(0));
        // The window is dropped before the prompter is reset.
        m_window = {};
        m_prompter.reset();
    }

    // Runs the click test twice, once clicking column 3 of the row and once clicking its tick box;
    // both must behave the same.
    void clickingARowInvertsItsTick_data() {
        QTest::addColumn<bool>("onTheBox");
        QTest::newRow("on the row") << false;
        QTest::newRow("on the tick box") << true;
    }
    // Each click inverts one row's tick, the selection follows the ticks, and the totals line
    // counts and sums the ticked receipts and payments separately.
    void clickingARowInvertsItsTick() {
        QFETCH(bool, onTheBox);
        QTableView* detail = table(form(), 1);
        const auto click = [&](int row) {
            onTheBox ? clickCheckBox(detail, row) : clickRow(detail, row, 3);
        };
        click(1);
        QCOMPARE(tickedRows(form()), QList<int>{1});
        QCOMPARE(selectedRows(detail), QList<int>{1});
        // With row 1 alone ticked, the payments side shows one row of 1,500 and the receipts side
        // stays at (0) 0.
        QCOMPARE(totalsLine(form()), QStringLiteral("受入計 (0) 0　払出計 (1) 1,500"));
        click(3);
        QCOMPARE(tickedRows(form()), (QList<int>{1, 3}));
        QCOMPARE(selectedRows(detail), (QList<int>{1, 3}));
        // Adding row 3, a receipt of 50,000, fills the receipts side while the payment stays.
        QCOMPARE(totalsLine(form()), QStringLiteral("受入計 (1) 50,000　払出計 (1) 1,500"));
        // A second click on row 1 unticks it and leaves row 3 alone.
        click(1);
        QCOMPARE(tickedRows(form()), QList<int>{3});
        QCOMPARE(selectedRows(detail), QList<int>{3});
    }

    // A double-click arrives as a click followed by a double-click event; the row must end up
    // ticked, not ticked and then unticked again.
    void aDoubleClickOnARowTicksItOnce() {
        QTableView* detail = table(form(), 1);
        // What the window system delivers: press, release, double-click, release.
        const QPoint at = detail->visualRect(detail->model()->index(2, 2)).center();
        // mouseClick sends both press and release.
        QTest::mouseClick(detail->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(detail->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseRelease(detail->viewport(), Qt::LeftButton, {}, at);
        QCOMPARE(tickedRows(form()), QList<int>{2});
    }

    // Space inverts the row that has the keyboard focus, not the selected ones.
    void spaceInvertsTheFocusedRow() {
        QTableView* detail = table(form(), 1);
        // Row 0 is ticked by the click; Down then moves the focus to row 1.
        clickRow(detail, 0);
        QTest::keyClick(detail, Qt::Key_Down);
        QCOMPARE(selectedRows(detail), QList<int>{0}); // moving the focus selects nothing
        QTest::keyClick(detail, Qt::Key_Space);
        QCOMPARE(tickedRows(form()), (QList<int>{0, 1}));
        QCOMPARE(selectedRows(detail), (QList<int>{0, 1}));
        // Ctrl+A must not select rows beyond the ticked ones.
        QTest::keyClick(detail, Qt::Key_A, Qt::ControlModifier);
        QCOMPARE(selectedRows(detail), (QList<int>{0, 1}));
    }

    // The switch ticks every row, including one already ticked by hand, and a second click clears
    // every tick.
    void allRowsSwitch() {
        QTableView* detail = table(form(), 1);
        clickRow(detail, 0);
        QTest::mouseClick(allItems(form()), Qt::LeftButton);
        QCOMPARE(tickedRows(form()), (QList<int>{0, 1, 2, 3, 4}));
        QCOMPARE(selectedRows(detail), (QList<int>{0, 1, 2, 3, 4}));
        // All five rows: three receipts of 50,000 each make 150,000, and two payments make 3,800.
        QCOMPARE(totalsLine(form()), QStringLiteral("受入計 (3) 150,000　払出計 (2) 3,800"));
        QTest::mouseClick(allItems(form()), Qt::LeftButton);
        QCOMPARE(tickedRows(form()), QList<int>{});
        QCOMPARE(selectedRows(detail), QList<int>{});
        QCOMPARE(totalsLine(form()), QStringLiteral("受入計 (0) 0　払出計 (0) 0"));
    }

    // While the other page is shown, ticking all rows leaves the totals line as it was; it catches
    // up once page 0 is current again.
    void totalsWaitUntilTheDetailTableIsOnScreen() {
        tabs(form(), "PageControl1")->setCurrentIndex(1);
        const QString before = totalsLine(form());
        // setChecked changes the switch without any mouse event.
        allItems(form())->setChecked(true);
        QCOMPARE(totalsLine(form()), before);
        QCOMPARE(tickedRows(form()).size(), 5);
        tabs(form(), "PageControl1")->setCurrentIndex(0);
        QCOMPARE(totalsLine(form()), QStringLiteral("受入計 (3) 150,000　払出計 (2) 3,800"));
        QCOMPARE(selectedRows(table(form(), 1)).size(), 5);
    }

    // Summary rows 0 and 1 are the two months, row 2 the total and row 3 the average; each case
    // gives the switch state before, the rows that end ticked, the switch state after and the
    // totals.
    void summaryDoubleClick_data() {
        QTest::addColumn<bool>("switchOn");
        QTest::addColumn<int>("summaryRow");
        QTest::addColumn<QList<int>>("ticked");
        QTest::addColumn<bool>("switchAfter");
        QTest::addColumn<QString>("totals");
        // April holds rows 0 to 2: one receipt of 50,000 and two payments of 3,800 together.
        QTest::newRow("April") << false << 0 << QList<int>{0, 1, 2} << false
                               << "受入計 (1) 50,000　払出計 (2) 3,800";
        // A month double-click replaces the ticks with that month's rows and turns the switch off.
        QTest::newRow("May, switch on")
            << true << 1 << QList<int>{3, 4} << false << "受入計 (2) 100,000　払出計 (0) 0";
        // The total row ticks every row and turns the switch on.
        QTest::newRow("total, switch off") << false << 2 << QList<int>{0, 1, 2, 3, 4} << true
                                           << "受入計 (3) 150,000　払出計 (2) 3,800";
        // Switch already on: row 0 was unticked by hand and stays so.
        QTest::newRow("average, switch on") << true << 3 << QList<int>{1, 2, 3, 4} << true
                                            << "受入計 (2) 100,000　払出計 (2) 3,800";
    }
    // A double-click on a summary row goes back to the detail page, sets ticks and selection from
    // the summary row and updates the totals.
    void summaryDoubleClick() {
        QFETCH(bool, switchOn);
        QFETCH(int, summaryRow);
        QFETCH(QList<int>, ticked);
        QFETCH(bool, switchAfter);
        QFETCH(QString, totals);
        // With the switch case, every row is ticked first, then the click on row 0 unticks it.
        if (switchOn) {
            QTest::mouseClick(allItems(form()), Qt::LeftButton);
            clickRow(table(form(), 1), 0);
        }
        clickTab(form(), "PageControl1", 1);
        QTableView* monthly = table(form(), 2);
        // The five records give two months plus the total and average rows.
        QCOMPARE(monthly->model()->rowCount(), 4);
        doubleClickRow(monthly, summaryRow);
        QCOMPARE(tabs(form(), "PageControl1")->currentIndex(), 0);
        QCOMPARE(allItems(form())->isChecked(), switchAfter);
        QCOMPARE(tickedRows(form()), ticked);
        QCOMPARE(selectedRows(table(form(), 1)), ticked);
        QCOMPARE(totalsLine(form()), totals);
    }

    // A double-click in the empty area under the rows stays on the summary page and ticks nothing.
    void doubleClickBelowTheRowsDoesNothing() {
        clickTab(form(), "PageControl1", 1);
        QTableView* monthly = table(form(), 2);
        // Five pixels above the viewport's bottom, below the four summary rows.
        const QPoint below(20, monthly->viewport()->height() - 5);
        QTest::mouseClick(monthly->viewport(), Qt::LeftButton, {}, below);
        QTest::mouseDClick(monthly->viewport(), Qt::LeftButton, {}, below);
        QCOMPARE(tabs(form(), "PageControl1")->currentIndex(), 1);
        QCOMPARE(tickedRows(form()), QList<int>{});
    }

    // After a month double-click, the detail table shows that month's first row at the top of the
    // viewport.
    void aMonthDoubleClickScrollsToItsFirstRow() {
        form().LoadCsvFile(writeStatement(*m_dir, "many.csv", manyRecordStatement(300)));
        clickHeader(table(form(), 1), 1); // by ID: file order, sorted
        clickHeader(table(form(), 1), 1); // descending: the latest rows first
        clickTab(form(), "PageControl1", 1);
        QTableView* monthly = table(form(), 2);
        // Summary row 20 is taken from a descending order, so the month's rows are not at the
        // start of the detail table.
        const QString month = cellText(monthly, 20, 0);
        doubleClickRow(monthly, 20);
        QTableView* detail = table(form(), 1);
        const QList<int> ticked = tickedRows(form());
        // Each month of this statement has five rows.
        QCOMPARE(ticked.size(), 5);
        for (int row : ticked)
            QCOMPARE(cellText(detail, row, 0).left(7), month);
        QCOMPARE(selectedRows(detail), ticked);
        const QRect first = detail->visualRect(detail->model()->index(ticked.front(), 0));
        // The first ticked row must lie wholly inside the viewport.
        QVERIFY(detail->viewport()->rect().contains(first));
        // The month's first row stands at the top, its other rows below it.
        QCOMPARE(detail->rowAt(0), ticked.front());
    }

    // A header click sorts by that column; the sort is kept as a one-based column number whose
    // sign gives the direction, so view column 2 gives 3 ascending and -3 descending.
    void sortingTheDetailTable() {
        QTableView* detail = table(form(), 1);
        clickRow(detail, 1); // the payment of 1,500
        clickHeader(detail, 2);
        QCOMPARE(form().listViewSortCol1(), 3);
        // The two payments have an empty receipts cell and sort first when ascending.
        QCOMPARE(column(detail, 2), (QStringList{"", "", "50,000", "50,000", "50,000"}));
        QCOMPARE(column(detail, 1).mid(2),
                 (QStringList{"202404050000001", "202405030000004", "202405150000005"}));
        // Marker image 1 marks an ascending column and 2 a descending one; every other column of
        // the seven has -1.
        QCOMPARE(markers(form().detailTable()), (QList<int>{-1, -1, 1, -1, -1, -1, -1}));
        QVERIFY(!detail->model()->headerData(2, Qt::Horizontal, Qt::DecorationRole).isNull());
        // The header draws an image only for the sorted column.
        QVERIFY(detail->model()->headerData(1, Qt::Horizontal, Qt::DecorationRole).isNull());
        // The tick went with its row, and the selection with the tick.
        QCOMPARE(tickedRows(form()), QList<int>{0});
        // Row 0 after the sort holds the payment of 1,500 that was ticked as row 1.
        QCOMPARE(cellText(detail, 0, 3), QStringLiteral("1,500"));
        QCOMPARE(selectedRows(detail), QList<int>{0});

        // A second click on the same header reverses the direction.
        clickHeader(detail, 2);
        QCOMPARE(form().listViewSortCol1(), -3);
        QCOMPARE(column(detail, 2), (QStringList{"50,000", "50,000", "50,000", "", ""}));
        QCOMPARE(markers(form().detailTable()), (QList<int>{-1, -1, 2, -1, -1, -1, -1}));
        QCOMPARE(selectedRows(detail), tickedRows(form()));

        // A third click makes it ascending again; another column then starts ascending, and the
        // marker moves to it.
        clickHeader(detail, 2);
        QCOMPARE(form().listViewSortCol1(), 3);
        clickHeader(detail, 6);
        QCOMPARE(form().listViewSortCol1(), 7);
        QCOMPARE(column(detail, 6),
                 (QStringList{"146,200", "148,500", "150,000", "196,200", "246,200"}));
        QCOMPARE(markers(form().detailTable()), (QList<int>{-1, -1, -1, -1, -1, -1, 1}));
        QCOMPARE(selectedRows(detail), tickedRows(form()));
    }

    // Rows 0, 4, …, 296 are ticked, 75 rows, and after each sort the selection must still cover
    // exactly the ticked rows.
    void scatteredTicksStaySelected() {
        form().LoadCsvFile(writeStatement(*m_dir, "many.csv", manyRecordStatement(300)));
        QTableView* detail = table(form(), 1);
        for (int r = 0; r < 300; r += 4)
            clickRow(detail, r);
        QCOMPARE(tickedRows(form()).size(), 75);
        QCOMPARE(selectedRows(detail), tickedRows(form()));
        // By balance and back: the ticked rows scatter into many short runs each time.
        clickHeader(detail, 6);
        QCOMPARE(selectedRows(detail), tickedRows(form()));
        clickHeader(detail, 1);
        QCOMPARE(tickedRows(form()).size(), 75);
        QCOMPARE(selectedRows(detail), tickedRows(form()));
    }

    // The summary keeps its own sort number; sorting it leaves the detail table's sort at 0.
    void sortingTheSummary() {
        clickTab(form(), "PageControl1", 1);
        QTableView* monthly = table(form(), 2);
        clickRow(monthly, 1); // May
        clickHeader(monthly, 2);
        QCOMPARE(form().listViewSortCol2(), 3);
        // Sorted ascending by column 2, the summary rows go April, average, May, total.
        QCOMPARE(column(monthly, 0), (QStringList{"2024/04", "平均 (2)", "2024/05", "合計 (2)"}));
        QCOMPARE(selectedRows(monthly), QList<int>{2}); // the selection stayed with May
        clickHeader(monthly, 6);
        // One summary row shows "-" in the balance column, and it sorts first.
        QCOMPARE(column(monthly, 6), (QStringList{"-", "146,200", "196,200", "246,200"}));
        QCOMPARE(markers(form().monthlyTable()), (QList<int>{-1, -1, -1, -1, -1, -1, 1}));
        QCOMPARE(form().listViewSortCol1(), 0);
    }

    // Clicks on the header table's captions neither reorder its single row nor set any of its six
    // markers.
    void theHeaderTableDoesNotSort() {
        QTableView* header = table(form(), 0);
        const QString balance = cellText(header, 0, 0);
        clickHeader(header, 0);
        clickHeader(header, 3);
        QCOMPARE(cellText(header, 0, 0), balance);
        QCOMPARE(markers(form().headerTable()), (QList<int>{-1, -1, -1, -1, -1, -1}));
    }

    // The wording option changes the captions of the switch, the detail and summary headers and
    // the totals line, and the alignment option centres columns 4 and 5.
    void wordingAndAlignment() {
        clickTab(form(), "PageControl0", 0);
        QTest::mouseClick(form().findChild<QRadioButton*>(QStringLiteral("rbCaption2")),
                          Qt::LeftButton);
        QTest::mouseClick(form().findChild<QRadioButton*>(QStringLiteral("rbalCenter1")),
                          Qt::LeftButton);
        QCOMPARE(form().findChild<QCheckBox*>(QStringLiteral("cbInOutItem1"))->text(),
                 QStringLiteral("入金行・出金行"));
        clickTab(form(), "PageControl0", 1);
        QTableView* detail = table(form(), 1);
        QCOMPARE(headerCaption(detail, 2), QStringLiteral("入金額"));
        QCOMPARE(headerCaption(detail, 3), QStringLiteral("出金額"));
        QCOMPARE(column(table(form(), 2), 0).size(), 4);
        const QStringList monthly{"入金件数", "入金金額", "出金件数", "出金金額"};
        for (int c = 1; c <= 4; ++c)
            QCOMPARE(headerCaption(table(form(), 2), c), monthly[c - 1]);
        QCOMPARE(totalsLine(form()), QStringLiteral("入金計 (0) 0　出金計 (0) 0"));
        // The vertical bits are masked off, so only the horizontal alignment is compared.
        for (int c : {4, 5})
            QCOMPARE(int(detail->model()
                             ->index(0, c)
                             .data(Qt::TextAlignmentRole)
                             .value<Qt::Alignment>() &
                         Qt::AlignHorizontal_Mask),
                     int(Qt::AlignHCenter));
        // A new load keeps both choices.
        form().LoadCsvFile(writeStatement(*m_dir, "again.csv", fiveRecordStatement()));
        QCOMPARE(headerCaption(detail, 2), QStringLiteral("入金額"));
        QCOMPARE(int(detail->model()
                         ->headerData(5, Qt::Horizontal, Qt::TextAlignmentRole)
                         .value<Qt::Alignment>() &
                     Qt::AlignHorizontal_Mask),
                 int(Qt::AlignHCenter));
    }

    // Each case gives the view index and the margin added to column 0; the other columns get 16.
    void widthCommand_data() {
        QTest::addColumn<int>("view");
        QTest::addColumn<int>("firstMargin");
        QTest::newRow("detail") << 1 << 48;
        QTest::newRow("monthly") << 2 << 48;
        QTest::newRow("header") << 0 << 16;
    }
    // The width command makes each column as wide as its widest text, caption or cell, in the
    // form's font, plus a margin.
    void widthCommand() {
        QFETCH(int, view);
        QFETCH(int, firstMargin);
        auto* v = static_cast<ui::ReportView*>(table(form(), view));
        form().pmWidthAdjust1Click(v);
        const QFontMetrics metrics(form().font());
        for (int c = 0; c < v->model()->columnCount(); ++c) {
            int widest = metrics.horizontalAdvance(headerCaption(v, c));
            // Only row 0 of the header table is measured.
            const int rows = view == 0 ? 1 : v->model()->rowCount();
            for (int r = 0; r < rows; ++r)
                widest = std::max(widest, metrics.horizontalAdvance(cellText(v, r, c)));
            // For example, if a detail column's widest text is 100 pixels, column 0 becomes 148
            // and the other columns become 116.
            QCOMPARE(v->columnWidth(c), widest + (c == 0 ? firstMargin : 16));
        }
        // The balances are shorter than their caption: the caption decides.
        if (view == 1)
            QCOMPARE(v->columnWidth(6),
                     metrics.horizontalAdvance(QStringLiteral("現在（貸付）高")) + 16);
    }

    // Whatever the style puts around a text (padding, tick box, row image, the grid line and a
    // header's sort marker), a fitted column shows every text of its cells and caption whole.
    void widthCommandCutsNoTextShort_data() {
        // One case for each theme, with and without grid lines.
        QTest::addColumn<QString>("style");
        QTest::addColumn<bool>("grid");
        for (const QString& style : ui::themeNames())
            for (const bool grid : {true, false})
                QTest::addRow("%s%s", qPrintable(style), grid ? ", grid lines" : "")
                    << style << grid;
    }
    // A marker is shown on a detail caption and on a summary caption before the width command
    // runs, so the check covers it too.
    void widthCommandCutsNoTextShort() {
        QFETCH(QString, style);
        QFETCH(bool, grid);
        // applyTheme returns false for a name it cannot apply, which fails the case here.
        QVERIFY(ui::applyTheme(style));
        form().findChild<QCheckBox*>(QStringLiteral("cbGridLine1"))->setChecked(grid);
        form().LoadCsvFile(writeStatement(*m_dir, "many.csv", manyRecordStatement(120)));
        // A marker beside a caption: descending by date, ascending by the months' receipts.
        clickHeader(table(form(), 1), 0);
        clickHeader(table(form(), 1), 0);
        clickHeader(table(form(), 2), 1);
        for (int index : {0, 1, 2}) {
            auto* view = static_cast<ui::ReportView*>(table(form(), index));
            QCOMPARE(view->showGrid(), grid);
            form().pmWidthAdjust1Click(view);
            // The size hints are asked with the view's own cell option, as the view would paint
            // it.
            const QStyleOptionViewItem option = view->cellOption();
            for (int c = 0; c < view->model()->columnCount(); ++c) {
                // The header's own size hint, marker included, must fit the fitted width.
                QVERIFY2(view->horizontalHeader()->sectionSizeHint(c) <= view->columnWidth(c),
                         qPrintable(QStringLiteral("table %1, caption %2").arg(index).arg(c)));
                for (int r = 0; r < view->model()->rowCount(); ++r) {
                    const QModelIndex cell = view->model()->index(r, c);
                    // What the delegate asks for must fit the cell's width as drawn.
                    const int needed = view->itemDelegate()->sizeHint(option, cell).width();
                    QVERIFY2(needed <= view->visualRect(cell).width(),
                             qPrintable(QStringLiteral("table %1, %2: needs %3, has %4")
                                            .arg(index)
                                            .arg(cell.data().toString())
                                            .arg(needed)
                                            .arg(view->visualRect(cell).width())));
                }
            }
        }
    }

    // A width set by hand is kept through a new load and is also written into the table's column
    // record.
    void widthsSurviveTheNextLoad() {
        QTableView* detail = table(form(), 1);
        // Column 4 is set to 123 pixels.
        detail->setColumnWidth(4, 123);
        form().LoadCsvFile(writeStatement(*m_dir, "again.csv", fiveRecordStatement()));
        QCOMPARE(detail->columnWidth(4), 123);
        QCOMPARE(form().detailTable().columns()[4].width, 123);
    }

    // The widths a table starts with leave room for the vertical scroll bar the rows bring,
    // as wide as the scroll bar of each style really is: no horizontal one appears.
    void firstWidthsFitWithTheRowsScrollBar_data() {
        // Each theme on its own, then every style Qt can create put over the Windows theme.
        QTest::addColumn<QString>("theme");
        QTest::addColumn<QString>("qtStyle"); // a style of Qt's own put in afterwards, or ""
        for (const QString& name : ui::themeNames())
            QTest::newRow(name.toUtf8().constData()) << name << QString();
        for (const QString& key : QStyleFactory::keys())
            QTest::newRow(("Qt " + key).toUtf8().constData()) << QStringLiteral("Windows") << key;
    }
    // Starting widths plus the vertical scroll bar of 300 rows must fit the viewport, so no
    // horizontal bar appears.
    void firstWidthsFitWithTheRowsScrollBar() {
        QFETCH(QString, theme);
        QFETCH(QString, qtStyle);
        QVERIFY(ui::applyTheme(theme));
        if (!qtStyle.isEmpty())
            QApplication::setStyle(QStyleFactory::create(qtStyle));
        // A window of its own, made after the theme and style are set.
        Window w = makeWindow();
        w->resize(840, 540); // the size of a first run
        // Each processEvents lets the pending resize and layout work run before the next step
        // measures.
        QCoreApplication::processEvents();
        auto* detail = static_cast<ui::ReportView*>(table(*w.form, 1));
        detail->requestEvenColumnWidths();
        QCoreApplication::processEvents();
        w->LoadCsvFile(writeStatement(*m_dir, "long.csv", manyRecordStatement(300)));
        QCoreApplication::processEvents();
        // The sum must fit the viewport that remains once the vertical bar is shown.
        QVERIFY(detail->verticalScrollBar()->isVisible());
        int sum = 0;
        for (int c = 0; c < detail->model()->columnCount(); ++c)
            sum += detail->columnWidth(c);
        QVERIFY2(sum <= detail->viewport()->width(),
                 qPrintable(QStringLiteral("%1 > %2").arg(sum).arg(detail->viewport()->width())));
        QVERIFY(!detail->horizontalScrollBar()->isVisible());
    }

    // A statement with fewer rows than its 明細件数 shows them under a warning line, which goes
    // when a whole statement is loaded; more rows than counted, or a count that does not read,
    // is nothing to warn of.
    void aDownloadCutShortShowsItsRowsUnderAWarningLine_data() {
        // Each case gives the replacement count line, how many records to keep and the warning
        // text expected; an empty warning means the line stays hidden.
        QTest::addColumn<QString>("countLine");
        QTest::addColumn<int>("rows");
        QTest::addColumn<QString>("warning");
        QTest::newRow("three of five")
            << QStringLiteral("明細件数：5") << 3
            << QStringLiteral("明細が 3 件しかありません（明細件数は 5 件）。ダウンロードが"
                              "途中で切れたかもしれません。もう一度ダウンロードしてください。");
        // The count may carry a thousands separator and a trailing 件.
        QTest::newRow("none of 1,200")
            << QStringLiteral("明細件数：1,200 件") << 0
            << QStringLiteral("明細が 0 件しかありません（明細件数は 1,200 件）。ダウンロードが"
                              "途中で切れたかもしれません。もう一度ダウンロードしてください。");
        // More rows than counted, or an unreadable count, gives no warning.
        QTest::newRow("five of three") << QStringLiteral("明細件数：3") << 5 << QString();
        QTest::newRow("a count that does not read")
            << QStringLiteral("明細件数：-") << 4 << QString();
    }
    // Cuts the five-record statement after its record header and a given number of records, with
    // the count line replaced.
    void aDownloadCutShortShowsItsRowsUnderAWarningLine() {
        QFETCH(QString, countLine);
        QFETCH(int, rows);
        QFETCH(QString, warning);
        std::string text = fiveRecordStatement();
        // The count line of the five-record statement is swapped for the case's line.
        text.replace(text.find("明細件数：5"), std::string("明細件数：5").size(),
                     countLine.toStdString());
        std::size_t end = text.find(RecordHeaderLine);
        // The first pass ends the header line and each further pass adds one record line; for 3
        // rows it runs four times, keeping the header and three records.
        for (int r = 0; r <= rows; ++r)
            end = text.find("\r\n", end) + 2;
        // The statement is loaded as cut.
        form().LoadCsvFile(writeStatement(*m_dir, "cut.csv", text.substr(0, end)));
        QCOMPARE(form().detailTable().rowCount(), std::size_t(rows));
        // The warning line must exist even when hidden.
        auto* line = form().findChild<QWidget*>(QStringLiteral("StatementWarning"));
        QVERIFY(line);
        const auto* lineText = line->findChild<QLabel*>(QStringLiteral("StatementWarningText"));
        QCOMPARE(line->isVisible(), !warning.isEmpty());
        QCOMPARE(lineText->text(), warning);
        if (!warning.isEmpty()) {
            // Above the tables, not over them.
            QTableView* detail = table(form(), 1);
            // The bottom of the warning line, in form coordinates, must be at or above the top of
            // the detail table.
            QVERIFY(line->mapTo(&form(), QPoint(0, line->height())).y() <=
                    detail->mapTo(&form(), QPoint(0, 0)).y());
        }

        // Loading the whole statement hides the warning line again.
        form().LoadCsvFile(writeStatement(*m_dir, "five.csv", fiveRecordStatement()));
        QVERIFY(!line->isVisible());
        QCOMPARE(form().detailTable().rowCount(), std::size_t(5));
    }

private:
    // The window's form, used by every test.
    TCsvViewerForm& form() { return *m_window.form; }

    // Holds the CSV files each test writes; a new one is made in init.
    std::unique_ptr<QTemporaryDir> m_dir;
    // Records prompts; cleanup requires it to be empty.
    std::unique_ptr<ScriptedPrompter> m_prompter;
    // Owns the window under test; reset in cleanup.
    Window m_window;
};

// Builds the application object before the test object and runs every test slot with the
// command-line options.
int main(int argc, char** argv) {
    // Called before the application object is made.
    testing_ui::isolateUserFolders();
    ui::Application app(argc, argv);
    StatementViewTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "statement_view_test.moc"
