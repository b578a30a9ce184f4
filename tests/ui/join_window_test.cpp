// Joining exports from the window: the files chosen, the report, the save dialog, and the
// joined statement loaded like any other.
#include "ui/Unit1.h"
#include "ui/application.h"
#include "ui/join_report_dialog.h"
#include "ui_test_support.h"

#include "shell/codec.h"
#include "statement/text.h"
#include "ui/qt_path.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTableView>
#include <QTest>
#include <QTimer>

#include <filesystem>
#include <fstream>
#include <functional>

using namespace testing_ui;

namespace {

// Builds the text of one export: a header block with a fixed 現在高 of "1,000", the given account and
// period, a 明細件数 line counted from records.size(), RecordHeaderLine, then each record, every line
// ending in CRLF. Because the count always matches the records, a test that needs a file whose
// count disagrees has to edit the text after this returns.
std::string download(const std::string& account, const std::string& range,
                     const std::vector<std::string>& records) {
    std::string text = "入出金明細\r\n現在高：,\"1,000\",円,\r\n出力日時：2024年06月01日 10時00分\r\n"
                       "お客さま口座番号：" + account + "\r\n照会対象：期間指定\r\n日付指定：" + range +
                       "\r\n明細件数：" + std::to_string(records.size()) + "\r\n" + RecordHeaderLine + "\r\n";
    for (const std::string& r : records)
        text += r + "\r\n";
    return text;
}

// Five records in date order, each with seven fields: date, ID, 受入額, 払出額, two detail fields and
// the balance after the row. The balances chain: 99,000 after paying 1,000, plus 200,000 gives
// 299,000, then 296,000 and 292,000; the April row pays 5,000 yet shows 280,000, where 292,000 −
// 5,000 would be 287,000, so a join of these rows meets a gap of −7,000 between February and
// April.
const std::vector<std::string> Rows = {
    "20240105,202401050000001,,1000,カード,,99000",  "20240125,202401250000002,\"200,000\",,給与,ｶｲｼﾔ,299000",
    "20240203,202402030000003,,3000,料　金,ﾃﾞﾝｷ,296000", "20240210,202402100000004,,4000,カード,,292000",
    "20240405,202404050000005,,5000,カード,,280000",
};

// The report's lines and its line under them, as the join showed them.
struct Report {
    // lines holds the report prompt's text; summary holds its details, the short line the join
    // shows under the list.
    QString lines, summary;
};
// Walks the recorded prompts from the newest back, so with several reports the latest one wins;
// with none it returns an empty Report, and the comparisons that follow fail on the text rather
// than crash.
Report lastReport(const ScriptedPrompter& prompter) {
    for (auto it = prompter.prompts.rbegin(); it != prompter.prompts.rend(); ++it)
        if (it->kind == Prompt::Report)
            return {it->text, it->details};
    return {};
}

} // namespace

// Qt Test calls init before each private slot and cleanup after it, so every test starts with its
// own folder, prompter and window.
class JoinWindowTest : public QObject {
    Q_OBJECT

private slots:
    void init() {
        // Assigning a new QTemporaryDir destroys the previous one, which removes the last test's
        // folder with it.
        m_dir = std::make_unique<QTemporaryDir>();
        m_prompter = std::make_unique<ScriptedPrompter>();
        m_window = makeWindow();
    }
    // The window is dropped before the prompter, the reverse of the order init made them in; the
    // folder stays until the next init replaces it or the test object goes.
    void cleanup() {
        m_window = {};
        m_prompter.reset();
    }

    // The three picks overlap: a holds rows 0–3, b repeats rows 2 and 3, c holds row 4 alone, so 4
    // + 2 + 1 = 7 rows are read and two duplicates leave five. March lies between b's end and c's
    // start, in no file's period, and the report, the header and the monthly table each show it.
    void joinsSavesAndLoadsTheHistory() {
        // The downloads in a folder of their own; the book is proposed in the folder above.
        QVERIFY(QDir(m_dir->path()).mkdir(QStringLiteral("downloads")));
        const QTemporaryDir& dir = *m_dir;
        // Writes a statement under downloads/ in the test folder and returns its path, so the save
        // dialog can be checked to start one folder higher.
        auto put = [&](const char* name, const std::string& text) {
            return writeStatement(dir, QStringLiteral("downloads/") + QString::fromLatin1(name),
                                  text);
        };
        const QString a = put("a.csv", download("10000-1", "2024年01月01日～2024年02月10日",
                                                {Rows[0], Rows[1], Rows[2], Rows[3]}));
        const QString b =
            put("b.csv", download("10000-1", "2024年02月01日～2024年02月29日", {Rows[2], Rows[3]}));
        const QString c =
            put("c.csv", download("10000-1", "2024年04月01日～2024年04月30日", {Rows[4]}));
        // Picked in the order c, a, b, yet the report below lists a, b, c: the join orders the
        // files by period, not by the order chosen.
        m_prompter->openManyAnswer = {c, a, b};
        const QString target = m_dir->filePath("joined.csv");
        // With the save answer set, the click runs the picker, the report (answered to go on), the
        // save dialog, the write and the load, all before it returns.
        m_prompter->saveAnswer = target;
        QTest::mouseClick(m_window->findChild<QPushButton*>("btnJoinCsv1"), Qt::LeftButton);

        const Report report = lastReport(*m_prompter);
        const QString caption = report.summary;
        // The gap line: the last February balance is 292,000 and the April row, a payment of
        // 5,000, shows 280,000; 292,000 − 5,000 = 287,000, and 280,000 − 287,000 gives the −7,000
        // shown.
        QCOMPARE(report.lines.split(u'\n'),
                 QStringList({"a.csv: 2024/01/01～2024/02/10、4件（新しい明細 2件）",
                              "b.csv: 2024/02/01～2024/02/29、2件（新しい明細 2件）",
                              "c.csv: 2024/04/01～2024/04/30、1件（新しい明細 1件）",
                              "2024/02/10（残高 292,000円）と 2024/04/05（残高 280,000円）の間に明細の抜けがあります（差額 -7,000円）",
                              "2024/03/01～2024/03/31 はどのファイルの期間にも入っていません",
                              "つないだ明細: 5件、2024/01/01～2024/02/29、2024/04/01～2024/04/30（重複 2件）"}));
        // The summary counts files picked and rows kept: three files, 7 rows read less 2
        // duplicates.
        QCOMPARE(caption, QStringLiteral("3 ファイル → 5 件"));
        // The proposed name spans the earliest period start (2024/01/01, from a) to the latest end
        // (2024/04/30, from c), the uncovered March included.
        QCOMPARE(m_prompter->lastProposedName, QStringLiteral("ゆうちょ明細_20240101-20240430.csv"));
        QCOMPARE(m_prompter->lastSaveFolder, QDir::toNativeSeparators(m_dir->path()));
        // No message box came up, so no step of the join failed.
        QVERIFY(m_prompter->messages().isEmpty());
        // After saving, the window shows the joined file as its statement, with all five rows.
        QCOMPARE(m_window->csvFileName1(), target);
        QCOMPARE(m_window->detailTable().rowCount(), std::size_t(5));
        // The header names the periods the rows cover, March left out.
        QCOMPARE(cellText(table(*m_window.form, 0), 0, 4),
                 QStringLiteral("2024年01月01日～2024年02月29日、2024年04月01日～2024年04月30日"));
        // March is missing, and the balance shows it: a row of its own, left out of the average.
        QTableView* monthly = table(*m_window.form, 2);
        // Each entry joins the month (column 0) with its incoming count (column 1). Only row 1,
        // the salary of 25 January, is incoming, so January counts 1 and the other months 0; the
        // total is 1 and the average 1/3 shows as 0. Both count three months, not four, since
        // March has no rows.
        QStringList months;
        for (int r = 0; r < monthly->model()->rowCount(); ++r)
            months.append(cellText(monthly, r, 0) + u' ' + cellText(monthly, r, 1));
        QCOMPARE(months, (QStringList{"2024/01 1", "2024/02 0", "2024/03 （明細なし）", "2024/04 0",
                                      "合計 (3か月) 1", "平均 (3か月) 0"}));
        // Row 5 is the average row; its tooltip names the three months it divides by.
        QVERIFY(monthly->model()
                    ->index(5, 0)
                    .data(Qt::ToolTipRole)
                    .toString()
                    .contains(QStringLiteral("3 か月の平均")));
        // March's cell carries a foreground colour of its own, while February's, an ordinary month
        // with a zero count, has none.
        QVERIFY(monthly->model()->index(2, 1).data(Qt::ForegroundRole).isValid());
        QVERIFY(!monthly->model()->index(1, 1).data(Qt::ForegroundRole).isValid());
        // The joined book reads as any statement opened fresh does.
        QCOMPARE(headerCaption(table(*m_window.form, 1), 2), QStringLiteral("受入額"));
        QCOMPARE(headerCaption(table(*m_window.form, 1), 3), QStringLiteral("払出額"));
        // The title names the saved file, as after opening one.
        QCOMPARE(m_window->windowTitle(), QStringLiteral("joined.csv — ミナモリ"));
    }

    // 「中止」 on the report ends the join: no save dialog, nothing written, the statement on
    // screen stays.
    void stoppingAtTheReportWritesNothing() {
        // A statement is loaded first so that stopping has something on screen to keep.
        const QString shown = writeStatement(
            *m_dir, "shown.csv", download("10000-1", "2024年01月01日～2024年01月31日", {Rows[0]}));
        m_window->LoadCsvFile(shown);
        const QString a = writeStatement(*m_dir, "a.csv",
                                         download("10000-1", "2024年01月01日～2024年02月10日",
                                                  {Rows[0], Rows[1], Rows[2], Rows[3]}));
        m_prompter->openManyAnswer = {a};
        // reportAnswers scripts the report's answer; false stands for 中止.
        m_prompter->reportAnswers = {false};
        m_prompter->saveAnswer = m_dir->filePath("joined.csv");
        QTest::mouseClick(m_window->findChild<QPushButton*>("btnJoinCsv1"), Qt::LeftButton);
        QCOMPARE(m_prompter->prompts.size(), std::size_t(2)); // the open dialog and the report
        QCOMPARE(m_prompter->prompts.back().kind, Prompt::Report);
        // The save answer is set, so the missing file shows the flow ended at the report, before
        // the save dialog.
        QVERIFY(!QFile::exists(m_dir->filePath("joined.csv")));
        QCOMPARE(m_window->csvFileName1(), shown);
        QCOMPARE(m_window->detailTable().rowCount(), std::size_t(1));
    }

    // The picker opens beside the statement on screen; with none, where a file was last chosen.
    void thePickerOpensBesideTheStatementShown() {
        // The statement lives in books/, so the expected folder differs from the test folder
        // itself.
        QVERIFY(QDir(m_dir->path()).mkpath(QStringLiteral("books")));
        const QString shown =
            writeStatement(*m_dir, "books/shown.csv",
                           download("10000-1", "2024年01月01日～2024年01月31日", {Rows[0]}));
        m_window->LoadCsvFile(shown);
        // No openManyAnswer is set, so the picker returns nothing; only its starting folder,
        // recorded as the prompt's text, is checked.
        QTest::mouseClick(m_window->findChild<QPushButton*>("btnJoinCsv1"), Qt::LeftButton);
        QCOMPARE(m_prompter->prompts.back().kind, Prompt::OpenDialog);
        QCOMPARE(m_prompter->prompts.back().text,
                 QDir::toNativeSeparators(m_dir->filePath("books")));

        // A second window reports to the same prompter, so its prompts are read from m_prompter
        // too.
        Window fresh = makeWindow();
        // Opening shown.csv through the ordinary open button records books/ as the folder a file
        // was last chosen in; the answers are cleared afterwards so later dialogs get none.
        m_prompter->openAnswers = {shown};
        QTest::mouseClick(fresh->findChild<QPushButton*>("btnOpenFile1"), Qt::LeftButton);
        m_prompter->openAnswers.clear();
        // A file that fails to load leaves no statement on screen; the last folder is used.
        const QString bad = writeStatement(
            *m_dir, "bad.csv",
            download("10000-1", "2024年01月01日～2024年01月31日", {"2024013X,1,,1,x,,1"}));
        // The record's date 2024013X is not a date, so the load fails and leaves no statement; the
        // join's picker then falls back to books/.
        fresh->LoadCsvFile(bad);
        QVERIFY(!fresh->document()->hasStatement());
        QTest::mouseClick(fresh->findChild<QPushButton*>("btnJoinCsv1"), Qt::LeftButton);
        QCOMPARE(m_prompter->prompts.back().kind, Prompt::OpenDialog);
        QCOMPARE(m_prompter->prompts.back().text,
                 QDir::toNativeSeparators(m_dir->filePath("books")));
    }

    // The report's dialog: two answers, and as large as its few lines need, without scroll bars.
    void theReportOffersToSaveOrStopAndFitsItsLines() {
        // Six short lines; the width check below measures the fourth, the one about the period no
        // file covers.
        const QString lines =
            QStringLiteral("a.csv: 2024/01/01～2024/02/10、4件（新しい明細 4件）\nb.csv: "
                           "2024/02/01～2024/02/29、2件\n"
                           "c.csv: 2024/04/01～2024/04/30、1件\n2024/03/01～2024/03/31 "
                           "はどのファイルの期間にも入っていません\n"
                           "つないだ明細: 5件\n（重複 2件）");
        // Each pass builds a fresh dialog and ends it with one of its two buttons.
        for (const bool proceed : {true, false}) {
            ui::JoinReportDialog dialog(m_window.form.get(), lines,
                                        QStringLiteral("3 ファイル → 5 件"));
            QCOMPARE(dialog.proceedButton()->text(), QStringLiteral("保存へ進む"));
            QCOMPARE(dialog.stopButton()->text(), QStringLiteral("中止"));
            QVERIFY(dialog.proceedButton()->isDefault());
            QCOMPARE(dialog.windowTitle(), QStringLiteral("明細をつなぐ"));
            QCOMPARE(dialog.summaryLine()->text(), QStringLiteral("3 ファイル → 5 件"));
            bool horizontalBar = true, verticalBar = true;
            int width = 0;
            // A zero-delay timer fires only once exec's loop is running with the dialog shown, so
            // the scroll bars and width read here are those laid out for the user; the click then
            // ends exec with the matching result.
            QTimer::singleShot(0, &dialog, [&] {
                horizontalBar = dialog.reportText()->horizontalScrollBar()->isVisible();
                verticalBar = dialog.reportText()->verticalScrollBar()->isVisible();
                width = dialog.width();
                QTest::mouseClick(proceed ? dialog.proceedButton() : dialog.stopButton(),
                                  Qt::LeftButton);
            });
            // exec returns what the clicked button chose: Accepted for 保存へ進む, Rejected for 中止.
            QCOMPARE(dialog.exec(), proceed ? int(QDialog::Accepted) : int(QDialog::Rejected));
            QVERIFY(!horizontalBar);
            QVERIFY(!verticalBar);
            // Not much more than the lines need either.
            QVERIFY(width < dialog.screen()->availableGeometry().width() * 4 / 5);
            QVERIFY(width >=
                    dialog.reportText()->fontMetrics().horizontalAdvance(lines.split(u'\n')[3]));
        }
    }

#ifndef _WIN32
    // Exports unpacked from a Japanese Windows zip: names in code page 932, in a folder named so
    // too, and a name that is no text at all. (Names on Windows are UTF-16 and always text.)
    void joinsFilesNamedInAnyBytesIntoAFileNamedSo() {
        namespace fs = std::filesystem;
        // The test folder's path as file-system bytes, joined with a folder name given as raw
        // bytes, so no step on the way decodes it.
        const fs::path folder = fs::path(QFile::encodeName(m_dir->path()).toStdString()) / "\x93\xFC\x97\xCD";
        fs::create_directory(folder);
        // Writes the statement as the bytes shell::encodeAnsi returns for the text, and returns
        // the window's QString path for the raw name, made through NativePath.
        auto put = [&](const std::string& name, const std::string& text) {
            std::ofstream(folder / name, std::ios::binary) << shell::encodeAnsi(statement::fromUtf8(text));
            return ui::toQString(shell::NativePath::fromFilesystem(folder / name));
        };
        const QString a = put("\x96\xBE\x8D\xD7 1.csv",
                              download("10000-1", "2024年01月01日～2024年02月10日", {Rows[0], Rows[1], Rows[2], Rows[3]}));
        const QString b = put("\xFF\xFE.csv", download("10000-1", "2024年04月01日～2024年04月30日", {Rows[4]}));
        m_prompter->openManyAnswer = {a, b};
        const std::string output = "\x8C\x8B\x8D\x87.csv";
        // The output name is raw bytes too, answered through the same conversion as the inputs.
        m_prompter->saveAnswer = ui::toQString(shell::NativePath::fromFilesystem(folder / output));
        QTest::mouseClick(m_window->findChild<QPushButton*>("btnJoinCsv1"), Qt::LeftButton);
        const QString report = lastReport(*m_prompter).lines;

        QVERIFY2(m_prompter->messages().isEmpty(), qPrintable(m_prompter->messages().join(u'|')));
        // Where a name's bytes are not text the report shows U+FFFD marks, yet the join goes on:
        // no message box, and each line still begins with its file's name.
        QVERIFY2(report.startsWith(QStringLiteral("\uFFFD\uFFFD\uFFFD\uFFFD 1.csv: ")), qPrintable(report));
        QVERIFY2(report.contains(QStringLiteral("\n\uFFFD\uFFFD.csv: ")), qPrintable(report));
        // The book is proposed above the folder of the downloads.
        QCOMPARE(m_prompter->lastSaveFolder, QDir::toNativeSeparators(m_dir->path()));
        // The book is written at the raw name the save dialog answered with, beside the downloads.
        QVERIFY(fs::is_regular_file(folder / output));
        QCOMPARE(m_window->csvFileName1(), m_prompter->saveAnswer);
        QCOMPARE(m_window->detailTable().rowCount(), std::size_t(5));
        // The status bar shows the book's name with the same marks.
        QCOMPARE(statusFileName(*m_window.form), QStringLiteral("\uFFFD\uFFFD\uFFFD\uFFFD.csv"));
        // Qt cannot name these files to remove them.
        fs::remove_all(folder);
    }
#endif

    // The accounts differ (10000-1 against 20000-2), so the join stops before the report: the only
    // prompts are the picker and one message, naming the second file against the first.
    void refusesAnotherAccountAndSavesNothing() {
        const QString a = writeStatement(*m_dir, "mine.csv", download("10000-1", "2024年01月01日～2024年01月31日", {Rows[0]}));
        const QString b = writeStatement(*m_dir, "theirs.csv", download("20000-2", "2024年02月01日～2024年02月29日", {Rows[2]}));
        m_prompter->openManyAnswer = {a, b};
        m_prompter->saveAnswer = m_dir->filePath("joined.csv");
        QTest::mouseClick(m_window->findChild<QPushButton*>("btnJoinCsv1"), Qt::LeftButton);
        QCOMPARE(m_prompter->messages(),
                 QStringList{"明細をつなげません\n口座番号の違う明細はつなげません: theirs.csv（20000-2）は "
                             "mine.csv（10000-1）と別の口座です"});
        QCOMPARE(m_prompter->prompts.size(), std::size_t(2)); // the open dialog and the message
        QVERIFY(!QFile::exists(m_dir->filePath("joined.csv")));
        // Nothing was loaded before, so the detail table stays empty.
        QCOMPARE(m_window->detailTable().rowCount(), std::size_t(0));
    }

    void refusesADayToldTwoWaysNamingIt() {
        const QString a = writeStatement(*m_dir, "a.csv", download("10000-1", "2024年01月01日～2024年02月10日", {Rows[0], Rows[1], Rows[2], Rows[3]}));
        std::string changed = Rows[2];
        // The copy of row 2 changes its 払出額 from 3,000 to 3,500: ",3000," is six characters,
        // replaced in place.
        changed.replace(changed.find(",3000,"), 6, ",3500,");
        const QString b = writeStatement(*m_dir, "b.csv", download("10000-1", "2024年02月01日～2024年02月29日", {changed, Rows[3]}));
        m_prompter->openManyAnswer = {a, b};
        m_prompter->saveAnswer = m_dir->filePath("joined.csv");
        QTest::mouseClick(m_window->findChild<QPushButton*>("btnJoinCsv1"), Qt::LeftButton);
        // The same date holds a different row in each file, so the join refuses and names the date
        // and both files, with one row of that date in each.
        QCOMPARE(m_prompter->messages(),
                 QStringList{"明細をつなげません\n2024/02/03 の明細が a.csv と b.csv で違います（a.csv 1件、b.csv 1件）"});
        QVERIFY(!QFile::exists(m_dir->filePath("joined.csv")));
    }

    // As a user meets it: a download cut short opens with its rows and a warning; joined with
    // the full download it gives one whole statement, which opens without one.
    void aDownloadCutShortIsCompletedByTheFullOne() {
        // One period for both files, so the cut file and the full one cover the same days.
        const std::string range = "2024年01月01日～2024年02月10日";
        std::string cutText = download("10000-1", range, {Rows[0], Rows[1]});
        // download counts the two records as 2, so the header is edited afterwards to claim 4,
        // making the file look cut short.
        cutText.replace(cutText.find("明細件数：2"), std::string("明細件数：2").size(),
                        "明細件数：4");
        const QString cut = writeStatement(*m_dir, "cut.csv", cutText);
        const QString full = writeStatement(
            *m_dir, "full.csv", download("10000-1", range, {Rows[0], Rows[1], Rows[2], Rows[3]}));
        // Loaded alone, the cut file shows its two rows and the warning.
        m_window->LoadCsvFile(cut);
        auto* warning = m_window->findChild<QWidget*>(QStringLiteral("StatementWarning"));
        QVERIFY(warning && warning->isVisible());
        QCOMPARE(m_window->detailTable().rowCount(), std::size_t(2));

        m_prompter->openManyAnswer = {cut, full};
        m_prompter->saveAnswer = m_dir->filePath("joined.csv");
        QTest::mouseClick(m_window->findChild<QPushButton*>("btnJoinCsv1"), Qt::LeftButton);
        // Each report prompt replaces the one before, its text and details joined by a line break,
        // so one contains() covers both parts.
        QString report;
        for (const Prompt& prompt : m_prompter->prompts)
            if (prompt.kind == Prompt::Report)
                report = prompt.text + u'\n' + prompt.details;
        QVERIFY2(report.contains(
                     QStringLiteral("cut.csv: 明細が 2 件しかありません（明細件数は 4 件）。")),
                 qPrintable(report));
        // Rows 0 and 1 appear in both files: 2 + 4 read, 2 duplicates, 4 kept.
        QVERIFY2(report.contains(
                     QStringLiteral("つないだ明細: 4件、2024/01/01～2024/02/10（重複 2件）")),
                 qPrintable(report));
        QVERIFY(m_prompter->messages().isEmpty());
        QCOMPARE(m_window->csvFileName1(), m_dir->filePath("joined.csv"));
        QCOMPARE(m_window->detailTable().rowCount(), std::size_t(4));
        // The joined book's count agrees with its rows, so the warning hides.
        QVERIFY(!warning->isVisible());
        // The header's balance is 292,000円, the last row's balance, not the 1,000 both files'
        // headers state.
        QCOMPARE(cellText(table(*m_window.form, 0), 0, 0), QStringLiteral("292,000円"));
    }

    // An empty save answer stands for a cancelled save dialog: the statement already on screen
    // stays and no message comes up.
    void cancellingTheSaveKeepsTheStatementShown() {
        const QString a = writeStatement(*m_dir, "a.csv", download("10000-1", "2024年01月01日～2024年01月31日", {Rows[0]}));
        m_window->LoadCsvFile(a);
        m_prompter->openManyAnswer = {a};
        m_prompter->saveAnswer.clear();
        QTest::mouseClick(m_window->findChild<QPushButton*>("btnJoinCsv1"), Qt::LeftButton);
        QCOMPARE(m_window->csvFileName1(), a);
        QCOMPARE(m_window->detailTable().rowCount(), std::size_t(1));
        QVERIFY(m_prompter->messages().isEmpty());
    }

private:
    // Remade by every init; the window and prompter are made there too and released by cleanup.
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<ScriptedPrompter> m_prompter;
    Window m_window;
};

// User folders are isolated before the application object exists; QTest::qExec then runs each
// private slot with init and cleanup around it.
int main(int argc, char** argv) {
    isolateUserFolders();
    ui::Application app(argc, argv);
    JoinWindowTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "join_window_test.moc"
