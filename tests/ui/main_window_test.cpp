// The main window: start-up, its pages, the three ways a statement comes in, and what a load
// leaves in the tables when it succeeds or fails.
#include "ui/Unit1.h"
#include "ui/application.h"
#include "ui/image_list.h"
#include "ui/report_view.h"
#include "ui_test_support.h"

#include "shell/codec.h"

#include <QCheckBox>
#include <QDropEvent>
#include <QFile>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QMimeData>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QStatusBar>
#include <QStandardPaths>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTest>

using namespace testing_ui;

namespace {

// Each helper looks a child up by object name; findChild gives nullptr when no child has that
// name, and the callers use the result directly.
QPushButton* button(TCsvViewerForm& form, const char* name) {
    return form.findChild<QPushButton*>(QString::fromLatin1(name));
}
QCheckBox* allItems(TCsvViewerForm& form) {
    return form.findChild<QCheckBox*>(QStringLiteral("cbAllItems1"));
}
QTabWidget* tabs(TCsvViewerForm& form, const char* name) {
    return form.findChild<QTabWidget*>(QString::fromLatin1(name));
}

// Sends a drag enter and then a drop, both at the form's centre and both delivered synchronously
// by sendEvent; the drop goes only after the form accepted the enter, as a real drag requires.
void drop(TCsvViewerForm& form, const QStringList& paths) {
    QMimeData mime;
    QList<QUrl> urls;
    for (const QString& p : paths)
        urls.append(QUrl::fromLocalFile(p));
    mime.setUrls(urls);
    const QPointF at(form.width() / 2.0, form.height() / 2.0);
    QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&form, &enter);
    QVERIFY(enter.isAccepted());
    QDropEvent event(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&form, &event);
    QVERIFY(event.isAccepted());
    QCoreApplication::processEvents(); // the drop is handled once the event is over
}

// Balance text of the header table's one row, or "" when it has none.
QString headerBalance(TCsvViewerForm& form) {
    QTableView* view = table(form, 0);
    return view->model()->rowCount() == 1 ? cellText(view, 0, 0) : QString();
}

// Throws from inside an event handler on QEvent::User and handles every other event as QObject
// does, so a test can send one event and see what the application does with an exception leaving a
// handler.
class ThrowingObject : public QObject {
public:
    bool event(QEvent* e) override {
        if (e->type() == QEvent::User)
            throw std::runtime_error("集計できません");
        return QObject::event(e);
    }
};

} // namespace

// Only the temporary folder is made per test by init; each slot makes its own window and
// ScriptedPrompter, so their prompts start empty.
class MainWindowTest : public QObject {
    Q_OBJECT

private slots:
    void init() { m_dir = std::make_unique<QTemporaryDir>(); }

    // A new window opens on the second outer page (index 1) with the first inner page shown, its
    // three tables empty, the switch and both print buttons disabled, and no prompt of any kind.
    void startsEmptyOnTheViewPage() {
        ScriptedPrompter prompter;
        Window w = makeWindow();
        TCsvViewerForm& form = *w.form;
        QCOMPARE(form.windowTitle(), QStringLiteral("ミナモリ"));
        QCOMPARE(tabs(form, "PageControl0")->currentIndex(), 1);
        QCOMPARE(tabs(form, "PageControl1")->currentIndex(), 0);
        QCOMPARE(tabs(form, "PageControl0")->tabText(0), QStringLiteral("設定"));
        QCOMPARE(tabs(form, "PageControl1")->tabText(1), QStringLiteral("集計"));
        for (int t = 0; t < 3; ++t)
            QCOMPARE(table(form, t)->model()->rowCount(), 0);
        QVERIFY(!allItems(form)->isEnabled());
        QCOMPARE(allItems(form)->text(), QStringLiteral("全明細"));
        QVERIFY(!button(form, "btnPrintView1")->isEnabled());
        QVERIFY(!button(form, "btnPrintView2")->isEnabled());
        QCOMPARE(button(form, "btnOpenFile1")->text(), QStringLiteral("CSV\n読込み"));
        QCOMPARE(button(form, "btnOpenFile1")->size(), QSize(62, 60));
        const QString clock = form.findChild<QLabel*>(QStringLiteral("StatusPanel0"))->text();
        // The clock reads as four-digit year, month and day with slashes, two spaces, then hours,
        // minutes and seconds.
        QVERIFY2(QRegularExpression(QStringLiteral("^\\d{4}/\\d{2}/\\d{2}  \\d{2}:\\d{2}:\\d{2}$"))
                     .match(clock)
                     .hasMatch(),
                 qPrintable(clock));
        QVERIFY(prompter.prompts.empty());
    }

    // Each row gives a table's index, its captions and the horizontal alignment of each column;
    // alignments are compared after masking, so vertical flags do not matter.
    void columnsAtStartUp_data() {
        QTest::addColumn<int>("view");
        QTest::addColumn<QStringList>("captions");
        QTest::addColumn<QList<int>>("alignments");
        const int L = Qt::AlignLeft, C = Qt::AlignHCenter, R = Qt::AlignRight;
        QTest::newRow("header") << 0 << QStringList{"現在高",   "出力日時", "お客さま口座番号",
                                                    "照会対象", "日付指定", "明細件数"}
                                << QList<int>{L, C, C, C, C, C};
        // The money columns carry the wording from the start, as after every load.
        QTest::newRow("detail") << 1
                                << QStringList{"取引日", "入出金明細ID", "受入額",        "払出額",
                                               "詳細１", "詳細２",       "現在（貸付）高"}
                                << QList<int>{L, L, R, R, L, L, R};
        QTest::newRow("monthly") << 2 << QStringList{"年月",     "受入件数", "受入金額", "払出件数",
                                                     "払出金額", "月内収支", "月末残高"}
                                 << QList<int>{L, R, R, R, R, R, R};
    }
    // The monthly table sits on the inner tab at index 1, which must be current for it to be laid
    // out; the wait and the event pass let the widths settle before they are read.
    void columnsAtStartUp() {
        QFETCH(int, view);
        QFETCH(QStringList, captions);
        QFETCH(QList<int>, alignments);
        Window w = makeWindow();
        auto* v = static_cast<ui::ReportView*>(table(*w.form, view));
        if (view == 2)
            tabs(*w.form, "PageControl1")->setCurrentIndex(1);
        QTest::qWait(1); // the page is laid out and painted
        QCoreApplication::processEvents();
        QCOMPARE(v->model()->columnCount(), captions.size());
        // No stored widths: the client width shared out evenly where that leaves every column
        // room for its texts (as in a window of 1400 pixels); a table that scrolls keeps room
        // for the scroll bar its rows will bring.
        const int scrollBar = view == 0 ? 0
                                        : v->style()->pixelMetric(QStyle::PM_ScrollBarExtent,
                                                                  nullptr, v->verticalScrollBar());
        // A reference width at which shares are even. For the header table (no scroll bar, six
        // columns) each share is 1330 / 6 = 221 after integer division; the detail and monthly
        // tables first subtract the scroll bar's extent, then divide by seven.
        const int wide = 1330;
        const std::vector<int> wideWidths = v->defaultColumnWidths(wide);
        // The widths the view computes for its real viewport, which the widths applied must equal.
        const std::vector<int> widths = v->defaultColumnWidths(v->viewport()->width());
        for (int c = 0; c < captions.size(); ++c) {
            QCOMPARE(headerCaption(v, c), captions[c]);
            const auto alignment = v->model()
                                       ->headerData(c, Qt::Horizontal, Qt::TextAlignmentRole)
                                       .value<Qt::Alignment>();
            QCOMPARE(int(alignment & Qt::AlignHorizontal_Mask), alignments[c]);
            QCOMPARE(wideWidths[std::size_t(c)], (wide - scrollBar) / int(captions.size()));
            // This window is narrower: see columnsOfANarrowWindowStillFitTheirTexts.
            QCOMPARE(v->columnWidth(c), widths[std::size_t(c)]);
            QVERIFY(v->horizontalHeader()->sectionSizeHint(c) <= widths[std::size_t(c)]);
        }
        // Rows are selected whole, Tab skips the tables, and only the detail table lets several
        // rows be selected at once.
        QVERIFY(!v->verticalHeader()->isVisible());
        QCOMPARE(v->selectionBehavior(), QAbstractItemView::SelectRows);
        QCOMPARE(v->focusPolicy() & Qt::TabFocus, 0);
        QCOMPARE(v->selectionMode(), view == 1 ? QAbstractItemView::MultiSelection
                                               : QAbstractItemView::SingleSelection);
    }

    // In a window too narrow for even shares, no column is made narrower than its texts need
    // (a date with its weekday, a 15-digit ID, the widest amount, the captions in either
    // wording); the columns that need less share what is left evenly.
    void columnsOfANarrowWindowStillFitTheirTexts_data() {
        QTest::addColumn<int>("view");
        QTest::newRow("header") << 0;
        QTest::newRow("detail") << 1;
        QTest::newRow("monthly") << 2;
    }
    // The applied widths equal the defaults for the actual viewport and every caption fits them;
    // for the detail table a row of the widest values is then loaded and checked against the same
    // widths.
    void columnsOfANarrowWindowStillFitTheirTexts() {
        QFETCH(int, view);
        Window w = makeWindow();
        auto* v = static_cast<ui::ReportView*>(table(*w.form, view));
        if (view == 2)
            tabs(*w.form, "PageControl1")->setCurrentIndex(1);
        QTest::qWait(1);
        QCoreApplication::processEvents();
        const std::vector<int> defaults = v->defaultColumnWidths(v->viewport()->width());
        QList<int> widths;
        for (int c = 0; c < v->model()->columnCount(); ++c) {
            widths.append(v->columnWidth(c));
            QCOMPARE(widths.back(), defaults[std::size_t(c)]);
            QVERIFY(v->horizontalHeader()->sectionSizeHint(c) <= widths.back());
        }
        // What the detail table's cells hold, shown whole in the widths it starts with.
        if (view == 1) {
            ScriptedPrompter prompter;
            // −2147483648 and 2147483647 are the ends of a 32-bit int, the widest amounts with and
            // without a sign; the ID has 15 digits.
            w->LoadCsvFile(writeStatement(
                *m_dir, "wide.csv",
                header() + "20190105,201901050000001,-2147483648,2147483647,a,b,-2147483648\r\n"));
            // No messages, so the row loaded.
            QCOMPARE(prompter.messages(), QStringList{});
            // cellOption is the style option the view paints cells with; under it each cell's size
            // hint must fit its column, whose width the load must leave unchanged.
            const QStyleOptionViewItem option = v->cellOption();
            for (int c = 0; c < v->model()->columnCount(); ++c) {
                QCOMPARE(v->columnWidth(c), widths[c]);
                const QModelIndex cell = v->model()->index(0, c);
                QVERIFY2(v->itemDelegate()->sizeHint(option, cell).width() <= widths[c],
                         qPrintable(cell.data().toString()));
            }
        }
    }

    // 1203 is not a multiple of four or eight, so the expected widths below come from integer
    // division of the tab widgets' own widths.
    void outerTabsShareAQuarterOfTheWidth_data() {
        QTest::addColumn<int>("width");
        QTest::newRow("800") << 800;
        QTest::newRow("1203") << 1203;
    }
    void outerTabsShareAQuarterOfTheWidth() {
        QFETCH(int, width);
        Window w = makeWindow();
        w->resize(width, 600);
        QCoreApplication::processEvents();
        QTabWidget* outer = tabs(*w.form, "PageControl0");
        QTabWidget* inner = tabs(*w.form, "PageControl1");
        // The outer bar's three tabs each take a quarter of its width; the inner bar's two tabs
        // each take an eighth.
        for (int i = 0; i < 3; ++i)
            QCOMPARE(outer->tabBar()->tabRect(i).width(), outer->width() / 4);
        for (int i = 0; i < 2; ++i)
            QCOMPARE(inner->tabBar()->tabRect(i).width(), inner->width() / 8);
    }

    // The options box is given a fixed size and the controls' positions are read at once, before
    // the layout resizes it: two columns of checkboxes at x 10 and 50, rows at y 20 and 40.
    void optionControlsStandWhereTheBoxSizeSays() {
        Window w = makeWindow();
        clickTab(*w.form, "PageControl0", 0);
        auto* box = w->findChild<QGroupBox*>(QStringLiteral("GroupBox7"));
        QVERIFY(box);
        box->resize(101, 62); // read before the grid's layout gives the box its size back
        const auto pos = [&](const char* name) {
            return w->findChild<QWidget*>(QString::fromLatin1(name))->pos();
        };
        QCOMPARE(pos("cbInOutItem1"), QPoint(50, 20));
        QCOMPARE(pos("cbGridLine1"), QPoint(50, 40));
        QCOMPARE(pos("cbAlterItem1"), QPoint(10, 20));
        QCOMPARE(pos("cbAlterColumn1"), QPoint(10, 40));
        auto* buttons = w->findChild<QWidget*>(QStringLiteral("ButtonGroup1"));
        // ButtonGroup1 holds four push buttons stacked in equal quarters of its height, each as
        // wide as the group.
        const auto children = buttons->findChildren<QPushButton*>();
        QCOMPARE(children.size(), 4);
        for (QPushButton* b : children) {
            QCOMPARE(b->width(), buttons->width());
            QCOMPARE(b->height(), buttons->height() / 4);
        }
    }

    void imageListPictures() {
        // Picture 0 has no ink at all; 1 and 2 are the sort markers, told apart by which half of
        // the 16 rows holds their ink; −1 gives a null pixmap.
        const QImage blank = ui::imageListPixmap(0).toImage();
        QCOMPARE(blank.size(), QSize(16, 16));
        bool anyInk = false;
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x)
                anyInk |= qAlpha(blank.pixel(x, y)) != 0;
        QVERIFY(!anyInk);
        // The ascending marker sits in the upper half, the descending one in the lower half.
        const auto inkRows = [](int index) {
            const QImage image = ui::imageListPixmap(index).toImage();
            // top starts past the last row and bottom before the first, so a picture with no ink
            // returns (16, −1).
            int top = 16, bottom = -1;
            for (int y = 0; y < 16; ++y)
                for (int x = 0; x < 16; ++x)
                    if (qAlpha(image.pixel(x, y)) > 0) {
                        top = std::min(top, y);
                        bottom = std::max(bottom, y);
                    }
            return std::pair{top, bottom};
        };
        QVERIFY(inkRows(1).second < 8);
        QVERIFY(inkRows(2).first >= 8);
        QVERIFY(ui::imageListPixmap(-1).isNull());
    }

    // ----- the three ways in -------------------------------------------------------------

    void commandLine_data() {
        // Each row: the file names on the command line, the messages expected, the detail rows
        // afterwards, and whether start-up is aborted or the application asked to end.
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QStringList>("expectedMessages");
        QTest::addColumn<int>("detailRows");
        QTest::addColumn<bool>("aborted");
        QTest::addColumn<bool>("terminates");
        QTest::newRow("statement") << QStringList{"a.csv"} << QStringList{} << 5 << false << false;
        QTest::newRow("capital extension")
            << QStringList{"A.CSV"} << QStringList{} << 5 << false << false;
        // Two files: the message refuses them, yet the first still loads its five rows, and the
        // application is asked to end.
        QTest::newRow("two files")
            << QStringList{"a.csv", "b.csv"}
            << QStringList{"複数ファイルは受取れません (ドラッグ＆ドロップ数=2)"} << 5 << false
            << true;
        // A name without .csv aborts start-up with no rows; the extension is matched regardless of
        // case, since A.CSV above loads.
        QTest::newRow("not a csv")
            << QStringList{"notes.txt"}
            << QStringList{"CSVファイルではないので起動できません\nnotes.txt"} << 0 << true
            << false;
        QTest::newRow("no extension")
            << QStringList{"statement"}
            << QStringList{"CSVファイルではないので起動できません\nstatement"} << 0 << true
            << false;
    }
    void commandLine() {
        QFETCH(QStringList, names);
        QFETCH(QStringList, expectedMessages);
        QFETCH(int, detailRows);
        QFETCH(bool, aborted);
        QFETCH(bool, terminates);
        ScriptedPrompter prompter;
        QStringList paths;
        // Every named file gets the five-record content; the window is made with their paths as
        // its start-up arguments.
        for (const QString& name : names)
            paths.append(writeStatement(*m_dir, name, fiveRecordStatement()));
        Window w = makeWindow(paths, false);
        QCOMPARE(prompter.messages(), expectedMessages);
        QCOMPARE(w->startupAborted(), aborted);
        QCOMPARE(w->terminateRequested(), terminates);
        // Even when start-up is aborted the window keeps the first path as its file name.
        QCOMPARE(w->csvFileName1(), paths.front());
        QCOMPARE(table(*w.form, 1)->model()->rowCount(), detailRows);
        // The cursor is back to the arrow whatever the outcome, so no busy cursor is left behind.
        QVERIFY(w->cursor().shape() == Qt::ArrowCursor);
        if (aborted)
            return;
        QVERIFY(allItems(*w.form)->isEnabled());
        QCOMPARE(statusFileName(*w.form), names.front());
        // Loaded before the window shows: the money captions follow the wording already (as
        // after any load), and the totals line appears with the window.
        QVERIFY(totalsLine(*w.form).isEmpty());
        QCOMPARE(headerCaption(table(*w.form, 1), 2), QStringLiteral("受入額"));
        QCOMPARE(w->windowTitle(), names.front() + QStringLiteral(" — ミナモリ"));
        showAndExpose(*w.form);
        // Once shown, the totals line appears; the captions stay the same across showing and a
        // trip to the settings page and back.
        QCOMPARE(totalsLine(*w.form), QStringLiteral("受入計 (0) 0　払出計 (0) 0"));
        QCOMPARE(headerCaption(table(*w.form, 1), 2), QStringLiteral("受入額"));
        clickTab(*w.form, "PageControl0", 0);
        clickTab(*w.form, "PageControl0", 1);
        QCOMPARE(headerCaption(table(*w.form, 1), 2), QStringLiteral("受入額"));
        QCOMPARE(headerCaption(table(*w.form, 1), 3), QStringLiteral("払出額"));
    }

    // 30 February is not a date, so the record part fails: one message, but start-up goes on and
    // the switch is enabled even with no rows.
    void startUpWithABadRecordStillEnablesTheSwitch() {
        ScriptedPrompter prompter;
        const QString path = writeStatement(*m_dir, "bad.csv",
                                            header() + "20240230,202402300000001,100,,x,,100\r\n");
        Window w = makeWindow({path}, false);
        QCOMPARE(prompter.messages(), QStringList{"CSVファイルの形式・内容が違います\nbad.csv"});
        QVERIFY(!w->startupAborted());
        QCOMPARE(table(*w.form, 1)->model()->rowCount(), 0);
        QVERIFY(allItems(*w.form)->isEnabled());
    }

    void openDialog() {
        ScriptedPrompter prompter;
        Window w = makeWindow();
        // No open answer is scripted, so the first dialog counts as cancelled and leaves
        // everything as it was.
        QTest::mouseClick(button(*w.form, "btnOpenFile1"), Qt::LeftButton);
        // Cancelled: nothing happens.
        QCOMPARE(prompter.prompts.size(), std::size_t(1));
        QCOMPARE(prompter.prompts[0].kind, Prompt::OpenDialog);
        // With no file chosen yet, the dialog starts on the desktop.
        QCOMPARE(prompter.prompts[0].text, QDir::toNativeSeparators(QStandardPaths::writableLocation(
                                               QStandardPaths::DesktopLocation)));
        QCOMPARE(prompter.lastFilter, QStringLiteral("CSVファイル (*.csv)"));
        QVERIFY(w->csvFileName1().isEmpty());

        // A header with no records loads fine: the switch shows a count of 0 and stays disabled.
        const QString empty = writeStatement(*m_dir, "empty.csv", header());
        prompter.openAnswers = {empty};
        QTest::mouseClick(button(*w.form, "btnOpenFile1"), Qt::LeftButton);
        QCOMPARE(w->csvFileName1(), empty);
        QCOMPARE(allItems(*w.form)->text(), QStringLiteral("全明細 (0)"));
        QVERIFY(!allItems(*w.form)->isEnabled()); // no rows, so the switch stays off

        // The next file lives in another folder, so where the dialog opens can be told apart from
        // where the chosen file is.
        QTemporaryDir other;
        const QString good = writeStatement(other, "good.csv", fiveRecordStatement());
        prompter.openAnswers = {good};
        QTest::mouseClick(button(*w.form, "btnOpenFile1"), Qt::LeftButton);
        // The dialog opened where the previous file was chosen.
        QCOMPARE(prompter.prompts.back().text, QDir::toNativeSeparators(m_dir->path()));
        // The dialog proposes the previous file's path; after the choice, the remembered folder
        // moves to the new file's folder.
        QCOMPARE(prompter.lastProposedName, empty);
        QCOMPARE(table(*w.form, 1)->model()->rowCount(), 5);
        QVERIFY(allItems(*w.form)->isEnabled());
        QCOMPARE(w->openDialogFolder(), QDir::toNativeSeparators(other.path()));
        QCOMPARE(prompter.messages(), QStringList{});
    }

    // Dropped while the settings page is shown: the drop brings the view page forward and loads
    // the file, whose path is stored with native separators.
    void dropOneFile() {
        ScriptedPrompter prompter;
        Window w = makeWindow();
        clickTab(*w.form, "PageControl0", 0);
        const QString path = writeStatement(*m_dir, "drop.csv", fiveRecordStatement());
        drop(*w.form, {path});
        QCOMPARE(tabs(*w.form, "PageControl0")->currentIndex(), 1);
        QCOMPARE(w->csvFileName1(), QDir::toNativeSeparators(path));
        QCOMPARE(table(*w.form, 1)->model()->rowCount(), 5);
        QVERIFY(allItems(*w.form)->isEnabled());
        QCOMPARE(prompter.messages(), QStringList{});
    }

    // A refused drop of two files loads neither and keeps first.csv with its five rows, yet still
    // switches to the view page.
    void dropTwoFilesLoadsNeither() {
        ScriptedPrompter prompter;
        Window w = makeWindow();
        const QString first = writeStatement(*m_dir, "first.csv", fiveRecordStatement());
        w->LoadCsvFile(first);
        clickTab(*w.form, "PageControl0", 0);
        const QString other = writeStatement(*m_dir, "other.csv", header());
        drop(*w.form, {other, first});
        QCOMPARE(prompter.messages(),
                 QStringList{"複数ファイルは受取れません (ドラッグ＆ドロップ数=2)"});
        QCOMPARE(tabs(*w.form, "PageControl0")->currentIndex(), 1);
        QCOMPARE(w->csvFileName1(), first);
        QCOMPARE(table(*w.form, 1)->model()->rowCount(), 5);
    }

    // The queued call runs while LoadCsvFile lets events through; the drop it makes is ignored, so
    // second.csv never replaces first.csv.
    void aDropDuringALoadIsIgnored() {
        ScriptedPrompter prompter;
        Window w = makeWindow();
        const QString first = writeStatement(*m_dir, "first.csv", fiveRecordStatement());
        const QString second = writeStatement(*m_dir, "second.csv", header());
        TCsvViewerForm* form = w.form.get();
        // Arrives while the first load lets pending events through.
        QMetaObject::invokeMethod(
            form, [form, second] { form->WMDropFiles({second}); }, Qt::QueuedConnection);
        form->LoadCsvFile(first);
        QCoreApplication::processEvents();
        QCOMPARE(w->csvFileName1(), first);
        QCOMPARE(table(*w.form, 1)->model()->rowCount(), 5);
    }

    // ----- what a load leaves ------------------------------------------------------------

    void failedLoadOutcomes_data() {
        // Each row: the file name, its UTF-8 bytes (empty meaning no file), the message and its
        // details, then what the tables, captions and status bar show afterwards.
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("content"); // UTF-8; empty: no file at all
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("details"); // the message's details area
        QTest::addColumn<QString>("balance"); // header row afterwards ("" none)
        QTest::addColumn<int>("detailRows");
        QTest::addColumn<QString>("dateCaption"); // detail column 0 afterwards
        QTest::addColumn<QString>("status");

        const QByteArray badRecord = QByteArray::fromStdString(
            header("全期間", "\"999\"") + "20240405,202404050000001,100,,a,,100\r\n"
                                          "20240230,202402300000002,100,,b,,200\r\n");
        // Refused by its extension before reading: every table keeps good.csv's content and the
        // status bar keeps its name.
        QTest::newRow("wrong extension")
            << "list.txt" << QByteArray::fromStdString(fiveRecordStatement())
            << "CSVファイルではありません\nlist.txt"
            << ""
            << "123,456円" << 5 << "取引日"
            << "good.csv";
        QTest::newRow("bad record")
            << "bad.csv" << badRecord << "CSVファイルの形式・内容が違います\nbad.csv"
            << "9行目: 02.レコード行の取引日付が違います"
            << "999円" << 0 << "取引日"
            << "bad.csv";
        // The record header is cut to five fields; its captions still replace the detail table's,
        // so column 0 reads 日付 over no rows.
        QTest::newRow("bad record header")
            << "short.csv"
            << QByteArray::fromStdString(
                   header().substr(0, header().find("取引日")) +
                   "日付,ID,入金,出金,メモ\r\n20240405,202404050000001,100,,a,,100\r\n")
            << "CSVファイルの形式・内容が違います\nshort.csv"
            << "7行目: レコード見出し行の項目数が足りません"
            << "123,456円" << 0 << "日付"
            << "short.csv";
        // The first transaction where the record header belongs is not taken for captions.
        QTest::newRow("no record header")
            << "nohead.csv"
            << QByteArray::fromStdString(header().substr(0, header().find("取引日")) +
                                         "20240405,202404050000001,100,,a,,100\r\n"
                                         "20240406,202404060000002,100,,b,,200\r\n")
            << "CSVファイルの形式・内容が違います\nnohead.csv"
            << "7行目: レコード見出し行の位置に取引行があります"
            << "123,456円" << 0 << "取引日"
            << "nohead.csv";
        QTest::newRow("unreadable header")
            << "head.csv" << QByteArray("入出金明細\r\n現在高 1000円\r\n出力日時：x\r\n")
            << "CSVファイルの形式・内容が違います\nhead.csv"
            << "2行目: ヘッダー行に「：」がありません"
            << "" << 5 << "取引日"
            << "head.csv";
        // No file is written; the outcome matches an unreadable header, with the reason in the
        // message.
        QTest::newRow("missing file")
            << "gone.csv" << QByteArray()
            << "ファイルを読み込めません\ngone.csv\nファイルが見つかりません"
            << ""
            << "" << 5 << "取引日"
            << "gone.csv";
    }
    // Each case starts from good.csv loaded and sorted by clicking detail column 1, which sets the
    // sort column to 2; every failure below keeps that sort column.
    void failedLoadOutcomes() {
        QFETCH(QString, name);
        QFETCH(QByteArray, content);
        QFETCH(QString, message);
        QFETCH(QString, details);
        QFETCH(QString, balance);
        QFETCH(int, detailRows);
        QFETCH(QString, dateCaption);
        QFETCH(QString, status);
        ScriptedPrompter prompter;
        Window w = makeWindow();
        TCsvViewerForm& form = *w.form;
        form.LoadCsvFile(writeStatement(*m_dir, "good.csv", fiveRecordStatement()));
        clickHeader(table(form, 1), 1);
        QCOMPARE(form.listViewSortCol1(), 2);

        // Empty content means no file is written, so the path names a file that does not exist.
        const QString path = content.isEmpty()
                                 ? m_dir->filePath(name)
                                 : writeStatement(*m_dir, name, content.toStdString());
        form.LoadCsvFile(path);

        QCOMPARE(prompter.messages(), QStringList{message});
        QCOMPARE(prompter.prompts.back().details, details);
        QCOMPARE(form.csvFileName1(), path);
        QCOMPARE(headerBalance(form), balance);
        QCOMPARE(table(form, 1)->model()->rowCount(), detailRows);
        QCOMPARE(headerCaption(table(form, 1), 0), dateCaption);
        // The monthly table's four rows, like the switch's count of 5 below, still come from
        // good.csv.
        QCOMPARE(table(form, 2)->model()->rowCount(), 4); // the previous summary stays
        QCOMPARE(statusFileName(form), status);
        QCOMPARE(allItems(form)->text(), QStringLiteral("全明細 (5)"));
        // What is shown can be printed: the rows and the months the previous statement left on
        // screen (a page of them names that statement); never a print command that does nothing.
        QCOMPARE(button(form, "btnPrintView1")->isEnabled(), detailRows > 0);
        QVERIFY(button(form, "btnPrintView2")->isEnabled());
        // The statement as a whole (its export) only while its header block is on screen too.
        QCOMPARE(form.document()->printable(), name == QStringLiteral("list.txt"));
        QVERIFY(form.cursor().shape() == Qt::ArrowCursor);
        QCOMPARE(form.listViewSortCol1(), 2);
        // A failure in the record part clears the markers with the rows.
        const bool markersCleared = detailRows == 0;
        // Column 1 carries marker picture 1 from the click, and −1 once the rows are cleared.
        QCOMPARE(form.detailTable().columns()[1].imageIndex, markersCleared ? -1 : 1);
    }

    // A statement saved again in another encoding: the message stays the layout's, and its
    // details say first what the user has to mend.
    void aReSavedFileSaysItsEncoding_data() {
        // Each row: the file's bytes and the encoding the details should name, empty when none.
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("encoding"); // "" when none is named
        const QString text = QString::fromStdString(fiveRecordStatement());
        const QByteArray utf8 = text.toUtf8();
        // Builds UTF-16 by hand: the byte-order mark for the chosen end, then each code unit split
        // into its high and low byte in that order.
        auto utf16 = [&text](bool bigEndian) {
            QByteArray bytes = bigEndian ? QByteArray("\xFE\xFF") : QByteArray("\xFF\xFE");
            for (const QChar c : text) {
                const char high = char(c.unicode() >> 8), low = char(c.unicode() & 0xFF);
                bytes += bigEndian ? QByteArray{1, high} + low : QByteArray{1, low} + high;
            }
            return bytes;
        };
        QTest::newRow("UTF-8") << utf8 << "UTF-8";
        QTest::newRow("UTF-8 with a byte-order mark") << QByteArray("\xEF\xBB\xBF") + utf8 << "UTF-8";
        QTest::newRow("UTF-16, little end first") << utf16(false) << "UTF-16";
        QTest::newRow("UTF-16, big end first") << utf16(true) << "UTF-16";
        // The bank's encoding with a fault of its own: no word of encodings.
        QTest::newRow("Shift_JIS")
            << QByteArray::fromStdString(shell::encodeAnsi(u"入出金明細\r\n現在高 1000円\r\n"))
            << "";
    }
    // The bytes are written unchanged through QFile, so the load sees exactly what the row built.
    void aReSavedFileSaysItsEncoding() {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, encoding);
        ScriptedPrompter prompter;
        Window w = makeWindow();
        const QString path = m_dir->filePath(QStringLiteral("saved.csv"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        file.close();
        w->LoadCsvFile(path);
        QCOMPARE(prompter.messages(),
                 QStringList{QStringLiteral("CSVファイルの形式・内容が違います\nsaved.csv")});
        const QStringList details = prompter.prompts.back().details.split(u'\n');
        if (encoding.isEmpty()) {
            QCOMPARE(details, QStringList{QStringLiteral("2行目: ヘッダー行に「：」がありません")});
            return;
        }
        // Two details: first the encoding the file seems saved in, then the line where reading
        // failed.
        QCOMPARE(details.size(), 2);
        QCOMPARE(details[0], QStringLiteral("文字コードがShift_JIS（銀行からダウンロードしたまま）ではありません。"
                                            "%1 で保存し直されたファイルのようです")
                                 .arg(encoding));
        QVERIFY2(details[1].contains(QStringLiteral("行目: ")), qPrintable(details[1]));
    }

    // Control characters in a file's name show as visible marks: the status bar keeps one
    // line and the messages name the file on one line. (Windows allows no such names.)
#ifndef Q_OS_WIN
    void aNameWithLineBreaksIsShownOnOneLine() {
        // The first load succeeds with no prompts; its name's line feed and tab show as ↵ and ⇥ in
        // the status bar, whose height stays as it was.
        ScriptedPrompter prompter;
        Window w = makeWindow();
        TCsvViewerForm& form = *w.form;
        const int barHeight = form.statusBar()->height();
        form.LoadCsvFile(writeStatement(*m_dir, QStringLiteral("a\nb\tc.csv"), fiveRecordStatement()));
        QVERIFY(prompter.prompts.empty());
        QCOMPARE(statusFileName(form), QStringLiteral("a↵b⇥c.csv"));
        QCoreApplication::processEvents();
        QCOMPARE(form.statusBar()->height(), barHeight);

        // CR and LF each become ↵ (so x\r\ny shows two), ESC becomes ␛ and DEL ␡. The last file is
        // refused for its extension, so the status bar keeps the name from the load before it.
        form.LoadCsvFile(writeStatement(*m_dir, QStringLiteral("x\r\ny.csv"), "入出金明細\r\n"));
        form.LoadCsvFile(m_dir->filePath(QStringLiteral("gone\n.csv")));
        form.LoadCsvFile(m_dir->filePath(QStringLiteral("esc\x1b\x7f.csv")));
        form.LoadCsvFile(writeStatement(*m_dir, QStringLiteral("z\n.txt"), fiveRecordStatement()));
        QCOMPARE(prompter.messages(),
                 (QStringList{QStringLiteral("CSVファイルの形式・内容が違います\nx↵↵y.csv"),
                              QStringLiteral("ファイルを読み込めません\ngone↵.csv\nファイルが見つかりません"),
                              QStringLiteral("ファイルを読み込めません\nesc␛␡.csv\nファイルが見つかりません"),
                              QStringLiteral("CSVファイルではありません\nz↵.txt")}));
        QCOMPARE(statusFileName(form), QStringLiteral("esc␛␡.csv"));
    }
#endif

    // The first statement is sorted on both tables and the inner page switched; loading a second
    // statement resets the sort columns, the markers and the inner page.
    void successfulLoad() {
        ScriptedPrompter prompter;
        Window w = makeWindow();
        TCsvViewerForm& form = *w.form;
        form.LoadCsvFile(writeStatement(*m_dir, "first.csv", fiveRecordStatement()));
        clickHeader(table(form, 1), 2);
        clickHeader(table(form, 2), 2);
        tabs(form, "PageControl1")->setCurrentIndex(1);

        form.LoadCsvFile(writeStatement(*m_dir, "second.csv", fiveRecordStatement()));
        QVERIFY(prompter.prompts.empty());
        QTableView* header = table(form, 0);
        QCOMPARE(header->model()->rowCount(), 1);
        // The header row as loaded, with "-" in the 日付指定 column.
        const QStringList row{
            "123,456円", "2024年06月01日10時00分", "12345-67890123", "全期間", "-", "5"};
        for (int c = 0; c < 6; ++c)
            QCOMPARE(cellText(header, 0, c), row[c]);
        QTableView* detail = table(form, 1);
        QCOMPARE(detail->model()->rowCount(), 5);
        // Dates show with their weekday: 2024/04/05 was a Friday.
        QCOMPARE(cellText(detail, 0, 0), QStringLiteral("2024/04/05(金)"));
        QCOMPARE(cellText(detail, 1, 3), QStringLiteral("1,500"));
        QCOMPARE(headerCaption(detail, 2), QStringLiteral("受入額"));
        QCOMPARE(headerCaption(detail, 3), QStringLiteral("払出額"));
        QCOMPARE(allItems(form)->text(), QStringLiteral("全明細 (5)"));
        QCOMPARE(form.listViewSortCol1(), 0);
        QCOMPARE(form.listViewSortCol2(), 0);
        for (const statement::Column& column : form.detailTable().columns())
            QCOMPARE(column.imageIndex, -1);
        for (const statement::Column& column : form.monthlyTable().columns())
            QCOMPARE(column.imageIndex, -1);
        QCOMPARE(statusFileName(form), QStringLiteral("second.csv"));
        QVERIFY(button(form, "btnPrintView1")->isEnabled());
        QVERIFY(button(form, "btnPrintView2")->isEnabled());
        QCOMPARE(tabs(form, "PageControl1")->currentIndex(), 0);
        QCOMPARE(table(form, 2)->model()->rowCount(), 4);
        QCOMPARE(totalsLine(form), QStringLiteral("受入計 (0) 0　払出計 (0) 0"));
        QVERIFY(form.cursor().shape() == Qt::ArrowCursor);

        // The header table's columns fit its one row, with 16 pixels to spare.
        const QFontMetrics metrics(form.font());
        // Each header column is the wider of its caption and its one cell, plus 16 pixels,
        // measured in the form's font.
        for (int c = 0; c < 6; ++c) {
            const int widest = std::max(metrics.horizontalAdvance(headerCaption(header, c)),
                                        metrics.horizontalAdvance(row[c]));
            QCOMPARE(header->columnWidth(c), widest + 16);
        }
    }

    void recordLineRules_data() {
        // Each row gives the record lines after the header and the rows expected, −1 meaning the
        // load fails with one message.
        QTest::addColumn<QByteArray>("records");
        QTest::addColumn<int>("rows"); // -1: the load fails
        // Empty fields after the seventh are accepted, while a filled eighth field fails, and so
        // does an empty line at the end.
        QTest::newRow("trailing commas")
            << QByteArray("20240405,202404050000001,100,,a,b,100,,\r\n") << 1;
        QTest::newRow("eight fields")
            << QByteArray("20240405,202404050000001,100,,a,b,100,x\r\n") << -1;
        QTest::newRow("empty line last")
            << QByteArray("20240405,202404050000001,100,,a,b,100\r\n\r\n") << -1;
        // 2024 is a leap year, so 29 February is a date; 2147483648 is one past the largest 32-bit
        // int and fails.
        QTest::newRow("29 February")
            << QByteArray("20240229,202402290000001,100,,a,b,100\r\n") << 1;
        QTest::newRow("amount too large")
            << QByteArray("20240405,202404050000001,2147483648,,a,b,100\r\n") << -1;
        // No records at all: no message and a count of 0.
        QTest::newRow("no records") << QByteArray() << 0;
    }
    void recordLineRules() {
        QFETCH(QByteArray, records);
        QFETCH(int, rows);
        ScriptedPrompter prompter;
        Window w = makeWindow();
        w->LoadCsvFile(writeStatement(*m_dir, "s.csv", header() + records.toStdString()));
        QCOMPARE(prompter.messages().size(), rows < 0 ? 1 : 0);
        QCOMPARE(table(*w.form, 1)->model()->rowCount(), std::max(rows, 0));
        if (rows >= 0)
            QCOMPARE(allItems(*w.form)->text(), QStringLiteral("全明細 (%1)").arg(rows));
    }

    // With 最新行↓を表示 chosen, the last of 200 rows becomes current and is scrolled into view without
    // being selected, and the monthly table selects its last row.
    void latestRowAfterLoading() {
        ScriptedPrompter prompter;
        Window w = makeWindow();
        w->findChild<QRadioButton*>(QStringLiteral("rbShowBottom1"))->click();
        w->LoadCsvFile(writeStatement(*m_dir, "many.csv", manyRecordStatement(200)));
        QCoreApplication::processEvents();
        QTableView* detail = table(*w.form, 1);
        const int last = detail->model()->rowCount() - 1;
        QCOMPARE(detail->currentIndex().row(), last);
        QVERIFY(detail->selectionModel()->selectedRows().isEmpty());
        QVERIFY(detail->viewport()->rect().contains(
            detail->visualRect(detail->model()->index(last, 0))));
        QTableView* monthly = table(*w.form, 2);
        QCOMPARE(selectedRows(monthly), QList<int>{monthly->model()->rowCount() - 1});

        // An empty record part: nothing to scroll to or focus.
        w->LoadCsvFile(writeStatement(*m_dir, "empty.csv", header()));
        // With no rows, nothing is current.
        QVERIFY(!detail->currentIndex().isValid());
        QCOMPARE(prompter.messages(), QStringList{});
    }

    // Each statement opens at its first row (or its last, with 最新行↓を表示), wherever the
    // previous one was scrolled to.
    void aNewStatementOpensAtItsFirstOrLastRow_data() {
        QTest::addColumn<bool>("latest");
        QTest::newRow("先頭行↑を表示") << false;
        QTest::newRow("最新行↓を表示") << true;
    }
    // The user first scrolls to the opposite end of a 300-row statement, so the check that follows
    // shows the next load really moves the view.
    void aNewStatementOpensAtItsFirstOrLastRow() {
        QFETCH(bool, latest);
        ScriptedPrompter prompter;
        Window w = makeWindow();
        if (latest)
            w->findChild<QRadioButton*>(QStringLiteral("rbShowBottom1"))->click();
        w->LoadCsvFile(writeStatement(*m_dir, "first.csv", manyRecordStatement(300)));
        QTableView* detail = table(*w.form, 1);
        auto rowOnScreen = [detail](int row) {
            return detail->viewport()->rect().contains(
                detail->visualRect(detail->model()->index(row, 0)));
        };
        // The user goes to the other end of the statement.
        if (latest)
            w->pmToTop1Click();
        else
            w->pmToBottom1Click();
        QCoreApplication::processEvents();
        QVERIFY(!rowOnScreen(latest ? 299 : 0));

        // The second statement, 200 rows, opens at row 0 with the scroll bar at 0, or at its last
        // row, 199.
        w->LoadCsvFile(writeStatement(*m_dir, "second.csv", manyRecordStatement(200)));
        QCoreApplication::processEvents();
        QVERIFY(rowOnScreen(latest ? 199 : 0));
        if (!latest)
            QCOMPARE(detail->verticalScrollBar()->value(), 0);
        QCOMPARE(prompter.messages(), QStringList{});
    }

    // ----- exceptions --------------------------------------------------------------------

    void errorBoxText_data() {
        // Each row: a message and the text the box shows. A "." is added after a letter, a digit
        // or 。 (so 読めません。 gets one), but not after ".", ")" or "-", and an empty text stays empty.
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("shown");
        QTest::newRow("letter") << "Access violation"
                                << "Access violation.";
        QTest::newRow("kanji with full stop") << "読めません。"
                                              << "読めません。.";
        QTest::newRow("full stop") << "Failed."
                                   << "Failed.";
        QTest::newRow("digit") << "HRESULT=-2147024894"
                               << "HRESULT=-2147024894.";
        QTest::newRow("closing parenthesis") << "(code 5)"
                                             << "(code 5)";
        QTest::newRow("hyphen") << "a-"
                                << "a-";
        QTest::newRow("empty") << ""
                               << "";
    }
    void errorBoxText() {
        QFETCH(QString, message);
        QFETCH(QString, shown);
        QCOMPARE(ui::exceptionBoxText(message), shown);
    }

    // The exception leaves event(), yet sendEvent returns to the test: one Error prompt records
    // the message with the same added ".".
    void anExceptionInAHandlerIsShownAndTheLoopGoesOn() {
        ScriptedPrompter prompter;
        ThrowingObject object;
        QEvent event(QEvent::User);
        QCoreApplication::sendEvent(&object, &event);
        QCOMPARE(prompter.prompts.size(), std::size_t(1));
        QCOMPARE(prompter.prompts[0].kind, Prompt::Error);
        QCOMPARE(prompter.prompts[0].text, QStringLiteral("集計できません."));
    }

private:
    std::unique_ptr<QTemporaryDir> m_dir;
};

// User folders are isolated before the application object exists; QTest::qExec then runs each
// private slot, with init before it.
int main(int argc, char** argv) {
    testing_ui::isolateUserFolders();
    ui::Application app(argc, argv);
    MainWindowTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "main_window_test.moc"
