// Finding rows in the window: the filter bar over the detail table, 「絞込み結果をチェック」,
// the print view of the rows shown, the 内訳 page and the グラフ page.
#include "ui/Unit1.h"
#include "ui/application.h"
#include "ui/breakdown_page.h"
#include "ui/chart_page.h"
#include "ui/filter_bar.h"
#include "ui/qt_path.h"
#include "ui/report_view.h"
#include "ui_test_support.h"

#include "settings/window_settings.h"
#include "shell/codec.h"
#include "shell/files.h"
#include "statement/filter.h"
#include "statement/loader.h"

#include "ui/chart_plot.h"

#include <QToolTip>
#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QDateTime>
#include <QListWidget>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QToolButton>

using namespace testing_ui;

namespace {

// Eight rows over three months, the bank's half-width kana in the detail texts.
std::string yearStatement() {
    // The IDs end in the digits 1 to 8 in row order, which shownIds and tickedIds rely on. The
    // balances chain from 100,000: 100,000 - 5,000 = 95,000, and so on down to the header's
    // 207,300. The ﾃﾞﾝｷ rows 1, 4 and 7 pay 5,000 + 4,800 + 5,200 = 15,000, the sum the tests
    // expect for that search.
    return header("全期間", "\"207,300\"") +
           "20240105,202401050000001,,\"5,000\",ﾘﾖｳｷﾝ,ﾃﾞﾝｷ,\"95,000\"\r\n"
           "20240110,202401100000002,,\"1,200\",ｶｰﾄﾞ,ｺﾝﾋﾞﾆ,\"93,800\"\r\n"
           "20240125,202401250000003,\"200,000\",,給与,ｶｲｼﾔ,\"293,800\"\r\n"
           "20240205,202402050000004,,\"4,800\",ﾘﾖｳｷﾝ,ﾃﾞﾝｷ,\"289,000\"\r\n"
           "20240210,202402100000005,\"30,000\",,振込,ﾐﾅﾓﾘ,\"319,000\"\r\n"
           "20240215,202402150000006,,\"2,500\",ｶｰﾄﾞ,ＡＢＣストア,\"316,500\"\r\n"
           "20240305,202403050000007,,\"5,200\",ﾘﾖｳｷﾝ,ﾃﾞﾝｷ,\"311,300\"\r\n"
           "20240320,202403200000008,,\"104,000\",振込,ﾐﾅﾓﾘ,\"207,300\"\r\n";
}

// Types `text` into a field key by key, as a user (or an input method) does.
void typeText(QWidget* field, const QString& text) {
    // Unlike setText, each event goes through the field's own key handling, so edits arrive as
    // typing does. Key_unknown means only the event's text counts.
    for (const QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QCoreApplication::sendEvent(field, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QCoreApplication::sendEvent(field, &release);
    }
}

// The last digit of each row's ID that the detail table shows, in its order ("147").
QString shownIds(QTableView* view) {
    // rowCount is taken from the view's model, so only the rows the filter leaves are counted, in
    // the order the table shows them.
    QString ids;
    for (int r = 0; r < view->model()->rowCount(); ++r)
        ids += cellText(view, r, 1).right(1);
    return ids;
}

// The same for the ticked rows of the table, hidden or not, in ID order.
QString tickedIds(const statement::Table& detail) {
    // The rows are read from the statement table rather than the view, so rows hidden by the
    // filter count too. The digits are sorted so the table's sort order does not change the
    // result.
    QString ids;
    for (std::size_t r = 0; r < detail.rowCount(); ++r)
        if (detail.checked(r))
            ids += QString::fromStdU16String(detail.cell(r, 1).str()).right(1);
    std::sort(ids.begin(), ids.end());
    return ids;
}

} // namespace

// Every test starts with 2024.csv loaded and the filter bar expanded. Cleanup fails a test that
// leaves any prompt unanswered, so tests that expect a message clear the prompts themselves.
class FindTest : public QObject {
    Q_OBJECT

private slots:
    void init() {
        m_dir = std::make_unique<QTemporaryDir>();
        m_prompter = std::make_unique<ScriptedPrompter>();
        m_window = makeWindow();
        form().LoadCsvFile(writeStatement(*m_dir, "2024.csv", yearStatement()));
        // All eight records loaded, so every later expectation starts from the full statement.
        QCOMPARE(form().detailTable().rowCount(), std::size_t(8));
        // Expanding the bar makes the date, amount and side controls visible, which matchingRules
        // checks before typing into them.
        bar()->setExpanded(true);
    }
    void cleanup() {
        // Checked before the window goes, with every leftover prompt text joined into the failure
        // message.
        QVERIFY2(m_prompter->prompts.empty(), qPrintable(m_prompter->texts().join(u'|')));
        m_window = {};
        m_prompter.reset();
    }

    void theBarStartsAsOneSearchField() {
        // A separate window is used because init has already expanded the fixture's bar.
        auto w = makeWindow();
        auto* filter = w->findChild<ui::FilterBar*>();
        QVERIFY(filter->searchField()->isVisible());
        QVERIFY(!filter->expanded());
        QVERIFY(!w->findChild<QLineEdit*>(QStringLiteral("edFilterFrom1"))->isVisible());
        QVERIFY(!w->findChild<QPushButton*>(QStringLiteral("btnFilterCheck1"))->isVisible());
        QVERIFY(!filter->resultLine()->isVisible());
    }

    void typingHidesRowsAsYouType() {
        QTableView* detail = table(form(), 1);
        QLineEdit* search = bar()->searchField();
        typeText(search, QStringLiteral("ﾐ"));
        // "ﾐ" occurs only in ﾐﾅﾓﾘ, rows 5 (a 30,000 receipt) and 8 (a 104,000 payment), which
        // gives the counts and sums of the result line.
        QCOMPARE(shownIds(detail), QStringLiteral("58"));
        QCOMPARE(bar()->resultLine()->text(),
                 QStringLiteral("絞込み 2 件：　受入計 (1) 30,000　払出計 (1) 104,000"));
        search->clear();
        QCOMPARE(shownIds(detail), QStringLiteral("12345678"));
        QVERIFY(!bar()->resultLine()->isVisible());
        // The folded ﾃﾞ is a single character, so it already narrows the rows to ﾃﾞﾝｷ's 1, 4 and 7
        // and not to every row containing ﾃ.
        typeText(search, QStringLiteral("ﾃﾞ")); // a voiced kana is one character once folded
        QCOMPARE(shownIds(detail), QStringLiteral("147"));
        // Typed keys append to what is there, giving ﾃﾞﾝｷ with the same three rows.
        typeText(search, QStringLiteral("ﾝｷ"));
        QCOMPARE(search->text(), QStringLiteral("ﾃﾞﾝｷ"));
        QCOMPARE(shownIds(detail), QStringLiteral("147"));
        QVERIFY(bar()->resultLine()->isVisible());
        QCOMPARE(bar()->resultLine()->text(),
                 QStringLiteral("絞込み 3 件：　受入計 (0) 0　払出計 (3) 15,000"));
        // Appending x leaves no match, but the result line stays, with zero counts.
        typeText(search, QStringLiteral("x"));
        QCOMPARE(shownIds(detail), QString());
        QCOMPARE(bar()->resultLine()->text(),
                 QStringLiteral("絞込み 0 件：　受入計 (0) 0　払出計 (0) 0"));
    }

    // The side column is the index of cbFilterSide1: 0 means both sides, 1 receipts only, 2
    // payments only.
    void matchingRules_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<QString>("min");
        QTest::addColumn<QString>("max");
        QTest::addColumn<int>("side");
        QTest::addColumn<QString>("ids");
        QTest::newRow("full-width kana finds half-width") << "カード" << "" << "" << "" << "" << 0 << "26";
        QTest::newRow("hiragana finds katakana") << "でんき" << "" << "" << "" << "" << 0 << "147";
        // The bank writes ﾘﾖｳｷﾝ with a full-size ﾖ, and the small ョ of the query still matches it.
        QTest::newRow("small kana as the bank writes it") << "リョウキン" << "" << "" << "" << "" << 0 << "147";
        QTest::newRow("ASCII finds full-width letters") << "abc" << "" << "" << "" << "" << 0 << "6";
        QTest::newRow("the ID") << "0000005" << "" << "" << "" << "" << 0 << "5";
        QTest::newRow("every word must occur") << "ﾐﾅﾓﾘ 振込" << "" << "" << "" << "" << 0 << "58";
        // Two spellings of a day both parse, giving rows 4, 5 and 6 of February.
        QTest::newRow("date range") << "" << "2024/02/01" << "2024-2-29" << "" << "" << 0 << "456";
        QTest::newRow("from a day on") << "" << "20240305" << "" << "" << "" << 0 << "78";
        // The amounts between 2,500 and 5,000 inclusive are 5,000 (row 1), 4,800 (row 4) and 2,500
        // (row 6), so the result is "146".
        QTest::newRow("amount range") << "" << "" << "" << "２，５００" << "5000" << 0 << "146";
        QTest::newRow("receipts only") << "" << "" << "" << "" << "" << 1 << "35";
        QTest::newRow("payments only") << "" << "" << "" << "" << "" << 2 << "124678";
        QTest::newRow("text, date and side together")
            << "ﾐﾅﾓﾘ" << "2024/03/01" << "" << "" << "" << 2 << "8";
        QTest::newRow("an amount paid") << "104000" << "" << "" << "" << "" << 0 << "8";
        QTest::newRow("an amount with separators") << "4,800" << "" << "" << "" << "" << 0 << "4";
        QTest::newRow("a full-width amount") << "２００，０００" << "" << "" << "" << "" << 0 << "3";
        QTest::newRow("an amount and a word") << "ﾐﾅﾓﾘ 30000" << "" << "" << "" << "" << 0 << "5";
        // No row has 4,000. The expected empty result shows that 104,000 does not match it as a
        // part.
        QTest::newRow("an amount is matched whole") << "4,000" << "" << "" << "" << "" << 0 << "";
        QTest::newRow("an unreadable day is no limit") << "" << "someday" << "" << "" << "" << 0
                                                       << "12345678";
    }
    void matchingRules() {
        QFETCH(QString, text);
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(QString, min);
        QFETCH(QString, max);
        QFETCH(int, side);
        QFETCH(QString, ids);
        const std::pair<const char*, QString> fields[] = {{"edFilterText1", text},
                                                          {"edFilterFrom1", from},
                                                          {"edFilterTo1", to},
                                                          {"edFilterMin1", min},
                                                          {"edFilterMax1", max}};
        // An empty value types no keys, so that field keeps no condition.
        for (const auto& [name, value] : fields) {
            auto* edit = form().findChild<QLineEdit*>(QString::fromLatin1(name));
            // Visible only because init expanded the bar.
            QVERIFY(edit->isVisible());
            typeText(edit, value);
        }
        form().findChild<QComboBox*>(QStringLiteral("cbFilterSide1"))->setCurrentIndex(side);
        QCOMPARE(shownIds(table(form(), 1)), ids);
    }

    // Whatever becomes active, no control of the bar moves: the next click lands where the
    // user aimed it.
    void theBarsControlsKeepTheirPlaces() {
        // The positions of the bar's visible controls, relative to the bar. Children of a
        // QLineEdit are skipped, because a field's clear button comes and goes with its text.
        auto places = [this] {
            QList<QRect> rects;
            for (QWidget* w : bar()->findChildren<QWidget*>())
                if (w->isVisible() && !qobject_cast<QLineEdit*>(w->parentWidget())) // a field's own clear button
                    rects.append(QRect(w->mapTo(bar(), QPoint()), w->size()));
            return rects;
        };
        // Opening the conditions in a window of the first run's size does not widen it.
        form().resize(840, 540);
        // The bar is collapsed and laid out first so that the width and the More button's place
        // are taken before expanding.
        bar()->setExpanded(false);
        QCoreApplication::processEvents();
        const int width = form().width();
        auto* more = form().findChild<QToolButton*>(QStringLiteral("btnFilterMore1"));
        const QPoint moreAt = more->mapTo(bar(), QPoint());
        bar()->setExpanded(true);
        QCoreApplication::processEvents();
        QCOMPARE(form().width(), width);
        QCOMPARE(more->mapTo(bar(), QPoint()), moreAt);
        const QList<QRect> before = places();
        // At least eight visible controls, so the comparisons below cover more than the search
        // field.
        QVERIFY(before.size() >= 8);
        auto* check = form().findChild<QPushButton*>(QStringLiteral("btnFilterCheck1"));
        auto* min = form().findChild<QLineEdit*>(QStringLiteral("edFilterMin1"));
        // An amount condition makes the filter active, which brings up the check button.
        typeText(min, QStringLiteral("80000"));
        QCoreApplication::processEvents();
        QVERIFY(check->isVisible());
        QCOMPARE(places(), before);
        typeText(bar()->searchField(), QStringLiteral("ﾃﾞﾝｷ"));
        QCoreApplication::processEvents();
        QCOMPARE(places(), before);
        QTest::mouseClick(form().findChild<QPushButton*>(QStringLiteral("btnFilterClear1")),
                          Qt::LeftButton);
        QCoreApplication::processEvents();
        QVERIFY(!check->isVisible());
        QCOMPARE(places(), before);
    }

    // A paste of any length costs a bounded search: words past the limit and letters past a
    // word's limit are left out, and the result line says so.
    void aLongPasteIsSearchedWithinItsBound() {
        QLineEdit* search = bar()->searchField();
        // SearchWordLimit copies of ﾃﾞﾝｷ followed by two words that match nothing. Because only
        // the first SearchWordLimit words are searched, rows 1, 4 and 7 still show.
        QStringList words(int(statement::SearchWordLimit), QStringLiteral("ﾃﾞﾝｷ"));
        words << QStringLiteral("nowhere") << QStringLiteral("nothing");
        search->setText(words.join(u' '));
        QCOMPARE(shownIds(table(form(), 1)), QStringLiteral("147"));
        QVERIFY2(bar()->resultLine()->text().endsWith(
                     QStringLiteral("（%1 語目から後の 2 語は検索していません）")
                         .arg(statement::SearchWordLimit + 1)),
                 qPrintable(bar()->resultLine()->text()));
        // One word of 32,767 letters: its first letters are looked for.
        search->setText(QStringLiteral("ﾃﾞﾝｷ") + QString(32763, u'x'));
        QCOMPARE(shownIds(table(form(), 1)), QString());
        QVERIFY(bar()->resultLine()->text().endsWith(
            QStringLiteral("（長い語は先頭 %1 文字で検索しています）").arg(statement::SearchWordLengthLimit)));
        // With a short word, both notes leave the result line.
        search->setText(QStringLiteral("ﾃﾞﾝｷ"));
        QCOMPARE(bar()->resultLine()->text(),
                 QStringLiteral("絞込み 3 件：　受入計 (0) 0　払出計 (3) 15,000"));
    }

    // The field's clear button goes with the text, however the text went.
    void theClearButtonHidesWhenTheFieldIsCleared() {
        QLineEdit* search = bar()->searchField();
        // The field's built-in clear action appears as a QToolButton child of the field.
        auto* clearButton = search->findChild<QToolButton*>();
        QVERIFY(clearButton);
        auto shown = [clearButton] {
            // Both visibility and an opacity above zero count as shown. QTRY_VERIFY waits, because
            // the button does not change state at once.
            return clearButton->isVisible() && clearButton->property("opacity").toReal() > 0.0;
        };
        typeText(search, QStringLiteral("ﾃﾞﾝｷ"));
        QTRY_VERIFY(shown());
        QTest::mouseClick(form().findChild<QPushButton*>(QStringLiteral("btnFilterClear1")),
                          Qt::LeftButton);
        QCOMPARE(search->text(), QString());
        QTRY_VERIFY(!shown());
        // And it comes back with the next word.
        typeText(search, QStringLiteral("ｶ"));
        QTRY_VERIFY(shown());
    }

    void checkingTheResultTicksExactlyTheShownRows() {
        QCheckBox* all = form().findChild<QCheckBox*>(QStringLiteral("cbAllItems1"));
        // Ticking every row first shows that the check button unticks the rows it does not show,
        // not only ticks the shown ones.
        QTest::mouseClick(all, Qt::LeftButton); // every row ticked first
        typeText(bar()->searchField(), QStringLiteral("ﾃﾞﾝｷ"));
        auto* check = form().findChild<QPushButton*>(QStringLiteral("btnFilterCheck1"));
        QVERIFY(check->isVisible());
        QTest::mouseClick(check, Qt::LeftButton);
        QCOMPARE(tickedIds(form().detailTable()), QStringLiteral("147"));
        QVERIFY(!all->isChecked());
        QCOMPARE(totalsLine(form()), QStringLiteral("受入計 (0) 0　払出計 (3) 15,000"));
        QVERIFY(bar()->resultLine()->text().endsWith(totalsLine(form())));
        // Selection follows the ticks: the three shown rows are positions 0 to 2 of the view.
        QCOMPARE(selectedRows(table(form(), 1)), (QList<int>{0, 1, 2}));

        // Clearing shows every row again; the ticks stay.
        QTest::mouseClick(form().findChild<QPushButton*>(QStringLiteral("btnFilterClear1")),
                          Qt::LeftButton);
        QCOMPARE(bar()->searchField()->text(), QString());
        QCOMPARE(shownIds(table(form(), 1)), QStringLiteral("12345678"));
        QVERIFY(!bar()->resultLine()->isVisible());
        // With no filter, IDs 1, 4 and 7 sit at table rows 0, 3 and 6.
        QCOMPARE(tickedRows(form()), (QList<int>{0, 3, 6}));
        QCOMPARE(selectedRows(table(form(), 1)), (QList<int>{0, 3, 6}));
    }

    void clicksAndSortingWhileFiltered() {
        QTableView* detail = table(form(), 1);
        typeText(bar()->searchField(), QStringLiteral("ﾃﾞﾝｷ"));
        // The shown rows are IDs 1, 4 and 7, so position 1 is ID 4 and its 4,800 payment.
        clickRow(detail, 1); // the second shown row: ID ...4
        QCOMPARE(tickedIds(form().detailTable()), QStringLiteral("4"));
        QCOMPARE(totalsLine(form()), QStringLiteral("受入計 (0) 0　払出計 (1) 4,800"));
        clickHeader(detail, 3); // by the paid amount, ascending
        // Ascending by payment: 4,800 (ID 4), 5,000 (ID 1), 5,200 (ID 7). The selection moves with
        // ID 4 to position 0.
        QCOMPARE(shownIds(detail), QStringLiteral("417"));
        QCOMPARE(selectedRows(detail), QList<int>{0});
        clickRow(detail, 2);
        // The second click adds ID 7 to the ticks and keeps ID 4.
        QCOMPARE(tickedIds(form().detailTable()), QStringLiteral("47"));
        // The month double-click ticks the month's rows, the hidden ones too.
        doubleClickRow(table(form(), 2), 0);
        QCOMPARE(tickedIds(form().detailTable()), QStringLiteral("123"));
        QCOMPARE(selectedRows(detail), QList<int>{1});
    }

    void thePrintViewPrintsTheRowsShown() {
        QStringList opened;
        // The opener records the target and reports success instead of opening a page.
        form().setPageOpener([&opened](const std::u16string& target) {
            opened.append(QString::fromStdU16String(target));
            return shell::OpenResult{true, 0, {}};
        });
        typeText(bar()->searchField(), QStringLiteral("ｶｰﾄﾞ"));
        QTest::mouseClick(form().findChild<QPushButton*>(QStringLiteral("btnPrintView1")),
                          Qt::LeftButton);
        QCOMPARE(opened.size(), 1);
        // Read and closed again: Windows replaces no file that is open.
        const QString html = pageText();
        QVERIFY(html.contains(QStringLiteral("202401100000002")));
        QVERIFY(html.contains(QStringLiteral("202402150000006")));
        QVERIFY(!html.contains(QStringLiteral("202401050000001")));
        // The page says that it holds a part of the statement, and which.
        QVERIFY(html.contains(QStringLiteral("絞込み：「ｶｰﾄﾞ」<br>")));
        QVERIFY(html.contains(QStringLiteral("絞込み結果：2 件／全 8 件<br>")));

        // With conditions; then without any filter the page names none.
        typeText(form().findChild<QLineEdit*>(QStringLiteral("edFilterMin1")), QStringLiteral("2,000"));
        typeText(form().findChild<QLineEdit*>(QStringLiteral("edFilterFrom1")), QStringLiteral("2024/2/1"));
        form().findChild<QComboBox*>(QStringLiteral("cbFilterSide1"))->setCurrentIndex(2);
        QTest::mouseClick(form().findChild<QPushButton*>(QStringLiteral("btnPrintView1")),
                          Qt::LeftButton);
        const QString filtered = pageText();
        QVERIFY(filtered.contains(
            QStringLiteral("絞込み：「ｶｰﾄﾞ」　日付 2024/02/01〜　金額 2,000〜　払出のみ<br>")));
        // Of the ｶｰﾄﾞ rows, row 2 is too early and too small. Only row 6 (2,500 in February) is
        // left.
        QVERIFY(filtered.contains(QStringLiteral("絞込み結果：1 件／全 8 件<br>")));

        QTest::mouseClick(form().findChild<QPushButton*>(QStringLiteral("btnFilterClear1")),
                          Qt::LeftButton);
        QTest::mouseClick(form().findChild<QPushButton*>(QStringLiteral("btnPrintView1")),
                          Qt::LeftButton);
        // Three openings, one for each print view button click.
        QCOMPARE(opened.size(), 3);
        QVERIFY(!pageText().contains(QStringLiteral("絞込み")));
    }

    void theBreakdownPrintsThroughThePrintView() {
        QStringList opened;
        form().setPageOpener([&opened](const std::u16string& target) {
            opened.append(QString::fromStdU16String(target));
            return shell::OpenResult{true, 0, {}};
        });
        typeText(bar()->searchField(), QStringLiteral("ﾃﾞﾝｷ"));
        clickTab(form(), "PageControl1", 2);
        auto* print = form().findChild<QPushButton*>(QStringLiteral("btnPrintView3"));
        QVERIFY(print->isEnabled());
        QTest::mouseClick(print, Qt::LeftButton);
        QCOMPARE(opened.size(), 1);
        // The breakdown page is written to the same file as the detail print view.
        QFile page(form().tempHtmlFileName1());
        QVERIFY(page.open(QIODevice::ReadOnly));
        const QString html = QString::fromUtf8(page.readAll());
        // The filter narrows the breakdown to the ﾃﾞﾝｷ rows, totalling 15,000, so the 給与 receipt
        // is absent.
        QVERIFY(html.contains(QStringLiteral("払出割合")));
        QVERIFY(html.contains(QStringLiteral("15,000")));
        QVERIFY(!html.contains(QStringLiteral("給与")));
        QVERIFY(!html.contains(QStringLiteral("202401050000001"))); // not the detail table
    }

    void theFilterTextIsNotStored() {
        typeText(bar()->searchField(), QStringLiteral("ﾃﾞﾝｷ"));
        // Closing the form writes the settings that are read back below.
        QVERIFY(form().close());
        // The settings file where the system keeps it (the roaming application data on
        // Windows, the XDG configuration folder elsewhere).
        QFile file(ui::toQString(shell::SettingsFilePath(settings::SettingsFolderName)));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        const QString text = QString::fromStdU16String(
            shell::decodeAnsi(std::string_view(bytes.data(), std::size_t(bytes.size()))));
        QVERIFY(text.contains(QStringLiteral("2024.csv"))); // the settings were written
        QVERIFY(!text.contains(QStringLiteral("ﾃﾞﾝｷ")));
    }

    // ------------------------------------------------------------------------------------------
    // 内訳

    // Another statement, a joined one too, is seen whole: the search and the conditions of the
    // one before go, and the date boxes suggest the new statement's own first and last day.
    void aNewStatementStartsWithAFreshFilter() {
        // Date placeholders show the statement's first and last day, 2024/01/05 and 2024/03/20.
        QTableView* detail = table(form(), 1);
        auto* from = form().findChild<QLineEdit*>(QStringLiteral("edFilterFrom1"));
        auto* to = form().findChild<QLineEdit*>(QStringLiteral("edFilterTo1"));
        QCOMPARE(from->placeholderText(), QStringLiteral("2024/01/05"));
        QCOMPARE(to->placeholderText(), QStringLiteral("2024/03/20"));
        typeText(bar()->searchField(), QStringLiteral("ﾐ"));
        typeText(from, QStringLiteral("2024/02/01"));
        QCOMPARE(shownIds(detail), QStringLiteral("58"));

        // Every "2024" is replaced, IDs and header included. Searching again from the same
        // position ends, because "2025" holds no "2024".
        std::string next = yearStatement();
        for (std::size_t at = next.find("2024"); at != std::string::npos;
             at = next.find("2024", at))
            next.replace(at, 4, "2025");
        form().LoadCsvFile(writeStatement(*m_dir, "2025.csv", next));
        QVERIFY(bar()->searchField()->text().isEmpty());
        QVERIFY(from->text().isEmpty());
        QVERIFY(!bar()->active());
        QVERIFY(!bar()->resultRow()->isVisible());
        QCOMPARE(shownIds(detail), QStringLiteral("12345678"));
        QCOMPARE(from->placeholderText(), QStringLiteral("2025/01/05"));
        QCOMPARE(to->placeholderText(), QStringLiteral("2025/03/20"));
        // The hint of the search field is whole in the field, whatever the font.
        QLineEdit* search = bar()->searchField();
        // The hint must fit with a square of the field's height still free at its end.
        QVERIFY(search->fontMetrics().horizontalAdvance(search->placeholderText()) <
                search->width() - search->height());
        QVERIFY(search->toolTip().contains(QStringLiteral("詳細１・詳細２・ID")));
    }

    // The index of the rbBreakdown radio button: 1 groups by kind, 2 by counterparty.
    void breakdownSumsAgreeWithTheMonthlyTotals_data() {
        QTest::addColumn<int>("by");
        QTest::newRow("by kind") << 1;
        QTest::newRow("by counterparty") << 2;
    }
    void breakdownSumsAgreeWithTheMonthlyTotals() {
        QFETCH(int, by);
        clickTab(form(), "PageControl1", 2);
        ui::BreakdownPage* page = breakdown();
        QVERIFY(page->isVisible());
        QTest::mouseClick(form().findChild<QRadioButton*>(QStringLiteral("rbBreakdown%1").arg(by)),
                          Qt::LeftButton);
        const statement::Table& sums = page->table();
        const statement::Table& monthly = form().monthlyTable();
        QVERIFY(sums.rowCount() > 1);
        // The breakdown's total is its last row, while the monthly table's total is its
        // second-to-last row.
        const std::size_t total = sums.rowCount() - 1;
        const std::size_t monthlyTotal = monthly.rowCount() - 2;
        QVERIFY(sums.caption(total).starts_with(u"合計"));
        QVERIFY(monthly.caption(monthlyTotal).starts_with(u"合計"));
        // Columns 1 to 4 hold the receipt count and sum and the payment count and sum. Each
        // column's groups must add up to the total, and that total must equal the monthly total.
        for (std::size_t c = 1; c <= 4; ++c) {
            std::int64_t groups = 0;
            for (std::size_t r = 0; r < total; ++r)
                groups += statement::MoneyStrToInt(sums.cell(r, c));
            QCOMPARE(groups, statement::MoneyStrToInt(sums.cell(total, c)));
            QCOMPARE(statement::MoneyStrToInt(sums.cell(total, c)),
                     statement::MoneyStrToInt(monthly.cell(monthlyTotal, c)));
        }
    }

    void breakdownFollowsTheFilterAndItsDoubleClickTicksTheGroup() {
        typeText(bar()->searchField(), QStringLiteral("ﾃﾞﾝｷ"));
        clickTab(form(), "PageControl1", 2);
        QTableView* view = breakdown()->view();
        // Only ﾘﾖｳｷﾝ holds ﾃﾞﾝｷ rows, so the view has one group and the total, with 15,000 paid.
        QCOMPARE(view->model()->rowCount(), 2); // ﾘﾖｳｷﾝ and the total
        QCOMPARE(cellText(view, 0, 0), QStringLiteral("ﾘﾖｳｷﾝ"));
        QCOMPARE(cellText(view, 0, 4), QStringLiteral("15,000"));

        // Without the filter the group is wider; a double-click ticks it and shows 明細.
        QTest::mouseClick(form().findChild<QPushButton*>(QStringLiteral("btnFilterClear1")),
                          Qt::LeftButton);
        // The last row captioned 振込 is kept. The test only requires that one exists.
        int row = -1;
        for (int r = 0; r < view->model()->rowCount(); ++r)
            if (cellText(view, r, 0) == QStringLiteral("振込"))
                row = r;
        QVERIFY(row >= 0);
        QCOMPARE(cellText(view, row, 2), QStringLiteral("30,000"));
        QCOMPARE(cellText(view, row, 4), QStringLiteral("104,000"));
        // The double-click switches to the 明細 page and ticks the 振込 rows 5 and 8.
        doubleClickRow(view, row);
        QCOMPARE(form().findChild<QTabWidget*>(QStringLiteral("PageControl1"))->currentIndex(), 0);
        QCOMPARE(tickedIds(form().detailTable()), QStringLiteral("58"));
        QCOMPARE(totalsLine(form()), QStringLiteral("受入計 (1) 30,000　払出計 (1) 104,000"));
    }

    // One counterparty in several spellings is one group; groups named like the total or the
    // empty text are groups like any other, and their double-click ticks their own rows.
    void breakdownGroupsSpellingsAndTicksGroupsNamedLikeTheTotal() {
        // The half-width ｸﾞﾛ-ﾊﾞﾙ and the full-width グローバル are one group (rows 1 to 3). The literal
        // names 合計, 平均 and （なし） and the empty detail of row 7 are separate groups.
        form().LoadCsvFile(writeStatement(
            *m_dir, "names.csv",
            header("全期間", "\"98,500\"") +
                "20240105,202401050000001,,100,振込,ｸﾞﾛ-ﾊﾞﾙ,\"99,900\"\r\n"
                "20240106,202401060000002,,200,振込,グローバル,\"99,700\"\r\n"
                "20240107,202401070000003,,300,振込,ｸﾞﾛ-ﾊﾞﾙ,\"99,400\"\r\n"
                "20240108,202401080000004,,400,振込,合計,\"99,000\"\r\n"
                "20240109,202401090000005,,250,振込,平均,\"98,750\"\r\n"
                "20240110,202401100000006,,150,振込,（なし）,\"98,600\"\r\n"
                "20240111,202401110000007,,100,振込,,\"98,500\"\r\n"));
        clickTab(form(), "PageControl1", 2);
        QTest::mouseClick(form().findChild<QRadioButton*>(QStringLiteral("rbBreakdown2")),
                          Qt::LeftButton);
        QTableView* view = breakdown()->view();
        const struct {
            const char* caption;
            const char* ticked;
        } groups[] = {{"ｸﾞﾛ-ﾊﾞﾙ", "123"}, {"合計", "4"}, {"平均", "5"}, {"（なし）", "6"},
                      {"（なし）", "7"}, {"合計 (5)", "1234567"}};
        QCOMPARE(view->model()->rowCount(), int(std::size(groups)));
        for (int r = 0; r < view->model()->rowCount(); ++r) {
            QCOMPARE(cellText(view, r, 0), QString::fromUtf8(groups[r].caption));
            // Each double-click replaces the ticks and leaves the page, so the loop clicks back
            // onto tab 2.
            doubleClickRow(view, r);
            QCOMPARE(tickedIds(form().detailTable()), QString::fromUtf8(groups[r].ticked));
            clickTab(form(), "PageControl1", 2);
        }
    }

    void breakdownSortsByAHeaderClick() {
        clickTab(form(), "PageControl1", 2);
        QTableView* view = breakdown()->view();
        // The total row sorts with the others by its value; it is first once the order is
        // descending.
        clickHeader(view, 1); // receipt counts, ascending
        QList<qint64> counts;
        for (int r = 0; r < view->model()->rowCount(); ++r)
            counts.append(statement::MoneyStrToInt(cellText(view, r, 1).toStdU16String()));
        QVERIFY(std::is_sorted(counts.begin(), counts.end()));
        QCOMPARE(breakdown()->table().columns()[1].imageIndex, statement::ImageSortAscending);
        clickHeader(view, 1);
        QCOMPARE(breakdown()->table().columns()[1].imageIndex, statement::ImageSortDescending);
        QVERIFY(cellText(view, 0, 0).startsWith(QStringLiteral("合計")));
    }

    // A file that fails after another was shown: no page keeps showing the old statement's
    // rows, whether the page is on screen during the load or comes into view after it.
    void aFailedLoadLeavesNoPageShowingTheOldStatement_data() {
        QTest::addColumn<int>("pageDuringLoad");
        QTest::newRow("内訳 on screen") << 2;
        QTest::newRow("グラフ on screen") << 3;
        QTest::newRow("明細 on screen") << 0;
    }
    void aFailedLoadLeavesNoPageShowingTheOldStatement() {
        QFETCH(int, pageDuringLoad);
        // Both pages have drawn the statement once.
        clickTab(form(), "PageControl1", 2);
        QVERIFY(breakdown()->view()->model()->rowCount() > 0);
        clickTab(form(), "PageControl1", 3);
        QVERIFY(!charts()->data().balance.empty());
        clickTab(form(), "PageControl1", pageDuringLoad);

        // Its header block is fine; its second record has no balance.
        const QString bad = writeStatement(
            *m_dir, "bad.csv",
            header() + "20240405,202404050000001,\"50,000\",,振込,ミナモリ,\"150,000\"\r\n"
                       "20240410,202404100000002,,\"1,500\",カード,,\r\n");
        form().LoadCsvFile(bad);
        QCOMPARE(m_prompter->messages(),
                 QStringList{QStringLiteral("CSVファイルの形式・内容が違います\nbad.csv")});
        // The expected message is cleared so that cleanup's check for leftover prompts passes.
        m_prompter->prompts.clear();
        QCOMPARE(form().detailTable().rowCount(), std::size_t(0));
        QVERIFY(!form().document()->hasStatement());

        clickTab(form(), "PageControl1", 2);
        QCOMPARE(breakdown()->view()->model()->rowCount(), 0);
        // With no statement, the breakdown has nothing to print.
        QVERIFY(!breakdown()->printButton()->isEnabled());
        clickTab(form(), "PageControl1", 3);
        QVERIFY(charts()->data().balance.empty());
        QVERIFY(charts()->data().months.isEmpty());
        QCOMPARE(charts()->suggestedName(), QString());

        // The next good file is drawn again.
        form().LoadCsvFile(writeStatement(*m_dir, "2025.csv", yearStatement()));
        QCOMPARE(charts()->data().balance.back().y(), 207300.0);
        QCOMPARE(QFileInfo(charts()->suggestedName()).fileName(), QStringLiteral("2025_グラフ.png"));
        clickTab(form(), "PageControl1", 2);
        QVERIFY(breakdown()->view()->model()->rowCount() > 1);
    }

    // ------------------------------------------------------------------------------------------
    // グラフ

    void chartsShowTheTables() {
        clickTab(form(), "PageControl1", 3);
        ui::ChartPage* page = charts();
        QVERIFY(page->isVisible());
        const ui::ChartData& data = page->data();
        // The balance ends at the last row's balance, which is the header's 現在高.
        QCOMPARE(data.balance.back().y(), 207300.0);
        // The drawn line ends where the data ends, at the header's 207,300.
        QCOMPARE(page->balanceChart()->line().back().y(), 207300.0);
        QCOMPARE(data.balance.size(), std::size_t(8));
        const statement::Table& monthly = form().monthlyTable();
        QCOMPARE(data.months, (QStringList{"2024/01", "2024/02", "2024/03"}));
        const ui::MonthlyChart::Bars& bars = page->monthlyChart()->bars();
        // The bars take their receipts from column 2 and their payments from column 4 of the
        // monthly table.
        for (std::size_t m = 0; m < 3; ++m) {
            QCOMPARE(bars.receipts[m], statement::MoneyStrToInt(monthly.cell(m, 2)));
            QCOMPARE(bars.payments[m], statement::MoneyStrToInt(monthly.cell(m, 4)));
        }
        QCOMPARE(bars.inLabel, QStringLiteral("受入金額"));
        QCOMPARE(bars.outAverageLabel, QStringLiteral("払出平均"));
        // The second caption choice switches the labels from 受入/払出 to 入金/出金.
        form().findChild<QRadioButton*>(QStringLiteral("rbCaption2"))->setChecked(true);
        QCOMPARE(charts()->monthlyChart()->bars().inLabel, QStringLiteral("入金金額"));
        QCOMPARE(charts()->monthlyChart()->bars().outAverageLabel, QStringLiteral("出金平均"));
    }

    // A month missing from a joined book: no bars but a hatched gap, and the balance line
    // breaks off across it instead of running flat through it.
    void chartsShowAnUncoveredMonthAsAGap() {
        // The balance goes 95,000 in January, then 95,000 - 1,000 = 94,000 in March, so February
        // only carries it on. May's 94,000 - 4,000 = 90,000 does not reach 80,000, so April is
        // uncovered.
        form().LoadCsvFile(
            writeStatement(*m_dir, "book.csv",
                           header("全期間", "\"80,000\"") +
                               "20240105,202401050000001,,\"5,000\",ﾘﾖｳｷﾝ,ﾃﾞﾝｷ,\"95,000\"\r\n"
                               "20240310,202403100000002,,\"1,000\",ｶｰﾄﾞ,,\"94,000\"\r\n"
                               // April is missing: 94,000 - 4,000 is not 80,000.
                               "20240505,202405050000003,,\"4,000\",ﾘﾖｳｷﾝ,ﾃﾞﾝｷ,\"80,000\"\r\n"));
        clickTab(form(), "PageControl1", 3);
        const ui::ChartData& data = charts()->data();
        // February carries the balance on (a quiet month, no row); April is uncovered.
        QCOMPARE(data.months, (QStringList{"2024/01", "2024/03", "2024/04", "2024/05"}));
        QCOMPARE(data.uncovered, (std::vector<bool>{false, false, true, false}));
        const QList<qsizetype>& starts = charts()->balanceChart()->segmentStarts();
        // Two pieces of line, broken at the gap.
        QCOMPARE(starts.size(), 2);
        const QList<QPointF>& line = charts()->balanceChart()->line();
        const qreal april = qreal(QDate(2024, 4, 1).toJulianDay());
        QCOMPARE(line[starts[1] - 1].x(), april); // the first piece ends where April begins
        QVERIFY(line[starts[1]].x() >= qreal(QDate(2024, 5, 1).toJulianDay()));
        ui::MonthlyChart* bars = charts()->monthlyChart();
        // A point inside April's bar column at mid-height of the plot, where April has no bar.
        const QPointF inApril(bars->barRect(2, false).center().x(), bars->plotArea().center().y());
        QVERIFY(bars->tipAt(inApril).contains(QStringLiteral("明細なし")));
        // A click there ticks nothing and stays on the page.
        QTest::mouseClick(bars, Qt::LeftButton, {}, inApril.toPoint());
        QCOMPARE(form().findChild<QTabWidget*>(QStringLiteral("PageControl1"))->currentIndex(), 3);
    }

    void chartsFollowTheMonthlyTableWhateverItsOrder() {
        clickHeader(table(form(), 2), 4); // the monthly table by its paid sums
        clickTab(form(), "PageControl1", 3);
        // The chart keeps calendar order. March's payments are 5,200 + 104,000 = 109,200.
        QCOMPARE(charts()->data().months, (QStringList{"2024/01", "2024/02", "2024/03"}));
        QCOMPARE(charts()->monthlyChart()->bars().payments[2], 109200);
    }

    void hoveringShowsTheValues() {
        clickTab(form(), "PageControl1", 3);
        QTest::qWait(50); // the page's layout settles
        // Over February's column, high above its bars.
        {
            ui::MonthlyChart* chart = charts()->monthlyChart();
            // The right edge of February's bar column, 5 pixels below the top of the plot.
            const QPoint at(int(chart->barRect(1, false).right()),
                            int(chart->plotArea().top()) + 5);
            QTest::mouseMove(chart, at);
            QTRY_VERIFY(QToolTip::isVisible());
            QCOMPARE(QToolTip::text(),
                     QStringLiteral("2024/02\n受入金額　30,000円\n払出金額　7,300円"));
            // A click there acts as a double-click on February in the monthly table.
            QTest::mouseClick(chart, Qt::LeftButton, {}, at);
            QCOMPARE(form().findChild<QTabWidget*>(QStringLiteral("PageControl1"))->currentIndex(),
                     0);
            QCOMPARE(tickedIds(form().detailTable()), QStringLiteral("456"));
        }
        clickTab(form(), "PageControl1", 3);
        QTest::qWait(50);
        // Over the balance in the middle of 2024/02/12, after the row of the 10th.
        {
            ui::BalanceChart* chart = charts()->balanceChart();
            // Noon of 2024/02/12 falls after the row of the 10th and before the row of the 15th,
            // so the tip shows the balance of the 10th.
            const QPoint at =
                chart->toPixel(QPointF(qreal(QDate(2024, 2, 12).toJulianDay()) + 0.5, 100000))
                    .toPoint();
            QTest::mouseMove(chart, at);
            QTRY_COMPARE(QToolTip::text(), QStringLiteral("2024/02/10\n残高 319,000円"));
        }
    }

    void aClickOnAMonthActsLikeItsDoubleClick() {
        clickTab(form(), "PageControl1", 3);
        // Called directly, this takes the same path as the chart click in hoveringShowsTheValues.
        form().chartMonthClicked(QStringLiteral("2024/02"));
        QCOMPARE(form().findChild<QTabWidget*>(QStringLiteral("PageControl1"))->currentIndex(), 0);
        QCOMPARE(tickedIds(form().detailTable()), QStringLiteral("456"));
    }

    void chartsFollowTheThemeAndSaveAsPng() {
        clickTab(form(), "PageControl1", 3);
        auto* styles = form().findChild<QListWidget*>(QStringLiteral("ListBox1"));
        styles->setCurrentRow(1); // Windows11 Polar Dark
        QCoreApplication::processEvents();
        QVERIFY(charts()->darkTheme());
        const QString darkPath = m_dir->filePath(QStringLiteral("dark.png"));
        // Saved while the dark style is active, to compare its background with the light image
        // below.
        QVERIFY(charts()->savePng(darkPath));
        styles->setCurrentRow(0);
        QCoreApplication::processEvents();
        QVERIFY(!charts()->darkTheme());
        const QString path = m_dir->filePath(QStringLiteral("chart.png"));
        QVERIFY(charts()->savePng(path));
        const QImage image(path);
        QVERIFY(!image.isNull());
        // The page under a line that names the statement.
        QCOMPARE(image.width(), charts()->grab().width());
        QVERIFY(image.height() > charts()->grab().height());
        QCOMPARE(charts()->titleLine(),
                 QStringLiteral("2024.csv　お客さま口座番号：12345-67890123　"
                                "期間：2024/01/05～2024/03/20"));
        // The background follows the theme: dark under the dark style, light under the light.
        QVERIFY(QImage(darkPath).pixelColor(2, 2).lightness() < 128);
        QVERIFY(image.pixelColor(2, 2).lightness() >= 128);
        // A folder that does not exist makes savePng fail.
        QVERIFY(!charts()->savePng(m_dir->filePath(QStringLiteral("missing/chart.png"))));
    }

private:
    TCsvViewerForm& form() { return *m_window.form; }
    // An empty string if the page file cannot be opened. The file is closed on return.
    QString pageText() {
        QFile page(form().tempHtmlFileName1());
        return page.open(QIODevice::ReadOnly) ? QString::fromUtf8(page.readAll()) : QString();
    }
    // Looked up on each call, so these helpers work for whichever window init made.
    ui::FilterBar* bar() { return form().findChild<ui::FilterBar*>(); }
    ui::BreakdownPage* breakdown() { return form().findChild<ui::BreakdownPage*>(); }
    ui::ChartPage* charts() { return form().findChild<ui::ChartPage*>(); }

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<ScriptedPrompter> m_prompter;
    Window m_window;
};

int main(int argc, char** argv) {
    // Called before the application object exists.
    testing_ui::isolateUserFolders();
    // The tests run under ui::Application, not the plain application QTEST_MAIN would make.
    ui::Application app(argc, argv);
    FindTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "find_test.moc"
