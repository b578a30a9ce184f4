// The print view from the window: the page of the table in front, its icon file, the failures
// the user is told about, and the column chooser that decides which columns the page shows.
#include "printview/page_writer.h"
#include "shell/system_info.h"
#include "shell/zen_to_han.h"
#include "ui/Unit1.h"
#include "ui/Unit3.h"
#include "ui/application.h"
#include "ui_test_support.h"

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>

using namespace testing_ui;

namespace {

// Five transactions; the second carries full-width letters, digits and a full-width space.
std::string printStatement() {
    return header() +
           "20240405,202404050000001,\"50,000\",,振込,ミナモリ,\"150,000\"\r\n"
           "20240410,202404100000002,,\"1,500\",ＡＢＣ　カード,ＡＢＣ１２３,\"148,500\"\r\n"
           "20240420,202404200000003,,\"2,300\",振替,デンキ,\"146,200\"\r\n"
           "20240503,202405030000004,\"50,000\",,振込,ミナモリ,\"196,200\"\r\n"
           "20240515,202405150000005,\"50,000\",,給与,カイシャ,\"246,200\"\r\n";
}

// Another statement of three transactions in 2023.
std::string otherStatement() {
    return header() + "20230102,202301020000001,\"9,000\",,振込,ホシゾラ,\"19,000\"\r\n"
                      "20230203,202302030000002,,\"4,000\",カード,,\"15,000\"\r\n"
                      "20230304,202303040000003,,\"1,000\",振替,スイドウ,\"14,000\"\r\n";
}

// An unopenable or missing file reads as an empty array, so an absent file compares equal to an
// empty one. Tests that care whether a file exists ask QFileInfo instead.
QByteArray readFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// True only when the file opened, was truncated and took every byte. A folder or a vanished
// directory in the path makes it false.
bool writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
           file.write(bytes) == bytes.size();
}

// The page's lines without the byte-order mark and the CR LF ends.
QStringList pageLines(const QByteArray& bytes) {
    // Strips a leading UTF-8 byte-order mark before decoding, so the first line reads "<!DOCTYPE
    // html>" and not the mark plus the doctype.
    QString text = QString::fromUtf8(bytes.startsWith("\xEF\xBB\xBF") ? bytes.mid(3) : bytes);
    // Drops the final CR LF so split does not add an empty last element: "a\r\nb\r\n" gives ["a",
    // "b"], not ["a", "b", ""].
    if (text.endsWith(QStringLiteral("\r\n")))
        text.chop(2);
    return text.split(QStringLiteral("\r\n"));
}

// One table of the page: the lines of its header row and, per body row, the lines of its cells.
struct PageTable {
    // Each cell line of the header row, e.g. `<td align="center">取引日</td>`; empty when the row has
    // no cells.
    QStringList header;
    // One entry per `<tr>` in the body. An entry may be empty when no column is printed.
    QList<QStringList> rows;
};

// Relies on the writer's layout of one tag per line: the div line, `<table ...>`, `<thead>`,
// `<tr>`, the header cells, `</tr>`, `</thead>`, `<tbody>`, then `<tr>`…`</tr>` groups. The body
// loop stops at the first line that is not `<tr>`. A missing id gives an empty table, so a later
// QCOMPARE fails rather than the test crashing.
PageTable pageTable(const QStringList& lines, const QString& id) {
    PageTable t;
    qsizetype i = lines.indexOf(QStringLiteral("<div id=\"%1\">").arg(id));
    if (i < 0)
        return t;
    // From the div line this lands on the first header cell. With an empty header row it lands on
    // `</tr>` itself, and the header loop adds nothing.
    i += 4; // <table ...>, <thead>, <tr>
    while (i < lines.size() && lines[i] != QStringLiteral("</tr>"))
        t.header.append(lines[i++]);
    // Lands on the first body `<tr>`, or past `</tbody>` when there are no rows.
    i += 3; // </tr>, </thead>, <tbody>
    while (i < lines.size() && lines[i] == QStringLiteral("<tr>")) {
        QStringList cells;
        // Starts one past the row's `<tr>` and collects every line up to its `</tr>`. A row with
        // no cells yields an empty list.
        for (++i; i < lines.size() && lines[i] != QStringLiteral("</tr>"); ++i)
            cells.append(lines[i]);
        t.rows.append(cells);
        // Steps over the row's `</tr>` so the loop test sees the next `<tr>`.
        ++i;
    }
    return t;
}

// The exact cell line the page writer emits: td("right", "1,500") gives `<td
// align="right">1,500</td>`.
QString td(const QString& align, const QString& text) {
    return QStringLiteral("<td align=\"%1\">%2</td>").arg(align, text);
}

// Maps a model's TextAlignmentRole value to the page's align word. Horizontal centre wins over
// right. An unset value converts to 0 and reads as "left".
QString alignName(const QVariant& alignment) {
    const auto a = Qt::Alignment(alignment.toInt());
    if (a & Qt::AlignHCenter)
        return QStringLiteral("center");
    return a & Qt::AlignRight ? QStringLiteral("right") : QStringLiteral("left");
}

// "Generated yyyy/mm/dd hh:mm:ss By …" as the clock it names.
printview::DateTime generatedAt(const QStringList& lines, bool* found) {
    // Anchored at both ends of the date part, so the page's stamp must be zero-padded: "Generated
    // 2024/05/03 09:07:01 By …".
    const QRegularExpression re(
        QStringLiteral("^Generated (\\d{4})/(\\d{2})/(\\d{2}) (\\d{2}):(\\d{2}):(\\d{2}) By "));
    // A page of fewer than three lines is matched against an empty string. That match fails, so
    // *found turns false instead of the list being read out of range.
    const QRegularExpressionMatch m = lines.size() > 2 ? re.match(lines[2]) : re.match(QString());
    *found = m.hasMatch();
    // An absent capture converts to 0, so without a match every field is 0. Callers must check
    // *found first.
    auto n = [&m](int k) { return m.captured(k).toInt(); };
    // Fields in the regex's order: year, month, day, hour, minute, second.
    return {n(1), n(2), n(3), n(4), n(5), n(6)};
}

// Read as local time, the same clock QDateTime::currentDateTime uses for the bounds it is compared
// with.
QDateTime toQDateTime(const printview::DateTime& t) {
    return QDateTime(QDate(t.year, t.month, t.day), QTime(t.hour, t.minute, t.second));
}

// The stamp holds whole seconds only, so the lower bound is rounded down: 10:00:05.700 becomes
// 10:00:05. A page stamped in that same second then still counts as no earlier than the bound.
QDateTime wholeSecond(QDateTime t) {
    return t.addMSecs(-t.time().msec());
}

// The print writer and shell helpers take UTF-16 std strings, so Qt strings pass through here.
std::u16string u16(const QString& text) {
    return text.toStdU16String();
}

// Little-endian 32-bit read of the four bytes starting at `at`. The highest byte is taken first
// and shifted down: bytes 28 00 00 00 give 40.
std::uint32_t le32(const QByteArray& b, qsizetype at) {
    std::uint32_t v = 0;
    for (int k = 3; k >= 0; --k)
        v = v << 8 | std::uint8_t(b[at + k]);
    return v;
}

// A map of the files in a folder to their contents.
QMap<QString, QByteArray> folderContents(const QString& folder) {
    // Only plain and hidden files at the top level, keyed by name. Comparing two snapshots shows
    // whether anything was created, removed or rewritten there.
    QMap<QString, QByteArray> files;
    for (const QFileInfo& info : QDir(folder).entryInfoList(QDir::Files | QDir::Hidden))
        files.insert(info.fileName(), readFile(info.filePath()));
    return files;
}

} // namespace

// A QtTest fixture: each private slot is a test, the `_data` slots feed rows to the test of the
// same name, and init and cleanup run around every test and every data row. The window's temporary
// files, its page opener and its prompts are all redirected into objects this class owns, so a
// test can read them back.
class PrintViewTest : public QObject {
    Q_OBJECT

private slots:
    // The environment is set before the window is made, since the window picks its temporary page
    // and icon file names when it starts. Each test and data row gets fresh folders for
    // statements, temporary files and configuration.
    void init() {
        m_statements = std::make_unique<QTemporaryDir>();
        m_temp = std::make_unique<QTemporaryDir>();
        m_config = std::make_unique<QTemporaryDir>();
        // Temporary files the program makes land in m_temp, where tests read and break them.
        qputenv("TMPDIR", QFile::encodeName(m_temp->path()));
#ifdef _WIN32
        // Windows takes its temporary folder from TMP.
        m_savedTmp = qgetenv("TMP");
        qputenv("TMP", QDir::toNativeSeparators(m_temp->path()).toLocal8Bit());
#endif
        // Configuration read or written through the XDG config home lands in an empty folder per
        // test, so no choice from an earlier run carries in.
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_config->path()));
        m_prompter = std::make_unique<ScriptedPrompter>();
        // Clears the log of opened pages and resets the result the opener hands back, so each test
        // starts with no open recorded.
        m_opened.clear();
        m_openResult = {};

        m_window = makeWindow({}, false);
        // As the program does: the chooser is made right after the window.
        m_sizeAtChooserCreation = form().size();
        // Parented to the main form, so it is destroyed with the window and m_form3 is not deleted
        // here.
        m_form3 = new TForm3(m_window.form.get());
        form().setForm3(m_form3);
        // Replaces opening the page with a record of the target. It answers with m_openResult,
        // which lets a test make the open fail.
        form().setPageOpener([this](const std::u16string& target) {
            m_opened.append(QString::fromStdU16String(target));
            return m_openResult;
        });
        showAndExpose(form());
    }
    void cleanup() {
        // The window and prompter go first, before the environment and the folders the window's
        // files live in are taken away.
        m_window = {};
        m_prompter.reset();
        qunsetenv("TMPDIR");
#ifdef _WIN32
        // Restores the TMP value saved in init instead of unsetting it, since the system normally
        // sets TMP.
        qputenv("TMP", m_savedTmp);
#endif
        qunsetenv("XDG_CONFIG_HOME");
        m_temp.reset();
        m_config.reset();
        m_statements.reset();
    }

    // ---- the page ------------------------------------------------------------------------

    void pageOfTheTableInFront_data() {
        // Which inner page of PageControl1 is in front when printing; its print button is
        // btnPrintView1 or btnPrintView2.
        QTest::addColumn<int>("innerPage");    // 0 明細, 1 集計
        QTest::addColumn<int>("sortColumn");   // -1: not sorted
        QTest::addColumn<int>("headerClicks"); // 1 ascending, 2 descending
        QTest::addColumn<bool>("halfWidth");
        QTest::addColumn<bool>("centredTexts");
        QTest::addColumn<QString>("cellLine"); // a line the page must hold

        // Without half-width the full-width letters stay, but the expected line holds an ordinary
        // space where the statement has a full-width one.
        QTest::newRow("detail as loaded")
            << 0 << -1 << 0 << false << false << td("left", "ＡＢＣ カード");
        // Two clicks on the withdrawal column sort it descending; its amounts print right-aligned
        // as on screen.
        QTest::newRow("detail sorted descending, some rows ticked")
            << 0 << 2 << 2 << false << false << td("right", "1,500");
        // With half-width on, full-width letters and katakana in left-aligned text print in their
        // half-width forms.
        QTest::newRow("detail half-width")
            << 0 << -1 << 0 << true << false << td("left", "ABC ｶｰﾄﾞ");
        // Centred text alignment applies to the description cells as well, and one header click
        // sorts column 4 ascending.
        QTest::newRow("detail half-width, texts centred, sorted ascending")
            << 0 << 4 << 1 << true << true << td("center", "ABC123");
        // An empty amount in a month prints as "-", right-aligned.
        QTest::newRow("monthly as built") << 1 << -1 << 0 << false << false << td("right", "-");
        // The month-total text is centred, and ticking half-width leaves the monthly cells as they
        // were.
        QTest::newRow("monthly sorted ascending, half-width changes nothing")
            << 1 << 5 << 1 << true << false << td("center", "合計 (2)");
    }
    // The page must equal, byte for byte, what printview::pageBytes makes from the window's header
    // table and the table in front. The options are rebuilt from what the run knows, plus the time
    // read back from the page. Its tables must also match the views cell by cell.
    void pageOfTheTableInFront() {
        QFETCH(int, innerPage);
        QFETCH(int, sortColumn);
        QFETCH(int, headerClicks);
        QFETCH(bool, halfWidth);
        QFETCH(bool, centredTexts);
        QFETCH(QString, cellLine);
        TCsvViewerForm& f = form();
        f.LoadCsvFile(writeStatement(*m_statements, "print.csv", printStatement()));

        // The half-width box and alignment radio buttons are on page 0 of PageControl0, so the
        // test goes there to set them and back to page 1, where the tables are.
        if (halfWidth || centredTexts) {
            clickTab(f, "PageControl0", 0);
            if (halfWidth)
                QTest::mouseClick(child<QCheckBox>("cbZenToHan1"), Qt::LeftButton);
            if (centredTexts)
                QTest::mouseClick(child<QRadioButton>("rbalCenter1"), Qt::LeftButton);
            clickTab(f, "PageControl0", 1);
        }
        QCOMPARE(child<QCheckBox>("cbZenToHan1")->isChecked(), halfWidth);
        // Ticks are the user's working state and must not thin out the page.
        clickCheckBox(table(f, 1), 0);
        clickCheckBox(table(f, 1), 3);
        QCOMPARE(tickedRows(f).size(), 2);
        clickTab(f, "PageControl1", innerPage);
        // Table 0 is the header block, table 1 the detail and table 2 the monthly summary.
        QTableView* view = table(f, innerPage == 0 ? 1 : 2);
        // No clicks when sortColumn is -1; one click sorts ascending and a second sorts
        // descending.
        for (int k = 0; k < headerClicks; ++k)
            clickHeader(view, sortColumn);

        // The page's stamp must lie between the click's start, rounded down to a second, and its
        // end.
        const QDateTime before = wholeSecond(QDateTime::currentDateTime());
        QTest::mouseClick(child<QPushButton>(innerPage == 0 ? "btnPrintView1" : "btnPrintView2"),
                          Qt::LeftButton);
        const QDateTime after = QDateTime::currentDateTime();

        QVERIFY(m_prompter->prompts.empty());
        const QString page = f.tempHtmlFileName1();
        QVERIFY(!page.isEmpty());
        // Exactly one open, of the window's own temporary page path.
        QCOMPARE(m_opened, QStringList{page});
        const QByteArray bytes = readFile(page);
        // The page starts with a UTF-8 byte-order mark, then the doctype line ended by CR LF.
        QVERIFY(bytes.startsWith("\xEF\xBB\xBF<!DOCTYPE html>\r\n"));
        const QStringList lines = pageLines(bytes);

        // The whole page is the writer's page of the window's tables and the run's facts.
        bool found = false;
        const printview::DateTime made = generatedAt(lines, &found);
        // On failure the third line is printed, showing what stood where the stamp was expected.
        QVERIFY2(found, qPrintable(lines.value(2)));
        QVERIFY(toQDateTime(made) >= before && toQDateTime(made) <= after);
        printview::PageOptions options;
        options.halfWidth = halfWidth;
        options.zenToHan = shell::ZenToHan;
        // The stamp read back from the page is used, so the rebuilt page can match byte for byte
        // even though the second of writing is not known in advance.
        options.now = made;
        options.executableFileName =
            u16(QFileInfo(QCoreApplication::applicationFilePath()).fileName());
        options.statementFileName = u"print.csv";
        options.computerName = shell::computerName();
        options.userName = shell::userName();
        options.iconPath = u16(f.tempIconFileName1());
        // The page prints the table of the inner page in front, never both.
        const statement::Table& chosen = innerPage == 0 ? f.detailTable() : f.monthlyTable();
        QCOMPARE(bytes,
                 QByteArray::fromStdString(printview::pageBytes(f.headerTable(), chosen, options)));

        // And it shows what the screen shows: the header block whole, then the chosen table's
        // captions with the sort marker and its rows in the order on screen.
        QTableView* headerView = table(f, 0);
        // The header block prints as one row with every cell centred and untouched by half-width,
        // captions and values as the view shows them.
        const PageTable block = pageTable(lines, QStringLiteral("table1"));
        QStringList blockHeader;
        QStringList blockRow;
        for (int c = 0; c < headerView->model()->columnCount(); ++c) {
            blockHeader.append(td("center", headerCaption(headerView, c)));
            blockRow.append(td("center", cellText(headerView, 0, c)));
        }
        QCOMPARE(block.header, blockHeader);
        QCOMPARE(block.rows, QList<QStringList>{blockRow});

        const PageTable shown = pageTable(lines, QStringLiteral("table2"));
        QStringList captions;
        for (int c = 0; c < view->model()->columnCount(); ++c) {
            // "^ " marks an ascending sort and "v " a descending one, on the sorted column's
            // caption only. Column 2 after two clicks prints "v " plus its caption.
            const QString marker = c != sortColumn     ? QString()
                                   : headerClicks == 1 ? QStringLiteral("^ ")
                                                       : QStringLiteral("v ");
            captions.append(td("center", marker + headerCaption(view, c)));
        }
        QCOMPARE(shown.header, captions);
        QList<QStringList> rows;
        for (int r = 0; r < view->model()->rowCount(); ++r) {
            // The first column is always centred and its text kept as shown.
            QStringList cells{td("center", cellText(view, r, 0))};
            for (int c = 1; c < view->model()->columnCount(); ++c) {
                const QString align =
                    alignName(view->model()->index(r, c).data(Qt::TextAlignmentRole));
                QString text = cellText(view, r, c);
                // Half-width only touches cells not aligned right. Amounts and balances keep their
                // text.
                if (halfWidth && align != QStringLiteral("right"))
                    text = QString::fromStdU16String(shell::ZenToHan(u16(text)));
                cells.append(td(align, text));
            }
            rows.append(cells);
        }
        QCOMPARE(shown.rows, rows);
        // Five transactions in the detail, or the two months plus two more rows in the monthly
        // table.
        QCOMPARE(shown.rows.size(), innerPage == 0 ? 5 : 2 + 2);
        QVERIFY2(lines.contains(cellLine), qPrintable(cellLine));
        // The page names the loaded statement by its file name alone, not its folder.
        QVERIFY(lines.contains(QStringLiteral("ファイル名：print.csv<br>")));
    }

    void nothingWithoutTransactions_data() {
        QTest::addColumn<bool>("loadEmptyStatement");
        QTest::addColumn<int>("innerPage");
        QTest::newRow("nothing loaded, 明細") << false << 0;
        QTest::newRow("nothing loaded, 集計") << false << 1;
        QTest::newRow("statement without transactions, 明細") << true << 0;
        QTest::newRow("statement without transactions, 集計") << true << 1;
    }
    // With nothing to print, the print command does nothing visible: no prompt, no page opened,
    // and not one file in the temporary folder created or changed.
    void nothingWithoutTransactions() {
        QFETCH(bool, loadEmptyStatement);
        QFETCH(int, innerPage);
        TCsvViewerForm& f = form();
        if (loadEmptyStatement) {
            // A statement holding only its header block loads without a prompt but has no rows.
            f.LoadCsvFile(writeStatement(*m_statements, "empty.csv", header()));
            QVERIFY(m_prompter->prompts.empty());
        }
        clickTab(f, "PageControl1", innerPage);
        QCOMPARE(table(f, 1)->model()->rowCount(), 0);
        // Taken after loading, so only what the print command writes would differ.
        const auto before = folderContents(m_temp->path());

        if (loadEmptyStatement) {
            // The statement loaded, so the button of the page in front can be pressed.
            auto* button = child<QPushButton>(innerPage == 0 ? "btnPrintView1" : "btnPrintView2");
            QVERIFY(button->isEnabled());
            QTest::mouseClick(button, Qt::LeftButton);
        }
        // Called directly as well, covering the case where no statement is loaded and the button
        // may not be clickable.
        f.btnPrintView1Click(); // as the menu entry does

        QVERIFY(m_opened.isEmpty());
        QVERIFY(m_prompter->prompts.empty());
        QCOMPARE(folderContents(m_temp->path()), before);
    }

    // A file that fails after a good statement leaves that statement's rows or months on
    // screen: what is shown can be printed, and the page carries that statement's name and
    // header block, not the failed file's.
    void pageNamesTheStatementWhoseRowsItPrints_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<int>("detailRows"); // left on screen
        QTest::newRow("header block fails")
            << "badheader.csv" << QByteArray("入出金明細\r\n現在高 1000円\r\n") << 5;
        QTest::newRow("not a statement file")
            << "notes.txt" << QByteArray::fromStdString(otherStatement()) << 5;
        QTest::newRow("a record fails: only the months stay")
            << "badrecord.csv" << QByteArray::fromStdString(header() + "2024013X,1,,1,x,,1\r\n")
            << 0;
    }
    // After a refused load the window keeps the earlier statement's rows or months. A page printed
    // then must name that earlier statement and show its header block, with no trace of the
    // refused file's name.
    void pageNamesTheStatementWhoseRowsItPrints() {
        QFETCH(QString, name);
        QFETCH(QByteArray, content);
        QFETCH(int, detailRows);
        TCsvViewerForm& f = form();
        f.LoadCsvFile(writeStatement(*m_statements, "print.csv", printStatement()));
        // The first cell of the good statement's header block, which the refused file must not
        // replace on the page.
        const QString balance = cellText(table(f, 0), 0, 0);
        f.LoadCsvFile(writeStatement(*m_statements, name, content.toStdString()));
        // The refused load raised exactly one prompt; printing must add none.
        QCOMPARE(m_prompter->prompts.size(), std::size_t(1));
        QCOMPARE(table(f, 1)->model()->rowCount(), detailRows);
        QVERIFY(table(f, 2)->model()->rowCount() > 0);

        // The print commands follow what each page shows.
        QCOMPARE(child<QPushButton>("btnPrintView1")->isEnabled(), detailRows > 0);
        QVERIFY(child<QPushButton>("btnPrintView2")->isEnabled());
        for (int innerPage : {0, 1}) {
            clickTab(f, "PageControl1", innerPage);
            // The popup handler is what updates the menu entries' enabled state for the page in
            // front, so it is run before they are read.
            f.PopupMenu1Popup();
            const bool shown = innerPage == 1 || detailRows > 0;
            QCOMPARE(f.findChild<QAction*>(QStringLiteral("pmPrintView1"))->isEnabled(), shown);
            QCOMPARE(f.findChild<QAction*>(QStringLiteral("pmSelectColumn1"))->isEnabled(), shown);
            // Cleared each round, so the count below covers this round's print only.
            m_opened.clear();
            f.btnPrintView1Click(); // as the menu entry does
            QCOMPARE(m_opened.size(), shown ? 1 : 0);
            if (!shown)
                continue;
            const QStringList lines = pageLines(readFile(f.tempHtmlFileName1()));
            QVERIFY(lines.contains(QStringLiteral("ファイル名：print.csv<br>")));
            QVERIFY(lines.contains(QStringLiteral("<td align=\"center\">") + balance +
                                   QStringLiteral("</td>")));
            // The whole page joined into one string holds no part of the refused file's name.
            QVERIFY(!lines.join(u'\n').contains(name));
        }
        QCOMPARE(m_prompter->prompts.size(), std::size_t(1));
        // The raw-file view still shows the file last asked for: that is how a user sees why
        // it was refused.
        QCOMPARE(f.csvFileName1(), m_statements->filePath(name));
    }

    // The icon is written next to the page as an ICO file with 16, 32 and 256 pixel images. A
    // later print reuses it without writing it again.
    void iconIsWrittenOnceInIcoFormat() {
        TCsvViewerForm& f = form();
        f.LoadCsvFile(writeStatement(*m_statements, "print.csv", printStatement()));
        f.btnPrintView1Click();
        const QString iconPath = f.tempIconFileName1();
        QVERIFY(!iconPath.isEmpty());
        QCOMPARE(QFileInfo(iconPath).absolutePath(),
                 QFileInfo(f.tempHtmlFileName1()).absolutePath());
        QVERIFY(pageLines(readFile(f.tempHtmlFileName1()))
                    .contains("<link rel=\"icon\" type=\"image/vnd.microsoft.icon\" href=\"" +
                              iconPath + "\">"));

        const QByteArray icon = readFile(iconPath);
        // ICO header: two reserved zero bytes, then the type 1 for an icon, both little-endian
        // 16-bit.
        QVERIFY(icon.startsWith(QByteArray("\0\0\1\0", 4)));
        // Image count: the little-endian 16-bit value in bytes 4 and 5.
        const int count = std::uint8_t(icon[4]) | std::uint8_t(icon[5]) << 8;
        QVERIFY(count >= 1);
        QList<int> widths;
        for (int i = 0; i < count; ++i) {
            // Directory entries of 16 bytes follow the 6-byte header: the first at 6, the second
            // at 22.
            const qsizetype entry = 6 + 16 * i;
            // A width byte of 0 stands for 256 in the ICO directory.
            widths.append(std::uint8_t(icon[entry]) == 0 ? 256 : std::uint8_t(icon[entry]));
            QCOMPARE(icon[entry + 1], icon[entry]); // square
            // Each entry holds the image's byte size at offset 8 and its file offset at offset 12.
            const std::uint32_t size = le32(icon, entry + 8);
            const std::uint32_t offset = le32(icon, entry + 12);
            // The image's bytes must lie wholly inside the file. Unsigned sums keep a huge offset
            // from going negative.
            QVERIFY(size > 0 && offset + size <= std::uint32_t(icon.size()));
            const QByteArray payload = icon.mid(offset, size);
            // A bitmap starts with its 40-byte header, a large picture is a PNG file.
            QVERIFY(le32(payload, 0) == 40 || payload.startsWith("\x89PNG\r\n\x1a\n"));
        }
        QVERIFY(widths.contains(16) && widths.contains(32) && widths.contains(256));
        // Decoding is checked only when Qt's ICO image plugin is present.
        if (QImageReader::supportedImageFormats().contains("ico")) {
            QImageReader reader(iconPath, "ico");
            QCOMPARE(reader.imageCount(), count);
            const QImage first = reader.read();
            QCOMPARE(first.width(), widths.front());
            // The centre pixel of the first image is not fully transparent, so the icon is not
            // blank.
            QVERIFY(first.pixelColor(first.width() / 2, first.height() / 2).alpha() > 0);
        }

        // A second view writes the same page file again but leaves the icon file alone.
        QVERIFY(writeFile(iconPath, "kept"));
        // A header click changes the page, so the second print is seen to rewrite it with the
        // ascending marker on column 0's caption.
        clickHeader(table(f, 1), 0);
        f.btnPrintView1Click();
        QCOMPARE(readFile(iconPath), QByteArray("kept"));
        // Both prints opened the same page path.
        QCOMPARE(m_opened, QStringList({f.tempHtmlFileName1(), f.tempHtmlFileName1()}));
        QVERIFY(pageLines(readFile(f.tempHtmlFileName1())).contains(td("center", "^ 取引日")));
        QVERIFY(m_prompter->prompts.empty());
    }

    void pageIsReadableByTheUserAlone() {
#ifdef _WIN32
        QSKIP("Windows keeps the temporary folder to its user by the folder's access list");
#endif
        TCsvViewerForm& f = form();
        f.LoadCsvFile(writeStatement(*m_statements, "print.csv", printStatement()));
        // Also when the page file made at start-up has gone (a cleaner of the temporary folder).
        QFile::remove(f.tempHtmlFileName1());
        f.btnPrintView1Click();
        const QFile::Permissions permissions = QFile::permissions(f.tempHtmlFileName1());
        // The owner can read it, and neither group nor others can read or write it.
        QVERIFY(permissions.testFlag(QFileDevice::ReadOwner));
        QVERIFY(!(permissions & (QFileDevice::ReadGroup | QFileDevice::ReadOther |
                                 QFileDevice::WriteGroup | QFileDevice::WriteOther)));
    }

    void iconThatCannotBeWrittenStopsTheCommand() {
        TCsvViewerForm& f = form();
        f.LoadCsvFile(writeStatement(*m_statements, "print.csv", printStatement()));
        // The temporary folder is gone, and with it any place for the icon and the page.
        QVERIFY(QDir(m_temp->path()).removeRecursively());

        f.btnPrintView1Click();

        QVERIFY(m_opened.isEmpty());
        QCOMPARE(m_prompter->prompts.size(), std::size_t(1));
        const Prompt& error = m_prompter->prompts.front();
        QCOMPARE(error.kind, Prompt::Error);
        // The message starts with the icon's path and goes on to a reason of at least two
        // characters, ending with a period.
        const QString start = "Cannot create file \"" + f.tempIconFileName1() + "\". ";
        QVERIFY2(error.text.startsWith(start) && error.text.size() > start.size() + 1,
                 qPrintable(error.text));
        QVERIFY(error.text.endsWith(u'.'));
        // Failing on the icon stops the command before the page is written.
        QVERIFY(!QFileInfo::exists(f.tempHtmlFileName1()));
    }

    void pageThatCannotBeWrittenIsReportedAndOpenedAllTheSame_data() {
        QTest::addColumn<bool>("link");
        QTest::newRow("a folder in its place") << false;
        QTest::newRow("a link in its place") << true;
    }
    // When the page path is taken by a folder or a symbolic link, the command reports one message
    // but still opens the path, and writes nothing through the link.
    void pageThatCannotBeWrittenIsReportedAndOpenedAllTheSame() {
        QFETCH(bool, link);
#ifdef _WIN32
        if (link)
            QSKIP("A link on Windows is a shell link file, which the page replaces like any file");
#endif
        TCsvViewerForm& f = form();
        f.LoadCsvFile(writeStatement(*m_statements, "print.csv", printStatement()));
        f.btnPrintView1Click();
        const QString page = f.tempHtmlFileName1();
        // Saved so it can be shown that the failed page write leaves the icon as it was.
        const QByteArray icon = readFile(f.tempIconFileName1());
        // Something that is not the page file now stands where the page goes, until the test
        // ends; a link is never written through.
        const QString elsewhere = m_statements->filePath("elsewhere.txt");
        QVERIFY(writeFile(elsewhere, "not a page"));
        QVERIFY(QFile::remove(page));
        // QFile::link makes a symbolic link on Unix; mkdir puts a folder at the page's path.
        QVERIFY(link ? QFile::link(elsewhere, page) : QDir().mkdir(page));
        // Runs when the test returns, including an early return from a failed QCOMPARE.
        // QFile::remove takes away the link itself; a folder needs rmdir.
        const std::unique_ptr<const QString, void (*)(const QString*)> restore(
            &page, [](const QString* p) {
                if (!QFile::remove(*p))
                    QDir().rmdir(*p);
            });

        f.btnPrintView1Click();

        // A folder is named as the reason; a link is refused before any write.
        QCOMPARE(
            m_prompter->messages(),
            QStringList{"Create HtmlFile Failed, Try Again a little later\n" + page +
                        (link ? QString()
                              : QStringLiteral("\n同じ名前のフォルダーがあるので書き込めません"))});
        // The first print and the failed one both opened the page path.
        QCOMPARE(m_opened, QStringList({page, page}));
        // The link's target still holds its old text.
        QCOMPARE(readFile(elsewhere), QByteArray("not a page"));
        QCOMPARE(readFile(f.tempIconFileName1()), icon);
    }

    // When the opener reports failure, the message carries its code and text and the page path,
    // and the page was written before the open.
    void openFailureIsReported() {
        TCsvViewerForm& f = form();
        f.LoadCsvFile(writeStatement(*m_statements, "print.csv", printStatement()));
        m_openResult = {false, 3, u"必要なツールが見つかりません"};
        f.btnPrintView1Click();
        const QString page = f.tempHtmlFileName1();
        QCOMPARE(m_prompter->messages(),
                 QStringList{"Open Failed 3\n必要なツールが見つかりません\n" + page});
        QVERIFY(readFile(page).startsWith("\xEF\xBB\xBF<!DOCTYPE html>"));
    }

    // ---- the column chooser --------------------------------------------------------------

    void chooserIsAToolWindowOverTheMainWindow() {
        TCsvViewerForm& f = form();
        f.LoadCsvFile(writeStatement(*m_statements, "print.csv", printStatement()));
        // Three quarters of the window's size at creation, in integer division: 800 by 600 gives
        // 600 by 450.
        QCOMPARE(m_form3->size(), QSize(m_sizeAtChooserCreation.width() * 3 / 4,
                                        m_sizeAtChooserCreation.height() * 3 / 4));
        // Before any table is listed the box's caption counts 0 columns.
        QCOMPARE(m_form3->CheckBox1->text(), QStringLiteral("全項目 (0)"));
        QVERIFY(!m_form3->CheckBox1->isChecked());
        QVERIFY(m_form3->windowFlags().testFlag(Qt::Tool));
        // A close box only: no minimise or maximise box.
        QVERIFY(m_form3->windowFlags().testFlag(Qt::CustomizeWindowHint));
        QVERIFY(m_form3->windowFlags().testFlag(Qt::WindowCloseButtonHint));
        QVERIFY(!(m_form3->windowFlags() &
                  (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));
        QVERIFY(m_form3->Button1->isDefault());
        QCOMPARE(m_form3->Button1->text(), QStringLiteral("次へ"));
        QCOMPARE(m_form3->Button2->text(), QStringLiteral("キャンセル"));
        // A later change of the main window's size does not resize the chooser.
        const QSize chooserSize = m_form3->size();
        // Changes the window after the chooser was made; the chooser keeps its size.
        f.resize(f.width() + 100, f.height() + 60);

        QPoint centre;
        QPoint ownerCentre;
        // Positions are read while the chooser is shown, then compared after it closes.
        QVERIFY(runChooser(table(f, 1), [&](TForm3& d) {
            centre = d.frameGeometry().center();
            ownerCentre = f.frameGeometry().center();
            QCOMPARE(d.size(), chooserSize);
            QCOMPARE(d.windowTitle(), QStringLiteral("print.csv"));
            // The count stands in the middle of the bar, whatever stands at its ends.
            QVERIFY(std::abs(d.Panel1Caption->geometry().center().x() - d.Panel1->width() / 2) <=
                    2);
            QTest::mouseClick(d.Button2, Qt::LeftButton);
        }));
#ifdef _WIN32
        // Under Wine the window manager has the last word on where a tool window goes: there the
        // chooser need only lie over the window's centre.
        const int tolerance = m_form3->width() / 4;
#else
        const int tolerance = 2;
#endif
        // Manhattan distance between the two frame centres.
        QVERIFY2((centre - ownerCentre).manhattanLength() <= tolerance,
                 qPrintable(QStringLiteral("chooser centre %1,%2 window centre %3,%4")
                                .arg(centre.x()).arg(centre.y())
                                .arg(ownerCentre.x()).arg(ownerCentre.y())));
    }

    void chooserListsTheColumnsOfTheTableUnderTheMenu_data() {
        QTest::addColumn<QString>("sender");
        QTest::addColumn<int>("innerPage");
        QTest::addColumn<int>("listed"); // the table whose columns the list shows
        // The chooser lists the columns of the table under the menu. The header table has none of
        // its own to list, so from ListView0 it lists the table of the inner page in front.
        QTest::newRow("detail page") << "TabSheet1" << 0 << 1;
        QTest::newRow("detail table") << "ListView1" << 0 << 1;
        QTest::newRow("monthly page") << "TabSheet2" << 1 << 2;
        QTest::newRow("monthly table") << "ListView2" << 1 << 2;
        QTest::newRow("header table, 明細 in front") << "ListView0" << 0 << 1;
        QTest::newRow("header table, 集計 in front") << "ListView0" << 1 << 2;
    }
    void chooserListsTheColumnsOfTheTableUnderTheMenu() {
        QFETCH(QString, sender);
        QFETCH(int, innerPage);
        QFETCH(int, listed);
        TCsvViewerForm& f = form();
        f.LoadCsvFile(writeStatement(*m_statements, "print.csv", printStatement()));
        clickTab(f, "PageControl1", innerPage);
        QTableView* listedView = table(f, listed);
        QStringList captions;
        for (int c = 0; c < listedView->model()->columnCount(); ++c)
            captions.append(headerCaption(listedView, c));
        // Both the detail and the monthly tables have seven columns.
        QCOMPARE(captions.size(), 7);

        QVERIFY(runChooser(f.findChild<QWidget*>(sender), [&](TForm3& d) {
            QCOMPARE(d.windowTitle(), QStringLiteral("print.csv"));
            // On first showing every column is ticked, yet the all-columns box is not; the box
            // caption counts the list's entries.
            QCOMPARE(d.CheckBox1->text(), QStringLiteral("全項目 (7)"));
            QVERIFY(!d.CheckBox1->isChecked());
            QCOMPARE(d.Panel1Caption->text(), QStringLiteral("7 列"));
            QCOMPARE(entryTexts(d), captions);
            QCOMPARE(d.CheckedCount(), 7);
            QTest::mouseClick(d.Button2, Qt::LeftButton);
        }));
        // Cancelling prints nothing.
        QVERIFY(m_opened.isEmpty());
    }

    // A column unticked and confirmed with Button1 prints the page without it at once. The choice
    // stays for the next statement loaded, while the monthly table keeps its own choice.
    void untickedColumnIsLeftOutNowAndAfterAnotherStatement() {
        TCsvViewerForm& f = form();
        f.LoadCsvFile(writeStatement(*m_statements, "print.csv", printStatement()));
        QVERIFY(runChooser(table(f, 1), [&](TForm3& d) {
            clickEntryText(d, 1);
            QVERIFY(!d.isTicked(1));
            QCOMPARE(d.Panel1Caption->text(), QStringLiteral("6 列"));
            QTest::mouseClick(d.Button1, Qt::LeftButton);
        }));
        QCOMPARE(m_opened.size(), 1);
        // Column 1 is missing from the detail page's header and rows.
        checkDetailPageWithout(1);

        f.LoadCsvFile(writeStatement(*m_statements, "other.csv", otherStatement()));
        QCOMPARE(table(f, 1)->model()->rowCount(), 3);
        QTest::mouseClick(child<QPushButton>("btnPrintView1"), Qt::LeftButton);
        QCOMPARE(m_opened.size(), 2);
        checkDetailPageWithout(1);

        // The monthly table has tags of its own.
        clickTab(f, "PageControl1", 1);
        f.btnPrintView1Click();
        // The monthly table kept all seven columns: unticking a detail column does not touch it.
        QCOMPARE(pageTable(pageLines(readFile(f.tempHtmlFileName1())), "table2").header.size(), 7);

        // The chooser shows the choice when it opens again.
        clickTab(f, "PageControl1", 0);
        QVERIFY(runChooser(table(f, 1), [&](TForm3& d) {
            QCOMPARE(d.windowTitle(), QStringLiteral("other.csv"));
            // The chooser reopens with column 1 still unticked, titled with the new file name.
            QCOMPARE(d.CheckedCount(), 6);
            QVERIFY(!d.isTicked(1));
            QCOMPARE(d.Panel1Caption->text(), QStringLiteral("6 列"));
            QTest::mouseClick(d.Button2, Qt::LeftButton);
        }));
        QVERIFY(m_prompter->prompts.empty());
    }

    void cancelOrClosingChangesNothing_data() {
        QTest::addColumn<QString>("how");
        QTest::newRow("キャンセル") << "button";
        QTest::newRow("window frame") << "close";
        QTest::newRow("Escape key") << "escape";
    }
    // Ending the chooser by Button2, the window frame or Escape prints nothing, leaves the page
    // file as it was, and leaves every detail column's print tag at 0.
    void cancelOrClosingChangesNothing() {
        QFETCH(QString, how);
        TCsvViewerForm& f = form();
        f.LoadCsvFile(writeStatement(*m_statements, "print.csv", printStatement()));
        // A page printed first, so its bytes can be compared afterwards.
        f.btnPrintView1Click();
        m_opened.clear();
        const QByteArray page = readFile(f.tempHtmlFileName1());

        QVERIFY(runChooser(table(f, 1), [&](TForm3& d) {
            clickEntryText(d, 2);
            clickEntryText(d, 5);
            QCOMPARE(d.CheckedCount(), 5);
            if (how == "button")
                QTest::mouseClick(d.Button2, Qt::LeftButton);
            else if (how == "close")
                QVERIFY(d.close());
            else
                QTest::keyClick(&d, Qt::Key_Escape);
            QVERIFY(!d.isVisible());
        }));

        QVERIFY(m_opened.isEmpty());
        QCOMPARE(readFile(f.tempHtmlFileName1()), page);
        for (const statement::Column& column : f.detailTable().columns())
            QCOMPARE(column.printTag, 0);
    }

    // The all-columns box ticks or unticks every entry. Its own tick outlives the dialog and later
    // entry changes, and it shows the same on the monthly table's chooser.
    void allColumnsBoxTicksEveryEntryAndKeepsItsState() {
        TCsvViewerForm& f = form();
        f.LoadCsvFile(writeStatement(*m_statements, "print.csv", printStatement()));
        QVERIFY(runChooser(table(f, 1), [&](TForm3& d) {
            QTest::mouseClick(d.CheckBox1, Qt::LeftButton);
            QCOMPARE(d.CheckedCount(), 7);
            QCOMPARE(d.Panel1Caption->text(), QStringLiteral("7 列"));
            QTest::mouseClick(d.CheckBox1, Qt::LeftButton);
            QCOMPARE(d.CheckedCount(), 0);
            QCOMPARE(d.Panel1Caption->text(), QStringLiteral("0 列"));
            QTest::mouseClick(d.CheckBox1, Qt::LeftButton);
            QCOMPARE(d.CheckedCount(), 7);
            clickEntryText(d, 3);
            QCOMPARE(d.Panel1Caption->text(), QStringLiteral("6 列"));
            QTest::mouseClick(d.Button1, Qt::LeftButton);
        }));
        checkDetailPageWithout(3);

        // Next time the box is still ticked, whatever the entries say.
        QVERIFY(runChooser(child<QWidget>("TabSheet1"), [&](TForm3& d) {
            QVERIFY(d.CheckBox1->isChecked());
            QVERIFY(!d.isTicked(3));
            QCOMPARE(d.Panel1Caption->text(), QStringLiteral("6 列"));
            QTest::mouseClick(d.Button2, Qt::LeftButton);
        }));
        clickTab(f, "PageControl1", 1);
        // The monthly chooser shows the box ticked too, with all seven of its own columns.
        QVERIFY(runChooser(table(f, 2), [&](TForm3& d) {
            QVERIFY(d.CheckBox1->isChecked());
            QCOMPARE(d.Panel1Caption->text(), QStringLiteral("7 列"));
            QTest::mouseClick(d.Button2, Qt::LeftButton);
        }));
    }

    void clickOnAnEntryInvertsItsTickOnce_data() {
        QTest::addColumn<QString>("where");
        // A click on the text is handled by the chooser, and the list itself makes no toggle. A
        // click on the box or the space bar is toggled by the list once.
        QTest::addColumn<int>("ownToggles"); // toggles the list makes by itself per click
        QTest::newRow("on its text") << "text" << 0;
        QTest::newRow("on its box") << "box" << 1;
        QTest::newRow("space bar") << "space" << 1;
    }
    void clickOnAnEntryInvertsItsTickOnce() {
        QFETCH(QString, where);
        QFETCH(int, ownToggles);
        TCsvViewerForm& f = form();
        f.LoadCsvFile(writeStatement(*m_statements, "print.csv", printStatement()));
        QVERIFY(runChooser(table(f, 1), [&](TForm3& d) {
            // Counts itemChanged signals, one per check-state change the list makes.
            QSignalSpy toggles(d.CheckListBox1, &QListWidget::itemChanged);
            auto act = [&] {
                if (where == "text") {
                    clickEntryText(d, 2);
                } else if (where == "box") {
                    clickEntryBox(d, 2);
                } else {
                    // Makes entry 2 current and gives the list focus, so Space toggles that entry.
                    d.CheckListBox1->setCurrentRow(2);
                    d.CheckListBox1->setFocus();
                    QTest::keyClick(d.CheckListBox1, Qt::Key_Space);
                }
            };
            act();
            QVERIFY(!d.isTicked(2));
            QCOMPARE(d.CheckedCount(), 6);
            QCOMPARE(d.Panel1Caption->text(), QStringLiteral("6 列"));
            act();
            QVERIFY(d.isTicked(2));
            QCOMPARE(d.Panel1Caption->text(), QStringLiteral("7 列"));
            // Two actions give 0 signals for a text click and 2 for the box or space bar. Either
            // way the tick inverts exactly once per action.
            QCOMPARE(toggles.count(), 2 * ownToggles);
            QTest::mouseClick(d.Button2, Qt::LeftButton);
        }));
    }

    // With every column unticked, Next still prints every row, each an empty `<tr>`, under an
    // empty header row. The header block keeps its six columns.
    void nextWithNothingTickedPrintsRowsWithoutCells() {
        TCsvViewerForm& f = form();
        f.LoadCsvFile(writeStatement(*m_statements, "print.csv", printStatement()));
        QVERIFY(runChooser(table(f, 1), [&](TForm3& d) {
            // Two clicks on the box tick all, then untick all.
            QTest::mouseClick(d.CheckBox1, Qt::LeftButton);
            QTest::mouseClick(d.CheckBox1, Qt::LeftButton);
            QCOMPARE(d.Panel1Caption->text(), QStringLiteral("0 列"));
            QTest::mouseClick(d.Button1, Qt::LeftButton);
        }));
        QCOMPARE(m_opened.size(), 1);
        const QStringList lines = pageLines(readFile(f.tempHtmlFileName1()));
        const PageTable shown = pageTable(lines, "table2");
        QVERIFY(shown.header.isEmpty());
        // Five body rows, each with no cells.
        QCOMPARE(shown.rows, QList<QStringList>(5));
        const qsizetype at = lines.indexOf("<div id=\"table2\">");
        // Past the div and table lines the page holds an empty header row and opens the body.
        QCOMPARE(lines.mid(at + 2, 5),
                 QStringList({"<thead>", "<tr>", "</tr>", "</thead>", "<tbody>"}));
        QCOMPARE(pageTable(lines, "table1").header.size(), 6);
    }

private:
    TCsvViewerForm& form() { return *m_window.form; }

    // Stops the whole run at once on a misspelled or missing object name, rather than letting a
    // null pointer be used.
    template <typename T> T* child(const char* name) {
        T* w = form().findChild<T*>(QString::fromLatin1(name));
        if (!w)
            qFatal("no %s", name);
        return w;
    }

    // Opens the chooser over `sender`; `inside` runs while it is shown and ends it. False when
    // no dialog came up.
    bool runChooser(QWidget* sender, std::function<void(TForm3&)> inside) {
        // Shared with the timer's lambda, which holds its own copy of the pointer.
        auto shown = std::make_shared<bool>(false);
        TForm3* dialog = m_form3;
        // Tied to the dialog as context, so the callback is dropped if the dialog is destroyed
        // first.
        QTimer::singleShot(0, dialog, [dialog, shown, inside] {
            if (!dialog->isVisible())
                return;
            *shown = true;
            if (QTest::qWaitForWindowExposed(dialog))
                inside(*dialog);
            // A failed check must not leave the test waiting on the dialog.
            if (dialog->isVisible())
                dialog->reject();
        });
        // The menu handler is called with the widget the menu would have been opened over.
        form().pmSelectColumn1Click(sender);
        QCoreApplication::processEvents();
        return *shown;
    }

    static QStringList entryTexts(TForm3& d) {
        QStringList texts;
        for (int i = 0; i < d.CheckListBox1->count(); ++i)
            texts.append(d.CheckListBox1->item(i)->text());
        return texts;
    }

    // Clicks three quarters of the way across the row, away from the check box at the row's start,
    // so the text is hit.
    static void clickEntryText(TForm3& d, int entry) {
        QListWidget* list = d.CheckListBox1;
        const QRect rect = list->visualItemRect(list->item(entry));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          QPoint(rect.right() - rect.width() / 4, rect.center().y()));
    }

    // Asks the list's style where the check indicator of this item lies, with the same features a
    // checkable item draws. The click then lands on the box whatever the style.
    static void clickEntryBox(TForm3& d, int entry) {
        QListWidget* list = d.CheckListBox1;
        QListWidgetItem* item = list->item(entry);
        QStyleOptionViewItem option;
        option.initFrom(list);
        option.rect = list->visualItemRect(item);
        option.features =
            QStyleOptionViewItem::HasCheckIndicator | QStyleOptionViewItem::HasDisplay;
        option.text = item->text();
        const QRect box =
            list->style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, list);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, box.center());
    }

    // The detail page as the window shows it, with the column at `omitted` left out of the
    // header and of every row.
    void checkDetailPageWithout(int omitted) {
        QTableView* view = table(form(), 1);
        const PageTable shown =
            pageTable(pageLines(readFile(form().tempHtmlFileName1())), QStringLiteral("table2"));
        QStringList captions;
        for (int c = 0; c < view->model()->columnCount(); ++c)
            if (c != omitted)
                captions.append(td("center", headerCaption(view, c)));
        QCOMPARE(shown.header, captions);
        QCOMPARE(shown.rows.size(), view->model()->rowCount());
        QList<QStringList> rows;
        for (int r = 0; r < view->model()->rowCount(); ++r) {
            QStringList cells{td("center", cellText(view, r, 0))};
            for (int c = 1; c < view->model()->columnCount(); ++c)
                if (c != omitted)
                    cells.append(
                        td(alignName(view->model()->index(r, c).data(Qt::TextAlignmentRole)),
                           cellText(view, r, c)));
            rows.append(cells);
        }
        QCOMPARE(shown.rows, rows);
    }

    // Statement files live here, apart from the temporary folder a test may remove.
    std::unique_ptr<QTemporaryDir> m_statements;
    // Where TMPDIR, and TMP on Windows, point during a test.
    std::unique_ptr<QTemporaryDir> m_temp;
    // TMP as it was before the test, restored in cleanup.
    QByteArray m_savedTmp;
    // Where XDG_CONFIG_HOME points during a test.
    std::unique_ptr<QTemporaryDir> m_config;
    // Records the prompts and messages the window raises.
    std::unique_ptr<ScriptedPrompter> m_prompter;
    Window m_window;
    // Owned by the main form as its child; set afresh in init.
    TForm3* m_form3 = nullptr;
    // The main window's size just before the chooser was made.
    QSize m_sizeAtChooserCreation;
    // Every target the page opener was asked to open, in order.
    QStringList m_opened;
    // What the page opener returns; tests set a failure to see it reported.
    shell::OpenResult m_openResult;
};

// The program's own application class stands in for a plain QApplication, then QtTest runs every
// slot.
int main(int argc, char** argv) {
    ui::Application app(argc, argv);
    PrintViewTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "print_view_test.moc"
