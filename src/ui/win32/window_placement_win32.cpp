// WindowPlacement on Windows: the window's own placement record, through GetWindowPlacement and
// SetWindowPlacement, and the primary screen's work area from the system.
#include "ui/window_placement.h"

#include <QWidget>

#include <windows.h>

namespace ui {

namespace {

class Win32WindowPlacement : public QObject, public WindowPlacement {
public:
    explicit Win32WindowPlacement(QWidget& window) : QObject(&window), m_window(window) {}

    QRect workArea() const override {
        RECT area{};
        if (!SystemParametersInfoW(SPI_GETWORKAREA, 0, &area, 0))
            return {};
        return QRect(QPoint(area.left, area.top), QPoint(area.right - 1, area.bottom - 1));
    }

    settings::Placement placement() const override {
        const WINDOWPLACEMENT wp = current();
        settings::Placement p;
        p.flags = int(wp.flags);
        p.showCmd = int(wp.showCmd);
        p.maxX = wp.ptMaxPosition.x;
        p.maxY = wp.ptMaxPosition.y;
        p.left = wp.rcNormalPosition.left;
        p.top = wp.rcNormalPosition.top;
        p.right = wp.rcNormalPosition.right;
        p.bottom = wp.rcNormalPosition.bottom;
        return p;
    }

    void setPlacement(const settings::Placement& p) override {
        // The minimised position is not part of the record kept in the settings: it stays.
        WINDOWPLACEMENT wp = current();
        wp.flags = UINT(p.flags);
        // A hidden window is only moved and sized; showing it is left to the program.
        wp.showCmd = m_window.isVisible() ? UINT(p.showCmd) : SW_HIDE;
        wp.ptMaxPosition = POINT{p.maxX, p.maxY};
        wp.rcNormalPosition = RECT{p.left, p.top, p.right, p.bottom};
        SetWindowPlacement(handle(), &wp);
    }

    bool inDevicePixels() const override { return true; }

    int state() const override { return windowStateOf(m_window); }

    // For a hidden window Qt shows it in this state; Windows keeps the restored rectangle that
    // un-maximising returns to.
    void setState(int value) override { setWindowStateOf(m_window, value); }

private:
    // The window's handle; asking for it makes the native window if it is not there yet.
    HWND handle() const { return reinterpret_cast<HWND>(m_window.winId()); }

    WINDOWPLACEMENT current() const {
        WINDOWPLACEMENT wp{};
        wp.length = sizeof wp;
        GetWindowPlacement(handle(), &wp);
        return wp;
    }

    QWidget& m_window;
};

} // namespace

WindowPlacement* attachWindowPlacement(QWidget& window) {
    return new Win32WindowPlacement(window);
}

// Qt's logical screen size is the device size divided by the scaling and rounded; multiplying
// back can be a pixel off (1600 at 150 % is 1067 logical, 1601 again), so the system's own
// rectangle is read (the process is DPI aware: it is in device pixels).
QSize primaryScreenPixels() {
    MONITORINFO info{};
    info.cbSize = sizeof info;
    if (!GetMonitorInfoW(MonitorFromPoint(POINT{0, 0}, MONITOR_DEFAULTTOPRIMARY), &info))
        return {};
    return QSize(info.rcMonitor.right - info.rcMonitor.left, info.rcMonitor.bottom - info.rcMonitor.top);
}

} // namespace ui
