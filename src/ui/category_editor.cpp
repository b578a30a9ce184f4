/*
 * Keeps the 費目 rules file, the document's rules and two dialogs in step. CategorizeDialog builds
 * one rule from a detail row, counts the rows it matches and proposes a place for it.
 * CategoryRulesDialog edits the whole list in a table: each cell edit rebuilds every rule from the
 * table and hands the result to an apply callback. CategoryEditor owns the file path; its apply
 * saves the file first and then gives the rules to the document, whose categoriesChanged signal
 * tells the open table to refill unless that table caused the change. The editor watches the file
 * and its folder, waits for changes to settle, and reloads only when the file differs from what
 * the document already holds.
 */
#include "ui/category_editor.h"

#include "shell/category_file.h"
#include "statement/columns.h"
#include "ui/prompter.h"
#include "ui/qt_path.h"
#include "ui/qt_text.h"
#include "ui/shell_open_ui.h"
#include "ui/statement_document.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <set>

namespace ui {

namespace {

// The choices of 項目 and 入出金, in the order of the enums.
const QStringList FieldChoices = {QStringLiteral("両方"), QStringLiteral("詳細１"),
                                  QStringLiteral("詳細２")};
// The index of each choice is used as the enum value in CategorizeDialog::rule, so these lists
// must keep the enums' order.
const QStringList SideChoices = {QStringLiteral("両方"), QStringLiteral("入金"),
                                 QStringLiteral("出金")};

// ColCount is the index of the read-only 件数 column, not a count; RuleColumnCount is the number of
// columns.
enum RuleColumn { ColCategory, ColWords, ColField, ColSide, ColAccount, ColCount, RuleColumnCount };

// The rows of the statement a rule matches, by position.
template <typename Visit>
void forEachMatch(const statement::Table& detail, const statement::CategoryRule& rule,
                  Visit visit) {
    // A matcher holding only this rule returns 0, the rule's index, on a match; any other result
    // means no match. Rows are visited by position, not identity.
    statement::CategoryRules one;
    one.rules.push_back(rule);
    const statement::CategoryMatcher matcher(one);
    statement::RowTexts texts;
    for (std::size_t r = 0; r < detail.rowCount(); ++r) {
        const auto cells = texts.read(detail, r);
        // Each row is matched on its 詳細１ and 詳細２ texts and on whether its received and paid cells
        // hold anything.
        if (matcher.match({cellIn(cells, statement::DetailColumn::Detail1),
                           cellIn(cells, statement::DetailColumn::Detail2),
                           !cellIn(cells, statement::DetailColumn::Received).empty(),
                           !cellIn(cells, statement::DetailColumn::Paid).empty()}) == 0)
            visit(r);
    }
}

} // namespace

CategorizeDialog::CategorizeDialog(const StatementDocument& document, std::size_t row,
                                   QWidget* parent)
    : QDialog(parent), m_document(document) {
    setWindowTitle(QStringLiteral("費目を付ける"));
    setObjectName(QStringLiteral("CategorizeDialog"));
    const statement::Table& detail = document.detail();
    statement::RowTexts texts;
    const auto cells = texts.read(detail, row);
    // The 詳細２ text is preferred, else 詳細１; it becomes the starting words, so the row itself always
    // matches at first.
    const QString counterparty = toQString(!cellIn(cells, statement::DetailColumn::Detail2).empty()
                                               ? cellIn(cells, statement::DetailColumn::Detail2)
                                               : cellIn(cells, statement::DetailColumn::Detail1));

    m_category = new QComboBox(this);
    m_category->setEditable(true);
    m_category->setObjectName(QStringLiteral("categoryBox"));
    // The set keeps each 費目 name once, in the order it first appears among the rules.
    std::set<std::u16string> known;
    for (const statement::CategoryRule& rule : document.categories().rules().rules)
        if (known.insert(rule.category).second)
            m_category->addItem(toQString(rule.category));
    // The current text starts empty, so OK stays disabled until a 費目 is typed or chosen.
    m_category->setCurrentText({});
    m_words = new QLineEdit(counterparty, this);
    m_words->setObjectName(QStringLiteral("wordsEdit"));
    m_words->setToolTip(QStringLiteral(
        "空白で区切った語句がすべて含まれる明細に付きます（全角・半角、かなの違いは問いません）"));
    m_field = new QComboBox(this);
    m_field->addItems(FieldChoices);
    m_field->setObjectName(QStringLiteral("fieldBox"));
    m_side = new QComboBox(this);
    m_side->addItems(SideChoices);
    m_side->setObjectName(QStringLiteral("sideBox"));
    m_account = new QLineEdit(this);
    m_account->setObjectName(QStringLiteral("accountEdit"));
    m_account->setPlaceholderText(
        QStringLiteral("会計ソフトに書き出すときの相手科目（なくてもよい）"));
    m_countLabel = new QLabel(this);
    m_countLabel->setObjectName(QStringLiteral("countLabel"));
    m_placeLabel = new QLabel(this);
    m_placeLabel->setObjectName(QStringLiteral("placeLabel"));
    m_placeLabel->setWordWrap(true);

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("費目"), m_category);
    form->addRow(QStringLiteral("語句"), m_words);
    form->addRow(QStringLiteral("項目"), m_field);
    form->addRow(QStringLiteral("入出金"), m_side);
    form->addRow(QStringLiteral("勘定科目"), m_account);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    m_ok = buttons->button(QDialogButtonBox::Ok);
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("キャンセル"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(m_countLabel);
    layout->addWidget(m_placeLabel);
    layout->addWidget(buttons);
    useWordsOnlyButtons(this);

    connect(m_category, &QComboBox::editTextChanged, this, &CategorizeDialog::update);
    connect(m_words, &QLineEdit::textChanged, this, &CategorizeDialog::update);
    connect(m_field, &QComboBox::currentIndexChanged, this, &CategorizeDialog::update);
    connect(m_side, &QComboBox::currentIndexChanged, this, &CategorizeDialog::update);
    update();
    // Wide enough for about 60 digits of the dialog's font.
    setMinimumWidth(fontMetrics().horizontalAdvance(QLatin1Char('0')) * 60);
}

statement::CategoryRule CategorizeDialog::rule() const {
    statement::CategoryRule rule;
    rule.category = toU16(m_category->currentText().trimmed());
    rule.words = toU16(m_words->text().trimmed());
    // std::max turns -1, no current choice, into 0, the first choice 両方.
    rule.field = statement::RuleField(std::max(0, m_field->currentIndex()));
    rule.side = statement::RuleSide(std::max(0, m_side->currentIndex()));
    rule.account = toU16(m_account->text().trimmed());
    return rule;
}

std::size_t CategorizeDialog::insertAt() const {
    return m_insertAt;
}

// Runs on every edit. The insertion point starts past the last rule and moves before the earliest
// rule that now claims any matched row. For example, if the matches are claimed by rules 4 and 2
// (from 0), m_insertAt becomes 2 and the label reads ルール 3.
void CategorizeDialog::update() {
    const statement::CategoryRule r = rule();
    const auto& rules = m_document.categories().rules().rules;
    m_count = 0;
    m_insertAt = rules.size();
    // Words that hold no terms, such as only spaces, match nothing and leave OK disabled.
    const bool hasWords = !statement::ruleWords(r.words).empty();
    if (hasWords) {
        const statement::Table& detail = m_document.detail();
        forEachMatch(detail, r, [&](std::size_t position) {
            ++m_count;
            // ruleOfRow takes a row identity and returns a negative value for a row no rule
            // claims.
            const int claimedBy = m_document.ruleOfRow(detail.rowId(position));
            if (claimedBy >= 0)
                m_insertAt = std::min(m_insertAt, std::size_t(claimedBy));
        });
    }
    m_countLabel->setText(QStringLiteral("この条件に合う明細：%1 件")
                              .arg(QLocale::c().toString(qulonglong(m_count))));
    if (m_insertAt < rules.size())
        m_placeLabel->setText(
            QStringLiteral(
                "ルール "
                "%1（%2）の前に入れます。いまそのルールが付けている明細にも、この費目が付きます。")
                .arg(m_insertAt + 1)
                .arg(toQString(rules[m_insertAt].category)));
    else
        m_placeLabel->setText(QStringLiteral("ルールの最後に加えます。"));
    // OK needs both a 費目 and at least one term.
    m_ok->setEnabled(hasWords && !r.category.empty());
}

CategoryRulesDialog::CategoryRulesDialog(
    const StatementDocument& document,
    std::function<QString(const statement::CategoryRules&)> apply, QWidget* parent)
    : QDialog(parent), m_document(document), m_apply(std::move(apply)) {
    setWindowTitle(QStringLiteral("費目ルール"));
    setObjectName(QStringLiteral("CategoryRulesDialog"));
    m_table = new QTableWidget(0, RuleColumnCount, this);
    m_table->setObjectName(QStringLiteral("rulesTable"));
    m_table->setHorizontalHeaderLabels({QStringLiteral("費目"), QStringLiteral("語句"),
                                        QStringLiteral("項目"), QStringLiteral("入出金"),
                                        QStringLiteral("勘定科目"), QStringLiteral("件数")});
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setSelectionMode(QAbstractItemView::SingleSelection);
    // The words take the room the other columns leave; those fit what they hold.
    m_table->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    m_table->horizontalHeader()->setSectionResizeMode(ColWords, QHeaderView::Stretch);
    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("rulesStatus"));
    m_status->setWordWrap(true);

    // None of these buttons is auto-default, so pressing Enter while editing the table does not
    // click one.
    auto button = [this](const QString& caption, const char* name) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(QString::fromLatin1(name));
        b->setAutoDefault(false);
        return b;
    };
    QPushButton* up = button(QStringLiteral("上へ"), "upButton");
    QPushButton* down = button(QStringLiteral("下へ"), "downButton");
    QPushButton* remove = button(QStringLiteral("削除"), "removeButton");
    QPushButton* import = button(QStringLiteral("読み込む…"), "importButton");
    QPushButton* exportButton = button(QStringLiteral("書き出す…"), "exportButton");
    QPushButton* close = button(QStringLiteral("閉じる"), "closeButton");
    // The open-file and open-folder buttons get their actions from CategoryEditor::editRules,
    // which knows the file's path.
    m_openFile = button(QStringLiteral("ファイルを開く"), "openFileButton");
    m_openFolder = button(QStringLiteral("フォルダーを開く"), "openFolderButton");
    m_openFile->setToolTip(
        QStringLiteral("categories.csv を表計算ソフトなどで開きます（保存すると読み直します）"));
    connect(up, &QPushButton::clicked, this, [this] { moveCurrent(-1); });
    connect(down, &QPushButton::clicked, this, [this] { moveCurrent(1); });
    connect(remove, &QPushButton::clicked, this, &CategoryRulesDialog::removeCurrent);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    connect(import, &QPushButton::clicked, this, [this] {
        const QString file =
            QFileDialog::getOpenFileName(this, QStringLiteral("費目ルールを読み込む"), {},
                                         QStringLiteral("CSV ファイル (*.csv)"));
        if (file.isEmpty())
            return;
        // A file that cannot be read leaves the rules untouched and shows its error.
        const shell::LoadedRules loaded = shell::loadCategoryRules(toNativePath(file));
        if (!loaded.error.empty()) {
            m_status->setText(toQString(loaded.error));
            return;
        }
        replaceRules(loaded.rules);
    });
    connect(exportButton, &QPushButton::clicked, this, [this] {
        const QString file = QFileDialog::getSaveFileName(
            this, QStringLiteral("費目ルールを書き出す"), QStringLiteral("categories.csv"),
            QStringLiteral("CSV ファイル (*.csv)"));
        // Exports the document's rules as they are now: the table's edits are already there unless
        // a commit failed.
        if (!file.isEmpty() &&
            !shell::saveCategoryRules(toNativePath(file), m_document.categories().rules()))
            m_status->setText(QStringLiteral("ファイルに書き込めません"));
    });
    auto* side = new QVBoxLayout;
    for (QPushButton* b : {up, down, remove})
        side->addWidget(b);
    side->addStretch();
    for (QPushButton* b : {import, exportButton, m_openFile, m_openFolder})
        side->addWidget(b);
    auto* row = new QHBoxLayout;
    row->addWidget(m_table, 1);
    row->addLayout(side);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(m_status, 1);
    bottom->addWidget(close);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(row);
    layout->addLayout(bottom);

    // Each edited cell commits the whole table. m_filling mutes the changes this class makes
    // itself, and the 件数 column never commits.
    connect(m_table, &QTableWidget::cellChanged, this, [this](int, int column) {
        if (!m_filling && column != ColCount)
            commit();
    });
    // m_kept is the last rule list that was applied; it carries each rule's extra columns, which
    // the table does not show.
    m_kept = document.categories().rules();
    fill(m_kept);
    // Rules read again while the table is open (the file saved by a spreadsheet) replace the
    // table, so that an edit here does not write the old rules back over them.
    connect(&document, &StatementDocument::categoriesChanged, this, [this] {
        // While this dialog's own apply runs, the refill is skipped so the table the user is
        // editing stays as it is.
        if (m_applying)
            return;
        m_kept = m_document.categories().rules();
        fill(m_kept);
    });
    // About 100 digits wide and 30 lines high.
    resize(fontMetrics().horizontalAdvance(QLatin1Char('0')) * 100, fontMetrics().height() * 30);
}

void CategoryRulesDialog::fill(const statement::CategoryRules& rules) {
    // Set while the items are placed, so that each setItem's cellChanged does not commit a
    // half-filled table.
    m_filling = true;
    m_table->setRowCount(int(rules.rules.size()));
    for (int r = 0; r < int(rules.rules.size()); ++r) {
        const statement::CategoryRule& rule = rules.rules[std::size_t(r)];
        const QString texts[] = {toQString(rule.category), toQString(rule.words),
                                 toQString(statement::ruleFieldText(rule.field)),
                                 toQString(statement::ruleSideText(rule.side)),
                                 toQString(rule.account)};
        for (int c = 0; c < ColCount; ++c)
            m_table->setItem(r, c, new QTableWidgetItem(texts[c]));
        // The 件数 cell can be selected but not edited.
        auto* count = new QTableWidgetItem;
        count->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        count->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        m_table->setItem(r, ColCount, count);
    }
    m_filling = false;
    refreshCounts();
}

void CategoryRulesDialog::refreshCounts() {
    // The counts are in rule order; a table row with no count, such as one not yet applied, gets a
    // blank cell.
    const std::vector<std::size_t> counts = m_document.rowsPerRule();
    // Setting the count texts fires cellChanged too; the flag and the column test both keep it
    // from committing.
    m_filling = true;
    for (int r = 0; r < m_table->rowCount(); ++r)
        if (QTableWidgetItem* item = m_table->item(r, ColCount))
            item->setText(std::size_t(r) < counts.size()
                              ? QLocale::c().toString(qulonglong(counts[std::size_t(r)]))
                              : QString());
    m_filling = false;
    m_status->setText(QStringLiteral("未分類：%1 件")
                          .arg(QLocale::c().toString(qulonglong(m_document.uncategorizedRows()))));
}

void CategoryRulesDialog::commit() {
    // Copying m_kept keeps every field of the rule list other than the rules, such as its extra
    // column names, and only the rules are rebuilt from the table.
    statement::CategoryRules edited = m_kept;
    edited.rules.clear();
    for (int r = 0; r < m_table->rowCount(); ++r) {
        auto cell = [&](int c) {
            const QTableWidgetItem* item = m_table->item(r, c);
            return item ? toU16(item->text()) : std::u16string();
        };
        statement::CategoryRule rule;
        // The first row that does not parse stops the commit, with its row number counted from 1;
        // the document keeps its previous rules.
        if (const auto fault =
                statement::ruleFromTexts(cell(ColCategory), cell(ColWords), cell(ColField),
                                         cell(ColSide), cell(ColAccount), rule)) {
            // Nothing is saved until the row is mended.
            m_status->setText(QStringLiteral("ルール %1: %2").arg(r + 1).arg(toQString(*fault)));
            return;
        }
        // Extra values follow the row's position; moveCurrent and removeCurrent reorder m_kept the
        // same way before committing, so the values stay with their rules.
        if (std::size_t(r) < m_kept.rules.size())
            rule.extra = m_kept.rules[std::size_t(r)].extra;
        edited.rules.push_back(std::move(rule));
    }
    // On failure m_kept is left as it was, while the table keeps the user's edits for another try.
    const QString error = applyRules(edited);
    if (!error.isEmpty()) {
        m_status->setText(error);
        return;
    }
    m_kept = edited;
    refreshCounts();
}

void CategoryRulesDialog::moveCurrent(int step) {
    const int from = m_table->currentRow();
    // A step of -1 moves the row up and 1 moves it down; moves past either end do nothing.
    const int to = from + step;
    if (from < 0 || to < 0 || to >= m_table->rowCount())
        return;
    m_filling = true;
    // Every column is swapped, the 件数 cell included, under m_filling so that only the commit at
    // the end runs.
    for (int c = 0; c < RuleColumnCount; ++c) {
        QTableWidgetItem* a = m_table->takeItem(from, c);
        QTableWidgetItem* b = m_table->takeItem(to, c);
        m_table->setItem(from, c, b);
        m_table->setItem(to, c, a);
    }
    // Only rows that m_kept holds are swapped. For example, with 3 kept rules, moving row 2 to row
    // 3 gives a maximum of 3, which is not below 3, so m_kept stays as it is.
    if (std::size_t(std::max(from, to)) < m_kept.rules.size())
        std::swap(m_kept.rules[std::size_t(from)], m_kept.rules[std::size_t(to)]);
    m_filling = false;
    // The current cell follows the moved rule, so pressing the button again moves the same rule
    // further.
    m_table->setCurrentCell(to, m_table->currentColumn());
    commit();
}

void CategoryRulesDialog::removeCurrent() {
    const int row = m_table->currentRow();
    if (row < 0)
        return;
    // Removing a row does not reach the cellChanged handler, so the commit is called directly.
    m_table->removeRow(row);
    if (std::size_t(row) < m_kept.rules.size())
        m_kept.rules.erase(m_kept.rules.begin() + row);
    commit();
}

QString CategoryRulesDialog::applyRules(const statement::CategoryRules& rules) {
    // The rollback restores m_applying even when the callback throws.
    const QScopedValueRollback applying(m_applying, true);
    return m_apply(rules);
}

// An import replaces every rule; the table is refilled only after the rules are applied.
void CategoryRulesDialog::replaceRules(const statement::CategoryRules& rules) {
    const QString error = applyRules(rules);
    if (!error.isEmpty()) {
        m_status->setText(error);
        return;
    }
    m_kept = rules;
    fill(rules);
}

// m_run runs each dialog and returns its result; by default it is the dialog's modal exec.
CategoryEditor::CategoryEditor(StatementDocument* document, QWidget* window,
                               shell::NativePath rulesPath)
    : QObject(window), m_document(document), m_window(window), m_path(std::move(rulesPath)),
      m_run([](QDialog& dialog) { return dialog.exec(); }), m_watcher(new QFileSystemWatcher(this)),
      m_reload(new QTimer(this)) {
    // An editor's save comes as several changes (write, rename): read once they have settled.
    m_reload->setSingleShot(true);
    // Each change restarts the single-shot timer, so a burst of changes gives one reload 300 ms
    // after the last of them.
    m_reload->setInterval(300);
    connect(m_reload, &QTimer::timeout, this, &CategoryEditor::reloadIfChanged);
    // The folder is watched as well, so a file that is created or replaced by a rename is also
    // noticed.
    connect(m_watcher, &QFileSystemWatcher::fileChanged, m_reload, qOverload<>(&QTimer::start));
    connect(m_watcher, &QFileSystemWatcher::directoryChanged, m_reload,
            qOverload<>(&QTimer::start));
}

// Only existing paths are added. The folder is added once, and the file is removed and added again
// so that a replaced file is watched anew.
void CategoryEditor::watch() {
    const QString file = displayText(m_path);
    const QString folder = QFileInfo(file).absolutePath();
    if (!m_watcher->directories().contains(folder) && QFileInfo::exists(folder))
        m_watcher->addPath(folder);
    // A replaced file is a new file: watched anew.
    if (QFileInfo::exists(file)) {
        m_watcher->removePath(file);
        m_watcher->addPath(file);
    }
}

void CategoryEditor::reloadIfChanged() {
    watch();
    // The reload is skipped when the file reads cleanly, no error is pending and its rules text
    // equals the document's, as after this editor's own save. Otherwise load reports the error or
    // clears it.
    const shell::LoadedRules loaded = shell::loadCategoryRules(m_path);
    if (loaded.error.empty() && m_error.isEmpty() &&
        statement::categoryRulesText(loaded.rules) ==
            statement::categoryRulesText(m_document->categories().rules()))
        return;
    load();
}

// A missing file is first created with the current rules, folder included, so that there is
// something to open; if that save fails, its message is shown and nothing opens.
void CategoryEditor::openRulesFile() {
    if (!QFileInfo::exists(displayText(m_path))) {
        QDir().mkpath(QFileInfo(displayText(m_path)).absolutePath());
        if (const QString error = apply(m_document->categories().rules()); !error.isEmpty()) {
            prompter().showMessage(m_window, error);
            return;
        }
    }
    ShellOpen(m_window, displayText(m_path));
}

void CategoryEditor::openRulesFolder() {
    const QString folder = QFileInfo(displayText(m_path)).absolutePath();
    QDir().mkpath(folder);
    ShellOpen(m_window, folder);
}

// The watches are set up before reading, so that a missing or broken file is still noticed once it
// is mended.
void CategoryEditor::load() {
    watch();
    shell::LoadedRules loaded = shell::loadCategoryRules(m_path);
    if (!loaded.error.empty()) {
        // A broken file never stops the window: every row is 未分類 until it is mended.
        m_document->setCategoryRules({});
        setError(
            QStringLiteral("費目ルール（%1）を使えません: %2　すべて未分類として表示しています。")
                .arg(displayText(m_path.fileName()), toQString(loaded.error)));
        return;
    }
    m_document->setCategoryRules(std::move(loaded.rules));
    setError({});
}

// errorChanged is emitted only when the text actually changes.
void CategoryEditor::setError(const QString& error) {
    if (error == m_error)
        return;
    m_error = error;
    emit errorChanged(m_error);
}

// The file is written first, and the document takes the rules only after a successful save, so the
// two stay the same. An empty string means success.
QString CategoryEditor::apply(const statement::CategoryRules& rules) {
    if (!shell::saveCategoryRules(m_path, rules))
        return QStringLiteral("費目ルールを保存できません\n%1").arg(displayText(m_path));
    m_document->setCategoryRules(rules);
    setError({});
    return {};
}

// A position past the detail rows is ignored.
void CategoryEditor::categorizeRow(std::size_t position) {
    if (position >= m_document->detail().rowCount())
        return;
    // While the file cannot be used, the error is shown instead of the dialog.
    if (!m_error.isEmpty()) {
        prompter().showMessage(m_window, m_error);
        return;
    }
    CategorizeDialog dialog(*m_document, position, m_window);
    if (m_run(dialog) != QDialog::Accepted)
        return;
    statement::CategoryRules rules = m_document->categories().rules();
    // std::min keeps the insertion point within the current rules.
    const std::size_t at = std::min(dialog.insertAt(), rules.rules.size());
    statement::CategoryRule rule = dialog.rule();
    // The new rule gets one empty value for each extra column of the file.
    rule.extra.resize(rules.extraColumns.size());
    rules.rules.insert(rules.rules.begin() + std::ptrdiff_t(at), std::move(rule));
    const QString error = apply(rules);
    if (!error.isEmpty())
        prompter().showMessage(m_window, error);
}

void CategoryEditor::editRules() {
    // With a broken file the user must agree first. The document's rules are empty after a failed
    // load, so the first commit from the table replaces the broken file.
    if (!m_error.isEmpty() &&
        prompter().ask(m_window,
                       m_error +
                           QStringLiteral("\n\nファイルを直さずに、ルールを空にして始めますか？"),
                       QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes)
        return;
    CategoryRulesDialog dialog(
        *m_document, [this](const statement::CategoryRules& rules) { return apply(rules); },
        m_window);
    // Connected here because only the editor knows the file's path.
    connect(dialog.openFileButton(), &QPushButton::clicked, this, &CategoryEditor::openRulesFile);
    connect(dialog.openFolderButton(), &QPushButton::clicked, this,
            &CategoryEditor::openRulesFolder);
    m_run(dialog);
}

} // namespace ui
