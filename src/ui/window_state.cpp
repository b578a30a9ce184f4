#include "ui/window_placement.h"

#include <QWidget>

namespace ui {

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
