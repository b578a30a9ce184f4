// TForm2: the read-only text viewer (the raw statement file).
#pragma once

#include <QDialog>

class QLabel;
class QPlainTextEdit;
class QPushButton;

class TForm2 : public QDialog {
    Q_OBJECT
public:
    // Sized from `mainWindow` as it is now; shown centred over it every time.
    explicit TForm2(QWidget* mainWindow);

    QPlainTextEdit* Memo1;
    QLabel* Panel1;
    QPushButton* Button1;

    // The steps a caller takes to show a text, in their order.
    void clearText();
    void setText(const QString& text);
    void setPanelCaption(const QString& caption);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void FormCreate();
    QWidget* m_mainWindow;
};
