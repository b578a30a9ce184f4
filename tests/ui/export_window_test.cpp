// Exporting from the window: the button and the menu entry, the rows asked for when a filter
// is on, the file types of the save dialog, and the status bar's line.
#include "ui/Unit1.h"
#include "ui/application.h"
#include "ui/filter_bar.h"
#include "ui_test_support.h"

#include "shell/codec.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

using namespace testing_ui;

class ExportWindowTest : public QObject {
    Q_OBJECT

private slots:
    void init() {
        m_dir = std::make_unique<QTemporaryDir>();
        m_prompter = std::make_unique<ScriptedPrompter>();
        m_window = makeWindow();
    }
    void cleanup() {
        m_window = {};
        m_prompter.reset();
    }

    void writesEachTypeWithTheProposedNames() {
        QPushButton* button = m_window->findChild<QPushButton*>("btnExport1");
        // Before any statement is loaded the export button is disabled; it becomes enabled only
        // once LoadCsvFile has read one.
        QVERIFY(!button->isEnabled());
        // The statement's base name 明細 is what the proposed output names below are built from,
        // such as 明細_freee.csv and 明細.ofx.
        const QString statement = writeStatement(*m_dir, "明細.csv", fiveRecordStatement());
        m_window->LoadCsvFile(statement);
        QVERIFY(button->isEnabled());

        // One row per save type. The type is the index into the save dialog's filter list, in the
        // same order as lastFilters below. The row prefix is chosen so that it occurs once per
        // record and nowhere else. For example, "\r\n2024/" matches the line break before each of
        // the five data rows, while the header line starts the file with no line break before it.
        struct Case {
            int type;
            const char* name;
            QByteArray start; // the file's first bytes
            const char* row;  // how each of the five rows begins
            const char* label; // in the status bar
        } cases[] = {
            {0, "b.csv",
             "\xEF\xBB\xBF"
             "日付,入金,出金,残高,摘要,詳細１,詳細２,入出金明細ID\r\n2024/04/05,50000,,150000,",
             "\r\n2024/", "CSV・UTF-8"},
            {1, "a.csv",
             shell::encodeAnsi(
                 u"日付,入金,出金,残高,摘要,詳細１,詳細２,入出金明細ID\r\n"
                 u"2024/04/05,50000,,150000,振込 ミナモリ,振込,ミナモリ,202404050000001\r\n")
                 .c_str(),
             "\r\n2024/", "CSV・シフトJIS"},
            // The account's 勘定科目 as the user gives it.
            {2, "d.txt",
             shell::encodeAnsi(
                 u"2000,,,2024/04/05,ゆうちょ,,,,50000,,未確定勘定,,,,50000,,ミナモリ "
                 u"振込,,,0,,,0,0,no\r\n")
                 .c_str(),
             "2000,,,2024/", "弥生会計"},
            {3, "e.csv",
             "date;payment;number;payee;memo;amount;category;tags\r\n2024-04-05;0;;ミナモリ;振込 "
             "ミナモリ;50000;;\r\n",
             "\r\n2024-", "HomeBank"},
            {4, "c.ofx", "OFXHEADER:100\r\nDATA:OFXSGML\r\n", "<STMTTRN>", "OFX"},
        };
        // Only the 弥生会計 case asks for an account, and ゆうちょ is what its expected bytes contain, in
        // the field after the date.
        m_prompter->textAnswers = {QStringLiteral("ゆうちょ")};
        for (const Case& c : cases) {
            // The scripted save dialog hands back this path and type on the next click, as if the
            // user had picked them.
            m_prompter->saveAnswer = m_dir->filePath(c.name);
            m_prompter->saveTypeAnswer = c.type;
            QTest::mouseClick(button, Qt::LeftButton);
            QFile file(m_dir->filePath(c.name));
            QVERIFY2(file.open(QIODevice::ReadOnly), c.name);
            const QByteArray bytes = file.readAll();
            QVERIFY2(bytes.startsWith(c.start), bytes.left(200).constData());
            // Five matches, one for each record of fiveRecordStatement.
            QCOMPARE(bytes.count(c.row), 5);
            QCOMPARE(statusFileName(*m_window.form),
                     QStringLiteral("5 件を書き出しました: %1 (%2)")
                         .arg(QString::fromUtf8(c.name), QString::fromUtf8(c.label)));
        }
        // The account prompt offered 普通預金, because no account had been given before the 弥生 case.
        QCOMPARE(m_prompter->lastProposedText, QStringLiteral("普通預金"));
        QCOMPARE(m_prompter->lastSaveFolder, QDir::toNativeSeparators(m_dir->path()));
        // Both CSV types propose 明細_freee.csv. OFX keeps the statement's bare base name.
        QCOMPARE(m_prompter->lastProposedNames,
                 (QStringList{"明細_freee.csv", "明細_freee.csv", "明細_yayoi.txt",
                              "明細_homebank.csv", "明細.ofx"}));
        QCOMPARE(m_prompter->lastFilters,
                 (QStringList{"会計ソフト用 CSV（UTF-8） (*.csv)", "同（シフトJIS） (*.csv)",
                              "弥生会計（仕訳） (*.txt)", "HomeBank (*.csv)", "OFX (*.ofx)"}));
        // The dialog opens on the type chosen last.
        QCOMPARE(m_prompter->lastShownType, 3);
        // 弥生 again: the account given last is proposed; no account, nothing written.
        m_prompter->textAnswers = {QString()};
        m_prompter->saveAnswer = m_dir->filePath("f.txt");
        m_prompter->saveTypeAnswer = 2;
        QTest::mouseClick(button, Qt::LeftButton);
        // The account proposed this time is ゆうちょ, the one answered in the loop, not 普通預金.
        QCOMPARE(m_prompter->lastProposedText, QStringLiteral("ゆうちょ"));
        QVERIFY(!QFile::exists(m_dir->filePath("f.txt")));
        QVERIFY(m_prompter->messages().isEmpty());

        // Never over the statement itself; what is there stays.
        QFile input(statement);
        QVERIFY(input.open(QIODevice::ReadOnly));
        const QByteArray before = input.readAll();
        input.close();
        m_prompter->saveAnswer = statement;
        // Type 1 writes a .csv like the statement, so only the path decides that this export is
        // refused.
        m_prompter->saveTypeAnswer = 1;
        QTest::mouseClick(button, Qt::LeftButton);
        QCOMPARE(m_prompter->messages(),
                 QStringList{"書き出せません\n明細.csv\n表示中の明細のファイルには書き込めません"});
        QVERIFY(input.open(QIODevice::ReadOnly));
        QCOMPARE(input.readAll(), before);

        // A folder in the file's place: the message says so.
        QVERIFY(QDir(m_dir->path()).mkdir(QStringLiteral("taken.csv")));
        // The type stays 1 from the previous attempt, because saveTypeAnswer is not reset here.
        m_prompter->saveAnswer = m_dir->filePath(QStringLiteral("taken.csv"));
        QTest::mouseClick(button, Qt::LeftButton);
        // The prompter's messages accumulate: the refusal of the statement path is still the first
        // one, so only the last message is checked.
        QCOMPARE(
            m_prompter->messages().last(),
            QStringLiteral(
                "書き出せません\ntaken."
                "csv\nファイルに書き込めません\n同じ名前のフォルダーがあるので書き込めません"));
        // The failed write leaves the folder standing as a folder.
        QVERIFY(QFileInfo(m_dir->filePath(QStringLiteral("taken.csv"))).isDir());
    }

    // Each answer is the button returned to the shown-or-all question. Yes writes the 2 shown
    // rows, No writes all 5, and Cancel writes nothing.
    void asksForShownOrAllRowsWhileFiltered_data() {
        QTest::addColumn<int>("answer");
        QTest::addColumn<int>("rows"); // written; -1: nothing written
        QTest::newRow("shown rows") << int(QMessageBox::Yes) << 2;
        QTest::newRow("all rows") << int(QMessageBox::No) << 5;
        QTest::newRow("cancelled") << int(QMessageBox::Cancel) << -1;
    }
    void asksForShownOrAllRowsWhileFiltered() {
        QFETCH(int, answer);
        QFETCH(int, rows);
        m_window->LoadCsvFile(writeStatement(*m_dir, "five.csv", fiveRecordStatement()));
        // Newest first on screen: the export keeps the statement's own order.
        m_window->ListView1ColumnClick(0);
        if (!cellText(table(*m_window.form, 1), 0, 0).startsWith(QStringLiteral("2024/05/15")))
            m_window->ListView1ColumnClick(0);
        QVERIFY(cellText(table(*m_window.form, 1), 0, 0).startsWith(QStringLiteral("2024/05/15")));
        auto* filter = m_window->findChild<ui::FilterBar*>();
        // The half-width ﾐﾅﾓﾘ matches 2 of the 5 records, so the question names 2 and 5.
        filter->searchField()->setText(QStringLiteral("ﾐﾅﾓﾘ"));
        QVERIFY(filter->active());

        m_prompter->answers = {QMessageBox::StandardButton(answer)};
        m_prompter->saveAnswer = m_dir->filePath("out.csv");
        m_prompter->saveTypeAnswer = 0;
        // The menu entry goes through the same question and save dialog as the button.
        m_window->findChild<QAction*>("pmExport1")->trigger();
        QCOMPARE(m_prompter->texts().value(0),
                 QStringLiteral("絞込みで表示中の明細 2 件だけを書き出しますか？\n「いいえ」で全明細 5 件を書き出します。"));
        QFile file(m_dir->filePath("out.csv"));
        if (rows < 0) {
            QVERIFY(!file.exists());
            // Only the question was asked; after Cancel no save dialog appeared.
            QCOMPARE(m_prompter->prompts.size(), std::size_t(1)); // no save dialog
            return;
        }
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QList<QByteArray> lines = file.readAll().split('\n');
        // Splitting on '\n' yields the header line, the data rows, and one empty piece after the
        // final CR LF. For example, 2 rows give 4 pieces.
        QCOMPARE(lines.size(), rows + 2); // the header row, and after the last CR LF nothing
        // The first data row is the oldest, 2024/04/05, even though the screen shows newest first.
        QVERIFY(lines[1].startsWith("2024/04/05,50000"));
        QVERIFY(lines[rows].startsWith(rows == 2 ? "2024/05/03,50000" : "2024/05/15,50000"));
    }

    // The OFX of a statement cut short states the balance its last row reaches, as of that
    // row's day, not 現在高; a whole statement's states 現在高 at its output time.
    void theOfxLedgerBalanceIsWhatTheRowsReach_data() {
        QTest::addColumn<int>("rows");
        QTest::addColumn<QByteArray>("ledger");
        QTest::newRow("three of five")
            << 3 << QByteArray("<LEDGERBAL><BALAMT>146200<DTASOF>20240420</LEDGERBAL>");
        QTest::newRow("five of five")
            << 5
            << QByteArray("<LEDGERBAL><BALAMT>123456<DTASOF>20240601100000[+9:JST]</LEDGERBAL>");
    }
    void theOfxLedgerBalanceIsWhatTheRowsReach() {
        QFETCH(int, rows);
        QFETCH(QByteArray, ledger);
        // The statement is cut after `rows` records. Each find moves past the next CR LF: the
        // first step passes the record header line itself, and each later step passes one record.
        // For example, rows = 3 loops four times, keeping the header and three records.
        std::string text = fiveRecordStatement();
        std::size_t end = text.find(RecordHeaderLine);
        for (int r = 0; r <= rows; ++r)
            end = text.find("\r\n", end) + 2;
        m_window->LoadCsvFile(writeStatement(*m_dir, "cut.csv", text.substr(0, end)));
        // The chain's last row, whatever the table's order.
        m_window->ListView1ColumnClick(6);
        m_prompter->saveAnswer = m_dir->filePath("cut.ofx");
        m_prompter->saveTypeAnswer = 4; // OFX
        QTest::mouseClick(m_window->findChild<QPushButton*>("btnExport1"), Qt::LeftButton);
        QFile file(m_dir->filePath("cut.ofx"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        // One STMTTRN per kept record.
        QCOMPARE(bytes.count("<STMTTRN>"), rows);
        // On failure, the output from </BANKTRANLIST> on is printed, which is where LEDGERBAL is
        // expected.
        QVERIFY2(bytes.contains(ledger), bytes.mid(bytes.indexOf("</BANKTRANLIST>")).constData());
    }

private:
    // Created fresh in each init. Assigning a new one destroys the previous folder, and cleanup
    // leaves it until then.
    std::unique_ptr<QTemporaryDir> m_dir;
    // The scripted answers for every prompt, save dialog and message the window raises in a test,
    // and the record of what each was shown.
    std::unique_ptr<ScriptedPrompter> m_prompter;
    Window m_window;
};

// QTEST_MAIN supplies main here, unlike find_test, which builds a ui::Application itself.
QTEST_MAIN(ExportWindowTest)
#include "export_window_test.moc"
