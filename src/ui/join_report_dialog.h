// The report of a join, shown before the joined statement is saved: the user reads what was
// joined and either goes on to the save dialog or stops there.
#pragma once

#include <QDialog>

class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace ui {

class JoinReportDialog : public QDialog {
    Q_OBJECT
public:
    // `report`: the report's lines; `summary`: the line under them.
    JoinReportDialog(QWidget* parent, const QString& report, const QString& summary);

    QPlainTextEdit* reportText() const { return m_report; }
    QLabel* summaryLine() const { return m_summary; }
    QPushButton* proceedButton() const { return m_proceed; } // 「保存へ進む」: accepted
    QPushButton* stopButton() const { return m_stop; }       // 「中止」: rejected

private:
    // As large as the report needs, within the screen; scroll bars only where it is not.
    void fitToText();

    QPlainTextEdit* m_report;
    QLabel* m_summary;
    QPushButton* m_proceed;
    QPushButton* m_stop;
};

} // namespace ui
