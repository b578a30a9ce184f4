// Small controls of the main window: a tab control whose tabs share one fixed width, and a
// vertical group of flat buttons that fill their box.
#pragma once

#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QWidget>

#include <vector>

namespace ui {

class FixedTabBar : public QTabBar {
    Q_OBJECT
public:
    explicit FixedTabBar(QWidget* parent = nullptr);
    // 0: each tab as wide as its caption needs.
    void setTabWidth(int width);

protected:
    QSize tabSizeHint(int index) const override;
    QSize minimumTabSizeHint(int index) const override;

private:
    int m_width = 0;
};

class TabControl : public QTabWidget {
    Q_OBJECT
public:
    explicit TabControl(QWidget* parent = nullptr);
    void setTabWidth(int width);

private:
    FixedTabBar* m_bar;
};

// Buttons stacked top to bottom, each as wide as the group and as high as the group's height
// divided by the number of buttons.
class ButtonGroup : public QWidget {
    Q_OBJECT
public:
    explicit ButtonGroup(QWidget* parent = nullptr);
    QPushButton* addButton(const QString& caption);
    const std::vector<QPushButton*>& buttons() const { return m_buttons; }
    void arrangeButtons();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    std::vector<QPushButton*> m_buttons;
};

// The wait cursor over a window while it works, put back however the work ends.
class BusyCursor {
public:
    explicit BusyCursor(QWidget* window) : m_window(window) { m_window->setCursor(Qt::WaitCursor); }
    ~BusyCursor() { restore(); }
    void restore() { m_window->unsetCursor(); }
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;

private:
    QWidget* m_window;
};

} // namespace ui
