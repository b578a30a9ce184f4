// How the tables look and what the settings page does to them (row colouring, grid lines, the
// wordings, the styles), the tables' context menu with its commands, the clock, and the text
// viewer that shows the raw statement file.
#include "ui/Unit1.h"
#include "ui/Unit2.h"
#include "ui/application.h"
#include "ui/image_list.h"
#include "ui/report_view.h"
#include "ui/theme.h"
#include "ui_test_support.h"

#include <QCheckBox>
#include <QContextMenuEvent>
#include <QDateTime>
#include <QFile>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <functional>

using namespace testing_ui;

namespace {

// Eight records over three months. April has a surplus; May pays out more than it receives;
// June's receipts equal its payments (zero amounts and one row with both).
std::string shadingStatement() {
    // Balances run 150,000 − 1,500 = 148,500, − 700 = 147,800, + 1,000 = 148,800, − 5,000 =
    // 143,800, and June's rows leave the balance unchanged. So April takes in 50,000 against 2,200
    // paid out, May 1,000 against 5,000, and June 300 against 300.
    return header() + "20240405,202404050000001,\"50,000\",,振込,ミナモリ,\"150,000\"\r\n"
                      "20240410,202404100000002,,\"1,500\",カード,,\"148,500\"\r\n"
                      "20240412,202404120000003,,700,振替,デンキ,\"147,800\"\r\n"
                      "20240503,202405030000004,\"1,000\",,振込,,\"148,800\"\r\n"
                      "20240520,202405200000005,,\"5,000\",カード,,\"143,800\"\r\n"
                      "20240601,202406010000006,0,,利息,,\"143,800\"\r\n"
                      "20240602,202406020000007,,0,手数料,,\"143,800\"\r\n"
                      "20240610,202406100000008,300,300,振替,,\"143,800\"\r\n";
}

// Logs the name when no such child exists and returns nullptr, so the log says which object name
// failed to match.
template <typename T> T* child(TCsvViewerForm& form, const char* name) {
    T* found = form.findChild<T*>(QString::fromLatin1(name));
    if (!found)
        qWarning("no %s", name);
    return found;
}

QTabWidget* tabs(TCsvViewerForm& form, const char* name) {
    return child<QTabWidget>(form, name);
}

// 'S' stripe colour, 'F' button face, '.' the table's own background.
char shadeOf(QTableView* view, int row, int column) {
    // An invalid BackgroundRole value means the model supplies no colour and the view paints its
    // own background.
    const QVariant value = view->model()->index(row, column).data(Qt::BackgroundRole);
    if (!value.isValid())
        return '.';
    const QColor colour = value.value<QBrush>().color();
    if (colour == ui::stripeColor())
        return 'S';
    if (colour == QApplication::palette().color(QPalette::Button))
        return 'F';
    // Any other colour gives '?', so an unexpected brush shows up in the compared string instead
    // of matching by chance.
    return '?';
}
// One letter per column. For example, seven columns alternating face and stripe, starting with
// face, give "FSFSFSF".
QString rowShades(QTableView* view, int row) {
    QString text;
    for (int c = 0; c < view->model()->columnCount(); ++c)
        text += QLatin1Char(shadeOf(view, row, c));
    return text;
}

// The column range is inclusive: captions(v, 2, 3) gives the two money captions of the detail
// table.
QStringList captions(QTableView* view, int first, int last) {
    QStringList list;
    for (int c = first; c <= last; ++c)
        list.append(headerCaption(view, c));
    return list;
}

// The kind of each entry of a menu: its object name, or "-" for a separator.
QStringList entryNames(const QMenu* menu) {
    QStringList names;
    for (const QAction* action : menu->actions())
        names.append(action->isSeparator() ? QStringLiteral("-") : action->objectName());
    return names;
}

// Relative luminance and contrast as the accessibility guidelines define them.
double luminance(const QColor& c) {
    // Converts a 0..1 colour channel to linear light: values up to 0.03928 are scaled linearly,
    // larger ones follow the power curve.
    auto channel = [](double v) {
        return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
}
// The ratio runs from 1 for identical colours to 21 for black on white, where (1 + 0.05) / (0 +
// 0.05) = 21. The tests ask for 4.5 for readable text.
double contrast(const QColor& a, const QColor& b) {
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The strongest contrast of any pixel of `rect` in `image` with the rect's background, read
// at its right end (where a menu entry has neither text nor picture).
double strongestContrast(const QImage& image, const QRect& rect) {
    // The reference colour is the middle row, two pixels in from the right edge. The search starts
    // at 1, so an entry in which no pixel differs from that colour scores 1.
    const QColor background = image.pixelColor(rect.right() - 2, rect.center().y());
    double strongest = 1;
    for (int y = rect.top(); y <= rect.bottom(); ++y)
        for (int x = rect.left(); x <= rect.right(); ++x)
            strongest = std::max(strongest, contrast(image.pixelColor(x, y), background));
    return strongest;
}

// Runs `inspect` on the modal dialog once it is open, then presses Enter where the focus is;
// `enterClosed` tells whether that closed it (if not, it is closed all the same).
void whileOpen(QDialog* dialog, std::function<void()> inspect, bool* enterClosed = nullptr) {
    // The zero-delay timer fires at the next turn of the event loop, which is the dialog's modal
    // loop once the triggered command opens it. Using the dialog as the timer's context drops the
    // call if the dialog is destroyed first.
    QTimer::singleShot(0, dialog, [dialog, inspect, enterClosed] {
        // A tool window counts as active with its owner; wait until it really has the keyboard.
        if (QTest::qWaitFor([dialog] { return QApplication::activeWindow() == dialog; })) {
            // If the dialog never becomes the active window within qWaitFor's timeout, neither
            // inspect nor Enter runs, and the caller's captured values keep their initial
            // contents.
            inspect();
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        }
        if (enterClosed)
            *enterClosed = !dialog->isVisible();
        // Rejecting a dialog that is still open ends its modal loop, so the call that opened it
        // returns and the test goes on.
        if (dialog->isVisible())
            dialog->reject();
    });
}

} // namespace

class ViewOptionsTest : public QObject {
    Q_OBJECT

private slots:
    // Checks the starting style before any test changes it; cleanup reapplies the startup style so
    // every test begins from this state.
    void initTestCase() {
        // The application starts in its light style.
        QCOMPARE(ui::currentTheme(), QStringLiteral("Windows11 Polar Light"));
        QCOMPARE(ui::stripeColor(), QColor(0xFF, 0xE9, 0xE9));
    }

    // Each test gets a fresh temporary folder and a prompter installed before the window is made.
    // It also gets a shown window with a text-viewer dialog attached through setForm2.
    void init() {
        m_dir = std::make_unique<QTemporaryDir>();
        m_prompter = std::make_unique<ScriptedPrompter>();
        m_window = makeWindow();
        form().setForm2(new TForm2(&form()));
    }
    // The window is destroyed before the prompter, so the prompter it used is still installed
    // while it goes. The startup style is then reapplied, so a style chosen by one test does not
    // carry over to the next.
    void cleanup() {
        m_window = {};
        m_prompter.reset();
        ui::applyTheme(ui::StartupTheme);
    }

    // ----- row colouring and grid lines --------------------------------------------------

    void cellColours_data() {
        QTest::addColumn<QString>("option"); // the check box, or "" for none
        QTest::addColumn<int>("view");
        QTest::addColumn<int>("sortColumn"); // a header clicked first, -1 none
        QTest::addColumn<QStringList>("rows");
        // Each table row has seven cells: F7 is all face, S7 all stripe, N7 no colour, and C7
        // alternates by column starting with face.
        const QString F7 = "FFFFFFF", S7 = "SSSSSSS", N7 = ".......", C7 = "FSFSFSF";
        QTest::newRow("nothing on") << "" << 1 << -1 << QStringList(8, N7);
        QTest::newRow("rows, detail")
            << "cbAlterItem1" << 1 << -1 << QStringList{F7, S7, F7, S7, F7, S7, F7, S7};
        // Sorting by column 2 reorders the records, but the stripes still alternate by displayed
        // position.
        QTest::newRow("rows follow positions after a sort")
            << "cbAlterItem1" << 1 << 2 << QStringList{F7, S7, F7, S7, F7, S7, F7, S7};
        // The monthly table has five rows: April, May, June, then the total and average rows.
        QTest::newRow("rows, monthly")
            << "cbAlterItem1" << 2 << -1 << QStringList{F7, S7, F7, S7, F7};
        QTest::newRow("rows, monthly after a sort")
            << "cbAlterItem1" << 2 << 5 << QStringList{F7, S7, F7, S7, F7};
        QTest::newRow("columns, detail") << "cbAlterColumn1" << 1 << -1 << QStringList(8, C7);
        QTest::newRow("columns, monthly") << "cbAlterColumn1" << 2 << -1 << QStringList(5, C7);
        // A payment-only row is striped; a row with any received amount, zero included, is not.
        QTest::newRow("receipts, detail")
            << "cbInOutItem1" << 1 << -1 << QStringList{F7, S7, S7, F7, S7, F7, S7, F7};
        // Sorted by the received amount: the payment rows (no amount, read as 0) come first.
        QTest::newRow("receipts, detail after a sort")
            << "cbInOutItem1" << 1 << 2 << QStringList{S7, S7, S7, F7, S7, F7, F7, F7};
        // April surplus, May deficit, June even, then the total and average rows.
        QTest::newRow("receipts, monthly")
            << "cbInOutItem1" << 2 << -1 << QStringList{F7, S7, S7, F7, F7};
        // Grid lines give the same uncoloured cells as having no option on.
        QTest::newRow("grid lines colour nothing")
            << "cbGridLine1" << 1 << -1 << QStringList(8, N7);
    }
    void cellColours() {
        QFETCH(QString, option);
        QFETCH(int, view);
        QFETCH(int, sortColumn);
        QFETCH(QStringList, rows);
        form().LoadCsvFile(writeStatement(*m_dir, "shading.csv", shadingStatement()));
        QTableView* v = table(form(), view);
        // PageControl1 has the detail page at index 0 and the monthly page at 1, so table 1 or 2
        // maps to page view − 1.
        tabs(form(), "PageControl1")->setCurrentIndex(view - 1);
        // Ticked (and so selected) rows get no colour of their own.
        if (view == 1) {
            clickCheckBox(v, 1);
            clickCheckBox(v, 4);
            QCOMPARE(selectedRows(v), (QList<int>{1, 4}));
        }
        // The option is set in code before any header click, so the expected colouring must hold
        // after the later reorder.
        if (!option.isEmpty())
            child<QCheckBox>(form(), option.toLatin1().constData())->setChecked(true);
        if (sortColumn >= 0)
            clickHeader(v, sortColumn);
        // The expected counts are 8 rows for the detail table and 5 for the monthly table.
        QCOMPARE(v->model()->rowCount(), rows.size());
        for (int r = 0; r < rows.size(); ++r)
            QCOMPARE(rowShades(v, r), rows[r]);
        // The header table takes part in the grid lines only.
        QCOMPARE(rowShades(table(form(), 0), 0), QStringLiteral("......"));
    }

    void optionsExcludeEachOther_data() {
        QTest::addColumn<QStringList>("steps"); // "box=1" checks, "box=0" unchecks
        QTest::addColumn<bool>("byClick");
        QTest::addColumn<QString>("checked"); // the one box left checked, or ""
        // Cells (0,1) and (2,0) of both tables tell the colourings apart: "FF" rows, "SF"
        // columns, "FS" receipts, ".." none.
        QTest::addColumn<QString>("shades");
        QTest::newRow("off at start") << QStringList{} << false << ""
                                      << "..";
        // Checking the rows box after the grid-lines box leaves only the rows box on, so at most
        // one of the four boxes is ever checked.
        QTest::newRow("grid lines, then rows")
            << QStringList{"cbGridLine1=1", "cbAlterItem1=1"} << false << "cbAlterItem1"
            << "FF";
        QTest::newRow("rows, then grid lines")
            << QStringList{"cbAlterItem1=1", "cbGridLine1=1"} << false << "cbGridLine1"
            << "..";
        QTest::newRow("grid lines, then columns, by clicks")
            << QStringList{"cbGridLine1=1", "cbAlterColumn1=1"} << true << "cbAlterColumn1"
            << "SF";
        QTest::newRow("columns, then receipts, by clicks")
            << QStringList{"cbAlterColumn1=1", "cbInOutItem1=1"} << true << "cbInOutItem1"
            << "FS";
        // The settings set the boxes in key order: of several stored as on, the last wins.
        QTest::newRow("settings with all four on")
            << QStringList{"cbAlterItem1=1", "cbAlterColumn1=1", "cbInOutItem1=1", "cbGridLine1=1"}
            << false << "cbGridLine1"
            << "..";
        QTest::newRow("settings with three on")
            << QStringList{"cbAlterItem1=1", "cbAlterColumn1=1", "cbInOutItem1=1", "cbGridLine1=0"}
            << false << "cbInOutItem1"
            << "FS";
        // Unchecking the only box that is on leaves all four off; the group allows having none.
        QTest::newRow("rows unchecked again")
            << QStringList{"cbAlterItem1=1", "cbAlterItem1=0"} << true << ""
            << "..";
        QTest::newRow("grid lines unchecked again")
            << QStringList{"cbGridLine1=1", "cbGridLine1=0"} << true << ""
            << "..";
    }
    void optionsExcludeEachOther() {
        QFETCH(QStringList, steps);
        QFETCH(bool, byClick);
        QFETCH(QString, checked);
        QFETCH(QString, shades);
        form().LoadCsvFile(writeStatement(*m_dir, "shading.csv", shadingStatement()));
        // Clicked runs first bring the settings page (PageControl0, tab 0) to the front, so the
        // boxes are showing when clicked.
        if (byClick)
            clickTab(form(), "PageControl0", 0);
        for (const QString& step : steps) {
            auto* box = child<QCheckBox>(form(), step.section('=', 0, 0).toLatin1().constData());
            const bool on = step.endsWith(QLatin1String("=1"));
            QVERIFY(box->isEnabled());
            if (!byClick)
                box->setChecked(on);
            else if (box->isChecked() != on)
                QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(8, box->height() / 2));
            QCOMPARE(box->isChecked(), on);
        }
        for (const char* name : {"cbAlterItem1", "cbAlterColumn1", "cbInOutItem1", "cbGridLine1"})
            QCOMPARE(child<QCheckBox>(form(), name)->isChecked(), checked == QLatin1String(name));
        const bool grid = checked == QLatin1String("cbGridLine1");
        // All three tables show grid lines only when the grid-lines box is the one left on.
        for (int t = 0; t < 3; ++t)
            QCOMPARE(table(form(), t)->showGrid(), grid);
        for (int t : {1, 2}) {
            QTableView* v = table(form(), t);
            // Two cells are enough to tell the colourings apart. Rows give F at (0,1) and (2,0);
            // columns give S at column 1 and F at column 0; receipts give F for the receipt in row
            // 0 and S for row 2, the detail payment and the even June month.
            const QString seen = QString(QLatin1Char(shadeOf(v, 0, 1))) + shadeOf(v, 2, 0);
            QCOMPARE(seen, shades);
        }
    }

    // ----- wording --------------------------------------------------------------------

    void wordings_data() {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("checkBox");
        QTest::addColumn<QStringList>("detail");
        QTest::addColumn<QStringList>("monthly");
        QTest::addColumn<QString>("totals");
        QTest::newRow("受入・払出") << "rbCaption1"
                                    << "受入行・払出行" << QStringList{"受入額", "払出額"}
                                    << QStringList{"受入件数", "受入金額", "払出件数", "払出金額"}
                                    << "受入計 (1) 50,000　払出計 (2) 2,200";
        QTest::newRow("入金・出金") << "rbCaption2"
                                    << "入金行・出金行" << QStringList{"入金額", "出金額"}
                                    << QStringList{"入金件数", "入金金額", "出金件数", "出金金額"}
                                    << "入金計 (1) 50,000　出金計 (2) 2,200";
    }
    void wordings() {
        QFETCH(QString, button);
        QFETCH(QString, checkBox);
        QFETCH(QStringList, detail);
        QFETCH(QStringList, monthly);
        QFETCH(QString, totals);
        form().LoadCsvFile(writeStatement(*m_dir, "shading.csv", shadingStatement()));
        // Ticking rows 0 to 2 picks one receipt of 50,000 and two payments, 1,500 + 700 = 2,200;
        // the totals line shows the counts in brackets.
        for (int r : {0, 1, 2})
            clickCheckBox(table(form(), 1), r);
        // The radio buttons are on the settings page (tab 0); the totals line is read after
        // switching to tab 1.
        clickTab(form(), "PageControl0", 0);
        // Away from the chosen wording and back, so that both directions are taken.
        auto* other =
            child<QRadioButton>(form(), button == "rbCaption1" ? "rbCaption2" : "rbCaption1");
        QTest::mouseClick(other, Qt::LeftButton, {}, QPoint(8, other->height() / 2));
        auto* chosen = child<QRadioButton>(form(), button.toLatin1().constData());
        QTest::mouseClick(chosen, Qt::LeftButton, {}, QPoint(8, chosen->height() / 2));
        QVERIFY(chosen->isChecked());
        QCOMPARE(child<QCheckBox>(form(), "cbInOutItem1")->text(), checkBox);
        QCOMPARE(captions(table(form(), 1), 2, 3), detail);
        QCOMPARE(captions(table(form(), 2), 1, 4), monthly);
        clickTab(form(), "PageControl0", 1);
        QCOMPARE(totalsLine(form()), totals);
        // captionIn1 and captionOut1 hold the two-character stems of the chosen wording, for
        // example 受入 and 払出 for rbCaption1.
        QCOMPARE(form().captionIn1() + form().captionOut1(), detail[0].left(2) + detail[1].left(2));
    }

    // One caption rule: the money columns read the chosen wording as soon as it is chosen, after
    // every load (a start-up load, a later one, a failed one) and after every change of a
    // display option; the file's own captions (受入金額（円）) never show.
    void theWordingDecidesTheMoneyCaptionsEverywhere_data() {
        QTest::addColumn<bool>("deposit"); // 入金・出金 stored
        QTest::newRow("受入・払出") << false;
        QTest::newRow("入金・出金") << true;
    }
    void theWordingDecidesTheMoneyCaptionsEverywhere() {
        QFETCH(bool, deposit);
        const QStringList detail =
            deposit ? QStringList{"入金額", "出金額"} : QStringList{"受入額", "払出額"};
        const QStringList monthly =
            deposit ? QStringList{"入金件数", "入金金額"} : QStringList{"受入件数", "受入金額"};
        const QString path = writeStatement(*m_dir, "five.csv", fiveRecordStatement());
        // The window is built hidden, with a start-up path, so the wording can be chosen before it
        // is first shown.
        Window w = makeWindow({path}, false);
        // As the settings choose it while the window is being made, before the start-up load's
        // captions are applied once more with the options.
        if (deposit)
            child<QRadioButton>(*w.form, "rbCaption2")->setChecked(true);
        // The lambda takes `when` so that a failing check names the step; the detail check also
        // prints the captions it found.
        auto expectWording = [&](const char* when) {
            QVERIFY2(captions(table(*w.form, 1), 2, 3) == detail,
                     qPrintable(QString::fromUtf8(when) + u' ' +
                                captions(table(*w.form, 1), 2, 3).join(u',')));
            QVERIFY2(captions(table(*w.form, 2), 1, 2) == monthly, when);
        };
        expectWording("after the start-up load");
        showAndExpose(*w.form);
        expectWording("once shown");
        // A style and a colouring option are chosen on the settings page.
        clickTab(*w.form, "PageControl0", 0);
        auto* styles = child<QListWidget>(*w.form, "ListBox1");
        // Clicking entry 3 of ListBox1 applies a different style before the captions are checked
        // again.
        QTest::mouseClick(styles->viewport(), Qt::LeftButton, {},
                          styles->visualItemRect(styles->item(3)).center());
        clickTab(*w.form, "PageControl0", 1);
        expectWording("after a style change");
        clickTab(*w.form, "PageControl0", 0);
        child<QCheckBox>(*w.form, "cbAlterItem1")->setChecked(true);
        clickTab(*w.form, "PageControl0", 1);
        expectWording("after a colouring option");
        w->LoadCsvFile(writeStatement(*m_dir, "again.csv", fiveRecordStatement()));
        expectWording("after another load");
        // A file whose records fail brings its header's captions, and the rule holds for them.
        w->LoadCsvFile(writeStatement(*m_dir, "bad.csv", header() + "2024013X,1,,1,x,,1\r\n"));
        expectWording("after a failed load");
        // No statement on screen any more: the title names none.
        QCOMPARE(w->windowTitle(), QStringLiteral("ミナモリ"));
        QCOMPARE(child<QCheckBox>(*w.form, "cbInOutItem1")->text(),
                 deposit ? QStringLiteral("入金行・出金行") : QStringLiteral("受入行・払出行"));
        // The startup style is restored inside the test as well; cleanup applies it again in any
        // case.
        QVERIFY(ui::applyTheme(ui::StartupTheme));
    }

    // ----- styles ---------------------------------------------------------------------

    void styles_data() {
        QTest::addColumn<int>("entry");
        QTest::addColumn<QString>("name");
        const QStringList names = ui::themeNames();
        // One data row per style name, in list order, so each row's index matches its ListBox1
        // entry.
        for (int i = 0; i < names.size(); ++i)
            QTest::newRow(names[i].toUtf8().constData()) << i << names[i];
    }
    void styles() {
        QFETCH(int, entry);
        QFETCH(QString, name);
        form().LoadCsvFile(writeStatement(*m_dir, "shading.csv", shadingStatement()));
        clickTab(form(), "PageControl0", 0);
        auto* list = child<QListWidget>(form(), "ListBox1");
        QVERIFY(list->isEnabled());
        QCOMPARE(list->item(entry)->text(), name);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          list->visualItemRect(list->item(entry)).center());
        QCOMPARE(ui::currentTheme(), name);
        // Every window at once, the text viewer included.
        const QPalette palette = QApplication::palette();
        // Form2 is the text viewer attached in init; both it and the main form must take the
        // application palette's window colour.
        for (QWidget* w : {static_cast<QWidget*>(&form()), form().findChild<QWidget*>("Form2")})
            QCOMPARE(w->palette().color(QPalette::Window), palette.color(QPalette::Window));
        // The colouring takes the new style's face and stripe, and its text stays readable.
        child<QCheckBox>(form(), "cbAlterItem1")->setChecked(true);
        QTableView* detail = table(form(), 1);
        // Row 0 gets the new style's button face and row 1 its stripe, following the row pattern
        // checked in cellColours.
        QCOMPARE(detail->model()->index(0, 0).data(Qt::BackgroundRole).value<QBrush>().color(),
                 palette.color(QPalette::Button));
        QCOMPARE(detail->model()->index(1, 0).data(Qt::BackgroundRole).value<QBrush>().color(),
                 ui::stripeColor());
        const QColor text = detail->palette().color(QPalette::Text);
        // Text must reach a contrast of 4.5 on each of the three backgrounds: stripe, button face
        // and base.
        QVERIFY2(contrast(text, ui::stripeColor()) >= 4.5, qPrintable(ui::stripeColor().name()));
        QVERIFY(contrast(text, palette.color(QPalette::Button)) >= 4.5);
        QVERIFY(contrast(text, palette.color(QPalette::Base)) >= 4.5);

        // A disabled menu entry reads grey: its words stand out clearly less than an enabled
        // entry's, and are still there to read.
        QMenu menu;
        QAction* enabled = menu.addAction(QStringLiteral("CSV読込み"));
        QAction* disabled = menu.addAction(QStringLiteral("印刷用表示"));
        disabled->setEnabled(false);
        // The menu is popped up so that it paints; grabbing it then gives the style's real
        // rendering of both entries.
        menu.popup(form().mapToGlobal(QPoint(10, 10)));
        QVERIFY(QTest::qWaitForWindowExposed(&menu));
        const QImage image = menu.grab().toImage();
        // Each entry's strongest contrast with its own background measures how visible its text
        // is. The disabled entry must fall to at most 60 % of the enabled one's contrast, yet stay
        // at 1.8 or above.
        const double on = strongestContrast(image, menu.actionGeometry(enabled));
        const double off = strongestContrast(image, menu.actionGeometry(disabled));
        menu.close();
        QVERIFY2(on >= 4.5, qPrintable(QString::number(on)));
        QVERIFY2(off <= on * 0.6, qPrintable(QStringLiteral("%1 against %2").arg(off).arg(on)));
        QVERIFY2(off >= 1.8, qPrintable(QString::number(off)));
    }

    void theDarkStyleIsDarkAndTheOthersLight() {
        QVERIFY(ui::applyTheme(QStringLiteral("Windows11 Polar Dark")));
        QVERIFY(QApplication::palette().color(QPalette::Base).lightness() < 80);
        // A neutral stripe: no tint that could be taken for the colouring of payments.
        const QColor stripe = ui::stripeColor();
        // The gap between the largest and smallest RGB channel must be at most 12. For example,
        // (60, 62, 70) passes with a gap of 10, while the light stripe (255, 233, 233) would fail
        // with 22.
        QVERIFY2(std::max({stripe.red(), stripe.green(), stripe.blue()}) -
                         std::min({stripe.red(), stripe.green(), stripe.blue()}) <=
                     12,
                 qPrintable(stripe.name()));
        QVERIFY(stripe != QApplication::palette().color(QPalette::Button));
        QVERIFY(ui::applyTheme(QStringLiteral("Windows10")));
        QVERIFY(QApplication::palette().color(QPalette::Base).lightness() > 200);
        QCOMPARE(ui::stripeColor(), QColor(0xFF, 0xE9, 0xE9));
        // An unknown style name is refused, and the style applied before it stays current.
        QVERIFY(!ui::applyTheme(QStringLiteral("Windows 95")));
        QCOMPARE(ui::currentTheme(), QStringLiteral("Windows10"));
    }

    void noEntryChosenKeepsTheStyle() {
        QVERIFY(ui::applyTheme(QStringLiteral("Windows10")));
        auto* list = child<QListWidget>(form(), "ListBox1");
        // With nothing selected in ListBox1, the click handler must neither change the style nor
        // show a prompt.
        list->clearSelection();
        form().ListBox1Click();
        QCOMPARE(ui::currentTheme(), QStringLiteral("Windows10"));
        QVERIFY(m_prompter->prompts.empty());
    }

    // ----- the context menu -----------------------------------------------------------

    void menuEntries() {
        auto* menu = child<QMenu>(form(), "PopupMenu1");
        // Separators show as "-", so the grouping of the entries is checked together with their
        // order.
        QCOMPARE(entryNames(menu),
                 (QStringList{"pmLoadCsv1", "pmJoinCsv1", "pmExport1", "pmWidthAdjust1", "-", "pmToTop1", "pmToBottom1", "-",
                              "pmPrintView1", "pmSelectColumn1", "-", "pmCalc1", "pmCsv1", "-",
                              "pmCategorize1", "pmCategoryRules1"}));
        QStringList texts;
        for (const QAction* action : menu->actions()) {
            if (action->isSeparator())
                continue;
            texts.append(action->text());
            // Only the width and print-column entries carry an icon; every other entry's icon must
            // be null.
            const bool withImage = action->objectName() == "pmWidthAdjust1" ||
                                   action->objectName() == "pmSelectColumn1";
            QCOMPARE(action->icon().isNull(), !withImage);
        }
        QCOMPARE(texts, (QStringList{"CSV読込み", "明細をつなぐ…", "書き出し…", "⇔列幅調整", "↑ 先頭へ", "↓ 末尾へ", "印刷用表示",
                                     "印刷列選択", "電卓を起動", "元CSV表示", "費目を付ける…", "費目ルール…"}));
        // Icons are compared as 16-pixel ARGB32 images against image-list entries 3 and 4, so a
        // difference in pixel format alone cannot make equal pictures compare unequal.
        const auto image = [menu](const char* name) {
            return menu->findChild<QAction*>(name)->icon().pixmap(16).toImage().convertToFormat(
                QImage::Format_ARGB32);
        };
        QCOMPARE(image("pmWidthAdjust1"),
                 ui::imageListPixmap(3).toImage().convertToFormat(QImage::Format_ARGB32));
        QCOMPARE(image("pmSelectColumn1"),
                 ui::imageListPixmap(4).toImage().convertToFormat(QImage::Format_ARGB32));
    }

    void menuEnabling_data() {
        QTest::addColumn<QString>("statements"); // files loaded: g good, b bad record
        QTest::addColumn<QString>("openedOn");   // where the right click lands
        QTest::addColumn<int>("innerPage");
        QTest::addColumn<bool>("allEnabled");
        // With nothing loaded, every entry that depends on content is off wherever the menu opens.
        // The inner page is set to the page the target belongs to: 1 for ListView2 and TabSheet2,
        // 0 otherwise.
        for (const char* on : {"ListView0", "ListView1", "ListView2", "TabSheet1", "TabSheet2"})
            QTest::newRow(qPrintable(QStringLiteral("nothing loaded, %1").arg(on)))
                << "" << on << int(QByteArray(on) == "ListView2" || QByteArray(on) == "TabSheet2")
                << false;
        QTest::newRow("loaded, header table") << "g"
                                              << "ListView0" << 0 << true;
        QTest::newRow("loaded, detail page bar") << "g"
                                                 << "TabSheet1" << 0 << true;
        // A bad second file empties the detail table; the summary keeps the first file's months.
        QTest::newRow("detail emptied, detail page bar") << "gb"
                                                         << "TabSheet1" << 0 << false;
        QTest::newRow("detail emptied, detail table") << "gb"
                                                      << "ListView1" << 0 << false;
        // The months left there are shown, so they can be printed (under their own statement).
        QTest::newRow("detail emptied, summary page bar") << "gb"
                                                          << "TabSheet2" << 1 << true;
        QTest::newRow("detail emptied, summary table") << "gb"
                                                       << "ListView2" << 1 << true;
        // On the header table the menu is about the table of the page in front.
        QTest::newRow("detail emptied, header table over the detail") << "gb"
                                                                      << "ListView0" << 0 << false;
        QTest::newRow("detail emptied, header table over the summary") << "gb"
                                                                       << "ListView0" << 1 << true;
    }
    void menuEnabling() {
        QFETCH(QString, statements);
        QFETCH(QString, openedOn);
        QFETCH(int, innerPage);
        QFETCH(bool, allEnabled);
        // Every load writes s.csv again, so with "gb" the second load replaces the good statement
        // with the bad one.
        for (const QChar kind : statements)
            form().LoadCsvFile(writeStatement(
                *m_dir, "s.csv",
                kind == 'g' ? shadingStatement() : header() + "20240405,1,100,,x,,100\r\n"));
        m_prompter->prompts.clear();
        tabs(form(), "PageControl1")->setCurrentIndex(innerPage);
        QMenu* menu = openMenu(openedOn);
        QVERIFY(menu->isVisible());
        // Export depends on the loaded statement, not on the table in front, so it is on only
        // after the single good load.
        const bool printable = statements == QStringLiteral("g");
        for (const QAction* action : menu->actions()) {
            if (action->isSeparator())
                continue;
            const QString name = action->objectName();
            if (name == QLatin1String("pmLoadCsv1") || name == QLatin1String("pmJoinCsv1") ||
                name == QLatin1String("pmCategoryRules1"))
                QVERIFY(action->isEnabled());
            else if (name == QLatin1String("pmCategorize1")) // about the row under the click
                QCOMPARE(action->isEnabled(), openedOn == QLatin1String("ListView1") && allEnabled);
            else if (name == QLatin1String("pmPrintView1") || name == QLatin1String("pmSelectColumn1"))
                QCOMPARE(action->isEnabled(), allEnabled); // what is shown can be printed
            else if (name == QLatin1String("pmExport1")) // about the statement, not the table
                QCOMPARE(action->isEnabled(), printable);
            else
                QCOMPARE(action->isEnabled(), allEnabled);
        }
        menu->hide();
    }

    void menuCommandsUseTheTableInFront_data() {
        QTest::addColumn<int>("innerPage");
        QTest::newRow("明細") << 0;
        QTest::newRow("集計") << 1;
    }
    void menuCommandsUseTheTableInFront() {
        QFETCH(int, innerPage);
        form().LoadCsvFile(writeStatement(*m_dir, "shading.csv", shadingStatement()));
        tabs(form(), "PageControl1")->setCurrentIndex(innerPage);
        QTableView* inFront = table(form(), innerPage + 1);
        QTableView* behind = table(form(), 2 - innerPage);
        QTableView* header = table(form(), 0);
        // Every column of all three tables is narrowed to 5 pixels, so any width change stands
        // out.
        for (QTableView* v : {inFront, behind, header})
            for (int c = 0; c < v->model()->columnCount(); ++c)
                v->setColumnWidth(c, 5);
        // Opened on the header table, the width command still fits the table in front.
        trigger("ListView0", "pmWidthAdjust1");
        const QFontMetrics metrics(form().font());
        for (int c = 0; c < inFront->model()->columnCount(); ++c) {
            int widest = metrics.horizontalAdvance(headerCaption(inFront, c));
            for (int r = 0; r < inFront->model()->rowCount(); ++r)
                widest = std::max(widest, metrics.horizontalAdvance(cellText(inFront, r, c)));
            // The expected width is the widest of the header caption and the cell texts in the
            // form's font, plus 48 for column 0 and 16 for the other columns.
            QCOMPARE(inFront->columnWidth(c), widest + (c == 0 ? 48 : 16));
            QCOMPARE(behind->columnWidth(c), 5);
        }
        // The header table keeps its narrow widths even though the menu was opened on it.
        QCOMPARE(header->columnWidth(1), 5);

        // Loading from the menu opens the file dialog, which must be the only prompt recorded.
        trigger("ListView0", "pmLoadCsv1");
        QCOMPARE(m_prompter->prompts.size(), std::size_t(1));
        QCOMPARE(m_prompter->prompts.front().kind, Prompt::OpenDialog);
    }

    void goToFirstAndLastRow_data() {
        QTest::addColumn<int>("innerPage");
        QTest::addColumn<QString>("command");
        QTest::newRow("detail, last") << 0 << "pmToBottom1";
        QTest::newRow("detail, first") << 0 << "pmToTop1";
        QTest::newRow("monthly, last") << 1 << "pmToBottom1";
        QTest::newRow("monthly, first") << 1 << "pmToTop1";
    }
    void goToFirstAndLastRow() {
        QFETCH(int, innerPage);
        QFETCH(QString, command);
        // 600 records at five per month span 120 months, so both the detail and the monthly table
        // are well over 30 rows.
        form().LoadCsvFile(writeStatement(*m_dir, "many.csv", manyRecordStatement(600)));
        QTableView* detail = table(form(), 1);
        for (int r : {1, 2, 3})
            clickCheckBox(detail, r);
        const QString totals = totalsLine(form());
        tabs(form(), "PageControl1")->setCurrentIndex(innerPage);
        QTableView* view = table(form(), innerPage + 1);
        const int rows = view->model()->rowCount();
        QVERIFY(rows > 30); // more than the view shows at once
        // Start from the middle, scrolled sideways, with some other row current.
        view->setColumnWidth(4, 2000);
        QCoreApplication::processEvents(); // the scroll bars take the new width
        view->scrollTo(view->model()->index(rows / 2, 0), QAbstractItemView::PositionAtCenter);
        view->horizontalScrollBar()->setValue(40);
        if (innerPage == 1)
            clickRow(view, rows / 2, 0);
        // The sideways position is set again after the click, which may have scrolled the view.
        view->horizontalScrollBar()->setValue(40);

        trigger(innerPage == 0 ? "ListView1" : "ListView2", command.toLatin1().constData());
        // pmToTop1 targets row 0; pmToBottom1 targets the last row, which in the monthly table is
        // the average row.
        const int target = command == "pmToTop1" ? 0 : rows - 1;
        QCOMPARE(view->currentIndex().row(), target);
        // Wholly visible, and the sideways position kept.
        const QRect row = view->visualRect(view->model()->index(target, 0));
        QVERIFY(row.top() >= 0 && row.bottom() < view->viewport()->height());
        QCOMPARE(view->horizontalScrollBar()->value(), 40);
        QVERIFY(view->hasFocus());
        // On the detail table, moving to the first or last row leaves the ticks, the selection and
        // the totals line as they were.
        if (innerPage == 0) {
            // The detail table's selection is its ticks: both stay as they were.
            QCOMPARE(selectedRows(detail), (QList<int>{1, 2, 3}));
            QCOMPARE(tickedRows(form()), (QList<int>{1, 2, 3}));
            QCOMPARE(totalsLine(form()), totals);
        } else {
            QCOMPARE(selectedRows(view), QList<int>{target});
        }
    }

    void calculator_data() {
        QTest::addColumn<bool>("installed");
        QTest::newRow("a calculator on the path") << true;
        QTest::newRow("none") << false;
    }
    void calculator() {
#ifdef _WIN32
        QSKIP("On Windows the calculator is the system's own Calc.exe, found by the shell");
#endif
        QFETCH(bool, installed);
        form().LoadCsvFile(writeStatement(*m_dir, "five.csv", fiveRecordStatement()));
        QTemporaryDir bin;
        const QString marker = bin.filePath(QStringLiteral("started"));
        // A shell script named xcalc, the last name in the list searched, writes a marker file
        // when it runs; the marker's presence proves the program started it.
        if (installed) {
            QFile fake(bin.filePath(QStringLiteral("xcalc")));
            QVERIFY(fake.open(QIODevice::WriteOnly));
            fake.write(QStringLiteral("#!/bin/sh\necho started > '%1'\n").arg(marker).toUtf8());
            fake.close();
            fake.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        }
        const QByteArray savedPath = qgetenv("PATH");
        // During the trigger PATH holds only the temporary folder, so without the script no
        // calculator can be found.
        qputenv("PATH", bin.path().toLocal8Bit());
        trigger("ListView1", "pmCalc1");
        // PATH is restored right after the trigger; whether the script ran is checked afterwards
        // by waiting for the marker.
        qputenv("PATH", savedPath);
        if (installed) {
            // QTRY_VERIFY polls because the started process runs on its own schedule, outside the
            // test's control.
            QTRY_VERIFY(QFile::exists(marker));
            QVERIFY(m_prompter->prompts.empty());
        } else {
            QCOMPARE(
                m_prompter->messages(),
                QStringList{
                    "Open Failed 2\n電卓が見つかりません（探したもの: gnome-calculator, kcalc, "
                    "mate-calc, galculator, xcalc）\nCalc.exe"});
        }
    }

    // ----- the raw statement file in the text viewer -----------------------------------

    void textViewer_data() {
        QTest::addColumn<QByteArray>("extra");  // bytes after the statement
        QTest::addColumn<QString>("lineCount"); // the panel's caption
        QTest::addColumn<QString>("lastLine");
        // The statement has 15 lines; a final line break adds none.
        QTest::newRow("as exported") << QByteArray() << "15 行"
                                     << "20240610,202406100000008,300,300,振替,,\"143,800\"";
        // Appending 1,219 lines of "x" brings the total to 1,234, which the caption shows with a
        // thousands separator.
        QTest::newRow("many lines") << QByteArray("x\r\n").repeated(1234 - 15) << "1,234 行"
                                    << "x";
        // A bare "\r" and a bare "\n" each end a line, and the final "c" counts without a break:
        // 15 plus a, b and c gives 18.
        QTest::newRow("bare CR and LF, no final break") << QByteArray("a\rb\nc") << "18 行"
                                                        << "c";
    }
    void textViewer() {
        QFETCH(QByteArray, extra);
        QFETCH(QString, lineCount);
        QFETCH(QString, lastLine);
        const QString path = writeStatement(*m_dir, "入出金明細.csv", shadingStatement());
        form().LoadCsvFile(path);
        {
            QFile file(path);
            QVERIFY(file.open(QIODevice::Append));
            file.write(extra);
        }
        auto* dialog = form().findChild<TForm2*>();
        QString caption, panel, memo;
        bool readOnly = false, memoNeverFocused = true;
        QWidget* focused = nullptr;
        // Runs while the viewer is open and modal. It records the viewer's state, then presses Tab
        // three times to check that focus never reaches the memo.
        const auto inspect = [&] {
            caption = dialog->windowTitle();
            panel = dialog->Panel1Caption->text();
            memo = dialog->Memo1->toPlainText();
            readOnly = dialog->Memo1->isReadOnly();
            focused = QApplication::focusWidget();
            for (int i = 0; i < 3; ++i) {
                QTest::keyClick(focused ? focused : dialog, Qt::Key_Tab);
                memoNeverFocused &= QApplication::focusWidget() != dialog->Memo1;
            }
        };
        bool enterClosed = false;
        // The timer is set up before the trigger because the trigger does not return until the
        // modal viewer closes.
        whileOpen(dialog, inspect, &enterClosed);
        trigger("TabSheet1", "pmCsv1");
        QVERIFY(enterClosed);
        QCOMPARE(caption, QStringLiteral("入出金明細.csv"));
        QCOMPARE(panel, lineCount);
        const QStringList lines = memo.split(u'\n');
        QCOMPARE(lines.first(), QStringLiteral("入出金明細"));
        QCOMPARE(lines.last(), lastLine);
        // The caption's number with its separator removed must equal the number of lines in the
        // memo.
        QCOMPARE(QString::number(lines.size()), lineCount.section(' ', 0, 0).remove(','));
        QVERIFY(readOnly);
        QCOMPARE(focused, static_cast<QWidget*>(dialog->Button1));
        QVERIFY(memoNeverFocused);
        QCOMPARE(dialog->Memo1->focusPolicy(), Qt::NoFocus);
        QVERIFY(m_prompter->prompts.empty());
    }

    void aReadErrorIsReportedAfterTheViewerCloses() {
        const QString path = writeStatement(*m_dir, "first.csv", fiveRecordStatement());
        form().LoadCsvFile(path);
        auto* dialog = form().findChild<TForm2*>();
        // A first viewing with an empty inspect lets the dialog read the file successfully, which
        // gives it its caption.
        whileOpen(dialog, [] {});
        trigger("ListView1", "pmCsv1");
        // The file is removed between the two viewings, so the second read fails.
        QVERIFY(QFile::remove(path));

        QString caption, panel, memo;
        // 99 stays only if inspect never ran.
        std::size_t promptsWhileOpen = 99;
        whileOpen(dialog, [&] {
            caption = dialog->windowTitle();
            panel = dialog->Panel1Caption->text();
            memo = dialog->Memo1->toPlainText();
            promptsWhileOpen = m_prompter->prompts.size();
        });
        trigger("ListView1", "pmCsv1");
        QCOMPARE(caption, QStringLiteral("first.csv")); // from its earlier use
        QVERIFY(panel.isEmpty());
        QVERIFY(memo.isEmpty());
        // No prompt exists while the viewer is open; the one error prompt is recorded only after
        // it has closed.
        QCOMPARE(promptsWhileOpen, std::size_t(0));
        QCOMPARE(m_prompter->prompts.size(), std::size_t(1));
        QCOMPARE(m_prompter->prompts.front().kind, Prompt::Error);
        QCOMPARE(
            m_prompter->prompts.front().text,
            QStringLiteral("ファイル \"%1\" を開けません。ファイルが見つかりません.").arg(path));
    }

    void textViewerSize_data() {
        QTest::addColumn<QSize>("window");
        QTest::addColumn<QSize>("viewer");
        // The viewer is three quarters of the window in each direction, with fractions dropped:
        // 803 × 3/4 = 602.25 becomes 602 and 601 × 3/4 = 450.75 becomes 450.
        QTest::newRow("800 × 600") << QSize(800, 600) << QSize(600, 450);
        QTest::newRow("803 × 601, truncated") << QSize(803, 601) << QSize(602, 450);
    }
    void textViewerSize() {
        QFETCH(QSize, window);
        QFETCH(QSize, viewer);
        Window w = makeWindow({}, false);
        w->resize(window);
        auto* dialog = new TForm2(w.form.get());
        w->setForm2(dialog);
        QCOMPARE(dialog->size(), viewer);
        // A sizeable tool window with a close box only.
        QVERIFY(dialog->windowFlags().testFlag(Qt::Tool));
        QVERIFY(dialog->windowFlags().testFlag(Qt::WindowCloseButtonHint));
        QVERIFY(!dialog->windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
        QVERIFY(!dialog->windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
        QCOMPARE(dialog->Button1->text(), QStringLiteral("閉じる"));
        QVERIFY(dialog->Button1->isDefault());
        QCOMPARE(dialog->Button1->size(), QSize(75, 24));
        QCOMPARE(dialog->Memo1->lineWrapMode(), QPlainTextEdit::WidgetWidth);
        QCOMPARE(dialog->Memo1->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
        QCOMPARE(dialog->Memo1->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    }

    // ----- clock and sizes ------------------------------------------------------------

    void clockShowsLocalDateAndTime() {
        // The one second of slack before the call allows for the shown time having only whole
        // seconds.
        const QDateTime before = QDateTime::currentDateTime().addMSecs(-999);
        form().Timer1Timer();
        const QDateTime after = QDateTime::currentDateTime();
        const QString shown = child<QLabel>(form(), "StatusPanel0")->text();
        // The format has two spaces between the date and the time, matching what the status panel
        // shows.
        const QDateTime read = QDateTime::fromString(shown, QStringLiteral("yyyy/MM/dd  HH:mm:ss"));
        QVERIFY2(read.isValid(), qPrintable(shown));
        QVERIFY(read >= before && read <= after);
        QCOMPARE(child<QObject>(form(), "Timer1")->property("interval").toInt(), 1009);
    }

    void helpPageKeepsItsProportions_data() {
        QTest::addColumn<QSize>("window");
        QTest::newRow("900 × 600") << QSize(900, 600);
        QTest::newRow("1001 × 703") << QSize(1001, 703);
    }
    void helpPageKeepsItsProportions() {
        QFETCH(QSize, window);
        clickTab(form(), "PageControl0", 2);
        form().resize(window);
        QCoreApplication::processEvents();
        auto* page = child<QWidget>(form(), "tsHelp1");
        auto* box = child<QGroupBox>(form(), "GroupBox3");
        // GroupBox3 must take half the help page's width. The five buttons of ButtonGroup2 must
        // each be as wide as the group and one fifth of its height, using integer division.
        QCOMPARE(box->width(), page->width() / 2);
        auto* group = child<QWidget>(form(), "ButtonGroup2");
        const auto buttons = group->findChildren<QPushButton*>();
        QCOMPARE(buttons.size(), 5);
        for (QPushButton* b : buttons) {
            QCOMPARE(b->width(), group->width());
            QCOMPARE(b->height(), group->height() / 5);
        }
    }

private:
    TCsvViewerForm& form() { return *m_window.form; }

    // Opens the context menu with a right click on the named table or inner page; on a page,
    // the click lands on the bar below its table.
    QMenu* openMenu(const QString& on) {
        QWidget* target = nullptr;
        if (on == QLatin1String("TabSheet1"))
            target = child<QWidget>(form(), "Panel2");
        else if (on == QLatin1String("TabSheet2"))
            target = child<QWidget>(form(), "Panel3");
        else
            target = table(form(), on.right(1).toInt())->viewport();
        const QPoint at(5, 5);
        // A context-menu event at (5, 5), with the matching global position, is sent straight to
        // the target as if it came from the mouse.
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, target->mapToGlobal(at));
        QApplication::sendEvent(target, &event);
        // One shared menu, PopupMenu1, serves every target, so the menu is looked up by name
        // rather than taken from the event.
        return child<QMenu>(form(), "PopupMenu1");
    }
    // Opens the menu on `on` and chooses `entry`.
    void trigger(const char* on, const char* entry) {
        QMenu* menu = openMenu(QString::fromLatin1(on));
        QVERIFY(menu->isVisible());
        QAction* action = menu->findChild<QAction*>(QString::fromLatin1(entry));
        QVERIFY(action && action->isEnabled());
        // The menu is hidden before the action runs. A modal dialog the action opens then blocks
        // trigger() until a timer set by whileOpen closes it.
        menu->hide();
        action->trigger();
    }

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<ScriptedPrompter> m_prompter;
    Window m_window;
};

int main(int argc, char** argv) {
    // Called before the application object exists, so everything the application creates uses the
    // private folders.
    testing_ui::isolateUserFolders();
    ui::Application app(argc, argv);
    ViewOptionsTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "view_options_test.moc"
