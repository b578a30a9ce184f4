#include "ui/widgets.h"

#include <algorithm>

namespace ui {

FixedTabBar::FixedTabBar(QWidget* parent) : QTabBar(parent) {
    setExpanding(false);
    setUsesScrollButtons(false);
    setElideMode(Qt::ElideRight);
    setFocusPolicy(Qt::NoFocus);
}

void FixedTabBar::setTabWidth(int width) {
    if (width == m_width)
        return;
    m_width = width;
    // A new size hint reaches the layout of the tabs only through a change of the bar.
    setIconSize(iconSize());
    updateGeometry();
    update();
}

QSize FixedTabBar::tabSizeHint(int index) const {
    QSize size = QTabBar::tabSizeHint(index);
    if (m_width > 0)
        size.setWidth(m_width);
    return size;
}

QSize FixedTabBar::minimumTabSizeHint(int index) const {
    // The fixed width follows the window's width; as a minimum it would keep the window from
    // becoming much narrower in one step, as when it returns from maximised to its old size.
    const QSize natural = QTabBar::tabSizeHint(index);
    return {m_width > 0 ? std::min(m_width, natural.width()) : natural.width(), natural.height()};
}

TabControl::TabControl(QWidget* parent) : QTabWidget(parent), m_bar(new FixedTabBar(this)) {
    setTabBar(m_bar);
    setFocusPolicy(Qt::NoFocus);
}

void TabControl::setTabWidth(int width) {
    m_bar->setTabWidth(width);
}

ButtonGroup::ButtonGroup(QWidget* parent) : QWidget(parent) {}

QPushButton* ButtonGroup::addButton(const QString& caption) {
    auto* button = new QPushButton(caption, this);
    button->setFlat(true);
    button->setFocusPolicy(Qt::NoFocus);
    m_buttons.push_back(button);
    arrangeButtons();
    return button;
}

void ButtonGroup::arrangeButtons() {
    if (m_buttons.empty())
        return;
    const int height = this->height() / int(m_buttons.size());
    for (std::size_t i = 0; i < m_buttons.size(); ++i)
        m_buttons[i]->setGeometry(0, int(i) * height, width(), height);
}

void ButtonGroup::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    arrangeButtons();
}

} // namespace ui
