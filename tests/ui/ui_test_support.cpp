/*
 * Implements the helpers the window tests share. ScriptedPrompter installs itself as the program's
 * prompter when constructed and puts back the previous one when destroyed. In between it appends
 * every prompt to `prompts` and answers from values and queues the test fills beforehand. The
 * statement builders produce UTF-8 text with CRLF line ends, and writeStatement converts that text
 * to the ANSI code page before writing it. makeWindow builds the form, attaches a model tester to
 * each of its three tables and by default shows it; the remaining functions find widgets by object
 * name and drive them with QTest mouse clicks at computed positions.
 */
#include "ui_test_support.h"

#include "shell/codec.h"
#include "statement/text.h"
#include "ui/Unit1.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QHeaderView>
#include <QLabel>
#include <QStyleOptionViewItem>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTest>

namespace testing_ui {

// The initialiser installs this prompter and keeps what ui::setPrompter returns; the destructor
// hands that value back, so prompters created inside one another unwind correctly when destroyed
// in reverse order.
ScriptedPrompter::ScriptedPrompter() : m_previous(ui::setPrompter(this)) {}
ScriptedPrompter::~ScriptedPrompter() {
    ui::setPrompter(m_previous);
}

void ScriptedPrompter::showMessage(QWidget*, const QString& text) {
    prompts.push_back({Prompt::Message, text, {}});
}

void ScriptedPrompter::showDetailedMessage(QWidget*, const QString& text, const QString& details) {
    prompts.push_back({Prompt::Message, text, details});
}

// Records a plain message, then stores the extra button's caption followed by its choices in
// `offered`. The return value is always `offerAnswer`, whatever was offered, so a test sets it
// before the call (it is -1 by default).
int ScriptedPrompter::showDetailedMessageOffering(QWidget*, const QString& text,
                                                  const QString& details, const QString& other,
                                                  const QStringList& choices) {
    prompts.push_back({Prompt::Message, text, details});
    offered = QStringList{other} + choices;
    return offerAnswer;
}

QMessageBox::StandardButton ScriptedPrompter::ask(QWidget*, const QString& text,
                                                  QMessageBox::StandardButtons) {
    prompts.push_back({Prompt::Question, text, {}});
    // Queued buttons are used up one per question, in order. Once the queue is empty every further
    // question gets Yes, so a test only queues the answers that differ from Yes.
    return answers.isEmpty() ? QMessageBox::Yes : answers.takeFirst();
}

void ScriptedPrompter::showError(QWidget*, const QString& text) {
    prompts.push_back({Prompt::Error, text, {}});
}

QString ScriptedPrompter::getOpenFileName(QWidget*, const QString& folder, const QString& fileName,
                                          const QString& filter) {
    // Recorded as an open dialog whose text is the folder. The filter and the proposed name are
    // kept in separate fields so a test can check them after the call.
    prompts.push_back({Prompt::OpenDialog, folder, {}});
    lastFilter = filter;
    lastProposedName = fileName;
    // When the queue is used up this returns an empty string, which the header documents as a
    // cancel.
    return openAnswers.isEmpty() ? QString() : openAnswers.takeFirst();
}

QStringList ScriptedPrompter::getOpenFileNames(QWidget*, const QString& caption, const QString& folder,
                                               const QString& filter) {
    prompts.push_back({Prompt::OpenDialog, folder, {}});
    lastFilter = filter;
    lastOpenCaption = caption;
    // Unlike the single-file dialog, this answer is not used up: every call returns the same list.
    return openManyAnswer;
}

bool ScriptedPrompter::confirmJoinReport(QWidget*, const QString& report, const QString& summary) {
    prompts.push_back({Prompt::Report, report, summary});
    // With an empty queue the answer is true; otherwise the first queued bool is taken off and
    // returned.
    return reportAnswers.isEmpty() || reportAnswers.takeFirst();
}

QString ScriptedPrompter::getSaveFileName(QWidget*, const QString& folder, const QString& fileName,
                                          const QString& filter) {
    // A save dialog is recorded with the same kind as an open dialog, so tests tell them apart
    // through the `last...` fields rather than through `prompts`.
    prompts.push_back({Prompt::OpenDialog, folder, {}});
    lastSaveFolder = folder;
    lastProposedName = fileName;
    lastFilter = filter;
    // `saveAnswer` is not used up, so every save dialog in a test gets the same path.
    return saveAnswer;
}

QString ScriptedPrompter::getSaveFileNameOfType(QWidget*, const QString& folder, const QStringList& filters,
                                                const QStringList& names, int& type) {
    prompts.push_back({Prompt::OpenDialog, folder, {}});
    lastSaveFolder = folder;
    lastFilters = filters;
    lastProposedNames = names;
    // The incoming type is stored before it may be overwritten, so `lastShownType` keeps what the
    // program offered even when the answer picks another type.
    lastShownType = type;
    // A negative `saveTypeAnswer` leaves `type` as the caller set it. For example, with
    // `saveTypeAnswer` 2 and type 0 coming in, the caller gets type 2 back and `lastShownType` is
    // 0.
    if (saveTypeAnswer >= 0)
        type = saveTypeAnswer;
    return saveAnswer;
}

QString ScriptedPrompter::getText(QWidget*, const QString& label, const QString& text) {
    prompts.push_back({Prompt::Question, label, {}});
    lastProposedText = text;
    // With no queued text the proposal comes back unchanged, the same as a user accepting it
    // without editing.
    return textAnswers.isEmpty() ? text : textAnswers.takeFirst();
}

QStringList ScriptedPrompter::messages() const {
    // Only Message-kind prompts count. That includes detailed and offering messages; errors,
    // questions, dialogs and reports are left out.
    QStringList texts;
    for (const Prompt& p : prompts)
        if (p.kind == Prompt::Message)
            texts.append(p.text);
    return texts;
}

QStringList ScriptedPrompter::texts() const {
    QStringList all;
    // Every kind is included, so a dialog contributes its folder and a report its lines.
    for (const Prompt& p : prompts)
        all.append(p.text);
    return all;
}

const char* const RecordHeaderLine =
    "取引日,入出金明細ID,受入金額（円）,払出金額（円）,詳細１,詳細２,現在（貸付）高";

std::string header(const std::string& period, const std::string& balance) {
    // Lines are joined with CRLF. The balance is inserted as given, so the default keeps its
    // quotes and the comma stays inside one CSV field.
    std::string text = "入出金明細\r\n現在高：," + balance +
                       ",円\r\n"
                       "出力日時：2024年06月01日 10時00分\r\n"
                       "お客さま口座番号：12345-67890123\r\n"
                       "照会対象：" +
                       period + "\r\n";
    // Only a statement limited to a period gets the date-range line. The default 全期間 leaves it
    // out, so the default header has seven lines.
    if (period != "全期間")
        text += "日付指定：2024年04月01日～2024年05月31日\r\n";
    // The count line says 5 whatever records follow; manyRecordStatement reuses this header with
    // many more rows.
    text += "明細件数：5\r\n";
    text += RecordHeaderLine;
    text += "\r\n";
    return text;
}

std::string fiveRecordStatement() {
    // Each balance follows from the one before: 150,000 − 1,500 = 148,500, then − 2,300 = 146,200,
    // then + 50,000 = 196,200, then + 50,000 = 246,200.
    return header() + "20240405,202404050000001,\"50,000\",,振込,ミナモリ,\"150,000\"\r\n"
                      "20240410,202404100000002,,\"1,500\",カード,,\"148,500\"\r\n"
                      "20240420,202404200000003,,\"2,300\",振替,デンキ,\"146,200\"\r\n"
                      "20240503,202405030000004,\"50,000\",,振込,ミナモリ,\"196,200\"\r\n"
                      "20240515,202405150000005,\"50,000\",,給与,カイシャ,\"246,200\"\r\n";
}

std::string manyRecordStatement(int rows) {
    std::string text = header();
    long balance = 1000000;
    for (int i = 0; i < rows; ++i) {
        char date[16];
        // Each run of five rows shares a month, on days 1, 6, 11, 16 and 21. The month moves on
        // every five rows and the year every sixty, so row 7 is 20200211 and row 60 is 20210101.
        std::snprintf(date, sizeof date, "%04d%02d%02d", 2020 + i / 60, 1 + (i / 5) % 12,
                      1 + (i % 5) * 5);
        // Every third row, starting with row 0, is a receipt; all other rows are payments.
        const bool in = i % 3 == 0;
        // Amounts stay between 1000 and 9999. For example, row 1 pays 1037 and row 3 receives
        // 1111.
        const long amount = 1000 + (i * 37) % 9000;
        // The running balance starts at 1,000,000, so row 0, which receives 1000, shows 1001000.
        balance += in ? amount : -amount;
        const std::string money = std::to_string(amount);
        char line[200];
        // The id is the date followed by the row number in seven digits, so every id is unique.
        // Amounts and balances are written unquoted and without thousands separators, unlike in
        // fiveRecordStatement.
        std::snprintf(line, sizeof line, "%s,%s%07d,%s,%s,明細%d,,%ld\r\n", date, date, i,
                      in ? money.c_str() : "", in ? "" : money.c_str(), i, balance);
        text += line;
    }
    return text;
}

QString writeStatement(const QTemporaryDir& dir, const QString& name, const std::string& utf8) {
    const QString path = dir.filePath(name);
    QFile file(path);
    // A file that cannot be opened gives an empty path rather than failing the test here.
    if (!file.open(QIODevice::WriteOnly))
        return {};
    // The text goes through statement::fromUtf8 and then shell::encodeAnsi, and the resulting
    // bytes are written as they are.
    const std::string bytes = shell::encodeAnsi(statement::fromUtf8(utf8));
    file.write(bytes.data(), qint64(bytes.size()));
    return path;
}

void isolateUserFolders() {
    // The static directory is created on the first call and lives until the process ends, so one
    // folder serves the whole run and is removed at exit.
    static QTemporaryDir root;
    QDir(root.path()).mkpath(QStringLiteral("config"));
    QDir(root.path()).mkpath(QStringLiteral("tmp"));
    // Both variables are set after their folders exist. On Unix, Qt's configuration location
    // follows XDG_CONFIG_HOME and its temporary path follows TMPDIR.
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(root.filePath(QStringLiteral("config"))));
    qputenv("TMPDIR", QFile::encodeName(root.filePath(QStringLiteral("tmp"))));
}

Window makeWindow(const QStringList& arguments, bool show) {
    std::vector<std::u16string> args;
    for (const QString& a : arguments)
        args.push_back(a.toStdU16String());
    Window w;
    // Each argument is converted to a UTF-16 string for the form's constructor; the tests pass a
    // statement path here to have it loaded while the window is made.
    w.form = std::make_unique<TCsvViewerForm>(std::move(args));
    // One QAbstractItemModelTester per table (indexes 0 to 2) checks the model's signals and
    // consistency for as long as the Window lives, and reports failures through QtTest.
    for (int i = 0; i < 3; ++i)
        w.testers.push_back(std::make_unique<QAbstractItemModelTester>(
            table(*w.form, i)->model(), QAbstractItemModelTester::FailureReportingMode::QtTest));
    if (show)
        showAndExpose(*w.form);
    return w;
}

void showAndExpose(TCsvViewerForm& form) {
    form.resize(1000, 640);
    form.show();
    // On failure QVERIFY returns from this void function, so events are processed only once the
    // window is exposed.
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QCoreApplication::processEvents();
}

QTableView* table(TCsvViewerForm& form, int index) {
    // Tables are found by the object names ListView0 to ListView2; any other index finds nothing
    // and gives nullptr.
    return form.findChild<QTableView*>(QStringLiteral("ListView%1").arg(index));
}

QString cellText(QTableView* view, int row, int column) {
    return view->model()->index(row, column).data().toString();
}

QString headerCaption(QTableView* view, int column) {
    return view->model()->headerData(column, Qt::Horizontal).toString();
}

QString totalsLine(TCsvViewerForm& form) {
    return form.findChild<QLabel*>(QStringLiteral("Panel2Caption"))->text();
}

QString statusFileName(TCsvViewerForm& form) {
    return form.findChild<QLabel*>(QStringLiteral("StatusPanel1"))->text();
}

QList<int> selectedRows(QTableView* view) {
    QList<int> rows;
    for (const QModelIndex& index : view->selectionModel()->selectedRows())
        rows.append(index.row());
    // The selection model lists rows in selection order; sorting lets tests compare against a
    // literal ascending list.
    std::sort(rows.begin(), rows.end());
    return rows;
}

QList<int> tickedRows(TCsvViewerForm& form) {
    QList<int> rows;
    // Ticks live on column 0 of the detail table (ListView1), and a row counts only when its state
    // is fully Checked.
    QAbstractItemModel* model = table(form, 1)->model();
    for (int r = 0; r < model->rowCount(); ++r)
        if (model->index(r, 0).data(Qt::CheckStateRole).value<Qt::CheckState>() == Qt::Checked)
            rows.append(r);
    return rows;
}

void clickRow(QTableView* view, int row, int column) {
    const QModelIndex index = view->model()->index(row, column);
    // Scrolling first puts the cell's visual rect inside the viewport; without it, the click
    // position could lie outside the visible area.
    view->scrollTo(index);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(index).center());
}

void clickCheckBox(QTableView* view, int row) {
    const QModelIndex index = view->model()->index(row, 0);
    view->scrollTo(index);
    // The option is filled in as for a checkable item with decoration and text, so the style's
    // check-indicator rectangle lands on the painted box rather than the cell centre.
    QStyleOptionViewItem option;
    option.initFrom(view);
    option.rect = view->visualRect(index);
    option.features = QStyleOptionViewItem::HasCheckIndicator |
                      QStyleOptionViewItem::HasDecoration | QStyleOptionViewItem::HasDisplay;
    option.decorationSize = view->iconSize();
    option.text = index.data().toString();
    const QRect box =
        view->style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, view);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, box.center());
}

void doubleClickRow(QTableView* view, int row) {
    const QModelIndex index = view->model()->index(row, 1);
    view->scrollTo(index);
    const QPoint at = view->visualRect(index).center();
    // A single click comes before the double click, matching the press and release a real double
    // click delivers first. Column 1 is used, away from the tick box in column 0.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, at);
}

void clickHeader(QTableView* view, int column) {
    QHeaderView* header = view->horizontalHeader();
    // The section's viewport position plus half its size gives the horizontal middle of the
    // column's header; the vertical middle of the header is used.
    const QPoint at(header->sectionViewportPosition(column) + header->sectionSize(column) / 2,
                    header->height() / 2);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, at);
}

void clickTab(TCsvViewerForm& form, const char* tabControl, int index) {
    auto* tabs = form.findChild<QTabWidget*>(QString::fromLatin1(tabControl));
    QTabBar* bar = tabs->tabBar();
    // The click goes to the tab's rectangle on the bar, so the change passes through the bar's
    // mouse handling as a user's click would.
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(index).center());
}

} // namespace testing_ui
