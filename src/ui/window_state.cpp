/*
 * Maps between Qt windows and the settings record's terms: it fits a placement into the screens'
 * work areas at the window's minimum frame, turns screen rectangles into workspace coordinates,
 * and maps Qt's window states to the record's three states and back.
 */
#include "ui/window_placement.h"

#include <QWidget>

namespace ui {

settings::Placement WindowPlacement::fitted(const settings::Placement& placement) const {
    const QSize minimum = minimumFrame();
    return settings::fitPlacement(placement, workAreas(), minimum.width(), minimum.height());
}

// Right and bottom lie one past the edge: a 100×50 rectangle at the origin gives right 100 and
// bottom 50.
settings::Area workspaceArea(const QRect& rect, const QPoint& origin) {
    const QRect r = rect.translated(-origin);
    return {r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
}

int windowStateOf(const QWidget& window) {
    const Qt::WindowStates s = window.windowState();
    if (s & Qt::WindowMinimized)
        return settings::StateMinimized;
    if (s & (Qt::WindowMaximized | Qt::WindowFullScreen))
        return settings::StateMaximized;
    return settings::StateNormal;
}

void setWindowStateOf(QWidget& window, int state) {
    switch (state) {
    case settings::StateMinimized:
        window.setWindowState(Qt::WindowMinimized);
        break;
    case settings::StateMaximized:
        window.setWindowState(Qt::WindowMaximized);
        break;
    default:
        if (window.windowState() != Qt::WindowNoState)
            window.setWindowState(Qt::WindowNoState);
    }
}

} // namespace ui
