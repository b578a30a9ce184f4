// TForm3: the print-column chooser. One entry with a tick box per column of a table; the
// caller fills the list, shows the dialog and reads the ticks when it ends with OK.
#pragma once

#include <QDialog>

class QCheckBox;
class QLabel;
class QListWidget;
class QListWidgetItem;
class QPushButton;

class TForm3 : public QDialog {
    Q_OBJECT
public:
    // Sized from `mainWindow` as it is now; shown centred over it every time.
    explicit TForm3(QWidget* mainWindow);

    QListWidget* CheckListBox1;
    QWidget* Panel1;
    QLabel* Panel1Caption; // the bar's own caption: the count of ticked entries
    QCheckBox* CheckBox1;
    QPushButton* Button1;
    QPushButton* Button2;

    // Filling and reading the list (the all-entries box shows how many there are). Changes
    // made here never count as a user's click.
    void clearEntries();
    void addEntry(const QString& caption, bool ticked);
    bool isTicked(int entry) const;

    int CheckedCount() const;

    void FormShow();
    void CheckBox1Click();
    void CheckListBox1Click();
    void CheckListBox1ClickCheck(QListWidgetItem* item);

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FormCreate();
    void setTick(QListWidgetItem* item, bool ticked);
    void invertTick(QListWidgetItem* item);
    void showCheckedCount();
    void showEntryCount();

    QWidget* m_mainWindow;
};
