// A line above the tables that tells what the user should know about the statement on screen
// (a download cut short), and what to do; hidden while there is nothing to tell.
#pragma once

#include <QWidget>

class QLabel;

namespace ui {

class StatementDocument;

class StatementWarning : public QWidget {
    Q_OBJECT
public:
    StatementWarning(StatementDocument* document, QWidget* parent = nullptr);

    QString text() const;

private:
    void follow();

    StatementDocument* m_document;
    QLabel* m_icon;
    QLabel* m_text;
};

} // namespace ui
