// 費目 in the window: the rules file read at start, 「費目を付ける…」 for a row and 「費目ルール…」
// for the whole set. Every change is saved to the rules file at once and applied to the
// statement on screen.
#pragma once

#include "shell/native_path.h"
#include "statement/categories.h"

#include <QDialog>
#include <QObject>
#include <QString>

#include <functional>
#include <optional>

class QComboBox;
class QFileSystemWatcher;
class QTimer;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace ui {

class StatementDocument;

// The rule to add for a row: its fields and where it goes.
class CategorizeDialog : public QDialog {
    Q_OBJECT
public:
    // `row`: a position in the document's detail table.
    CategorizeDialog(const StatementDocument& document, std::size_t row, QWidget* parent = nullptr);

    // The rule as the fields now say, and the index it goes in at: before the first rule that
    // now claims any row it matches, so that it takes effect on them.
    statement::CategoryRule rule() const;
    std::size_t insertAt() const;
    // Rows of the statement the rule matches.
    std::size_t matchCount() const { return m_count; }

    QComboBox* categoryBox() const { return m_category; }
    QLineEdit* wordsEdit() const { return m_words; }
    QComboBox* fieldBox() const { return m_field; }
    QComboBox* sideBox() const { return m_side; }
    QLineEdit* accountEdit() const { return m_account; }

private:
    void update();

    const StatementDocument& m_document;
    QComboBox* m_category;
    QLineEdit* m_words;
    QComboBox* m_field;
    QComboBox* m_side;
    QLineEdit* m_account;
    QLabel* m_countLabel;
    QLabel* m_placeLabel;
    QPushButton* m_ok;
    std::size_t m_count = 0;
    std::size_t m_insertAt = 0;
};

// The rules as a table to edit, reorder and delete, with each rule's count and that of 未分類.
class CategoryRulesDialog : public QDialog {
    Q_OBJECT
public:
    // `apply` takes the edited rules and returns the error text, empty when they were saved.
    CategoryRulesDialog(const StatementDocument& document,
                        std::function<QString(const statement::CategoryRules&)> apply,
                        QWidget* parent = nullptr);

    QTableWidget* table() const { return m_table; }
    QLabel* statusLabel() const { return m_status; }
    // 「ファイルを開く」 and 「フォルダーを開く」: the rules file in the program the system gives
    // CSV files (a spreadsheet, an editor), and its folder.
    QPushButton* openFileButton() const { return m_openFile; }
    QPushButton* openFolderButton() const { return m_openFolder; }
    // Moves the current rule up (-1) or down (1); removes it.
    void moveCurrent(int step);
    void removeCurrent();
    // Replaces the table by `rules` (an imported file) and applies them.
    void replaceRules(const statement::CategoryRules& rules);

private:
    void fill(const statement::CategoryRules& rules);
    void refreshCounts();
    // Reads the table into rules and applies them; a faulty row is named instead.
    void commit();
    QString applyRules(const statement::CategoryRules& rules);

    const StatementDocument& m_document;
    std::function<QString(const statement::CategoryRules&)> m_apply;
    statement::CategoryRules m_kept; // the extra columns, kept as they came
    QTableWidget* m_table;
    QLabel* m_status;
    QPushButton* m_openFile;
    QPushButton* m_openFolder;
    bool m_filling = false;
    bool m_applying = false;
};

class CategoryEditor : public QObject {
    Q_OBJECT
public:
    CategoryEditor(StatementDocument* document, QWidget* window, shell::NativePath rulesPath);

    // Reads the rules file into the document; a faulty file leaves every row 未分類 and says
    // why in error().
    void load();
    const QString& error() const { return m_error; }
    const shell::NativePath& rulesPath() const { return m_path; }

    // 「費目を付ける…」 for the detail row at `position`.
    void categorizeRow(std::size_t position);
    // 「費目ルール…」.
    void editRules();

    // How a dialog is run: exec() unless a test answers it.
    using DialogRunner = std::function<int(QDialog&)>;
    void setDialogRunner(DialogRunner runner) { m_run = std::move(runner); }

    // Saves `rules` and applies them to the statement; the error text, empty when saved.
    QString apply(const statement::CategoryRules& rules);

    // Opens the rules file (written first, with its caption line, when there is none yet) and
    // its folder with the system's programs.
    void openRulesFile();
    void openRulesFolder();
    // Reads the file again when it changed outside the program (a spreadsheet saved it); rules
    // read as they are in force change nothing.
    void reloadIfChanged();

signals:
    // The error line changed (empty: the rules are fine).
    void errorChanged(const QString& error);

private:
    void setError(const QString& error);
    // Follows the file and its folder (an editor may replace the file rather than write it).
    void watch();

    StatementDocument* m_document;
    QWidget* m_window;
    shell::NativePath m_path;
    QString m_error;
    DialogRunner m_run;
    QFileSystemWatcher* m_watcher;
    QTimer* m_reload;
};

} // namespace ui
