// TForm2: a read-only text in a scrollable box, a one-line caption bar and a close button.
// The raw-file view of the main window fills and shows it.
#pragma once

#include <QDialog>

class QLabel;
class QPlainTextEdit;
class QPushButton;

class TForm2 : public QDialog {
    Q_OBJECT
public:
    // Three quarters of `mainWindow`'s size as it is now; shown centred over it every time.
    explicit TForm2(QWidget* mainWindow);

    QPlainTextEdit* Memo1;
    QWidget* Panel1;       // the bar at the bottom
    QLabel* Panel1Caption; // its caption, centred in the whole bar
    QPushButton* Button1;

    // The steps a caller takes to show a text, in their order.
    void clearText();
    void setText(const QString& text);
    void setPanelCaption(const QString& caption);

    void setVisible(bool visible) override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void FormCreate();
    QWidget* m_mainWindow;
};
