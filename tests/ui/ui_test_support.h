// What the window tests share: a prompter that records and answers, statement files written
// from UTF-8 text, and the clicks a user makes on the tables.
#pragma once

#include "ui/prompter.h"

#include <QAbstractItemModelTester>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>
#include <string>
#include <vector>

class QTableView;
class TCsvViewerForm;

namespace testing_ui {

struct Prompt {
    enum Kind { Message, Question, Error, OpenDialog, Report } kind;
    QString text;    // for the open dialog: its folder; for a report: its lines
    QString details; // a message's details area; a report's line under its lines
};

// Records every prompt, answers the questions with the buttons queued in `answers` (Yes when
// none is left) and the open dialog with the paths queued in `openAnswers` (an empty answer, or
// none left, is a cancel).
class ScriptedPrompter : public ui::Prompter {
public:
    ScriptedPrompter();
    ~ScriptedPrompter() override;

    void showMessage(QWidget* parent, const QString& text) override;
    void showDetailedMessage(QWidget* parent, const QString& text, const QString& details) override;
    // Recorded as a message; its button and choices go to `offered`, answered with `offerAnswer`.
    int showDetailedMessageOffering(QWidget* parent, const QString& text, const QString& details,
                                    const QString& other, const QStringList& choices) override;
    QMessageBox::StandardButton ask(QWidget* parent, const QString& text,
                                    QMessageBox::StandardButtons buttons) override;
    void showError(QWidget* parent, const QString& text) override;
    QString getOpenFileName(QWidget* parent, const QString& folder, const QString& fileName,
                            const QString& filter) override;
    // Answered with `openManyAnswer` and `saveAnswer` (empty: cancel); recorded as open dialogs.
    QStringList getOpenFileNames(QWidget* parent, const QString& caption, const QString& folder,
                                 const QString& filter) override;
    // Answered with the first of `reportAnswers` (「保存へ進む」 when none is left).
    bool confirmJoinReport(QWidget* parent, const QString& report, const QString& summary) override;
    QString getSaveFileName(QWidget* parent, const QString& folder, const QString& fileName,
                            const QString& filter) override;
    // Answered with `saveAnswer` as the type `saveTypeAnswer` (-1: the type shown first).
    QString getSaveFileNameOfType(QWidget* parent, const QString& folder, const QStringList& filters,
                                  const QStringList& names, int& type) override;
    // Answered with the first of `textAnswers` (taken off; an empty one cancels), or with the
    // proposal when there is none; recorded as a question.
    QString getText(QWidget* parent, const QString& label, const QString& text) override;

    std::vector<Prompt> prompts;
    QStringList offered; // the second button's caption, then its choices
    int offerAnswer = -1;
    QList<QMessageBox::StandardButton> answers;
    QList<bool> reportAnswers;
    QStringList openAnswers;
    QStringList openManyAnswer;
    QString saveAnswer;
    QString lastSaveFolder;
    QString lastFilter;
    QString lastOpenCaption;
    QString lastProposedName;
    int saveTypeAnswer = -1;
    QStringList lastFilters;
    QStringList lastProposedNames;
    int lastShownType = -1;
    QStringList textAnswers;
    QString lastProposedText;

    QStringList messages() const; // texts of the plain messages, in order
    QStringList texts() const;    // texts of every prompt, in order

private:
    ui::Prompter* m_previous;
};

// One record line of the default statement: date, id, received, paid, detail 1, detail 2,
// balance, joined with commas (quotes as written).
std::string header(const std::string& period = "全期間",
                   const std::string& balance = "\"123,456\"");
extern const char* const RecordHeaderLine;
// Five records over April and May 2024: three receipts of 50,000 and payments of 1,500 and
// 2,300.
std::string fiveRecordStatement();
// `rows` records, a few per month from January 2020, balances adding up.
std::string manyRecordStatement(int rows);

// Writes `utf8` in the ANSI code page to `dir`/`name`; returns the path.
QString writeStatement(const QTemporaryDir& dir, const QString& name, const std::string& utf8);

// A window as the program makes it, optionally shown and exposed, its models under test.
struct Window {
    std::unique_ptr<TCsvViewerForm> form;
    std::vector<std::unique_ptr<QAbstractItemModelTester>> testers;
    TCsvViewerForm* operator->() const { return form.get(); }
};
// Points the configuration and temporary folders at a private folder for the whole test run,
// so that no test reads or writes the user's own settings.
void isolateUserFolders();

Window makeWindow(const QStringList& arguments = {}, bool show = true);
void showAndExpose(TCsvViewerForm& form);

QTableView* table(TCsvViewerForm& form, int index); // ListView0, 1 or 2
QString cellText(QTableView* view, int row, int column);
QString headerCaption(QTableView* view, int column);
QString totalsLine(TCsvViewerForm& form);
QString statusFileName(TCsvViewerForm& form);
QList<int> selectedRows(QTableView* view);
QList<int> tickedRows(TCsvViewerForm& form);

void clickRow(QTableView* view, int row, int column = 1);
void clickCheckBox(QTableView* view, int row);
void doubleClickRow(QTableView* view, int row);
void clickHeader(QTableView* view, int column);
void clickTab(TCsvViewerForm& form, const char* tabControl, int index);

} // namespace testing_ui
